// The addresses of the pages the page windows open, and the titles they show.
// Servers are base addresses from the settings; paths and query keys are the
// service's own.
#pragma once

#include <string>

#include "common/course_context.h"

struct ServiceSettings;

// The activity server in use: the first one when `firstServer` is set.
std::string ActivityServer(const ServiceSettings& settings, bool firstServer);

std::wstring CourseListUrl(const ServiceSettings& settings);
std::wstring TeacherCourseUrl(const ServiceSettings& settings, const CourseContextRecord& course);
std::wstring ClassroomUrl(const ServiceSettings& settings, bool firstServer,
                          const CourseContextRecord& course, int uid);
std::wstring ScorePageUrl(const ServiceSettings& settings, const CourseContextRecord& course);
// The QR-scan login page with the size of the area it is shown in.
std::wstring QrScanLoginUrl(const ServiceSettings& settings, int width, int height);
std::wstring CodeLoginUrl(const ServiceSettings& settings);

// The title a page window shows for a title text: an empty text, or one that
// holds the service's domain (an address rather than a title), becomes the
// page's fixed title where the page has one.
std::wstring PageTitleFor(int pageId, const std::wstring& text, const std::string& serviceDomain);
