// libFuzzer target: the version note read from any file as the updater reads
// the main program's.
#include <cstddef>
#include <cstdint>

#include "platform/sys/version_note.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = bdfuzz::WriteInputFile("Brightdesk", bdfuzz::AsText(data, size));
    if (auto note = bd::sys::ReadVersionNote(path); note && note->productVersion) {
        bd::sys::FormatVersion(*note->productVersion);
    }
    return 0;
}
