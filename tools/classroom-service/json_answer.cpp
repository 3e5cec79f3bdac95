#include "tools/classroom-service/json_answer.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <vector>

namespace classroom {

JsonAnswer& JsonAnswer::Set(const char* key, const std::string& value) {
    auto& a = doc_.GetAllocator();
    doc_.AddMember(rapidjson::Value(key, a), rapidjson::Value(value.data(), value.size(), a), a);
    return *this;
}

JsonAnswer& JsonAnswer::Set(const char* key, bool value) {
    auto& a = doc_.GetAllocator();
    doc_.AddMember(rapidjson::Value(key, a), rapidjson::Value(value), a);
    return *this;
}

JsonAnswer& JsonAnswer::Set(const char* key, int value) {
    auto& a = doc_.GetAllocator();
    doc_.AddMember(rapidjson::Value(key, a), rapidjson::Value(value), a);
    return *this;
}

JsonAnswer& JsonAnswer::Set(const char* key, long long value) {
    auto& a = doc_.GetAllocator();
    doc_.AddMember(rapidjson::Value(key, a), rapidjson::Value(static_cast<int64_t>(value)), a);
    return *this;
}

JsonAnswer& JsonAnswer::Set(const char* key, const JsonAnswer& object) {
    auto& a = doc_.GetAllocator();
    doc_.AddMember(rapidjson::Value(key, a), rapidjson::Value(object.doc_, a), a);
    return *this;
}

std::string JsonAnswer::Text() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc_.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
        return std::string(bytes * 2, '0');
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    return out;
}

}  // namespace classroom
