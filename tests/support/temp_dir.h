// A fresh folder for one test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace bdtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as text with a trailing '/', the form the program folder takes.
    std::string str() const { return path_.string() + "/"; }
    // Writes a file below the folder (creating its parents) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& content) const;
    // The whole content of a file below the folder ("" when missing).
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

// The program folder pointed at a fresh temporary folder for one test.
class ScopedProgramFolder {
public:
    ScopedProgramFolder();
    ~ScopedProgramFolder();
    const TempDir& dir() const { return dir_; }
    std::string str() const { return dir_.str(); }

private:
    TempDir dir_;
    std::string previous_;
};

}  // namespace bdtest
