// The whole program in this process, with its real windows and browser,
// against the local classroom service: the program's own services, without
// the desktop's tray, the update check, the autostart entry, keep-awake and
// the big-screen check, and the web module's object linked into the test
// (not loaded from its file), so that the test reaches its windows.
#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <memory>

#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/skinui/dpi.h"
#include "platform/sys/curl_policy.h"
#include "shell/app/web_module_loader.h"
#include "shell/dialog/main_dlg_services.h"
#include "tests/common/local_service_settings.h"
#include "tests/shell/dialog/recording_frames.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {

class ProgramWebTest : public testing::Test {
protected:
    void SetUp() override {
        bd::skin::SetDpiProvider([] { return 96; });
        bd::skin::SetScreenProvider([] { return QRect(0, 0, 1600, 900); });
        ASSERT_TRUE(service_.Start());
        SetServiceSettings(SettingsFor(service_.BaseUrl()));
    }
    void TearDown() override {
        service_.Stop();
        SetServiceSettings({});
        CourseContext.Replace({});
        bd::skin::SetDpiProvider({});
        bd::skin::SetScreenProvider({});
    }
    static WebModuleSource LinkedWebModule() {
        return [](std::string&) { return NewWebModule(); };
    }
    static MainDlgServices Services() {
        MainDlgServices services = DefaultMainDlgServices();
        services.makeTray = [] { return std::make_unique<RecordingTray>(); };
        services.prepareUpdateCheck = nullptr;
        services.setAutoStart = nullptr;
        services.keepAwake = nullptr;
        services.bigScreenClientRunning = nullptr;
        return services;
    }

    CurlGlobalScope curl_;
    ScopedProgramFolder folder_;
    ScopedRuntimeDir runtime_;
    classroom::ClassroomService service_;
};

}  // namespace bdtest
