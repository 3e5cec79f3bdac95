// The main program's update prompt on Qt: the worker's boxes show on the UI
// thread with the check's caption, the close reaches the main dialog as a
// posted WM_CLOSE, pages open on the UI thread, and a closing program never
// waits on a box.
#include "shell/dialog/update_prompt_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <future>

#include "common/update_check.h"
#include "platform/app/message_object.h"

namespace {

using namespace std::chrono_literals;

template <typename T>
T Answer(std::future<T>& future) {
    while (future.wait_for(1ms) != std::future_status::ready) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return future.get();
}

// Clicks `label` in the next box that opens, noting what it showed.
struct Clicker {
    explicit Clicker(QString label) : label_(std::move(label)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            timer_.stop();
            title = box->windowTitle();
            text = box->text();
            for (auto* button : box->buttons()) {
                buttons << button->text();
            }
            buttons.sort();
            onUiThread = QThread::currentThread() == QApplication::instance()->thread();
            for (auto* button : box->buttons()) {
                if (button->text() == label_) {
                    button->click();
                }
            }
        });
        timer_.start(5);
    }
    QString title, text;
    QStringList buttons;
    bool onUiThread = false;

private:
    QString label_;
    QTimer timer_;
};

TEST(UpdatePromptUi, WorkerBoxesShowOnTheUiThread) {
    CUpdatePromptUi ui;
    struct Case {
        const wchar_t* text;
        bool okCancel;
        QString click;
        QStringList buttons;
        bool answer;
    } cases[] = {
        {kUpdateAskInstall, true, "确定", {"取消", "确定"}, true},
        {kUpdateAskInstall, true, "取消", {"取消", "确定"}, false},
        {kUpdateForcedDownloaded, false, "确定", {"确定"}, true},
    };
    for (const auto& c : cases) {
        Clicker clicker(c.click);
        auto answer = std::async(std::launch::async, [&] {
            return ui.ShowMessageBox(1, c.text, L"塔维联屏客户端更新", c.okCancel);
        });
        EXPECT_EQ(Answer(answer), c.answer);
        EXPECT_TRUE(clicker.onUiThread);
        EXPECT_EQ(clicker.title, "塔维联屏客户端更新");
        EXPECT_EQ(clicker.text, QString::fromWCharArray(c.text));
        EXPECT_EQ(clicker.buttons, c.buttons);
    }
}

TEST(UpdatePromptUi, ShutdownAnswersCancelAtOnce) {
    CUpdatePromptUi ui;
    auto open = std::async(std::launch::async,
                           [&] { return ui.ShowMessageBox(1, kUpdateAskInstall, L"c", true); });
    // Closed while it is open...
    bool wasOpen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != nullptr) {
            watch.stop();
            wasOpen = true;
            ui.Shutdown();
        }
    });
    watch.start(5);
    EXPECT_FALSE(Answer(open));
    EXPECT_TRUE(wasOpen);
    // ...and every later box is refused without showing.
    auto later = std::async(std::launch::async,
                            [&] { return ui.ShowMessageBox(1, kUpdateAskInstall, L"c", true); });
    EXPECT_FALSE(Answer(later));
}

TEST(UpdatePromptUi, CloseIsPostedAndPagesOpenOnTheUiThread) {
    std::vector<std::string> pages;
    bool pageOnUiThread = false;
    CUpdatePromptUi ui([&](const std::string& url) {
        pages.push_back(url);
        pageOnUiThread = QThread::currentThread() == QApplication::instance()->thread();
    });
    bd::app::MessageObject dialog;
    int closes = 0;
    dialog.On(bd::app::WM_CLOSE, [&](bd::app::WPARAM, bd::app::LPARAM) {
        ++closes;
        return bd::app::LRESULT{0};
    });
    auto worker = std::async(std::launch::async, [&] {
        ui.OpenWebPage("https://notes.test/upgrade");
        ui.PostClose(dialog.handle());
        ui.PostClose(0);  // no window: nothing happens
        return true;
    });
    Answer(worker);
    for (int i = 0; i < 100 && closes == 0; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(pages, std::vector<std::string>{"https://notes.test/upgrade"});
    EXPECT_TRUE(pageOnUiThread);
}

}  // namespace
