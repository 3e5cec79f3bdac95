// The Qt questions: their look, answers from a worker thread, and shutdown.
#include "updater/qt_ask.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <future>

namespace {

using namespace bd::updater;
using namespace std::chrono_literals;

// Runs `act` on the UI thread once a question box is open. The box runs its
// own loop, so this is looked for from a timer inside that loop.
class WhenBoxOpens {
public:
    // Create it on the UI thread before the question is asked. The timer only fires while some
    // event loop runs there, be it the box's own or the one in Answer.
    explicit WhenBoxOpens(std::function<void(QMessageBox*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // With no modal widget yet, or one of another type, nothing happens and the next tick
            // looks again.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Stopped before act_ runs, so a box that stays open a little longer isn't acted
                // on twice.
                timer_.stop();
                opened_ = true;
                act_(box);
            }
        });
        timer_.start(5);
    }
    bool opened() const { return opened_; }

private:
    // Declared before the timer, so it is destroyed after it and no tick can find it gone.
    std::function<void(QMessageBox*)> act_;
    QTimer timer_;
    bool opened_ = false;
};

QStringList Labels(QMessageBox* box) {
    QStringList labels;
    for (auto* button : box->buttons()) {
        labels << button->text();
    }
    // Button order depends on the platform's style, so labels are compared sorted. Expected lists
    // must be in sorted order too, such as "否" before "是".
    labels.sort();
    return labels;
}

QAbstractButton* Button(QMessageBox* box, const QString& text) {
    for (auto* button : box->buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    // Callers click the result directly, so the text passed in must equal a label exactly.
    return nullptr;
}

template <typename F>
auto OnWorker(F f) {
    // launch::async forces a real second thread. A deferred call would never report ready, and
    // Answer would loop for ever.
    return std::async(std::launch::async, f);
}

template <typename T>
T Answer(std::future<T>& future) {
    // The worker waits for the UI thread to show the box, so this thread must keep handling
    // events. A plain get() here would block both threads.
    while (future.wait_for(1ms) != std::future_status::ready) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return future.get();
}

TEST(QtAsk, QuestionsFromTheWorkerShowOnTheUiThread) {
    QtAsk ask;
    struct Case {
        std::function<bool()> question;
        QString text;
        QStringList labels;
        QString click;
        bool answer;
    } cases[] = {
        {[&] { return ask.AskOkCancel(kAskForcedUpdate, kUpgradeButton); },
         QString::fromStdU16String(kAskForcedUpdate),
         {"升级", "取消"},
         "升级",
         true},
        {[&] { return ask.AskOkCancel(kAskForcedUpdate, kUpgradeButton); },
         QString::fromStdU16String(kAskForcedUpdate),
         {"升级", "取消"},
         "取消",
         false},
        {[&] { return ask.AskYesNo(kAskUpdateNow); },
         QString::fromStdU16String(kAskUpdateNow),
         {"否", "是"},
         "是",
         true},
        {[&] { return ask.AskYesNo(kAskUpdateNow); },
         QString::fromStdU16String(kAskUpdateNow),
         {"否", "是"},
         "否",
         false},
        {[&] {
             // Inform has no answer, so true is returned just to fit the table.
             ask.Inform(kPackageRejected);
             return true;
         },
         QString::fromStdU16String(kPackageRejected),
         {"确定"},
         "确定",
         true},
    };
    for (const auto& c : cases) {
        // Filled in while the box is open and checked afterwards, when the box can no longer be
        // asked.
        QString title, text, labels;
        bool iconless = false, plain = false, onTop = false;
        // Set up before the worker starts, so the box finds its clicker already waiting.
        WhenBoxOpens clicker([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            labels = Labels(box).join(",");
            iconless = box->icon() == QMessageBox::NoIcon;
            plain = box->textFormat() == Qt::PlainText;
            onTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
            Button(box, c.click)->click();
        });
        auto answer = OnWorker(c.question);
        EXPECT_EQ(Answer(answer), c.answer) << c.click.toStdString();
        EXPECT_EQ(title, QString::fromStdU16String(kCaption));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(labels, c.labels.join(","));
        EXPECT_TRUE(iconless && plain && onTop);
    }
}

TEST(QtAsk, EscapeIsARefusal) {
    QtAsk ask;
    // QDialog handles the Escape key by calling reject().
    WhenBoxOpens escape([](QMessageBox* box) { box->reject(); });
    auto answer = OnWorker([&] { return ask.AskYesNo(kAskInstallNow); });
    EXPECT_FALSE(Answer(answer));
    // Shows that the refusal came from a box that was really open.
    EXPECT_TRUE(escape.opened());
}

TEST(QtAsk, ShutdownAnswersOpenAndLaterQuestionsWithARefusal) {
    QtAsk ask;
    // Runs inside the box's own loop, so Shutdown has to end a question that is still being shown.
    WhenBoxOpens shutdown([&](QMessageBox*) { ask.Shutdown(); });
    auto open = OnWorker([&] { return ask.AskYesNo(kAskInstallNow); });
    EXPECT_FALSE(Answer(open));
    EXPECT_TRUE(shutdown.opened());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is gone";
    auto later = OnWorker([&] { return ask.AskOkCancel(kAskForcedUpdate, kUpgradeButton); });
    // No events are handled during this wait, so an answer that needed the UI thread could not
    // arrive. The limit turns a hang into a failure.
    EXPECT_EQ(later.wait_for(5s), std::future_status::ready) << "no box, no wait";
    EXPECT_FALSE(later.get());
}

TEST(QtAsk, AQuestionOnTheUiThreadRunsItsOwnLoop) {
    QtAsk ask;
    WhenBoxOpens yes([](QMessageBox* box) { Button(box, "是")->click(); });
    // No worker and no Answer here: the call blocks the UI thread, and the timer can fire only
    // because the box runs a nested loop.
    EXPECT_TRUE(ask.AskYesNo(kAskNewVersion));
}

}  // namespace
