/*
 * Prepares the X server, the local service and the settings files for a test, then starts the
 * program against them and closes it again. A test calls WriteSettings after SetUp, since the
 * files hold the running service's address, and before Start.
 */
#include "tests/shell/app/program_on_x.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/sys/close_request.h"
#include "shell/dialog/main_dlg_ids.h"

namespace bdtest {

std::string ProgramFolder() {
    return std::string(std::getenv("BD_BINARY_DIR")) + "/bin";
}

void ProgramOnX::SetUp() {
    // screen_ is read here, so a fixture that wants another size sets it earlier, as in its
    // constructor.
    ASSERT_TRUE(x_.Start(screen_));
    ASSERT_TRUE(service_.Start());
}

void ProgramOnX::WriteSettings(const std::string& apps, const std::string& configure) {
    const std::string base = service_.BaseUrl();
    // With apps empty the Apps key is left out altogether, not written with an empty value.
    home_.Write("Service.ini", "[Servers]\nMain=" + base + "\nPasswordLogin=" + base +
                                   "\nQrLogin=" + base + "\nActivity1=" + base + "\nActivity2=" +
                                   base + (apps.empty() ? std::string() : "\nApps=" + apps) +
                                   "\n[Client]\nAppToken=123456789012345678\n"
                                   "DigestSalt=Kx7pQ2mZ\n");
    home_.Write("Configure.ini", configure);
}

std::unique_ptr<ChildProcess> ProgramOnX::Start(const std::string& program,
                                                const std::string& output,
                                                const std::vector<std::string>& arguments,
                                                const std::vector<std::string>& environment) {
    // Drained before the program exists, so nothing the new program causes is lost here.
    x_.Drain();
    std::vector<std::string> argv{program.empty() ? ProgramFolder() + "/Brightdesk" : program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env{
        "DISPLAY=" + x_.display(), "QT_QPA_PLATFORM=xcb", "BRIGHTDESK_HOME=" + home_.str(),
        "XDG_CONFIG_HOME=" + config_.str(), "XDG_RUNTIME_DIR=" + runtime_.str()};
    env.insert(env.end(), environment.begin(), environment.end());
    return std::make_unique<ChildProcess>(argv, env, output);
}

void ProgramOnX::CloseAndExpectExit(ChildProcess& program) {
    // A failed expectation does not stop the function, so the exit is checked even when the close
    // request was not answered; each step has its own kWait.
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, kWait), bd::sys::CloseResult::Closed);
    EXPECT_EQ(program.Wait(kWait), std::optional<int>(0));
}

}  // namespace bdtest
