#include "tools/classroom-service/crash_endpoints.h"

#include <algorithm>

#include "tools/classroom-service/classroom_service.h"

namespace classroom {
namespace {

const ReceivedPart* Part(const ReceivedRequest& request, const std::string& name) {
    auto it = std::find_if(request.parts.begin(), request.parts.end(),
                           [&](const ReceivedPart& part) { return part.name == name; });
    return it == request.parts.end() ? nullptr : &*it;
}

}  // namespace

void RegisterCrashEndpoints(ClassroomService& service) {
    service.Handle(kCrashUploadPath, [&service](const ReceivedRequest& request) {
        const ReceivedPart* report = Part(request, "crashrpt");
        if (request.method != "POST" || report == nullptr) {
            return Answer::Status(400, "no crash report");
        }
        const ReceivedPart* guid = Part(request, "crashguid");
        service.Set("crash.count", std::to_string(std::stoi(service.Get("crash.count", "0")) + 1));
        service.Set("crash.last", guid != nullptr ? guid->content : "");
        return Answer::Status(200, "OK");
    });
}

}  // namespace classroom
