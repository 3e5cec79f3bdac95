// The page record that goes with WM_SHOW_CONTENT and WM_OPEN_TOOLBAR as their
// wParam: the sender allocates it with every field set (0 when not needed),
// and the main dialog takes it over and frees it.
#pragma once

#include <cstdint>
#include <memory>

struct PageRecord {
    std::uint8_t startWithCourseList = 0;
    int withoutClass = 0;
    int listX = 0;
    int listY = 0;
    bool operator==(const PageRecord&) const = default;
};

// The wParam that carries a new record; the receiver takes it back with
// TakePageRecord (0 stands for no record).
inline std::uintptr_t PageRecordParam(const PageRecord& record) {
    return reinterpret_cast<std::uintptr_t>(std::make_unique<PageRecord>(record).release());
}

inline std::unique_ptr<PageRecord> TakePageRecord(std::uintptr_t wParam) {
    return std::unique_ptr<PageRecord>(reinterpret_cast<PageRecord*>(wParam));
}
