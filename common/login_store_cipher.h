// Reading the remembered-login lines: hexadecimal DES-ECB cipher text of a
// zero-padded plain text, one line per value, each under a key of its own.
// Decrypted texts are secrets: never log or show them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ServiceSettings;

// Work buffer of one decryption: the cipher bytes of one line.
constexpr size_t kCipherBufferSize = 8192;
using CipherBuffer = std::array<uint8_t, kCipherBufferSize>;

// The longest line taken, in hexadecimal digits (4096 bytes).
constexpr size_t kMaxCipherDigits = 8192;

// Clears the buffer and packs the digits into it, two to a byte, high half
// first; a length that is not a multiple of four is completed with zero
// digits. A character's digit value is (code <= 64 ? code - 48 : code - 55) & 15,
// so upper and lower case letters agree. Returns the number of bytes written,
// or -1 (buffer untouched) for a text longer than kMaxCipherDigits.
int HexTextToBytes(const char* text, CipherBuffer& buffer);

// Decrypts one line with the first 8 characters of the key text. False for an
// empty or over-long line, with `plainText` left as it was; otherwise the
// plain bytes up to the first zero byte.
bool DesDecryptString(std::string cipherText, const char* keyText, std::string& plainText);

// Which line of the remembered-login file, and so which key of the settings.
enum class LoginStoreLine { Account = 1, Password = 2 };

enum class LoginStoreResult {
    Decrypted,
    EmptyLine,        // nothing to decrypt: the caller keeps its value
    LineTooLong,      // refused: more than kMaxCipherDigits digits
    MissingKey,       // [LoginStore] Key1 / Key2 is not set
    UnknownCodePage,  // [LoginStore] CodePage names no known encoding
};

// One line of the remembered-login file with the key of the settings ([LoginStore]
// Key1 for the account, Key2 for the password), its plain bytes turned into text
// by [LoginStore] CodePage. A line end left on the line is not part of it.
// `plainText` changes only on Decrypted; `error`, when given, receives a
// user-facing text on MissingKey and UnknownCodePage.
LoginStoreResult DecryptLoginStoreLine(const ServiceSettings& settings, LoginStoreLine line,
                                       std::string_view cipherLine, std::wstring& plainText,
                                       std::wstring* error = nullptr);
