// Small JSON answers for the endpoint areas, written with RapidJSON.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace classroom {

class JsonAnswer {
public:
    JsonAnswer() : doc_(rapidjson::kObjectType) {}

    JsonAnswer& Set(const char* key, const std::string& value);
    JsonAnswer& Set(const char* key, const char* value) { return Set(key, std::string(value)); }
    JsonAnswer& Set(const char* key, bool value);
    JsonAnswer& Set(const char* key, int value);
    JsonAnswer& Set(const char* key, long long value);
    JsonAnswer& Set(const char* key, const JsonAnswer& object);

    std::string Text() const;

private:
    rapidjson::Document doc_;
};

// Lower-case hex MD5 of the bytes (OpenSSL), for the digests the service checks.
std::string Md5Hex(const std::string& bytes);

// A fresh random token of 2 * bytes hex digits (session cookies, QR watch values).
std::string RandomHex(size_t bytes);

}  // namespace classroom
