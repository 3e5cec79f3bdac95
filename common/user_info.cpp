#include "common/user_info.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>

#include "common/outside_json.h"
#include "platform/sys/text_convert.h"

namespace {

// Copies the events of a JSON text to a writer, the value of a top-level
// "psw" (whatever its type) replaced by "***". A stream of events, so no
// nesting of the text costs stack.
class PasswordMask : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PasswordMask> {
public:
    explicit PasswordMask(rapidjson::Writer<rapidjson::StringBuffer>& writer) : writer_(writer) {}

    bool rootIsObject() const { return rootIsObject_; }

    bool Null() {
        return Scalar([&] { return writer_.Null(); });
    }
    bool Bool(bool b) {
        return Scalar([&] { return writer_.Bool(b); });
    }
    bool Int(int i) {
        return Scalar([&] { return writer_.Int(i); });
    }
    bool Uint(unsigned u) {
        return Scalar([&] { return writer_.Uint(u); });
    }
    bool Int64(int64_t i) {
        return Scalar([&] { return writer_.Int64(i); });
    }
    bool Uint64(uint64_t u) {
        return Scalar([&] { return writer_.Uint64(u); });
    }
    bool Double(double d) {
        return Scalar([&] { return writer_.Double(d); });
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return Scalar([&] { return writer_.String(text, length); });
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (skipping_ > 0) {
            return true;
        }
        maskNext_ = depth_ == 1 && std::string_view(text, length) == "psw";
        return writer_.Key(text, length);
    }
    bool StartObject() {
        if (depth_ == 0) {
            rootIsObject_ = true;
        }
        return Open([&] { return writer_.StartObject(); });
    }
    bool EndObject(rapidjson::SizeType) {
        return Close([&] { return writer_.EndObject(); });
    }
    bool StartArray() {
        return Open([&] { return writer_.StartArray(); });
    }
    bool EndArray(rapidjson::SizeType) {
        return Close([&] { return writer_.EndArray(); });
    }

private:
    template <class Write>
    bool Scalar(Write write) {
        if (skipping_ > 0) {
            return true;
        }
        if (std::exchange(maskNext_, false)) {
            return writer_.String("***");
        }
        return write();
    }
    template <class Write>
    bool Open(Write write) {
        ++depth_;
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        if (std::exchange(maskNext_, false)) {
            skipping_ = 1;
            return writer_.String("***");
        }
        return write();
    }
    template <class Write>
    bool Close(Write write) {
        --depth_;
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        return write();
    }

    rapidjson::Writer<rapidjson::StringBuffer>& writer_;
    int depth_ = 0;
    int skipping_ = 0;  // levels of a masked object or array still open
    bool maskNext_ = false;
    bool rootIsObject_ = false;
};

}  // namespace

CUserinfoManager::CUserinfoManager() {
    log_.InitLogDir();
    log_.SetLogFileName(L"UserinfoLog.txt");
}

CUserinfoManager::~CUserinfoManager() {
    delegate_ = nullptr;
}

int ParseUserInfoJson(std::string json, std::wstring& userName, std::wstring& password,
                      std::wstring& fid) {
    rapidjson::Document doc(nullptr, 1024);
    if (!ReadOutsideJson(json, doc) || doc.IsNull()) {
        return 1;
    }
    if (!doc.IsObject()) {
        return 0;
    }
    auto take = [&doc](const char* key, std::wstring& out) {
        auto member = doc.FindMember(key);
        if (member != doc.MemberEnd() && member->value.IsString()) {
            out = Utf8ToWide(
                std::string_view(member->value.GetString(), member->value.GetStringLength()));
        }
    };
    take("userName", userName);
    take("psw", password);
    take("fid", fid);
    return 0;
}

void WipeLaunchArgument(char* argument) {
    if (argument != nullptr) {
        explicit_bzero(argument, std::strlen(argument));
    }
}

std::string MaskLaunchArgument(const std::string& argument) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    PasswordMask mask(writer);
    if (!ReadOutsideJsonEvents(argument, mask) || !mask.rootIsObject()) {
        return "<" + std::to_string(argument.size()) + " bytes, not a JSON object>";
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}
