// libFuzzer target: the updater's INI document on any file, read as it is and
// read as UTF-16 (the bytes after an FF FE mark). A document that was read
// whole must save a file, in its encoding, that reads back whole with every
// key, and so again for that file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "updater/ini_file.h"

namespace {

// Every (section, key) of a document, the key without blanks and tabs at its
// ends: reading tidies those, so a rewrite may change them, but no key may go.
std::set<std::pair<std::u16string, std::u16string>> Keys(const bd::updater::CIniFile& doc) {
    std::set<std::pair<std::u16string, std::u16string>> keys;
    for (const auto& [name, section] : doc.sections()) {
        for (const auto& [key, value] : section.keys) {
            const size_t first = key.find_first_not_of(u" \t");
            const size_t last = key.find_last_not_of(u" \t");
            keys.emplace(name, first == std::u16string::npos ? std::u16string()
                                                             : key.substr(first, last - first + 1));
        }
    }
    return keys;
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
    bd::updater::CIniFile second(doc.path());
    bd::updater::CIniFile third(doc.path());
    if (!SaveAndRead(doc, second) || Keys(second) != Keys(doc) || !SaveAndRead(second, third) ||
        Keys(third) != Keys(second) || third.isUtf16() != doc.isUtf16()) {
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
