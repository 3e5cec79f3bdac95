/*
 * Fetches a window's state property as atom ids and asks the server for the name of each; a failed
 * read and an absent property both end in an empty list.
 */
#include "tests/support/x_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace bdtest {

std::vector<std::string> ReadNetWmState(_XDisplay* display, unsigned long window) {
    std::vector<std::string> names;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    if (display == nullptr ||
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &rest, &data) != Success ||
        data == nullptr) {
        return names;
    }
    // Xlib hands 32-bit property items over as longs, so they can be read as an Atom array.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
        if (char* name = XGetAtomName(display, atoms[i])) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    XFree(data);
    return names;
}

}  // namespace bdtest
