#include "tools/classroom-service/classroom_service.h"

#include <httplib.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string_view>

#include "tools/classroom-service/body_source.h"
#include "tools/classroom-service/endpoints.h"

namespace classroom {

std::string ReceivedRequest::Param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

bool ReceivedRequest::HasParam(const std::string& name) const {
    return params.count(name) > 0;
}

std::string ReceivedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

Answer Answer::Json(std::string body, int status) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

Answer Answer::Status(int status, std::string body) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = "text/plain";
    return answer;
}

Answer Answer::File(std::string path, std::string contentType) {
    Answer answer;
    answer.file = std::move(path);
    answer.contentType = std::move(contentType);
    return answer;
}

Answer Answer::Redirect(const std::string& location, int status) {
    Answer answer = Status(status);
    answer.headers.emplace_back("Location", location);
    return answer;
}

ClassroomService::ClassroomService(ServiceOptions options) : options_(std::move(options)) {
    if (options_.registerDefaults) {
        RegisterDefaultEndpoints(*this);
    }
}

ClassroomService::~ClassroomService() {
    Stop();
}

std::string ClassroomService::BaseUrl() const {
    return std::string(tls() ? "https://" : "http://") + options_.host + ":" +
           std::to_string(port_);
}

bool ClassroomService::Start() {
    if (tls()) {
        server_ = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(),
                                                       options_.keyFile.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    if (!server_->is_valid()) {
        return false;
    }
    // Stalled answers must not starve the others.
    server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_->set_keep_alive_max_count(1);

    auto route = [this](const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest received;
        received.method = req.method;
        received.path = req.path;
        received.target = req.target;
        received.body = req.body;
        received.params.insert(req.params.begin(), req.params.end());
        received.headers.assign(req.headers.begin(), req.headers.end());
        for (const auto& [name, file] : req.files) {
            received.parts.push_back({name, file.filename, file.content_type, file.content});
        }
        Answer answer = Dispatch(received);
        Wait(answer.delay);
        // Left unset, a plain success lets the library answer a Range with 206.
        if (answer.status != 200 || req.ranges.empty()) {
            res.status = answer.status;
        }
        for (const auto& [name, value] : answer.headers) {
            res.headers.emplace(name, value);
        }
        if (answer.chunked) {
            res.status = answer.status;
            auto body = std::make_shared<std::string>(std::move(answer.body));
            res.set_chunked_content_provider(answer.contentType,
                                             [body](size_t, httplib::DataSink& sink) {
                                                 sink.write(body->data(), body->size());
                                                 sink.done();
                                                 return true;
                                             });
        } else if (answer.padTo) {
            auto head = std::make_shared<std::string>(std::move(answer.body));
            const size_t total = std::max(*answer.padTo, head->size());
            res.set_content_provider(total, answer.contentType,
                                     [this, head, path = req.path](size_t offset, size_t length,
                                                                   httplib::DataSink& sink) {
                                         static const std::string kBlanks(64 * 1024, ' ');
                                         const std::string_view piece =
                                             offset < head->size()
                                                 ? std::string_view(*head).substr(offset, length)
                                                 : std::string_view(kBlanks).substr(
                                                       0, std::min(length, kBlanks.size()));
                                         if (!sink.write(piece.data(), piece.size())) {
                                             return false;
                                         }
                                         std::lock_guard lock(mutex_);
                                         sent_[path] += piece.size();
                                         return true;
                                     });
        } else if (!answer.file.empty() || answer.stallAfter || answer.cutAfter) {
            StreamBody(req, res, std::move(answer));
        } else {
            res.set_content(answer.body, answer.contentType);
        }
    };
    for (const auto& [prefix, folder] : mounts_) {
        server_->set_mount_point(prefix, folder);
    }
    server_->Get(".*", route);
    server_->Post(".*", route);

    port_ = options_.port == 0
                ? server_->bind_to_any_port(options_.host)
                : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        server_.reset();
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    auto listening = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, listening] {
        server_->listen_after_bind();
        *listening = true;
    });
    // A stop before the loop runs would be lost and leave the loop running
    // for ever; the library offers no ready event, so look until it runs.
    while (!server_->is_running() && !*listening) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ClassroomService::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (server_) {
        server_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    server_.reset();
}

namespace {

// Whether any of the requested ranges has bytes in a body of `size` bytes.
bool Satisfiable(const httplib::Ranges& ranges, size_t size) {
    for (const auto& [first, last] : ranges) {
        if (first < 0 ? last > 0 && size > 0
                      : static_cast<size_t>(first) < size && (last < 0 || last >= first)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ClassroomService::StreamBody(const httplib::Request& req, httplib::Response& res,
                                  Answer answer) {
    std::shared_ptr<BodySource> source = answer.file.empty()
                                             ? BodySource::Memory(std::move(answer.body))
                                             : BodySource::File(answer.file);
    if (!source) {
        res.status = 404;
        res.set_content("no such file", "text/plain");
        return;
    }
    const size_t size = source->size();
    if (answer.status == 200 && !req.ranges.empty() && !Satisfiable(req.ranges, size)) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        res.set_content("", "text/plain");
        return;
    }
    if (size == 0) {
        res.set_content("", answer.contentType);
        return;
    }
    // Where the body stops short when the answer is scripted to stall or to be cut.
    const bool stall = answer.stallAfter.has_value();
    const size_t end = std::min(size, stall ? *answer.stallAfter : answer.cutAfter.value_or(size));
    res.set_content_provider(
        size, answer.contentType,
        [this, source, end, stall](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset >= end) {
                if (stall) {
                    Wait(std::chrono::minutes(5));  // ends at Stop
                }
                return false;  // drops the connection mid-body
            }
            const std::string_view piece = source->Read(offset, std::min(length, end - offset));
            return !piece.empty() && sink.write(piece.data(), piece.size());
        });
}

void ClassroomService::Wait(std::chrono::milliseconds delay) {
    if (delay.count() <= 0) {
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, delay, [this] { return stopping_; });
}

Answer ClassroomService::Dispatch(const ReceivedRequest& request) {
    std::function<void(const ReceivedRequest&)> observer;
    {
        std::lock_guard lock(mutex_);
        observer = observer_;
    }
    if (observer) {
        observer(request);
    }
    EndpointHandler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        changed_.notify_all();
        auto queued = queued_.find(request.path);
        if (queued != queued_.end() && !queued->second.empty()) {
            Answer answer = std::move(queued->second.front());
            queued->second.pop_front();
            return answer;
        }
        auto found = handlers_.find(request.path);
        if (found == handlers_.end()) {
            return Answer::Status(404, "no such endpoint");
        }
        handler = found->second;
    }
    return handler(request);
}

void ClassroomService::Handle(const std::string& path, EndpointHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
}

bool ClassroomService::Mount(const std::string& prefix, const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return false;
    }
    mounts_.emplace_back(prefix, folder);
    return true;
}

void ClassroomService::SetRequestObserver(std::function<void(const ReceivedRequest&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void ClassroomService::Queue(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    queued_[path].push_back(std::move(answer));
}

std::vector<ReceivedRequest> ClassroomService::Requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (path.empty()) {
        return requests_;
    }
    std::vector<ReceivedRequest> matching;
    for (const auto& request : requests_) {
        if (request.path == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

size_t ClassroomService::BytesSent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = sent_.find(path);
    return it == sent_.end() ? 0 : it->second;
}

void ClassroomService::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool ClassroomService::WaitForRequests(const std::string& path, size_t count,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        size_t n = 0;
        for (const auto& request : requests_) {
            n += (path.empty() || request.path == path) ? 1 : 0;
        }
        return n >= count;
    });
}

void ClassroomService::Set(const std::string& key, std::string value) {
    std::lock_guard lock(mutex_);
    store_[key] = std::move(value);
}

std::string ClassroomService::Get(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto it = store_.find(key);
    return it == store_.end() ? fallback : it->second;
}

}  // namespace classroom
