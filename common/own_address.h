// The computer's own IPv4 address, as the password sign-in reports it.
#pragma once

#include <optional>
#include <string>

// Dotted text of the first non-loopback IPv4 address: of the host name first,
// then of any interface that is up; the host name's loopback address when
// there is no other; nullopt when the computer has no IPv4 address at all.
// Thread-safe.
std::optional<std::string> OwnIPv4Address();
