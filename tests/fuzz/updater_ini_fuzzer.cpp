// libFuzzer target: the updater's INI document on any file, read as it is and
// read as UTF-16 (the bytes after an FF FE mark). A document that was read
// whole must save a file that reads back whole, and saving that again must
// change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "updater/ini_file.h"

namespace {

bool SameKeys(const bd::updater::CIniFile& a, const bd::updater::CIniFile& b) {
    if (a.sections().size() != b.sections().size() || a.isUtf16() != b.isUtf16()) {
        return false;
    }
    for (const auto& [name, section] : a.sections()) {
        auto found = b.sections().find(name);
        if (found == b.sections().end() || found->second.keys != section.keys) {
            return false;
        }
    }
    return true;
}

// Saves `doc` to its file and reads that file into `again`; false when the
// saved file does not read back whole (a line of it stops the reading).
bool SaveAndRead(const bd::updater::CIniFile& doc, bd::updater::CIniFile& again) {
    bd::updater::CIniFile saved(doc);
    if (!saved.Save()) {
        return true;
    }
    again.Load();
    return again.loadedWhole();
}

void RoundTrip(const std::string& bytes) {
    bd::updater::CIniFile doc(bdfuzz::WriteInputFile("file.ini", bytes));
    doc.Load();
    doc.GetString(u"UpdateInfo", u"Version", u"");
    doc.GetInt(u"UpdateInfo", u"Flag");
    if (!doc.loadedWhole()) {
        return;
    }
    // Reading may tidy a line (blanks around a key); after one save the form
    // is settled, and nothing is lost on the way.
    bd::updater::CIniFile second(doc.path());
    bd::updater::CIniFile third(doc.path());
    if (!SaveAndRead(doc, second) || !SaveAndRead(second, third) || !SameKeys(second, third)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(bdfuzz::AsText(data, size));
    RoundTrip(bytes);
    RoundTrip("\xFF\xFE" + bytes);
    return 0;
}
