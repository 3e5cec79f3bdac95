#include "updater/xbutton.h"

#include <QEnterEvent>
#include <QPainter>

namespace bd::updater {
namespace {

const QColor kNormalFill(74, 185, 228);
const QColor kHoverFill(126, 211, 246);
const QColor kPressedFill(43, 165, 229);
const QColor kGreyPen(128, 128, 128);
const QColor kGreenPen(0, 128, 0);

}  // namespace

CXButton::CXButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
}

QColor CXButton::FillColour() const {
    if (isDown()) {
        return kPressedFill;
    }
    return hover_ ? kHoverFill : kNormalFill;
}

QColor CXButton::PenColour() const {
    return isDown() ? kGreenPen : kGreyPen;
}

void CXButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CXButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CXButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawCross(painter, FillColour(), PenColour());
}

void CXButton::DrawCross(QPainter& painter, const QColor& fill, const QColor& pen) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(-1, -1, width() + 1, height() + 1), fill);
    painter.fillRect(rect(), fill);
    painter.setPen(QPen(pen, 2));
    const int cx = width() / 2;
    const int cy = height() / 2;
    painter.drawLine(cx - 5, cy - 5, cx + 5, cy + 5);
    painter.drawLine(cx - 5, cy + 5, cx + 5, cy - 5);
}

}  // namespace bd::updater
