/*
 * Follows the owner of the compositor selection over Qt's own XCB connection. The constructor
 * finds the screen, interns the selection's atom, subscribes to owner changes and then reads the
 * current owner once. Later changes arrive in nativeEventFilter, which passes them to Set() to
 * update running_ and emit the signal. If the connection, screen or atom can't be had, running_
 * keeps its default of true and nothing is watched.
 */
#include "platform/skinui/compositor_watch.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QPointer>
#include <cstdlib>
#include <memory>
#include <string>

namespace bd::skin {

namespace {

xcb_connection_t* Connection() {
    // Qt returns a null interface when the platform plugin is not X11, which leads the constructor
    // to stop early.
    auto* native = qGuiApp != nullptr
                       ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                       : nullptr;
    return native != nullptr ? native->connection() : nullptr;
}

// The screen DISPLAY names, the one Qt shows its windows on.
xcb_screen_t* DefaultScreen(xcb_connection_t* c, int* number) {
    int display = 0;
    *number = 0;
    char* host = nullptr;
    // A null name makes XCB read DISPLAY; 0 means it could not be parsed, and screen 0 is used.
    // For ":0.1" number becomes 1 and the loop returns the second root. host is allocated by XCB
    // and must be freed here.
    if (xcb_parse_display(nullptr, &host, &display, number) == 0) {
        *number = 0;
    }
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == *number) {
            return it.data;
        }
    }
    return nullptr;
}

}  // namespace

CompositorWatch& CompositorWatch::Instance() {
    // The application object owns the watch. QPointer turns null when that object deletes it, so a
    // later call makes a new watch instead of using a dead one.
    static QPointer<CompositorWatch> instance;
    if (!instance) {
        instance = new CompositorWatch(QCoreApplication::instance());
    }
    return *instance;
}

CompositorWatch::CompositorWatch(QObject* parent) : QObject(parent) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) {
        return;
    }
    int number = 0;
    xcb_screen_t* screen = DefaultScreen(c, &number);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (screen == nullptr) {
        return;
    }
    // Screen 1 gives "_NET_WM_CM_S1". The 0 passed to xcb_intern_atom creates a missing atom, so
    // the selection can be watched before any compositor has used it.
    const std::string name = "_NET_WM_CM_S" + std::to_string(number);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    if (!atom) {
        return;
    }
    selection_ = atom->atom;
    if (xfixes != nullptr && xfixes->present) {
        // Qt has agreed on the XFixes version on this connection already.
        notifyEvent_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        // Subscribed before the owner is read, so that a compositor starting in between is caught
        // by the read or by an event.
        xcb_xfixes_select_selection_input(
            c, screen->root, selection_,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr),
        &std::free);
    // Set without a signal; users read IsRunning() first. A failed reply counts as no compositor.
    running_ = owner && owner->owner != XCB_NONE;
    xcb_flush(c);
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (notifyEvent_ < 0 || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client and is masked off: 0xD7 becomes 0x57.
    if ((event->response_type & 0x7F) != notifyEvent_) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    // Selections watched on this connection share one event type, so the atom must match too.
    if (notify->selection == selection_) {
        // Qt watches the same selection for itself: the event goes on.
        Set(notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
            notify->owner != XCB_NONE);
    }
    return false;
}

void CompositorWatch::Set(bool running) {
    // One compositor replacing another stays true and emits nothing. The new value is stored
    // before the signal, so slots can read IsRunning().
    if (running == running_) {
        return;
    }
    running_ = running;
    emit RunningChanged(running);
}

}  // namespace bd::skin
