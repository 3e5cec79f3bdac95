#include "platform/app/after_first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace bd::app {

namespace {

// Watches the paint events of the application until each window it waits
// for has had one, then hands over to the next turn of the event loop.
class PaintWatch : public QObject {
public:
    PaintWatch(QObject* context, std::function<void()> then, QSet<QWidget*> windows, int limitMs)
        : context_(context), then_(std::move(then)), windows_(std::move(windows)) {
        qApp->installEventFilter(this);
        QTimer::singleShot(limitMs, this, [this] { Finish(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            windows_.remove(static_cast<QWidget*>(watched)->window());
            if (windows_.isEmpty()) {
                // The paint in progress ends with its flush to the screen first.
                QTimer::singleShot(0, this, [this] { Finish(); });
            }
        }
        return false;
    }

private:
    void Finish() {
        if (done_) {
            return;
        }
        done_ = true;
        qApp->removeEventFilter(this);
        if (context_) {
            then_();
        }
        deleteLater();
    }

    QPointer<QObject> context_;
    std::function<void()> then_;
    QSet<QWidget*> windows_;
    bool done_ = false;
};

}  // namespace

void AfterFirstPaint(QObject* context, std::function<void()> then, int limitMs) {
    QSet<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            windows.insert(widget);
        }
    }
    if (windows.isEmpty()) {
        QTimer::singleShot(0, context, std::move(then));
        return;
    }
    new PaintWatch(context, std::move(then), std::move(windows), limitMs);
}

}  // namespace bd::app
