#include "common/md5.h"

#include <cstring>

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

}  // namespace

CMd5::CMd5()
    : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, count_{}, buffer_{}, digest_{} {}

void CMd5::Update(const void* bytes, size_t length) {
    if (length == 0) {
        return;
    }
    upToDate_ = false;
    const auto* input = static_cast<const uint8_t*>(bytes);
    size_t index = (count_[0] >> 3) & 0x3F;
    uint64_t bits = (uint64_t(count_[1]) << 32 | count_[0]) + uint64_t(length) * 8;
    count_[0] = uint32_t(bits);
    count_[1] = uint32_t(bits >> 32);

    size_t room = 64 - index;
    size_t i = 0;
    if (length >= room) {
        std::memcpy(&buffer_[index], input, room);
        Transform(buffer_.data());
        for (i = room; i + 64 <= length; i += 64) {
            Transform(input + i);
        }
        index = 0;
    }
    std::memcpy(&buffer_[index], input + i, length - i);
}

void CMd5::Transform(const uint8_t block[64]) {
    uint32_t x[16];
    for (int j = 0; j < 16; ++j) {
        x[j] = uint32_t(block[j * 4]) | uint32_t(block[j * 4 + 1]) << 8 |
               uint32_t(block[j * 4 + 2]) << 16 | uint32_t(block[j * 4 + 3]) << 24;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int j = 0; j < 64; ++j) {
        uint32_t f;
        int g;
        switch (j / 16) {
            case 0:
                f = (b & c) | (~b & d);
                g = j;
                break;
            case 1:
                f = (b & d) | (c & ~d);
                g = (5 * j + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (3 * j + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * j) % 16;
                break;
        }
        uint32_t next = b + RotateLeft(a + f + kSine[j] + x[g], kShift[j]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void CMd5::ComputeDigest() {
    // Finish a copy: padding reuses the block buffer, so the pending bytes of
    // the stream must survive for later Update calls.
    CMd5 done = *this;
    uint8_t length[8];
    for (int j = 0; j < 8; ++j) {
        length[j] = uint8_t(count_[j / 4] >> (8 * (j % 4)));
    }
    static constexpr uint8_t kPadding[64] = {0x80};
    size_t index = (count_[0] >> 3) & 0x3F;
    done.Update(kPadding, index < 56 ? 56 - index : 120 - index);
    done.Update(length, 8);
    for (int j = 0; j < 16; ++j) {
        digest_[j] = uint8_t(done.state_[j / 4] >> (8 * (j % 4)));
    }
}

std::string CMd5::HexDigest() {
    if (!upToDate_) {
        ComputeDigest();
        upToDate_ = true;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (uint8_t byte : digest_) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}
