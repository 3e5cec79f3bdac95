// The record that WM_SHOW_CONTENT and WM_OPEN_TOOLBAR carry as wParam: the
// sender allocates it with every field set (0 when not needed), the main
// dialog frees it.
#pragma once

#include <cstdint>

struct PageRecord {
    std::uint8_t startWithCourseList = 0;
    int withoutClass = 0;
    int listX = 0;
    int listY = 0;
};
