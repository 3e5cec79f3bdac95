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

// `extraEnv` ("NAME=value", may be empty) is added to the child's environment.
ChildEnd RunCrashChild(const std::string& home, const std::string& mode,
                       const std::string& extraEnv = {});

// The report folders (not the unfinished ones) below `home`/CrashReports.
std::vector<std::string> ReportFolders(const std::string& home);

std::string ReadWhole(const std::string& path);

}  // namespace bdtest
