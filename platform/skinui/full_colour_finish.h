// The last thing painted in a shaped window. Without a compositor the X
// server shows a window's pixels as they are stored, premultiplied: a pixel
// that the bounding shape keeps but that is not fully opaque (the soft rim of
// a rounded panel) shows its colour darkened toward black. While on, this
// child of the window, above all the others, turns every painted pixel that
// the shape keeps into its own colour at full opacity, in the window's
// backing store before Qt puts it on the screen. It draws nothing of its own
// and takes no input.
#pragma once

#include <QWidget>

namespace bd::skin {

class FullColourFinish : public QWidget {
public:
    // `keptAlpha`: the alpha from which the shape keeps a pixel.
    FullColourFinish(QWidget& window, int keptAlpha);

    // The caller repaints the window for a change.
    void SetOn(bool on) { on_ = on; }
    bool IsOn() const { return on_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    int keptAlpha_;
    bool on_ = false;
};

}  // namespace bd::skin
