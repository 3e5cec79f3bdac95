// The apps server's area of the classroom service: the apk-info answer that
// both programs read, and the installer package downloads (with Range).
//
// Store keys (ClassroomService::Set), each also per apkid as
// "apk.<apkid>.<field>", which wins over "apk.<field>":
//   apk.version, apk.isForcedUpdate, apk.name, apk.message, apk.type,
//   apk.showedversion, apk.isForcedTooltip, apk.needTooltip, apk.tooltipUrl,
//   apk.downNum, apk.downloadurl (default: this service's package download
//   of apk.name with the suffix apk.suffix, ".run")
//   apk.packageFolder   the folder that package downloads are served from
#pragma once

#include <string>

namespace classroom {

class ClassroomService;

inline constexpr char kApkInfoPath[] = "/apis/apk/apkInfos.jspx";
inline constexpr char kPackagePath[] = "/apis/apk/download";

void RegisterAppsEndpoints(ClassroomService& service);

// The URL of a package download of this service ("<base>/apis/apk/download?name=...&_fix=...").
std::string PackageUrl(const ClassroomService& service, const std::string& fileName,
                       const std::string& suffix);

}  // namespace classroom
