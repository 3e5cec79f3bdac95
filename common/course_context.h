// The current course and class, as the intercepted course addresses, the
// connect-code sign-in and the course cookies announced them.
#pragma once

#include <string>

struct CourseContextRecord {
    int thirdScreenMode = 0;
    int tstype = 0;
    std::wstring courseid;
    std::wstring classid;
    std::wstring ctid;
    std::wstring planid;
    std::wstring mobileactiveid;
    std::wstring fid;
    std::wstring objectid;
    std::wstring fileupdate;
    std::wstring version;
    std::wstring courseBeginUrl;

    // Empties the six class fields together (class end, back to the course list).
    void ClearClassFields() {
        courseid.clear();
        classid.clear();
        ctid.clear();
        planid.clear();
        objectid.clear();
        fileupdate.clear();
    }

    bool operator==(const CourseContextRecord&) const = default;
};
