#include "x11/other_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace orvtest {

OtherClientWindow::OtherClientWindow(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    display_ = d;
    if (d == nullptr) {
        return;
    }
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 40, 40, 200, 100, 0, 0, 0);
    XStoreName(d, window_, "Another program");
    XMapWindow(d, window_);
    XSync(d, False);
}

OtherClientWindow::~OtherClientWindow() {
    if (auto* d = static_cast<Display*>(display_)) {
        XDestroyWindow(d, window_);
        XCloseDisplay(d);
    }
}

std::set<int> WindowIconSizes(const std::string& display, unsigned long window) {
    std::set<int> sizes;
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) {
        return sizes;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 22, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Width, height, then width x height pixels, for each size in turn.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i + 1 < count;) {
            const auto w = static_cast<int>(values[i]);
            const auto h = static_cast<int>(values[i + 1]);
            if (w != h || w <= 0) {
                break;
            }
            sizes.insert(w);
            i += 2 + static_cast<unsigned long>(w) * static_cast<unsigned long>(h);
        }
        XFree(data);
    }
    XCloseDisplay(d);
    return sizes;
}

}  // namespace orvtest
