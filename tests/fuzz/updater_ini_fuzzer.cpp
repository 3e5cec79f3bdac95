// libFuzzer target: the updater's INI document on any file, read as it is and
// read as UTF-16 (the bytes after an FF FE mark). A document that was read
// whole must come back the same from the file it saves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "updater/ini_file.h"

namespace {

void RoundTrip(const std::string& bytes) {
    bd::updater::CIniFile doc(bdfuzz::WriteInputFile("file.ini", bytes));
    doc.Load();
    doc.GetString(u"UpdateInfo", u"Version", u"");
    doc.GetInt(u"UpdateInfo", u"Flag");
    if (!doc.loadedWhole()) {
        return;
    }
    bd::updater::CIniFile saved(doc);
    if (!saved.Save()) {
        return;
    }
    bd::updater::CIniFile again(doc.path());
    again.Load();
    if (again.sections().size() != doc.sections().size() || again.isUtf16() != doc.isUtf16()) {
        std::abort();
    }
    for (const auto& [name, section] : doc.sections()) {
        auto found = again.sections().find(name);
        if (found == again.sections().end() || found->second.keys != section.keys) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(bdfuzz::AsText(data, size));
    RoundTrip(bytes);
    RoundTrip("\xFF\xFE" + bytes);
    return 0;
}
