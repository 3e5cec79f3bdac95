// Close request between the programs, in place of sending WM_CLOSE to the
// window found by its title: a per-user local socket named after the title
// ("<runtime folder><title>.sock", beside the single-instance lock). A peer
// writes "close\n"; the listener runs its ordinary close path and answers
// "closed\n" only once the program really ends. Both ends accept only a peer
// of the same user.
// This file is the client and the parts a listener shares; the Qt listener is
// close_listener.h.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace bd::sys {

inline constexpr std::string_view kCloseRequestLine = "close\n";
inline constexpr std::string_view kClosedAnswerLine = "closed\n";

enum class CloseResult {
    Closed,      // the listener ran its close path and answered
    NoListener,  // nobody listens: the window does not exist
    TimedOut,    // no answer within the time limit
    Failed,      // a broken answer, a foreign peer, or no usable socket path
};

// The socket path for a window title; empty when the title is unusable (empty,
// holds '/' or a control character) or the path would be too long.
std::string CloseSocketPath(const std::string& windowTitle);

// Asks the program that owns `windowTitle` to close and waits for its answer:
// the connection (also to a listener too busy to take it at once) and the
// answer together take at most `timeout`.
CloseResult RequestClose(const std::string& windowTitle, std::chrono::milliseconds timeout);
CloseResult RequestCloseAt(const std::string& socketPath, std::chrono::milliseconds timeout);

// True when the peer of the connected local socket `fd` runs as this user.
bool PeerIsSameUser(int fd);

// True when some process accepts connections on `socketPath` right now.
bool SocketHasListener(const std::string& socketPath);

// A new non-blocking socket listening at `socketPath` (which must not exist),
// open to this user only; -1 when it cannot be made.
int ListenOnSocketPath(const std::string& socketPath);

}  // namespace bd::sys
