#include "platform/skinui/full_colour_finish.h"

#include <QBackingStore>
#include <QChildEvent>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

namespace bd::skin {

namespace {

// In place: the painter and the flush use this very buffer, so it must not be
// detached into a copy.
void MakeKeptPixelsOpaque(QImage& image, const QRect& area, int keptAlpha) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(const_cast<uchar*>(image.constScanLine(y)));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha >= keptAlpha && alpha < 255) {
                line[x] = qUnpremultiply(line[x]) | 0xFF000000u;
            }
        }
    }
}

}  // namespace

FullColourFinish::FullColourFinish(QWidget& window, int keptAlpha)
    : QWidget(&window), window_(window), keptAlpha_(keptAlpha) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window.rect());
    window.installEventFilter(this);
    show();
}

bool FullColourFinish::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Resize) {
            setGeometry(window_.rect());
        } else if (event->type() == QEvent::ChildAdded &&
                   static_cast<QChildEvent*>(event)->child() != this) {
            // Children paint in their stacking order: this one comes last.
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FullColourFinish::paintEvent(QPaintEvent* event) {
    if (!on_) {
        return;
    }
    // Only a paint into the backing store that goes to the screen; a grab of
    // the window keeps the pixels as drawn.
    QBackingStore* store = window_.backingStore();
    QPainter painter(this);
    QPaintEngine* engine = painter.paintEngine();
    if (store == nullptr || engine == nullptr || engine->paintDevice() != store->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image) {
        return;
    }
    auto& image = *static_cast<QImage*>(engine->paintDevice());
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    const QTransform toDevice = painter.deviceTransform();
    painter.end();
    for (const QRect& rect : event->region()) {
        MakeKeptPixelsOpaque(image, toDevice.mapRect(rect) & image.rect(), keptAlpha_);
    }
}

}  // namespace bd::skin
