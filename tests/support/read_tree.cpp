/*
 * Joins the bytes of the regular files below a folder with nothing between them, in the
 * unspecified order of the directory iterator.
 */
#include "tests/support/read_tree.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bdtest {

std::string ReadTree(const std::string& folder) {
    std::string all;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        return all;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // Fresh for each file: inserting an empty file's buffer sets the stream's fail state,
            // which must not carry over.
            std::stringstream text;
            text << in.rdbuf();
            all += text.str();
        }
    }
    return all;
}

}  // namespace bdtest
