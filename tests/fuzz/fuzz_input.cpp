/*
 * Gives the fuzz targets a temporary folder per process and writes their inputs into it.
 */
#include "tests/fuzz/fuzz_input.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bdfuzz {

const std::string& WorkFolder() {
    static const std::string folder = [] {
        // mkdtemp replaces the X's in place, so afterwards pattern holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "bdfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no work folder");
        }
        return pattern + "/";
    }();
    return folder;
}

std::string WriteInputFile(const std::string& name, std::string_view bytes) {
    const std::string path = WorkFolder() + name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a reader gets the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace bdfuzz
