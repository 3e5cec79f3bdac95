/*
 * Prepares the environment that the test process and its children inherit, and deletes the
 * process's temporary folder at normal exit.
 */
#include "tests/support/test_process.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bdtest {
namespace {

std::string g_processTemp;

void RemoveProcessTemp() {
    std::error_code ec;
    std::filesystem::remove_all(g_processTemp, ec);
}

}  // namespace

void PrepareTestProcess() {
    // The final 0 keeps a value the caller has already set.
    setenv("BD_SOURCE_DIR", BD_SOURCE_DIR_DEFAULT, 0);
    setenv("BD_BINARY_DIR", BD_BINARY_DIR_DEFAULT, 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "bdtest-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        g_processTemp = pattern;
        // From here on, temp_directory_path() resolves inside this folder.
        setenv("TMPDIR", g_processTemp.c_str(), 1);
        // The private temp folder prefers the runtime folder: give it ours too.
        setenv("XDG_RUNTIME_DIR", g_processTemp.c_str(), 1);
        atexit(RemoveProcessTemp);
    }
}

}  // namespace bdtest
