// The fixture of the page-window gui tests: the built-in skin, a fixed DPI
// and screen, a signed-in teacher, an empty course context and a class end
// that only counts.
#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include "common/course_context.h"
#include "tests/shell/page_window/frame_test_support.h"

namespace frametest {

class FrameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window of a page id from its own layout, with the recorder.
    std::unique_ptr<CFloatFrameWnd> Make(int pageId,
                                         const std::function<void(CFloatFrameWnd&)>& setup = {});
    void SetCourse(const CourseContextRecord& course);
    void SetDpi(int dpi);

    static constexpr QRect kScreen{0, 0, 1920, 1080};
    RecordingDelegate main;
    std::atomic<int> classEnds{0};
    int dpi = 96;
};

}  // namespace frametest
