// The hint and warning box shown modally, driven by clicks from the event
// loop: the answers of each button, the class end against the local classroom
// service, the refusal of every close the box did not start, and the cases
// where no box may appear at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <future>
#include <thread>

#include "common/process_objects.h"
#include "common/server_interface.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/dpi.h"
#include "shell/hint_box/error_hint_ui.h"
#include "shell/hint_box/hint_box.h"
#include "tests/common/web_service_fixture.h"
#include "tests/platform/skinui/skin_fixture.h"

using bd::skin::CControlUI;

namespace {

class HintBoxTest : public bdtest::WebServiceTest {
protected:
    void SetUp() override {
        WebServiceTest::SetUp();
        bd::skin::SetDpiProvider([] { return 96; });
        bd::skin::SetScreenProvider([] { return QRect(0, 0, 1024, 768); });
        CourseContextRecord context;
        context.courseid = L"11";
        context.classid = L"22";
        context.ctid = L"33";
        context.thirdScreenMode = 1;
        CourseContext.Replace(context);
        owner_ = std::make_unique<QWidget>();
        owner_->resize(200, 100);
        owner_->show();
    }
    void TearDown() override {
        owner_.reset();
        bd::skin::SetDpiProvider({});
        bd::skin::SetScreenProvider({});
        WebServiceTest::TearDown();
    }

    static ClassEndRequest ThroughTheClient() {
        return [](std::wstring ctid, std::wstring courseId, std::wstring classId, int screen) {
            return CServerInterface::GetInstance().QuestFinishedClass(ctid, courseId, classId,
                                                                      screen);
        };
    }

    // Runs `during` once the box is up, then shows it modally; the answer.
    int ShowWith(CHintBox& box, const QString& layout, const QString& text, int kind, bool finish,
                 const std::function<void(CErrorHintUI&)>& during) {
        QTimer::singleShot(0, [&] {
            CErrorHintUI* ui = box.Box();
            if (ui == nullptr) {
                ADD_FAILURE() << "no box";
                return;
            }
            if (!QTest::qWaitForWindowExposed(ui)) {
                ADD_FAILURE() << "box not shown";
            }
            during(*ui);
        });
        return box.Show(owner_.get(), layout, text, kind, 2, finish, 0);
    }

    static void Click(CErrorHintUI& ui, const char* name) {
        CControlUI* control = ui.FindControl(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        QTRY_VERIFY(control->isVisible() && control->width() > 0);
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // Every route by which something other than the box asks it to close.
    static void CloseFromOutside(CErrorHintUI& ui) {
        ui.close();  // the window manager's close button
        QTest::keyClick(&ui, Qt::Key_F4, Qt::AltModifier);
        QTest::keyClick(&ui, Qt::Key_Escape);
        ui.PostMessage(bd::app::WM_SYSCOMMAND, bd::app::SC_CLOSE, 0);
        ui.PostMessage(bd::app::WM_CLOSE, 0, 0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(ui.IsDestroyed());
        EXPECT_TRUE(ui.isVisible());
    }

    std::unique_ptr<QWidget> owner_;
};

TEST_F(HintBoxTest, ErrorBoxShowsItsTextAndAnswersOnlyThroughItsCloseButton) {
    CHintBox box(ThroughTheClient());
    const int answer = ShowWith(box, QStringLiteral("ErrorUI.xml"), QStringLiteral("网络错误"), 0,
                                false, [&](CErrorHintUI& ui) {
                                    EXPECT_FALSE(owner_->isEnabled());
                                    EXPECT_TRUE(ui.IsTopmost());
                                    EXPECT_EQ(ui.geometry(), QRect(0, 0, 1024, 768));
                                    CControlUI* text =
                                        ui.FindControl(QStringLiteral("errorInfoContent"));
                                    ASSERT_NE(text, nullptr);
                                    EXPECT_EQ(text->GetText(), QStringLiteral("网络错误"));
                                    // The layout's colour has alpha 0; the text is drawn all the
                                    // same.
                                    QImage shot(text->size(), QImage::Format_ARGB32);
                                    shot.fill(Qt::white);
                                    text->render(&shot);
                                    int dark = 0;
                                    for (int y = 0; y < shot.height(); ++y) {
                                        for (int x = 0; x < shot.width(); ++x) {
                                            dark += qGray(shot.pixel(x, y)) < 140 ? 1 : 0;
                                        }
                                    }
                                    EXPECT_GT(dark, 50);
                                    CloseFromOutside(ui);
                                    Click(ui, "errorCloseBtn");
                                });
    EXPECT_EQ(answer, 4);
    EXPECT_EQ(box.Box(), nullptr);
    EXPECT_TRUE(owner_->isEnabled());
    EXPECT_TRUE(owner_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(owner_->isVisible());
}

TEST_F(HintBoxTest, WarningBoxAnswersWithoutAClassEnd) {
    const struct {
        const char* what;
        int kind;
        bool finish;
        const char* button;
        int answer;
    } cases[] = {
        {"close question refused", 2, true, "RefuseBtn", 4},
        {"shut-down question agreed", 2, false, "AgreeBtn", 3},
        {"shut-down question refused", 2, false, "RefuseBtn", 4},
        {"kind 1 agreed", 1, false, "AgreeBtn", 1},
        {"kind 1 refused", 1, false, "RefuseBtn", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHintBox box(ThroughTheClient());
        const int answer = ShowWith(
            box, QStringLiteral("WarningUI.xml"), QStringLiteral("确定关闭？"), c.kind, c.finish,
            [&](CErrorHintUI& ui) {
                EXPECT_EQ(ui.FindControl(QStringLiteral("errorInfoContent"))->GetText(),
                          QStringLiteral("确定关闭？"));
                EXPECT_FALSE(ui.FindControl(QStringLiteral("FinishedClassCK"))->IsVisible());
                Click(ui, c.button);
            });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(box.finishSelected, 1) << "the check box keeps the layout's state";
        EXPECT_TRUE(owner_->isEnabled());
    }
    EXPECT_TRUE(service.Requests("/classroom/endClassTheme").empty());
}

TEST_F(HintBoxTest, AgreeingToCloseEndsTheClassFirstAndRefusesEveryCloseMeanwhile) {
    for (int status : {200, 500}) {
        SCOPED_TRACE(status);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        service.Handle("/classroom/endClassTheme", [released, status](const auto&) {
            released.wait();
            return classroom::Answer::Status(status, "{}");
        });
        CHintBox box(ThroughTheClient());
        bd::app::Handle handle = 0;
        const int answer = ShowWith(
            box, QStringLiteral("WarningUI.xml"), QStringLiteral("确定关闭？"), 2, true,
            [&](CErrorHintUI& ui) {
                handle = ui.GetHWND();
                Click(ui, "AgreeBtn");
                ASSERT_TRUE(service.WaitForRequests("/classroom/endClassTheme", 1));
                EXPECT_TRUE(ui.IsFinishingClass());
                EXPECT_FALSE(ui.FindControl(QStringLiteral("AgreeBtn"))->IsVisible());
                EXPECT_FALSE(ui.FindControl(QStringLiteral("RefuseBtn"))->IsEnabled());
                EXPECT_FALSE(ui.FindControl(QStringLiteral("FinishedClassCK"))->IsEnabled());
                CControlUI* ok = ui.FindControl(QStringLiteral("SendOkBtn"));
                EXPECT_TRUE(ok->IsVisible());
                EXPECT_FALSE(ok->IsEnabled());
                EXPECT_EQ(ok->GetText(), QStringLiteral("正在关闭,请稍候"));
                // Neither outside closes, nor the buttons, nor CloseBox cut the class end short.
                CloseFromOutside(ui);
                QTest::mouseClick(ui.FindControl(QStringLiteral("RefuseBtn")), Qt::LeftButton);
                box.CloseBox();
                QCoreApplication::processEvents();
                EXPECT_FALSE(ui.IsDestroyed());
                release.set_value();
            });
        EXPECT_EQ(answer, 3);
        auto sent = service.Requests("/classroom/endClassTheme");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].target,
                  "/classroom/endClassTheme?courseId=11&classId=22&ctId=33&screenType=1"
                  "&version=3.8.1&close=1");
        service.ClearRequests();
        // A late word for the box that has gone is dropped.
        EXPECT_FALSE(bd::app::PostMessage(handle, CErrorHintUI::WM_HINT_CLASS_END_DONE, 0, 0));
        QCoreApplication::processEvents();
    }
}

TEST_F(HintBoxTest, NoBoxAppearsWhenItsLayoutDoesNotBuildOrOffTheUiThread) {
    CHintBox box(ThroughTheClient());
    EXPECT_EQ(
        box.Show(owner_.get(), QStringLiteral("Missing.xml"), QStringLiteral("x"), 0, 0, false, 0),
        -1);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(top->isVisible() && dynamic_cast<CErrorHintUI*>(top) != nullptr);
    }
    EXPECT_TRUE(owner_->isEnabled());
    int fromWorker = 0;
    std::thread worker([&] {
        CHintBox other(ThroughTheClient());
        fromWorker =
            other.Show(nullptr, QStringLiteral("ErrorUI.xml"), QStringLiteral("x"), 0, 0, false, 0);
    });
    worker.join();
    EXPECT_EQ(fromWorker, -1);
}

}  // namespace
