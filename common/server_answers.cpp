// CServerInterface: the readers of the sign-in answers. They only look at a
// value after checking its type, and parse iteratively, so a hostile answer
// gives a failure and never a crash.
#include <climits>
#include <string_view>

#include "common/answer_cap.h"
#include "common/outside_json.h"
#include "common/process_objects.h"
#include "common/server_interface.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"

namespace {

constexpr const wchar_t* kParseFailed = L"数据解析失败";

// Parses the answer; false when it is not a JSON object. `reader` names the
// operation in the debug line of an answer that is not JSON at all.
bool ParseObject(const std::string& answer, rapidjson::Document& doc, const char* reader) {
    std::string error;
    if (!ReadOutsideJson(answer, doc, &error)) {
        bd::sys::DebugPrintf("%s() | answer not read: %s\r\n", reader, error.c_str());
        return false;
    }
    return doc.IsObject();
}

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string_view StringOf(const rapidjson::Value& value) {
    return {value.GetString(), value.GetStringLength()};
}

// The UTF-8 string member as wide text; empty when missing or not a string.
std::wstring WideMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value != nullptr && value->IsString() ? Utf8ToWide(StringOf(*value)) : std::wstring();
}

// The leading decimal integer of a text (optional sign, then digits), clamped
// to the int range; 0 when there is none.
int LeadingInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

void DebugAnswer(const std::string& answer) {
    bd::sys::DebugOutput(Utf8ToAnsi(AnswerExcerpt(answer).c_str()) + "\r\n");
}

}  // namespace

bool CServerInterface::ParseQRCodeContent(const std::string& answer, QRCodeContentInfo& info,
                                          std::wstring& error) {
    error.clear();
    if (answer.empty()) {
        error = L"json data is empty";
        return false;
    }
    try {
        DebugAnswer(answer);
        rapidjson::Document doc;
        if (!ParseObject(answer, doc, "ParseQRCodeContent") || !JsonHasBool(doc, "status")) {
            return false;
        }
        if (doc["status"].GetBool()) {
            auto take = [&doc](const char* key, std::string& field) {
                if (JsonHasString(doc, key)) {
                    field.assign(StringOf(doc[key]));
                }
            };
            take("qrenc", info.enc);
            take("qrid", info.qrId);
            take("content", info.content);
            return true;
        }
        if (JsonHasString(doc, "mes")) {
            error = WideMember(doc, "mes");
        }
        return false;
    } catch (...) {
        error = L"解析错误";
        return false;
    }
}

bool CServerInterface::ParseQRCodeStatus(const std::string& answer, QRCodeStatusInfo& info,
                                         std::wstring& error) {
    info = QRCodeStatusInfo{};
    error.clear();
    if (answer.empty()) {
        error = L"json data is empty";
        return false;
    }
    try {
        DebugAnswer(answer);
        rapidjson::Document doc;
        if (!ParseObject(answer, doc, "ParseQRCodeStatus") || !JsonHasBool(doc, "status")) {
            error = L"解析错误";
            return false;
        }
        info.signedIn = doc["status"].GetBool();
        if (!info.signedIn && JsonHasString(doc, "mes")) {
            error = WideMember(doc, "mes");
            info.message = error;
        }
        if (JsonHasString(doc, "type")) {
            info.state = LeadingInt(StringOf(doc["type"]));
        }
        info.fullName = WideMember(doc, "realname");
        if (JsonHasString(doc, "photourl")) {
            info.photoUrl.assign(StringOf(doc["photourl"]));
        }
        info.uid = WideMember(doc, "uid");
        if (JsonHasBool(doc, "isCertify")) {
            info.certified = doc["isCertify"].GetBool();
        }
        return true;
    } catch (...) {
        info = QRCodeStatusInfo{};
        error = L"解析错误";
        return false;
    }
}

int CServerInterface::ParseLoginResult(const std::string& answer) {
    try {
        rapidjson::Document doc;
        if (!ParseObject(answer, doc, "ParseLoginResult")) {
            SetErrorText(kParseFailed);
            return -1;
        }
        const rapidjson::Value* result = Member(doc, "result");
        if (result == nullptr) {
            SetErrorText(L"登录失败！");
            return -1;
        }
        if (!result->IsTrue()) {
            std::wstring message = WideMember(doc, "errorMsg");
            SetErrorText(message.empty() ? L"登录失败！" : message);
            return -1;
        }
        // Every sign-in starts from no user, so an answer without an id never
        // carries the previous teacher's over.
        const rapidjson::Value* id = Member(doc, "uid");
        int newUid = id != nullptr && id->IsInt() ? id->GetInt() : 0;
        std::wstring name = WideMember(doc, "realname");
        if (name.empty()) {
            name = WideMember(doc, "uname");
        }
        uid = newUid;
        CurrentUser.Replace(UserInfoRecord{newUid, std::move(name)});
        return 0;
    } catch (...) {
        SetErrorText(kParseFailed);
        return -1;
    }
}

int CServerInterface::ParseConnectCodeLogin(const std::string& answer) {
    try {
        rapidjson::Document doc;
        if (!ParseObject(answer, doc, "ParseConnectCodeLogin")) {
            SetErrorText(kParseFailed);
            return -1;
        }
        const rapidjson::Value* result = Member(doc, "result");
        if (result == nullptr) {
            SetErrorText(L"登录失败！");
            return -1;
        }
        if (!result->IsInt() || result->GetInt() == 0) {
            SetErrorText(WideMember(doc, "errorMsg"));
            return -1;
        }
        const rapidjson::Value* data = Member(doc, "data");
        if (data == nullptr || !data->IsObject()) {
            SetErrorText(kParseFailed);
            return -1;
        }
        auto idText = [](const rapidjson::Value* object, const char* key) {
            const rapidjson::Value* value = object != nullptr ? Member(*object, key) : nullptr;
            return value != nullptr && value->IsInt() ? std::to_wstring(value->GetInt())
                                                      : std::wstring();
        };
        const rapidjson::Value* clazz = Member(*data, "clazz");
        if (clazz != nullptr && !clazz->IsObject()) {
            clazz = nullptr;
        }
        std::wstring url = WideMember(*data, "url");
        std::wstring fid = idText(clazz, "fid");
        std::wstring classid = idText(clazz, "classId");
        std::wstring courseid = idText(clazz, "courseId");
        const rapidjson::Value* user = Member(*data, "user");
        int userId = 0;
        if (user != nullptr && user->IsObject()) {
            const rapidjson::Value* puid = Member(*user, "puid");
            const rapidjson::Value* plainUid = Member(*user, "uid");
            if (puid != nullptr && puid->IsInt()) {
                userId = puid->GetInt();
            } else if (plainUid != nullptr && plainUid->IsInt()) {
                userId = plainUid->GetInt();
            }
        }
        // The answer owns these fields: what it leaves out is cleared, so a
        // previous lesson's course never carries over.
        CourseContext.With([&](CourseContextRecord& context) {
            context.courseBeginUrl = std::move(url);
            context.fid = std::move(fid);
            context.classid = std::move(classid);
            context.courseid = std::move(courseid);
        });
        CurrentUser.Replace(UserInfoRecord{userId, std::wstring()});
        return 0;
    } catch (...) {
        SetErrorText(kParseFailed);
        return -1;
    }
}
