// The bytes of an answer's body as they go out: in memory, or read from a file
// piece by piece, so that a large file starts going out at once and a Range
// request reads only its part.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace classroom {

class BodySource {
public:
    static std::shared_ptr<BodySource> Memory(std::string bytes);
    // Null when the file does not open.
    static std::shared_ptr<BodySource> File(const std::string& path);
    ~BodySource();
    BodySource(const BodySource&) = delete;
    BodySource& operator=(const BodySource&) = delete;

    size_t size() const { return size_; }
    // Up to `count` bytes from `offset` (fewer at the end, and at most one
    // read's worth for a file); empty on a read error. Valid until the next call.
    std::string_view Read(size_t offset, size_t count);

private:
    BodySource() = default;

    std::string bytes_;
    int fd_ = -1;
    size_t size_ = 0;
    std::vector<char> buffer_;
};

}  // namespace classroom
