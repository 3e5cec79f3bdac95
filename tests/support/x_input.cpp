/*
 * Sends key and pointer events through the XTEST extension on one Xlib connection, opened by the
 * constructor and closed by the destructor. The input methods end with a round trip to the server,
 * so the event has been made when they return, though the program under test may not have read it
 * yet. Callers check ok() first, since the other methods use the connection as it is.
 */
#include "tests/support/x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace bdtest {

struct XInput::Connection {
    Display* display = nullptr;
};

XInput::XInput() : x_(std::make_unique<Connection>()) {
    x_->display = XOpenDisplay(nullptr);
}

XInput::~XInput() {
    if (x_->display != nullptr) {
        XCloseDisplay(x_->display);
    }
}

bool XInput::ok() const {
    int event = 0, error = 0, major = 0, minor = 0;
    // The null check must come first, as the query needs an open display.
    return x_->display != nullptr &&
           XTestQueryExtension(x_->display, &event, &error, &major, &minor) != 0;
}

void XInput::KeyDown(unsigned long keysym) {
    XTestFakeKeyEvent(x_->display, XKeysymToKeycode(x_->display, keysym), True, CurrentTime);
    XSync(x_->display, False);
}

void XInput::KeyUp(unsigned long keysym) {
    XTestFakeKeyEvent(x_->display, XKeysymToKeycode(x_->display, keysym), False, CurrentTime);
    XSync(x_->display, False);
}

void XInput::Tap(unsigned long keysym) {
    KeyDown(keysym);
    KeyUp(keysym);
}

void XInput::SetAutoRepeat(bool on) {
    XKeyboardControl control{};
    control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
    // Without KBKey in the mask, the mode applies to the whole keyboard and for all clients of the
    // server.
    XChangeKeyboardControl(x_->display, KBAutoRepeatMode, &control);
    XSync(x_->display, False);
}

void XInput::MoveTo(QPoint where) {
    XTestFakeMotionEvent(x_->display, 0, where.x(), where.y(), CurrentTime);
    XSync(x_->display, False);
}

void XInput::Click(QPoint where, int button) {
    MoveTo(where);
    XTestFakeButtonEvent(x_->display, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(x_->display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(x_->display, False);
}

}  // namespace bdtest
