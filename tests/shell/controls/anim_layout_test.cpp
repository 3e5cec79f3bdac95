// The animated layout against the stand-in effect library (which records the
// calls and lets the test drive the callbacks), a library lacking an entry
// point, no library at all, and the program's own effect library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <thread>

#include "shell/controls/anim_layout.h"
#include "shell/controls/effect_manager.h"
#include "tests/platform/skinui/skin_fixture.h"
#include "tests/shell/controls/fake_effect.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using skintest::PixelOf;
using skintest::RecordingWindow;

namespace {

const char* kGroup = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="200,100">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <AnimLayout name="group" height="60" bkcolor="#FF0000FF">
      <Button name="inner" height="30" bkcolor="#FF00FF00"/>
      <Control/>
    </AnimLayout>
    <Control/>
  </VerticalLayout>
</Window>)";

std::string FakeFolder() {
    return BD_FAKE_EFFECT_DIR;
}

class AnimLayoutTest : public skintest::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        WriteLayout(QStringLiteral("Group.xml"), QString::fromUtf8(kGroup));
    }
    void TearDown() override {
        window_.reset();
        SkinTest::TearDown();
    }
    // A shown window whose "AnimLayout" tags use `manager`.
    AnimLayout* Show(IUiEffectManagerImpl& manager) {
        window_ = std::make_unique<RecordingWindow>(QStringLiteral("Group.xml"));
        window_->factory = [&manager](const QString& tag) -> bd::skin::CControlUI* {
            return tag == u"AnimLayout" ? new AnimLayout(&manager) : nullptr;
        };
        EXPECT_TRUE(window_->Create(nullptr, QStringLiteral("group"), 0, 0));
        window_->ShowWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return dynamic_cast<AnimLayout*>(window_->FindControl(QStringLiteral("group")));
    }
    // The recordings of the stand-in library, kept loaded by this handle.
    FakeEffectRecordings* Recordings() {
        const std::string path = FakeFolder() + "/" + kEffectLibraryFile;
        handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
        if (!handle_) {
            ADD_FAILURE() << dlerror();
            return nullptr;
        }
        auto state = reinterpret_cast<FakeEffectStateFn>(dlsym(handle_.get(), "FakeEffectState"));
        FakeEffectRecordings* recordings = state();
        *recordings = FakeEffectRecordings{};
        return recordings;
    }

    struct Unload {
        void operator()(void* h) const { dlclose(h); }
    };
    std::unique_ptr<void, Unload> handle_;
    std::unique_ptr<RecordingWindow> window_;
};

TEST_F(AnimLayoutTest, AnEffectPaintsTheLibrarysFramesUntilItIsFinished) {
    FakeEffectRecordings* fake = Recordings();
    ASSERT_NE(fake, nullptr);
    IUiEffectManagerImpl manager(FakeFolder());
    ASSERT_TRUE(manager.LoadEffectLibrary());
    AnimLayout* group = Show(manager);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(fake->created, 1);
    EXPECT_EQ(group->GetClass(), QStringLiteral("AnimLayoutUI"));
    EXPECT_EQ(group->GetInterface(QStringLiteral("AnimLayout")), group);
    EXPECT_NE(group->GetInterface(QStringLiteral("animlayout")), group);
    const QPoint inner(10, 10);
    EXPECT_EQ(PixelOf(group, inner), QColor(0, 255, 0));

    ASSERT_TRUE(group->StartEffect(7, 20, true));
    EXPECT_TRUE(group->IsAnimating());
    EXPECT_EQ(fake->queued, 1);
    EXPECT_EQ(fake->played, 1);
    EXPECT_EQ(fake->callback, static_cast<IUIEffectCallBack*>(group));
    const EffectRecord& r = fake->record;
    EXPECT_EQ(r.control, static_cast<bd::skin::CControlUI*>(group));
    EXPECT_EQ(r.width, group->width());
    EXPECT_EQ(r.height, group->height());
    EXPECT_EQ(r.dc, nullptr);
    ASSERT_NE(r.pixels, nullptr);
    EXPECT_EQ(r.kind, 7);
    EXPECT_EQ(r.frames, 20);
    EXPECT_EQ(r.appearing, 1);
    // The snapshot holds the layout as it was painted.
    const auto* pixels = static_cast<const std::uint32_t*>(r.pixels);
    EXPECT_EQ(pixels[10 * r.width + 10], 0xFF00FF00u);

    // A second effect while one runs changes nothing.
    EXPECT_FALSE(group->StartEffect(9, 20, false));
    EXPECT_EQ(fake->queued, 1);
    EXPECT_EQ(fake->played, 1);

    // A frame of the library stands for the children.
    std::fill_n(static_cast<std::uint32_t*>(r.pixels), r.width * r.height, 0xFFFF0000u);
    fake->callback->EffectFrame();
    EXPECT_EQ(PixelOf(group, inner), QColor(255, 0, 0));
    fake->callback->EffectFinished(0, 0);
    EXPECT_TRUE(group->IsAnimating());

    // The end comes from the library's own thread; the layout takes it on its thread.
    std::thread worker([cb = fake->callback] { cb->EffectFinished(1, 0); });
    worker.join();
    QTRY_VERIFY(!group->IsAnimating());
    EXPECT_EQ(PixelOf(group, inner), QColor(0, 255, 0));
    EXPECT_TRUE(group->StartEffect(9, 20, false));
    EXPECT_EQ(fake->record.appearing, 0);

    window_.reset();
    EXPECT_EQ(fake->dropped, 1);
    EXPECT_EQ(fake->released, 1);
}

TEST_F(AnimLayoutTest, WithoutALibraryOrAnAnimationObjectGroupsShowAndHideAtOnce) {
    bdtest::TempDir empty;
    IUiEffectManagerImpl none(empty.path().string());
    IUiEffectManagerImpl partial(BD_FAKE_EFFECT_PARTIAL_DIR);
    IUiEffectManagerImpl fake(FakeFolder());
    bdtest::ScopedEnv noObject("FAKE_EFFECT_NO_OBJECT", "1");
    EXPECT_FALSE(none.LoadEffectLibrary());
    // Without one of the three entry points the library is not used at all.
    EXPECT_FALSE(partial.LoadEffectLibrary());
    EXPECT_FALSE(partial.IsLoaded());
    EXPECT_EQ(partial.CreateAnimation(), nullptr);
    ASSERT_TRUE(fake.LoadEffectLibrary());
    for (IUiEffectManagerImpl* manager : {&none, &fake}) {
        AnimLayout* group = Show(*manager);
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->StartEffect(7, 20, true));
        EXPECT_FALSE(group->IsAnimating());
        group->SetVisible(false);
        EXPECT_FALSE(group->isVisible());
        group->SetVisible(true);
        QTRY_VERIFY(group->isVisible());
        auto* inner = window_->FindControl(QStringLiteral("inner"));
        window_->events.clear();
        QTest::mouseClick(inner, Qt::LeftButton);
        EXPECT_EQ(window_->events, std::vector<QString>{QStringLiteral("inner:click")});
        window_.reset();
    }
}

TEST_F(AnimLayoutTest, TheProgramsEffectLibraryPlaysBothKindsToTheEnd) {
    bdtest::ScopedEnv fast("BRIGHTDESK_EFFECT_FRAME_MS", "0");
    IUiEffectManagerImpl manager(BD_EFFECT_DIR);
    ASSERT_TRUE(manager.LoadEffectLibrary());
    AnimLayout* group = Show(manager);
    ASSERT_NE(group, nullptr);
    for (auto [kind, appearing] : {std::pair{7, true}, std::pair{9, false}}) {
        ASSERT_TRUE(group->StartEffect(kind, 20, appearing)) << kind;
        QTRY_VERIFY(!group->IsAnimating());
    }
    EXPECT_EQ(PixelOf(group, QPoint(10, 10)), QColor(0, 255, 0));
    window_.reset();  // the layouts go before the library they hold objects of
}

}  // namespace
