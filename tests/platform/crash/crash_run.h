// Runs the crash child with its own program folder and waits for it and for
// every process it left (the test process adopts them as a subreaper).
#pragma once

#include <string>
#include <vector>

namespace bdtest {

struct ChildEnd {
    bool signalled = false;
    int signal = 0;
    int exitCode = -1;
};

// Runs the program at `relativePath` below the build folder with one argument and
// `home` as its program folder. `extraEnv` ("NAME=value", may be empty) is
// added to its environment.
ChildEnd RunCrashProgram(const std::string& relativePath, const std::string& home,
                         const std::string& argument, const std::string& extraEnv = {});

// The crash child of these tests, crashing as `mode` says.
ChildEnd RunCrashChild(const std::string& home, const std::string& mode,
                       const std::string& extraEnv = {});

// The report folders (not the unfinished ones) below `home`/CrashReports.
std::vector<std::string> ReportFolders(const std::string& home);

std::string ReadWhole(const std::string& path);

}  // namespace bdtest
