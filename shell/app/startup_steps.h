// Single steps of the program's start-up that stand on their own.
#pragma once

#include <string>
#include <vector>

// The inbound firewall rule and the system proxy's automatic detection have
// no meaning on Linux: both only say so in the debug output.
void AddFirewallRule();
void DisableProxyAutoDetect();

// The launch argument: the only argument besides the program's path, or
// nothing (flag clear) when there are none or more than one.
struct LaunchArgument {
    std::string text;
    bool given = false;
};
LaunchArgument ReadLaunchArgument(const std::vector<std::string>& arguments);
