#include "common/login_store_cipher.h"

#include <cstring>

#include "common/des_cipher.h"
#include "common/service_settings.h"
#include "platform/sys/text_convert.h"

int HexTextToBytes(const char* text, CipherBuffer& buffer) {
    size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > kMaxCipherDigits) {
        return -1;
    }
    buffer.fill(0);
    size_t digits = (length + 3) / 4 * 4;
    for (size_t i = 0; i < length; ++i) {
        unsigned code = static_cast<unsigned char>(text[i]);
        unsigned value = (code <= 64 ? code - 48 : code - 55) & 0x0F;
        buffer[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? value << 4 : value);
    }
    return static_cast<int>(digits / 2);
}

bool DesDecryptString(std::string cipherText, const char* keyText, std::string& plainText) {
    if (cipherText.empty()) {
        return false;
    }
    CipherBuffer buffer;
    int count = HexTextToBytes(cipherText.c_str(), buffer);
    if (count < 0) {
        return false;
    }
    CDesCipher cipher;
    cipher.SetKey(keyText, 0);
    cipher.Decrypt(buffer.data(), static_cast<size_t>(count), 0);
    plainText = cipher.GetOutput();
    return true;
}

LoginStoreResult DecryptLoginStoreLine(const ServiceSettings& settings, LoginStoreLine line,
                                       std::string_view cipherLine, std::wstring& plainText,
                                       std::wstring* error) {
    bool account = line == LoginStoreLine::Account;
    const std::string& key = account ? settings.loginStoreKey1 : settings.loginStoreKey2;
    if (key.empty()) {
        if (error != nullptr) {
            *error = MissingSettingText("LoginStore", account ? "Key1" : "Key2");
        }
        return LoginStoreResult::MissingKey;
    }
    while (!cipherLine.empty() && (cipherLine.back() == '\n' || cipherLine.back() == '\r')) {
        cipherLine.remove_suffix(1);
    }
    if (cipherLine.empty()) {
        return LoginStoreResult::EmptyLine;
    }
    if (cipherLine.size() > kMaxCipherDigits) {
        return LoginStoreResult::LineTooLong;
    }
    std::string plainBytes;
    DesDecryptString(std::string(cipherLine), key.c_str(), plainBytes);
    // An empty name would make iconv take the locale's encoding instead.
    const std::string& codePage = settings.loginStoreCodePage;
    auto text = codePage.empty() ? std::nullopt : CodePageToWide(plainBytes, codePage.c_str());
    if (!text) {
        if (error != nullptr) {
            *error =
                L"Service.ini 设置 [LoginStore] CodePage 不是已知的编码: " + Utf8ToWide(codePage);
        }
        return LoginStoreResult::UnknownCodePage;
    }
    plainText = std::move(*text);
    return LoginStoreResult::Decrypted;
}
