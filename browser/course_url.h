// What the course pages' addresses tell: the classification of an address by a
// browser's interception mode, and the copy of its query values into the course
// context.
#pragma once

#include <optional>
#include <string>

#include "common/course_context.h"

inline constexpr const char* kCourseStartMarker = "/classroom/teaIndex?";
inline constexpr const char* kCloudFileMarker = "/cloud/padCloudDetial?";
inline constexpr const char* kActivityListMarker = "/classroomActive/teachList?";
inline constexpr const char* kCourseBeginPath = "/course/begin?";

// One address to parse: the client's mode after the classification, the
// address and the marker whose query is read.
struct InterceptJob {
    int mode = 0;
    std::string address;
    std::string key;
};

// The classification of InterceptUrl; nullopt when the address is not parsed.
// A mode-1 client that meets a cloud-file address continues in mode 3.
std::optional<InterceptJob> ClassifyInterceptUrl(int mode, const std::string& address);

// Copies the query values of an address into a course-context record.
void ParseUrlQuery(CourseContextRecord& context, const std::string& address, const std::string& key,
                   int mode);
// The same on the process-wide CourseContext, under its lock from the first
// field it empties to its last write.
void ParseUrlQuery(const std::string& address, const std::string& key, int mode);

// Whether an address is the course-begin page of the main web server: same
// scheme, host and port as the configured base address, its path followed by
// "/course/begin", with a query.
bool IsCourseBeginUrl(const std::string& address, const std::string& mainServer);
// The course-begin address of the main web server, as cookie visits use it.
std::string CourseBeginAddress(const std::string& mainServer);
