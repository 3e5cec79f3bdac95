// Stand-in pages of the classroom service for the embedded browser: the
// lesson's pages (lesson_pages.h), the other pages of the page windows,
// downloads, a cookie echo and small pages for browser tests.
#pragma once

namespace classroom {

class ClassroomService;

void RegisterPageEndpoints(ClassroomService& service);

}  // namespace classroom
