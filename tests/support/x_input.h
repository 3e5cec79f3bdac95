// Real input for tests under an X server: key and pointer events made by the
// server's XTEST extension on a connection of our own, so that they reach the
// program exactly as a keyboard and a mouse would deliver them (auto-repeat
// of a held key included).
#pragma once

#include <QPoint>
#include <memory>

namespace bdtest {

class XInput {
public:
    XInput();  // on $DISPLAY
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool ok() const;
    // Keys by keysym (XK_7 is '7', 0xff1b Escape, ...).
    void KeyDown(unsigned long keysym);
    void KeyUp(unsigned long keysym);
    // A press and a release at once. Wait for its release before tapping the
    // same key again: a release and a press in the same instant read as the
    // key held down (X11's auto-repeat).
    void Tap(unsigned long keysym);
    // The server's auto-repeat of held keys.
    void SetAutoRepeat(bool on);
    // Pointer in root (screen) coordinates; buttons 1 left, 3 right.
    void MoveTo(QPoint where);
    void Click(QPoint where, int button = 1);

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace bdtest
