#include "tools/classroom-service/body_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace classroom {
namespace {

constexpr size_t kFileRead = 256 * 1024;

}  // namespace

std::shared_ptr<BodySource> BodySource::Memory(std::string bytes) {
    std::shared_ptr<BodySource> source(new BodySource);
    source->size_ = bytes.size();
    source->bytes_ = std::move(bytes);
    return source;
}

std::shared_ptr<BodySource> BodySource::File(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<BodySource> source(new BodySource);
    source->fd_ = fd;
    source->size_ = static_cast<size_t>(info.st_size);
    source->buffer_.resize(kFileRead);
    return source;
}

BodySource::~BodySource() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string_view BodySource::Read(size_t offset, size_t count) {
    if (offset >= size_) {
        return {};
    }
    count = std::min(count, size_ - offset);
    if (fd_ < 0) {
        return std::string_view(bytes_).substr(offset, count);
    }
    count = std::min(count, buffer_.size());
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer_.data(), count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n > 0 ? std::string_view(buffer_.data(), static_cast<size_t>(n))
                     : std::string_view();
    }
}

}  // namespace classroom
