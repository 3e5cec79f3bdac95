// DES (the Data Encryption Standard), decryption only, electronic-codebook
// mode over 8-byte blocks: the cipher of the remembered-login lines. Every bit
// is held one per byte, most significant bit of a byte first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CDesCipher {
public:
    static constexpr int kKeySlots = 2;
    static constexpr size_t kOutputSize = 8192;

    CDesCipher();

    // Round keys of one slot from the first 8 bytes of the key text; a shorter
    // text is completed with zero bytes (nothing past its end is read).
    void SetKey(const char* keyText, int slot);

    // Decrypts one 8-byte block with the slot's round keys.
    void DecryptBlock(const uint8_t block[8], int slot);

    // Decrypts `count` bytes (at most kOutputSize) block by block; a last
    // partial block is decrypted with zero bytes after it and cut back to its
    // length. A zero byte follows the plain bytes in the output.
    void Decrypt(const uint8_t* bytes, size_t count, int slot);

    // The plain text of the last Decrypt, up to its first zero byte.
    const char* GetOutput() const { return reinterpret_cast<const char*>(output_.data()); }

    // The packed result of the last DecryptBlock.
    const std::array<uint8_t, 8>& OutputBlock() const { return outBlock_; }

private:
    using Bits64 = std::array<uint8_t, 64>;

    std::array<std::array<std::array<uint8_t, 48>, 16>, kKeySlots> roundKeys_;
    Bits64 block_;    // the current block, one bit per byte
    Bits64 outBits_;  // the permuted output block
    std::array<uint8_t, 8> outBlock_;
    std::array<uint8_t, kOutputSize + 1> output_;
};
