// CXButton: the updater's close button, a drawn cross whose colours follow
// the pointer: normal, hover and pressed.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace bd::updater {

class CXButton : public QAbstractButton {
public:
    explicit CXButton(QWidget* parent = nullptr);

    // The fill and pen colours of the current state.
    QColor FillColour() const;
    QColor PenColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawCross(QPainter& painter, const QColor& fill, const QColor& pen);

    bool hover_ = false;
};

}  // namespace bd::updater
