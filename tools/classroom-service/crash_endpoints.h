// The crash collection server's upload endpoint: a multipart POST with the
// fields "appname", "appversion", "crashguid" and the report as the file part
// "crashrpt" (other files as parts "file"). An accepted upload counts in the
// store's "crash.count" and leaves its crashguid in "crash.last"; the whole
// request, parts included, is in Requests(kCrashUploadPath). A request without
// the report part is refused with 400.
#pragma once

namespace classroom {

class ClassroomService;

inline constexpr char kCrashUploadPath[] = "/crashfix/index.php/crashReport/uploadExternal";

void RegisterCrashEndpoints(ClassroomService& service);

}  // namespace classroom
