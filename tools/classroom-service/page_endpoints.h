// Stand-in pages of the classroom service for the embedded browser: the course
// list, a course's start page (which moves on to the activity list), the
// activity list with a cloud-file link, the course-begin page (the course page,
// which sets the course cookies and whose toolbar functions record each call
// at "/page-call"), downloads, a cookie echo and small pages for browser tests.
#pragma once

namespace classroom {

class ClassroomService;

void RegisterPageEndpoints(ClassroomService& service);

}  // namespace classroom
