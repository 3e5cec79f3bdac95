#include "updater/xprogress_ctrl.h"

#include <QPainter>

#include "updater/progress_math.h"

namespace bd::updater {

CXProgressCtrl::CXProgressCtrl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CXProgressCtrl::SetRange(int32_t low, int32_t high) {
    low_ = low;
    high_ = high;
    update();
}

void CXProgressCtrl::SetPos(int32_t position) {
    position_ = position;
    update();
}

void CXProgressCtrl::SetText(const QString& text) {
    text_ = text;
    update();
}

QString CXProgressCtrl::ShownText() const {
    if (!showPercent_) {
        return text_;
    }
    const double fraction = BarFraction(low_, high_, position_);
    return QString::asprintf("%d%% ", static_cast<int>(fraction * 100 + 0.5));
}

void CXProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    // A flat sunken edge, two pixels wide.
    painter.fillRect(outer, QColor(160, 160, 160));
    painter.fillRect(outer.adjusted(1, 1, -1, -1), QColor(255, 255, 255));
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    painter.fillRect(inner, backgroundColour_);

    const double fraction = BarFraction(low_, high_, position_);
    QRect bar = inner;
    if (vertical_) {
        const int height = static_cast<int>(fraction * inner.height());
        bar.setTop(inner.bottom() + 1 - height);
    } else {
        bar.setWidth(static_cast<int>(fraction * inner.width()));
    }
    if (bar.width() > 0 && bar.height() > 0) {
        painter.fillRect(bar, barColour_);
    }

    const QString text = ShownText();
    if (text.isEmpty()) {
        return;
    }
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text);
    if (vertical_) {
        // Rotated by 90 degrees; alignment runs along the bar.
        int along = alignment_ == Left    ? inner.bottom()
                    : alignment_ == Right ? inner.top() + textWidth
                                          : inner.center().y() + textWidth / 2;
        const int across = inner.center().x() + (metrics.ascent() - metrics.descent()) / 2;
        auto draw = [&](const QColor& colour) {
            painter.save();
            painter.translate(across, along);
            painter.rotate(-90);
            painter.setPen(colour);
            painter.drawText(0, 0, text);
            painter.restore();
        };
        draw(textColour_);
        painter.setClipRect(bar);
        draw(textOverBarColour_);
        return;
    }
    const int left = alignment_ == Left    ? inner.left()
                     : alignment_ == Right ? inner.right() + 1 - textWidth
                                           : inner.left() + (inner.width() - textWidth) / 2;
    const QRect textRect(left, inner.top(), textWidth, inner.height());
    painter.setPen(textColour_);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    painter.setClipRect(bar);
    painter.setPen(textOverBarColour_);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
}

}  // namespace bd::updater
