#include "common/user_info.h"

#include <cstring>

#include "platform/sys/text_convert.h"

CUserinfoManager::CUserinfoManager() {
    log_.InitLogDir();
    log_.SetLogFileName(L"UserinfoLog.txt");
}

CUserinfoManager::~CUserinfoManager() {
    delegate_ = nullptr;
}

int ParseUserInfoJson(std::string json, std::wstring& userName, std::wstring& password,
                      std::wstring& fid) {
    rapidjson::Document doc;
    // Iterative parsing: deep nesting must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || doc.IsNull()) {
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
