#include "common/own_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <memory>

namespace {

bool IsLoopback(const in_addr& address) {
    return (ntohl(address.s_addr) >> 24) == 127;
}

std::string Dotted(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof(text));
    return text;
}

// The host name's addresses: the first non-loopback one, else the first one.
std::optional<in_addr> HostNameAddress(bool& loopbackOnly) {
    loopbackOnly = false;
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0) {
        return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);
    std::optional<in_addr> loopback;
    for (addrinfo* it = found; it != nullptr; it = it->ai_next) {
        const in_addr address = reinterpret_cast<const sockaddr_in*>(it->ai_addr)->sin_addr;
        if (!IsLoopback(address)) {
            return address;
        }
        if (!loopback) {
            loopback = address;
        }
    }
    loopbackOnly = loopback.has_value();
    return loopback;
}

std::optional<in_addr> InterfaceAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, freeifaddrs);
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET ||
            (it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const in_addr address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr;
        if (!IsLoopback(address)) {
            return address;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> OwnIPv4Address() {
    bool loopbackOnly = false;
    std::optional<in_addr> byName = HostNameAddress(loopbackOnly);
    if (byName && !loopbackOnly) {
        return Dotted(*byName);
    }
    if (std::optional<in_addr> byInterface = InterfaceAddress()) {
        return Dotted(*byInterface);
    }
    if (byName) {
        return Dotted(*byName);
    }
    return std::nullopt;
}
