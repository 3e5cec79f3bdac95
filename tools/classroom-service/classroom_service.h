// A local stand-in for the classroom service, on 127.0.0.1, for the tests and
// the demo. Each area of the service registers its endpoints in a file of its
// own; a test can queue the next answers of any path and read back every
// request the service received.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace classroom {

// One part of a multipart/form-data request.
struct ReceivedPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

// One request as the service received it.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string target;  // path and raw query, as sent
    std::string body;
    std::multimap<std::string, std::string> params;  // decoded query (and form) values
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<ReceivedPart> parts;  // of a multipart/form-data body, in order of name

    // The first value of a query parameter ("" when absent).
    std::string Param(const std::string& name) const;
    bool HasParam(const std::string& name) const;
    // The first value of a header, name compared without case ("" when absent).
    std::string Header(const std::string& name) const;
};

// What the service sends back.
struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json;charset=UTF-8";
    std::vector<std::pair<std::string, std::string>>
        headers;                         // e.g. {"Set-Cookie", "uid=1; Path=/"}
    std::chrono::milliseconds delay{0};  // wait before answering
    std::optional<size_t> cutAfter;      // announce the whole body, close after this many bytes
    std::optional<size_t> stallAfter;    // send this many bytes, then hold until the service stops
    bool chunked = false;                // no Content-Length, and a Range is ignored (200)
    std::optional<size_t> padTo;         // the body, then blanks up to this size, made as sent
    std::string file;  // the body is this file, read as it goes out (in place of `body`)

    static Answer Json(std::string body, int status = 200);
    static Answer Status(int status, std::string body = {});
    static Answer Redirect(const std::string& location, int status = 302);
    static Answer File(std::string path, std::string contentType = "application/octet-stream");
};

class ClassroomService;
using EndpointHandler = std::function<Answer(const ReceivedRequest&)>;

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 0;          // 0: any free port
    std::string certFile;  // both set: HTTPS
    std::string keyFile;
    bool registerDefaults = true;  // every endpoint area of the service
};

class ClassroomService {
public:
    explicit ClassroomService(ServiceOptions options = {});
    ~ClassroomService();
    ClassroomService(const ClassroomService&) = delete;
    ClassroomService& operator=(const ClassroomService&) = delete;

    // Binds and serves on a thread of its own. False when the port cannot be bound
    // or the certificate does not load.
    bool Start();
    void Stop();

    int port() const { return port_; }
    bool tls() const { return !options_.certFile.empty(); }
    // "http://127.0.0.1:<port>" (or https), without a trailing slash.
    std::string BaseUrl() const;

    // The handler of a path (GET and POST), replacing an earlier one.
    void Handle(const std::string& path, EndpointHandler handler);
    // Serves the files of a folder below a URL prefix (such as "/pages"); call
    // before Start. False when the folder does not exist.
    bool Mount(const std::string& prefix, const std::string& folder);

    // Queues the next answers of one path; they go out before its handler is asked.
    void Queue(const std::string& path, Answer answer);
    // Requests received so far, of one path or of all ("").
    std::vector<ReceivedRequest> Requests(const std::string& path = {}) const;
    void ClearRequests();
    // Body bytes of padded answers of a path that the peer took in so far.
    size_t BytesSent(const std::string& path) const;
    // Called with every request as it arrives, before it is answered (on the
    // service's threads).
    void SetRequestObserver(std::function<void(const ReceivedRequest&)> observer);
    // Waits until `count` requests of a path have arrived; false on time-out.
    bool WaitForRequests(const std::string& path, size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // A small shared store that endpoint areas keep their state in (accounts,
    // codes, QR states...), so tests can set it without knowing each area's types.
    void Set(const std::string& key, std::string value);
    std::string Get(const std::string& key, const std::string& fallback = {}) const;

private:
    Answer Dispatch(const ReceivedRequest& request);
    // A body from memory or a file through a content provider: with Range,
    // and with the stall or cut the answer is scripted with.
    void StreamBody(const httplib::Request& req, httplib::Response& res, Answer answer);
    void Wait(std::chrono::milliseconds delay);

    ServiceOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::function<void(const ReceivedRequest&)> observer_;
    std::map<std::string, EndpointHandler> handlers_;
    std::map<std::string, std::deque<Answer>> queued_;
    std::vector<ReceivedRequest> requests_;
    std::map<std::string, size_t> sent_;
    std::map<std::string, std::string> store_;
    std::vector<std::pair<std::string, std::string>> mounts_;
};

}  // namespace classroom
