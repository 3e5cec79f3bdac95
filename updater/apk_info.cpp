#include "updater/apk_info.h"

#include "common/outside_json.h"
#include "platform/sys/text_convert.h"
#include "updater/diagnostics.h"

namespace bd::updater {
namespace {

void ReadString(const rapidjson::Value& object, const char* key, std::u16string& field) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd() && it->value.IsString()) {
        // The whole string, NULs included: callers check what they build from it.
        field = Utf8ToUtf16(std::string_view(it->value.GetString(), it->value.GetStringLength()));
    }
}

}  // namespace

int ParseApkInfo(const std::string& text, ApkInfo& info) {
    rapidjson::Document doc;
    std::string error;
    if (!ReadOutsideJson(text, doc, &error)) {
        UpdaterDebug("ParseApkInfo() | answer not read: %s\r\n", error.c_str());
        return -1;
    }
    if (doc.IsNull()) {
        return -1;
    }
    UpdaterDebugText(text);
    if (!doc.IsObject()) {
        return -1;
    }
    auto result = doc.FindMember("result");
    if (result == doc.MemberEnd() || !result->value.IsInt() || result->value.GetInt() != 1) {
        return -1;
    }
    auto msg = doc.FindMember("msg");
    if (msg == doc.MemberEnd() || !msg->value.IsObject()) {
        return -1;
    }
    auto apk = msg->value.FindMember("apkInfo");
    if (apk == msg->value.MemberEnd() || !apk->value.IsObject()) {
        return 0;
    }
    const rapidjson::Value& object = apk->value;
    auto forced = object.FindMember("isForcedUpdate");
    info.isForcedUpdate =
        forced != object.MemberEnd() && forced->value.IsInt() ? forced->value.GetInt() : 0;
    ReadString(object, "downloadurl", info.downloadurl);
    ReadString(object, "name", info.name);
    ReadString(object, "apkId", info.apkId);
    ReadString(object, "type", info.type);
    ReadString(object, "version", info.version);
    ReadString(object, "message", info.message);
    return 0;
}

}  // namespace bd::updater
