// The lesson a person can walk through in the client: the course list with a
// few courses, a course's start page (which moves on to its activity list),
// the activity list with the way into the class, the course-begin page (the
// course page: its "进入班级" opens the client's toolbar, and each function
// the toolbar calls shows its activity and records the call at "/page-call"),
// the score page, and a cloud-file page. Plain pages: a fixture and a demo.
#pragma once

namespace classroom {

class ClassroomService;

inline constexpr char kPageCallPath[] = "/page-call";

void RegisterLessonPages(ClassroomService& service);

}  // namespace classroom
