// A peer on 127.0.0.1 that answers every HTTP request with the bytes it is
// given, whatever they are, then closes: the fuzz targets of answers the
// programs only see through libcurl. It is also the process's HTTP proxy, so
// a redirect to any host comes back to it and no name is ever looked up.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace bdfuzz {

class RawHttpPeer {
public:
    RawHttpPeer();
    ~RawHttpPeer();
    RawHttpPeer(const RawHttpPeer&) = delete;
    RawHttpPeer& operator=(const RawHttpPeer&) = delete;

    // "http://127.0.0.1:<port>".
    std::string BaseUrl() const;
    // The bytes of every following answer.
    void Answer(std::string_view bytes);

private:
    void Serve();
    void ServeOne(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::string answer_;
    std::thread thread_;
};

}  // namespace bdfuzz
