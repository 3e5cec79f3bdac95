#include "platform/skinui/x11_window.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bd::skin::x11 {

namespace {

xcb_connection_t* Connection() {
    if (qGuiApp == nullptr) {
        return nullptr;
    }
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native != nullptr ? native->connection() : nullptr;
}

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> Own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

bool Available() {
    return Connection() != nullptr;
}

std::uint32_t Atom(const char* name) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) {
        return 0;
    }
    // The GUI thread's only: the windows ask from there.
    static std::map<std::string, std::uint32_t> atoms;
    const std::string key(name);
    if (auto it = atoms.find(key); it != atoms.end()) {
        return it->second;
    }
    auto reply = Own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(key.size()), key.c_str()), nullptr));
    const std::uint32_t atom = reply ? reply->atom : 0;
    if (atom != 0) {
        atoms.emplace(key, atom);
    }
    return atom;
}

void SetShape(WId window, Shape kind, const QRegion* region) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0) {
        return;
    }
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (shape == nullptr || !shape->present) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_shape_kind_t which =
        kind == Shape::Input ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING;
    if (region == nullptr) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, which, id, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(static_cast<size_t>(region->rectCount()));
        for (const QRect& r : *region) {
            rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                             static_cast<std::uint16_t>(r.width()),
                             static_cast<std::uint16_t>(r.height())});
        }
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, which, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    xcb_flush(c);
}

bool HasAlphaVisual(WId window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0) {
        return false;
    }
    auto reply = Own(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(window)), nullptr));
    return reply && reply->depth == 32;
}

void AddSkipTaskbarState(WId window) {
    xcb_connection_t* c = Connection();
    const std::uint32_t state = Atom("_NET_WM_STATE");
    const std::uint32_t skip = Atom("_NET_WM_STATE_SKIP_TASKBAR");
    if (c == nullptr || window == 0 || state == 0 || skip == 0) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window);
    std::vector<xcb_atom_t> atoms;
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    if (std::find(atoms.begin(), atoms.end(), skip) != atoms.end()) {
        return;
    }
    atoms.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

void SetTransientFor(WId window, WId owner) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0 || owner == 0) {
        return;
    }
    const auto ownerId = static_cast<xcb_window_t>(owner);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
}

void ClearTitle(WId window) {
    xcb_connection_t* c = Connection();
    const std::uint32_t netName = Atom("_NET_WM_NAME");
    const std::uint32_t utf8 = Atom("UTF8_STRING");
    if (c == nullptr || window == 0 || netName == 0 || utf8 == 0) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
    xcb_flush(c);
}

}  // namespace bd::skin::x11
