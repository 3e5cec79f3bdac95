// Numbered messages, message maps, timers by id and modal runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/app/message_object.h"
#include "platform/app/modal_run.h"
#include "platform/app/virtual_keys.h"

namespace bd::app {
namespace {

// Keeps a log of message ids and can take one id for itself. HandleMessage runs ahead of the
// handlers set with On(), so the log also holds ids that a handler answers later.
class Recorder : public MessageObject {
public:
    std::vector<UINT> seen;
    UINT swallow = 0;

protected:
    LRESULT HandleMessage(UINT id, WPARAM, LPARAM, bool& handled) override {
        seen.push_back(id);
        if (id == swallow) {
            // With handled set, the 99 goes back to the sender and the On() handler for this id is
            // not asked. Otherwise the 0 returned below is ignored wherever the map has an answer.
            handled = true;
            return 99;
        }
        return 0;
    }
};

TEST(AppMessages, PostsFromManyWorkersAllArriveInTheirThreadsOrder) {
    Recorder receiver;
    std::vector<std::pair<WPARAM, LPARAM>> got;
    // The handler appends without a lock, so it has to run on the test's own thread, from the
    // event loop, and not on the posting workers.
    receiver.On(WM_USER + 1, [&](WPARAM w, LPARAM l) {
        got.emplace_back(w, l);
        return 0;
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the workers are already
        // running.
        workers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                PostMessage(receiver.handle(), WM_USER + 1, static_cast<WPARAM>(t), i);
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    // Joining only proves that the 4 x 50 posts were made. Delivery needs the event loop, which
    // QTRY_COMPARE keeps turning until the count is reached.
    QTRY_COMPARE(got.size(), 200u);
    LPARAM last[4] = {-1, -1, -1, -1};
    for (auto [t, i] : got) {
        // Workers may interleave freely, but within one worker the numbers must step by one.
        // Starting from -1, the first must be 0, so a lost, doubled or swapped post fails here.
        EXPECT_EQ(i, last[t] + 1);
        last[t] = i;
    }
}

TEST(AppMessages, SendReturnsTheHandlersResultAndTheMapAnswersTheRest) {
    Recorder receiver;
    receiver.swallow = WM_USER + 2;
    receiver.On(WM_USER + 2, [](WPARAM, LPARAM) { return 1; });
    receiver.On(WM_USER + 3, [](WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) + l; });
    // The map would answer 1, so 99 shows that HandleMessage came first.
    EXPECT_EQ(SendMessage(&receiver, WM_USER + 2, 0, 0), 99);
    EXPECT_EQ(SendMessage(&receiver, WM_USER + 3, 4, 5), 9);
    // Nobody answers this id, and the result falls back to 0.
    EXPECT_EQ(SendMessage(&receiver, WM_USER + 4, 4, 5), 0);
    EXPECT_EQ(receiver.seen, (std::vector<UINT>{WM_USER + 2, WM_USER + 3, WM_USER + 4}));
}

TEST(AppMessages, APostToAReceiverThatHasGoneIsRefusedAndHarmless) {
    Handle handle = 0;
    {
        Recorder receiver;
        handle = receiver.handle();
        EXPECT_TRUE(IsLive(handle));
        // Posted but not yet delivered when the receiver goes.
        EXPECT_TRUE(PostMessage(handle, WM_USER + 1));
    }
    EXPECT_FALSE(IsLive(handle));
    EXPECT_FALSE(PostMessage(handle, WM_USER + 1));
    EXPECT_FALSE(PostMessage(Handle{0}, WM_USER + 1));
    // Gives the post still queued at the receiver's end a chance to be delivered, which must not
    // reach the dead object.
    QCoreApplication::processEvents();
}

TEST(AppMessages, TimersTickByIdUntilKilled) {
    Recorder receiver;
    std::vector<WPARAM> ticks;
    receiver.On(WM_TIMER, [&](WPARAM id, LPARAM) {
        ticks.push_back(id);
        if (ticks.size() == 3) {
            // Kills the timer from inside its own tick, so no fourth tick may follow.
            receiver.timers().Kill(static_cast<UINT>(id));
        }
        return 0;
    });
    receiver.timers().Set(7, 1);
    EXPECT_TRUE(receiver.timers().IsSet(7));
    QTRY_COMPARE(ticks.size(), 3u);
    EXPECT_FALSE(receiver.timers().IsSet(7));
    // Twenty times the 1 ms interval, long enough for a stray tick to show up.
    QTest::qWait(20);
    EXPECT_EQ(ticks, (std::vector<WPARAM>{7, 7, 7}));
}

TEST(AppMessages, ModalRunReturnsTheEndCodeAndGivesTheOwnerBack) {
    QWidget owner;
    ModalRun run;
    bool disabledInside = false;
    // A zero timer fires only once an event loop turns, so this body runs inside Run() and sees
    // the owner disabled.
    QTimer::singleShot(0, [&] {
        disabledInside = !owner.isEnabled();
        EXPECT_TRUE(run.IsRunning());
        run.End(42);
    });
    EXPECT_EQ(run.Run(&owner), 42);
    EXPECT_TRUE(disabledInside);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_FALSE(run.IsRunning());
    // Ended before it ran: returns at once.
    ModalRun early;
    early.End(5);
    EXPECT_EQ(early.Run(nullptr), 5);
}

TEST(AppMessages, NestedModalRunsEndInsideOut) {
    ModalRun outer;
    ModalRun inner;
    std::vector<int> order;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            outer.End(1);  // asked first, returns only after the inner run
            inner.End(2);
        });
        // The inner Run() has to return before this callback can unwind into the outer loop, so 2
        // is recorded before 1 although the outer run was asked to end first.
        order.push_back(inner.Run(nullptr));
    });
    order.push_back(outer.Run(nullptr));
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(VirtualKeys, QtKeysAsVirtualKeyNumbers) {
    // The keypad modifier moves digits from 48..57 to 96..105, while Shift and Alt change nothing.
    // A key without a number gives 0.
    const std::tuple<int, Qt::KeyboardModifiers, unsigned> cases[] = {
        {Qt::Key_0, Qt::NoModifier, 48},
        {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_9, Qt::KeypadModifier, 105},
        {Qt::Key_A, Qt::ShiftModifier, 0x41},
        {Qt::Key_F4, Qt::AltModifier, VK_F4},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_Backspace, Qt::NoModifier, VK_BACK},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Tab, Qt::NoModifier, VK_TAB},
        {Qt::Key_Eacute, Qt::NoModifier, 0},
    };
    for (auto [key, modifiers, vk] : cases) {
        EXPECT_EQ(VirtualKeyFromQt(key, modifiers), vk) << key;
    }
    EXPECT_EQ(MakeWParam(192, 192), 0x00C000C0u);
    EXPECT_EQ(LowWord(MakeLParam(0x1234, 0x5678)), 0x1234u);
    EXPECT_EQ(HighWord(MakeLParam(0x1234, 0x5678)), 0x5678u);
}

}  // namespace
}  // namespace bd::app
