#include "tools/classroom-service/class_end_endpoints.h"

#include "tools/classroom-service/classroom_service.h"
#include "tools/classroom-service/json_answer.h"

namespace classroom {

void RegisterClassEndEndpoints(ClassroomService& service) {
    ClassroomService* s = &service;
    service.Handle("/classroom/endClassTheme", [s](const ReceivedRequest& r) {
        // A class entered from its course page has no lesson id: ctId may be empty.
        for (const char* key : {"courseId", "classId", "screenType", "version"}) {
            if (r.Param(key).empty()) {
                return Answer::Json(JsonAnswer().Set("result", 0).Set("msg", "参数错误").Text());
            }
        }
        if (!r.HasParam("ctId") || r.Param("close") != "1") {
            return Answer::Json(JsonAnswer().Set("result", 0).Set("msg", "参数错误").Text());
        }
        s->Set("classEnd.count", std::to_string(std::stoll(s->Get("classEnd.count", "0")) + 1));
        s->Set("classEnd.last", r.target);
        return Answer::Json(JsonAnswer().Set("result", 1).Set("msg", "success").Text());
    });
}

}  // namespace classroom
