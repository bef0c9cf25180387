/*
 * Each piece here talks to the X server over a connection of its own, separate from that of the
 * program under test. The window and the keyboard keep theirs open for their whole life, since
 * their destructors still need it, while the two property readers open one, take a single snapshot
 * and close it. A display that cannot be opened raises no error: the objects stay inert and the
 * readers return an empty result.
 */
#include "x11/other_client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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
    // Waits until the server has handled the requests; a window manager may still take up the
    // window later.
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
    // The length counts 32-bit units, but Xlib hands format 32 data back as an array of unsigned
    // long, whatever the width of long.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 22, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Width, height, then width x height pixels, for each size in turn.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        // Icons of 16 and 32 give count 1284: i goes 0, 258 (2 + 256), 1284 (2 + 1024 more), and
        // the loop ends.
        for (unsigned long i = 0; i + 1 < count;) {
            const auto w = static_cast<int>(values[i]);
            const auto h = static_cast<int>(values[i + 1]);
            // The first entry that is not square, or has no positive width, ends the walk; sizes
            // found before it are kept.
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

std::string WindowNetName(const std::string& display, unsigned long window) {
    std::string name;
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) {
        return name;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // 1024 units of 32 bits: at most 4096 bytes of the name are read.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    XCloseDisplay(d);
    return name;
}

FakeKeyboard::FakeKeyboard(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTEST the connection is dropped, so a null display_ also means that no keys can be
    // sent.
    if (d != nullptr && !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        d = nullptr;
    }
    display_ = d;
    if (d != nullptr) {
        XAutoRepeatOn(d);
        // The first repeat comes after 300 ms, further ones every 30 ms.
        XkbSetAutoRepeatRate(d, XkbUseCoreKbd, 300, 30);
        XSync(d, False);
    }
}

FakeKeyboard::~FakeKeyboard() {
    if (auto* d = static_cast<Display*>(display_)) {
        // Key state belongs to the server and outlasts this connection, so a key left down would
        // go on repeating.
        for (const unsigned code : held_) {
            XTestFakeKeyEvent(d, code, False, CurrentTime);
        }
        XSync(d, False);
        XCloseDisplay(d);
    }
}

namespace {
unsigned KeyCodeOf(Display* d, const std::string& keysym) {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    return sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
}
}  // namespace

void FakeKeyboard::Send(const std::string& keysym, bool down) {
    auto* d = static_cast<Display*>(display_);
    const unsigned code = d ? KeyCodeOf(d, keysym) : 0;
    // Code 0 covers no display, an unknown key name and a key missing from the keyboard map; held_
    // stays unchanged.
    if (code == 0) {
        return;
    }
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    XSync(d, False);
    if (down) {
        held_.insert(code);
    } else {
        held_.erase(code);
    }
}

void FakeKeyboard::Press(const std::string& keysym) {
    Send(keysym, true);
}

void FakeKeyboard::Release(const std::string& keysym) {
    Send(keysym, false);
}

void FakeKeyboard::Tap(const std::string& keysym) {
    Press(keysym);
    Release(keysym);
}

}  // namespace orvtest
