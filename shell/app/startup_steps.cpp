/*
 * Logs the two steps that change nothing here, and picks out the launch argument.
 */
#include "shell/app/startup_steps.h"

#include "platform/sys/debug_output.h"

void AddFirewallRule() {
    bd::sys::DebugOutput("AddFirewallRule() | no inbound rule on this system\r\n");
}

void DisableProxyAutoDetect() {
    bd::sys::DebugOutput("DisableProxyAutoDetect() | no system proxy setting to change\r\n");
}

LaunchArgument ReadLaunchArgument(const std::vector<std::string>& arguments) {
    // The path counts as one entry: {"app", "x"} yields "x" with the flag set, while three entries
    // yield empty text and a clear flag.
    if (arguments.size() == 2) {
        return {arguments[1], true};
    }
    return {};
}
