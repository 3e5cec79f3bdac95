// The class-end area of an activity server: "/classroom/endClassTheme" with
// courseId, classId, ctId, screenType, version and close=1. Each accepted call
// counts in the store's "classEnd.count" and leaves its path and query in
// "classEnd.last".
#pragma once

namespace classroom {

class ClassroomService;

void RegisterClassEndEndpoints(ClassroomService& service);

}  // namespace classroom
