/*
 * Talks to an X server over its own XCB connection, to read pixels, window properties and geometry
 * and to inject mouse input. Queries send a request and block for its reply, which Own frees; a
 * failed request gives a null reply and turns into an empty or zero result. Input goes through
 * XTest and ends in Sync, so the server has handled one step before the next is sent. Public
 * methods check for a missing connection, and the private Atom, AtomName and Sync rely on that
 * check.
 */
#include "tests/support/x_peer.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace bdtest {

namespace {

// XCB allocates replies with malloc and leaves freeing them to the caller. A null reply makes an
// empty pointer, so callers test the result before reading it.
template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> Own(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace

XPeer::XPeer(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (c == nullptr || xcb_connection_has_error(c) != 0) {
        // xcb_connect returns an object even when connecting failed, and that object still has to
        // be released. connection_ stays null, which is how the other methods know.
        if (c != nullptr) {
            xcb_disconnect(c);
        }
        return;
    }
    connection_ = c;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

XPeer::~XPeer() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

QImage XPeer::Screen(const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    // The fill is what the caller gets back on each early return below, so a failed capture shows
    // up as solid magenta.
    image.fill(Qt::magenta);
    if (connection_ == nullptr) {
        return image;
    }
    // The server refuses an area that reaches beyond the screen; the reply is then null and the
    // image stays magenta.
    auto reply = Own(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                      static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
                      static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), 0xFFFFFFFFu),
        nullptr));
    if (!reply || reply->depth != 24) {
        return image;
    }
    // 24-bit TrueColor in 32-bit units, rows without padding: Qt's RGB32.
    const auto* data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    // Makes sure the copy below stays inside the reply: a 10 x 2 area needs 80 bytes, and its
    // second row starts at byte 40.
    if (length < area.width() * area.height() * 4) {
        return image;
    }
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(image.scanLine(y), data + y * area.width() * 4,
                    static_cast<size_t>(area.width()) * 4);
    }
    return image;
}

QRgb XPeer::Pixel(QPoint at) {
    // The fourth byte of a 24-bit pixel carries no colour, so alpha is forced to opaque and the
    // result compares equal to qRgb() values.
    return Screen(QRect(at, QSize(1, 1))).pixel(0, 0) | 0xFF000000u;
}

void XPeer::MoveTo(QPoint at) {
    if (connection_ == nullptr) {
        return;
    }
    // The detail 0 makes the coordinates absolute on the root window; 1 would make them relative
    // to the pointer.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                        static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()), 0);
    Sync();
}

void XPeer::Button(bool press) {
    if (connection_ == nullptr) {
        return;
    }
    // The event carries no position: button 1 acts wherever the pointer is, so MoveTo has to come
    // first.
    xcb_test_fake_input(connection_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
}

void XPeer::Press() {
    Button(true);
}

void XPeer::Release() {
    Button(false);
}

void XPeer::Drag(QPoint from, QPoint to) {
    MoveTo(from);
    Press();
    constexpr int kSteps = 10;
    // Steps give the program motion events while the button is held. Each point is computed from
    // the start, so rounding does not add up, and the last is exactly `to`: from (0,0) to (50,20)
    // goes through (5,2), (10,4) and so on.
    for (int i = 1; i <= kSteps; ++i) {
        MoveTo(from + (to - from) * i / kSteps);
    }
    Release();
}

void XPeer::Click(QPoint at) {
    MoveTo(at);
    Press();
    Release();
}

QRect XPeer::Geometry(std::uint32_t window) {
    if (connection_ == nullptr) {
        return {};
    }
    auto geometry =
        Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // xcb_get_geometry gives a position relative to the parent window, so the place on the screen
    // comes from translating the window's own origin to the root.
    auto place = Own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !place) {
        return {};
    }
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

std::uint32_t XPeer::TransientFor(std::uint32_t window) {
    if (connection_ == nullptr) {
        return 0;
    }
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // An absent property, or one of another type, comes back with no value bytes.
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) {
        return 0;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

std::vector<std::string> XPeer::NetWmState(std::uint32_t window) {
    std::vector<std::string> names;
    if (connection_ == nullptr) {
        return names;
    }
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr));
    if (!reply) {
        return names;
    }
    const auto* atoms = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four, so 12 bytes are three names. Each name costs
    // a further round trip.
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
        names.push_back(AtomName(atoms[i]));
    }
    return names;
}

bool XPeer::CompositorRunning() {
    if (connection_ == nullptr) {
        return false;
    }
    auto reply = Own(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, Atom("_NET_WM_CM_S0")), nullptr));
    return reply && reply->owner != XCB_NONE;
}

std::uint32_t XPeer::Atom(const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : 0;
}

std::string XPeer::AtomName(std::uint32_t atom) {
    auto reply =
        Own(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    if (!reply) {
        return {};
    }
    // The name in the reply has no terminating zero, so its length must be passed.
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<size_t>(xcb_get_atom_name_name_length(reply.get())));
}

void XPeer::Sync() {
    // A round trip: the server has handled everything sent before it.
    auto reply =
        Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace bdtest
