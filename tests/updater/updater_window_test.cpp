// The BrightdeskUpdate window on a private X server at 200 %, read as another
// client reads it: the desktop's Xft.dpi, BRIGHTDESK_DPI, or both, draw the
// same window, and it carries its icon in every size a taskbar asks for.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/process_tree.h"
#include "tests/support/x_probe.h"
#include "tests/updater/updater_fixture.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

constexpr auto kWait = 60s;

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

bool Inside(const WindowPlace& area, int x, int y) {
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// The pixels of a window's area, those under `covered` (the question boxes on
// it) left out.
std::vector<unsigned long> Uncovered(const std::vector<unsigned long>& area,
                                     const WindowPlace& window,
                                     const std::vector<WindowPlace>& covered) {
    std::vector<unsigned long> shown;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            bool hidden = false;
            for (const WindowPlace& box : covered) {
                hidden = hidden || Inside(box, window.x + x, window.y + y);
            }
            if (!hidden) {
                shown.push_back(area[static_cast<size_t>(y * window.width + x)]);
            }
        }
    }
    return shown;
}

class UpdaterWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Start("1280x800x24"));
        world_.InstallMainProgram();
        world_.WriteServiceIni();
        world_.Publish(world_.MakePackage(4096, &world_.key), "2.1.7");
    }

    XSession x_;
    UpdaterWorld world_;
};

TEST_F(UpdaterWindowTest, TheDesktopsDpiDrawsAsTheEnvironmentsAndTheIconHasEverySize) {
    const std::vector<std::pair<int, int>> iconSizes = {{16, 16}, {24, 24},   {32, 32},  {48, 48},
                                                        {64, 64}, {128, 128}, {256, 256}};
    std::optional<WindowPlace> referenceBox;
    std::vector<unsigned long> reference;
    for (const DpiSource& c : kDpi192Sources) {
        SCOPED_TRACE(c.name);
        x_.SetResources(c.resources);
        std::vector<std::string> env{"BRIGHTDESK_HOME=" + world_.appDir(),
                                     "DISPLAY=" + x_.display(), "QT_QPA_PLATFORM=xcb"};
        if (c.environment != nullptr) {
            env.push_back(c.environment);
        }
        x_.Drain();
        ChildProcess updater({UpdaterProgram()}, env);
        // Without a notification area the window comes up at once; its
        // question follows on it.
        const auto window = x_.WaitForWindow(updater.pid(), kWait);
        ASSERT_TRUE(window);
        const auto box = x_.WaitForWindow(updater.pid(), kWait);
        ASSERT_TRUE(box);
        // The dialog's 466 x 263 at 200 %.
        EXPECT_EQ(window->width, 932);
        EXPECT_EQ(window->height, 526);
        EXPECT_EQ(x_.IconSizes(window->id), iconSizes);

        const WindowPlace place = x_.Place(window->id);
        const WindowPlace boxPlace = x_.Place(box->id);
        auto area = [&] { return x_.Area(place.x, place.y, place.width, place.height); };
        if (!referenceBox) {
            // Once drawn.
            std::this_thread::sleep_for(1s);
            referenceBox = boxPlace;
            reference = area();
            ASSERT_FALSE(reference.empty());
        } else {
            // The same pixels wherever neither run's box covers them.
            const std::vector<WindowPlace> boxes{*referenceBox, boxPlace};
            EXPECT_TRUE(WaitUntil([&] {
                return Uncovered(area(), place, boxes) == Uncovered(reference, place, boxes);
            }));
        }
        updater.KillTree();
    }
    x_.SetResources("");
}

}  // namespace
}  // namespace bdtest
