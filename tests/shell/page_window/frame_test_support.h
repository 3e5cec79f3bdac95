// Shared pieces of the page-window tests: a main dialog that records what the
// windows post, an answerer for the modal hint boxes they open, and a loop
// that runs until a condition holds.
#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "shell/page_window/float_frame_wnd.h"
#include "tests/support/event_wait.h"

namespace frametest {

struct Post {
    bd::app::UINT id;
    bd::app::WPARAM wParam;
    bd::app::LPARAM lParam;
    bool operator==(const Post&) const = default;
};

class RecordingDelegate : public CFloatFrameWndDelegate {
public:
    void PostToMain(bd::app::UINT id, bd::app::WPARAM wParam, bd::app::LPARAM lParam) override;
    std::vector<Post> Posts() const;
    std::vector<bd::app::UINT> Ids() const;
    void Clear();
    // Runs inside PostToMain, after the post is recorded.
    std::function<void(const Post&)> onPost;

private:
    mutable std::mutex mutex_;
    std::vector<Post> posts_;
};

enum class Answer { Agree, Refuse };

// Answers the hint boxes that open while it lives: warning boxes with the
// queued answers (agreement once the queue is empty), error boxes by their
// close button. What each box showed is kept.
class BoxAnswerer {
public:
    BoxAnswerer();
    ~BoxAnswerer();
    void Queue(Answer answer) { answers_.push_back(answer); }

    struct Seen {
        QString text;
        bool error;      // the error box (else the warning box)
        QWidget* owner;  // the box's owner window (null for none)
    };
    const std::vector<Seen>& Boxes() const { return boxes_; }
    std::vector<QString> Texts() const;

private:
    void Poll();
    std::unique_ptr<QTimer> timer_;
    std::deque<Answer> answers_;
    std::vector<Seen> boxes_;
};

using bdtest::WaitUntil;
// Delivers what is posted by now, and what that posts in turn.
void Drain();

// A page window with its layout and page id, created without owner.
std::unique_ptr<CFloatFrameWnd> MakeFrame(int pageId, const QString& layout,
                                          CFloatFrameWndDelegate* delegate,
                                          const std::function<void(CFloatFrameWnd&)>& setup = {});

// The layout each page id is built from.
QString LayoutFor(int pageId);

// The screen point of a control's centre.
QPoint CentreOf(CFloatFrameWnd& window, const char* control);

}  // namespace frametest
