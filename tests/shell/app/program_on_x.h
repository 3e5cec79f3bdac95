// The real program on a private X server (its display number chosen by Xvfb)
// against the local classroom service, with a program home of its own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/process_tree.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_probe.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {

class ProgramOnX : public testing::Test {
protected:
    static constexpr std::chrono::seconds kWait{60};

    // The X server, and the service with the endpoints set up before.
    void SetUp() override;
    // Service.ini with every server at the stand-in and `apps` as the apps
    // server (none when empty), and Configure.ini with `configure`.
    void WriteSettings(const std::string& apps, const std::string& configure);
    // Starts `program` (the build's Brightdesk when empty) on the X server,
    // its output to `output` when given, with `arguments` and `environment`
    // added.
    std::unique_ptr<ChildProcess> Start(const std::string& program = {},
                                        const std::string& output = {},
                                        const std::vector<std::string>& arguments = {},
                                        const std::vector<std::string>& environment = {});
    // The close request, answered, and the program's end with exit code 0.
    void CloseAndExpectExit(ChildProcess& program);

    std::string screen_ = "1280x800x24";  // the X server's screen, for SetUp
    XSession x_;
    classroom::ClassroomService service_;
    TempDir home_;
    TempDir config_;
    ScopedRuntimeDir runtime_;
};

// The build's program folder.
std::string ProgramFolder();

}  // namespace bdtest
