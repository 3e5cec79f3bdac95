#include "tests/shell/page_window/frame_fixture.h"

#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"
#include "shell/hint_box/hint_box.h"
#include "skin/skin_assets.h"

namespace frametest {

void FrameTest::SetUp() {
    InitSkinAssets();
    bd::skin::SkinResources::SetRoot(QString());
    bd::skin::SetDpiProvider([this] { return dpi; });
    bd::skin::SetScreenProvider([] { return kScreen; });
    ServiceSettings settings;
    settings.mainServer = "http://main.test";
    settings.courseServer = "http://course.test";
    settings.activityServer1 = "http://active1.test";
    settings.activityServer2 = "http://active2.test";
    settings.qrLoginServer = "http://qr.test";
    settings.serviceDomain = ".service.test";
    SetServiceSettings(settings);
    CourseContext.Replace({});
    CurrentUser.Replace({77, L"王老师"});
    CHintBox::SetDefaultClassEndRequest([this](std::wstring, std::wstring, std::wstring, int) {
        ++classEnds;
        return 0;
    });
}

void FrameTest::TearDown() {
    CHintBox::SetDefaultClassEndRequest({});
    bd::skin::SetDpiProvider({});
    bd::skin::SetScreenProvider({});
    CourseContext.Replace({});
    CurrentUser.Replace({});
    Drain();
}

std::unique_ptr<CFloatFrameWnd> FrameTest::Make(int pageId,
                                                const std::function<void(CFloatFrameWnd&)>& setup) {
    return MakeFrame(pageId, LayoutFor(pageId), &main, setup);
}

void FrameTest::SetCourse(const CourseContextRecord& course) {
    CourseContext.Replace(course);
}

void FrameTest::SetDpi(int value) {
    dpi = value;
}

}  // namespace frametest
