// The POSIX socket calls of the command link, with the care Linux needs: no
// SIGPIPE from a device that has gone, interrupted calls resumed, and -1 (never
// 0, which is stdin) for "no socket".
#pragma once

#include <cstddef>
#include <string>

namespace bd::classlink {

// Writes every byte. 0 when all went, otherwise the errno of the failing call.
int SendAllBytes(int fd, const char* data, std::size_t length);

enum class ConnectOutcome { kConnected, kNoSocket, kFailed };

// Opens an IPv4 stream socket and connects it to address:port (dotted text).
// `fd` is the connected socket, or -1 when the outcome is not kConnected.
ConnectOutcome ConnectIpv4(const std::string& address, int port, int& fd);

// Closes a descriptor, ignoring -1.
void CloseSocket(int fd);

}  // namespace bd::classlink
