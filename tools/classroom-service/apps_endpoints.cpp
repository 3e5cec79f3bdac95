#include "tools/classroom-service/apps_endpoints.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>

#include "tools/classroom-service/classroom_service.h"

namespace classroom {
namespace {

std::string Field(const ClassroomService& service, const std::string& apkId,
                  const std::string& field, const std::string& fallback) {
    return service.Get("apk." + apkId + "." + field, service.Get("apk." + field, fallback));
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string UrlEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

Answer ApkInfo(const ClassroomService& service, const ReceivedRequest& request) {
    const std::string apkId = request.Param("apkid");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    if (apkId.empty()) {
        w.Key("result");
        w.Int(0);
        w.Key("msg");
        w.String("apkid 不能为空");
        w.EndObject();
        return Answer::Json(buffer.GetString());
    }
    auto text = [&](const char* key, const std::string& fallback) {
        w.Key(key);
        const std::string value = Field(service, apkId, key, fallback);
        w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    auto number = [&](const char* key, const char* fallback) {
        w.Key(key);
        w.Int(std::atoi(Field(service, apkId, key, fallback).c_str()));
    };
    const std::string name = Field(service, apkId, "name", "BrightdeskSetup");
    const std::string suffix = Field(service, apkId, "suffix", ".run");
    w.Key("result");
    w.Int(1);
    w.Key("msg");
    w.StartObject();
    w.Key("apkInfo");
    w.StartObject();
    number("isForcedTooltip", "0");
    text("showedversion", Field(service, apkId, "version", "2.1.6.20855"));
    number("needTooltip", "0");
    text("downloadurl", PackageUrl(service, name + suffix, suffix));
    text("name", name);
    text("tooltipUrl", "");
    number("isForcedUpdate", "0");
    text("apkId", apkId);
    text("message", "修复了已知问题，提升了稳定性。");
    text("type", "1");
    number("downNum", "0");
    text("version", "2.1.6.20855");
    w.EndObject();
    w.EndObject();
    w.EndObject();
    return Answer::Json(buffer.GetString());
}

Answer Package(const ClassroomService& service, const ReceivedRequest& request) {
    const std::string name = request.Param("name");
    const std::string folder = service.Get("apk.packageFolder");
    if (folder.empty() || !IsPlainName(name)) {
        return Answer::Status(404, "no such package");
    }
    const std::string path = folder + "/" + name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return Answer::Status(404, "no such package");
    }
    // Streamed from the file, so that the first byte goes out at once.
    return Answer::File(path);
}

}  // namespace

std::string PackageUrl(const ClassroomService& service, const std::string& fileName,
                       const std::string& suffix) {
    std::string fix = suffix;
    if (!fix.empty() && fix.front() == '.') {
        fix.erase(0, 1);
    }
    return service.BaseUrl() + kPackagePath + "?name=" + UrlEncode(fileName) + "&_fix=." +
           UrlEncode(fix);
}

void RegisterAppsEndpoints(ClassroomService& service) {
    service.Handle(kApkInfoPath, [&service](const ReceivedRequest& request) {
        return ApkInfo(service, request);
    });
    service.Handle(kPackagePath, [&service](const ReceivedRequest& request) {
        return Package(service, request);
    });
}

}  // namespace classroom
