// A modal run: a nested event loop on the caller's thread that lasts until
// End(). The owner window, when there is one, is disabled meanwhile, as a
// modal box disables the window it belongs to; every other window and every
// posted message keeps being served.
#pragma once

#include <QPointer>
#include <QWidget>

class QEventLoop;

namespace bd::app {

class ModalRun {
public:
    ModalRun() = default;
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // Returns the code given to End(). An End() before Run() makes Run()
    // return at once.
    int Run(QWidget* owner = nullptr);
    void End(int result);
    bool IsRunning() const { return loop_ != nullptr; }

private:
    QEventLoop* loop_ = nullptr;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace bd::app
