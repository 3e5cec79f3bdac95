/*
 * Gives a test a uniquely named folder that its destructor deletes, and can point the program
 * folder at one while remembering the previous setting.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/sys/program_folder.h"

namespace bdtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bdtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failure without throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative,
                                     const std::string& content) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    return file;
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

ScopedProgramFolder::ScopedProgramFolder() : previous_(bd::sys::ProgramFolder()) {
    bd::sys::SetProgramFolder(dir_.str());
}

ScopedProgramFolder::~ScopedProgramFolder() {
    // This runs before dir_ is destroyed, so the setting is back before the folder goes.
    bd::sys::SetProgramFolder(previous_);
}

}  // namespace bdtest
