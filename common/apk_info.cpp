#include "common/apk_info.h"

#include "common/answer_cap.h"
#include "common/outside_json.h"
#include "common/server_interface.h"
#include "common/update_check.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"

namespace {

void ReadInt(const rapidjson::Value& object, const char* key, int& field) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsNumber()) {
        return;
    }
    if (it->value.IsInt()) {
        field = it->value.GetInt();
    } else {
        // A fraction or a number out of range: cut and clamped, never undefined.
        const double d = it->value.GetDouble();
        field = d >= 2147483647.0    ? 2147483647
                : d <= -2147483648.0 ? -2147483647 - 1
                                     : static_cast<int>(d);
    }
}

void ReadText(const rapidjson::Value& object, const char* key, std::wstring& field) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsString()) {
        field = Utf8ToWide(std::string_view(it->value.GetString(), it->value.GetStringLength()));
    }
}

// "_fix=.<suffix>" up to the next '&' or the end.
void ReadSuffix(const std::wstring& url, std::wstring& suffix) {
    static const std::wstring kMark = L"_fix=.";
    const size_t at = url.find(kMark);
    if (at == std::wstring::npos) {
        return;
    }
    const size_t from = at + kMark.size();
    suffix = url.substr(from, url.find(L'&', from) - from);
}

}  // namespace

CUpdateHttpClient& CUpdateHttpClient::GetInstance() {
    static CUpdateHttpClient client;
    return client;
}

int CUpdateHttpClient::RequestApkInfo(const std::string& url, ApkInfo& info, std::wstring& error) {
    std::string body;
    if (!CServerInterface::GetInstance().CurlGetRequest(url, body, "", kUpdateUserAgent, nullptr,
                                                        false)) {
        error = L"网络错误";
        bd::sys::DebugOutput(AnswerExcerpt(body));
        return -3;
    }
    const std::string shown = AnswerExcerpt(body);
    bd::sys::DebugOutput(shown);
    if (ParseApkInfo(body, info) != 0) {
        bd::sys::DebugOutput(shown);
        return -1;
    }
    return 0;
}

int CUpdateHttpClient::ParseApkInfo(const std::string& text, ApkInfo& info) {
    if (text.empty()) {
        return -1;
    }
    rapidjson::Document doc(nullptr, 1024);  // a parse stack of 1024 bytes
    std::string error;
    if (!ReadOutsideJson(text, doc, &error)) {
        bd::sys::DebugPrintf("ParseApkInfo() | answer not read: %s\r\n", error.c_str());
        return -1;
    }
    if (!doc.IsObject()) {
        return -1;
    }
    auto result = doc.FindMember("result");
    if (result == doc.MemberEnd() || !result->value.IsNumber()) {
        return -1;
    }
    const double value = result->value.GetDouble();
    if (value == 0) {
        return -1;
    }
    if (value != 1) {
        return 0;  // nothing to read
    }
    auto msg = doc.FindMember("msg");
    if (msg == doc.MemberEnd() || !msg->value.IsObject()) {
        return -1;
    }
    auto apk = msg->value.FindMember("apkInfo");
    if (apk == msg->value.MemberEnd() || !apk->value.IsObject()) {
        return -1;
    }
    const rapidjson::Value& o = apk->value;
    ReadInt(o, "isForcedTooltip", info.isForcedTooltip);
    ReadText(o, "showedversion", info.showedversion);
    ReadInt(o, "needTooltip", info.needTooltip);
    ReadText(o, "downloadurl", info.downloadurl);
    ReadSuffix(info.downloadurl, info.fileSuffix);
    ReadText(o, "name", info.name);
    ReadText(o, "tooltipUrl", info.tooltipUrl);
    ReadInt(o, "isForcedUpdate", info.isForcedUpdate);
    ReadText(o, "apkId", info.apkId);
    ReadText(o, "message", info.message);
    ReadText(o, "type", info.type);
    ReadInt(o, "downNum", info.downNum);
    ReadText(o, "version", info.version);
    return 0;
}
