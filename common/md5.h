// MD5 message digest (RFC 1321) over a stream of bytes, as hexadecimal text.
// Used for the request digest the classroom service defines, not for secrecy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CMd5 {
public:
    CMd5();

    // Takes in more bytes of the stream; a length of 0 changes nothing.
    void Update(const void* bytes, size_t length);
    void Update(std::string_view text) { Update(text.data(), text.size()); }

    // 32 lowercase hex digits of everything taken in so far. Taking a digest
    // does not end the stream: later Update calls continue it.
    std::string HexDigest();

private:
    void Transform(const uint8_t block[64]);
    void ComputeDigest();

    std::array<uint32_t, 4> state_;
    std::array<uint32_t, 2> count_;  // bits taken in, low word first
    std::array<uint8_t, 64> buffer_;
    std::array<uint8_t, 16> digest_;
    bool upToDate_ = false;
};
