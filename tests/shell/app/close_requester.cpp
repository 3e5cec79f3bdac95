// The close request as the updater sends it, for tests that run it as another
// user:
//   close_requester TITLE TIMEOUT_MS
// Its exit code is the result's number (0: closed).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/sys/close_request.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: close_requester TITLE TIMEOUT_MS\n", stderr);
        return 100;
    }
    const auto result =
        bd::sys::RequestClose(argv[1], std::chrono::milliseconds(std::atoi(argv[2])));
    return static_cast<int>(result);
}
