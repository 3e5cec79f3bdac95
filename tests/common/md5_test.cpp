/*
 * Compares CMd5 with fixed digests and with OpenSSL's MD5. Data goes in through Update in pieces
 * of any size, and HexDigest gives the digest of everything so far as lower case hex. The later
 * tests concentrate on the block and padding boundaries and on taking a digest in the middle of a
 * stream.
 */
#include "common/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace {

// An independent MD5 to compare with.
std::string ReferenceMd5(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // size receives the real digest length, 16 for MD5, so the loop below does not read the unused
    // rest of the larger array.
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < size; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

std::string Md5(const std::string& data) {
    CMd5 md5;
    md5.Update(data.data(), data.size());
    return md5.HexDigest();
}

TEST(Md5, Rfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Md5(c.text), c.digest);
    }
}

// Lengths around the padding and block boundaries, where the length field
// spills into an extra block.
TEST(Md5, PaddingBoundariesMatchAReferenceDigest) {
    // Padding adds one byte and an 8-byte length: 55 + 1 + 8 = 64 just fits a block, while 56
    // needs another. 119 and 120 are the same pair one block later.
    for (size_t length : {55, 56, 57, 63, 64, 65, 119, 120, 121, 127, 128, 129, 1000, 4096}) {
        std::string data;
        for (size_t i = 0; i < length; ++i) {
            data += static_cast<char>((i * 7 + 3) & 0xFF);
        }
        SCOPED_TRACE(length);
        EXPECT_EQ(Md5(data), ReferenceMd5(data));
    }
}

TEST(Md5, DigestCoversEverythingSoFarAndTheStreamGoesOn) {
    CMd5 md5;
    md5.Update("a");
    EXPECT_EQ(md5.HexDigest(), Md5("a"));
    EXPECT_EQ(md5.HexDigest(), Md5("a")) << "a second digest without Update is the same";
    // This works only if HexDigest left the running state alone; padding mixed into it would come
    // between "a" and "bc".
    md5.Update("bc");
    EXPECT_EQ(md5.HexDigest(), Md5("abc"));
    md5.Update(nullptr, 0);
    EXPECT_EQ(md5.HexDigest(), Md5("abc")) << "length 0 changes nothing";
}

// A digest taken at every point of the stream, with 56 or more bytes pending
// too, leaves the stream intact.
TEST(Md5, DigestAtEveryPrefixThenContinue) {
    std::string data;
    for (int i = 0; i < 200; ++i) {
        data += static_cast<char>('A' + i % 26);
    }
    CMd5 md5;
    for (size_t i = 0; i < data.size(); ++i) {
        // One byte per call brings the pending data through every fill level of a block, with a
        // digest taken at each.
        md5.Update(&data[i], 1);
        ASSERT_EQ(md5.HexDigest(), ReferenceMd5(data.substr(0, i + 1))) << i + 1;
    }
}

TEST(Md5, ChunkSizesDoNotMatter) {
    std::string data(1000, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 31);
    }
    for (size_t chunk : {1, 3, 55, 63, 64, 65, 200}) {
        CMd5 md5;
        for (size_t at = 0; at < data.size(); at += chunk) {
            // The last piece may be shorter: with chunks of 55, 18 pieces cover 990 bytes and the
            // last one has 10.
            md5.Update(data.data() + at, std::min(chunk, data.size() - at));
        }
        EXPECT_EQ(md5.HexDigest(), ReferenceMd5(data)) << chunk;
    }
}

}  // namespace
