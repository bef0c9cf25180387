#include "platform/display_randr.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace plat::randr {

namespace {

// Xlib reports protocol errors through one process-wide handler whose default ends the
// program. While a session is open its errors are counted instead; others pass on.
Display* trappedDisplay = nullptr;
int trappedErrors = 0;
XErrorHandler previousHandler = nullptr;

int TrapError(Display* display, XErrorEvent* event) {
    if (display == trappedDisplay) {
        ++trappedErrors;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

bool Rotated(Rotation rotation) {
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// Physical size for a new screen size, keeping the dots per inch the screen has now.
int MillimetresFor(int pixels, int nowPixels, int nowMm) {
    if (nowPixels <= 0 || nowMm <= 0) {
        return static_cast<int>(std::lround(pixels * 25.4 / 96.0));
    }
    return static_cast<int>(std::lround(static_cast<double>(pixels) * nowMm / nowPixels));
}

}  // namespace

struct Session::Impl {
    Display* display = nullptr;
    Window root = 0;
    XRRScreenResources* resources = nullptr;
    XRROutputInfo* output = nullptr;
    RROutput outputId = 0;
    XRRCrtcInfo* crtc = nullptr;
    RRCrtc crtcId = 0;

    ~Impl() {
        if (crtc) {
            XRRFreeCrtcInfo(crtc);
        }
        if (output) {
            XRRFreeOutputInfo(output);
        }
        if (resources) {
            XRRFreeScreenResources(resources);
        }
        if (display) {
            XCloseDisplay(display);
            trappedDisplay = nullptr;
            XSetErrorHandler(previousHandler);
        }
    }

    const XRRModeInfo* ModeInfo(RRMode id) const {
        for (int i = 0; i < resources->nmode; ++i) {
            if (resources->modes[i].id == id) {
                return &resources->modes[i];
            }
        }
        return nullptr;
    }

    static bool Offers(const XRROutputInfo* info, RRMode mode) {
        return std::find(info->modes, info->modes + info->nmode, mode) != info->modes + info->nmode;
    }

    bool Open(const std::string& name) {
        previousHandler = XSetErrorHandler(TrapError);
        display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (!display) {
            XSetErrorHandler(previousHandler);
            return false;
        }
        trappedDisplay = display;
        trappedErrors = 0;
        int eventBase = 0, errorBase = 0, major = 0, minor = 0, opcode = 0;
        if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
            !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 3)) {
            return false;
        }
        // XWayland lists modes, but the compositor owns the monitor.
        if (XQueryExtension(display, "XWAYLAND", &opcode, &eventBase, &errorBase)) {
            return false;
        }
        root = DefaultRootWindow(display);
        resources = XRRGetScreenResourcesCurrent(display, root);
        if (!resources) {
            return false;
        }
        // The primary output; without one marked, the first that shows a picture.
        auto take = [&](RROutput id) {
            XRROutputInfo* info = XRRGetOutputInfo(display, resources, id);
            if (info && info->connection == RR_Connected && info->crtc != 0) {
                output = info;
                outputId = id;
                return true;
            }
            if (info) {
                XRRFreeOutputInfo(info);
            }
            return false;
        };
        const RROutput primary = XRRGetOutputPrimary(display, root);
        if (primary == 0 || !take(primary)) {
            for (int i = 0; i < resources->noutput; ++i) {
                if (take(resources->outputs[i])) {
                    break;
                }
            }
        }
        if (!output || std::string(output->name).rfind("XWAYLAND", 0) == 0) {
            return false;
        }
        crtcId = output->crtc;
        crtc = XRRGetCrtcInfo(display, resources, crtcId);
        return crtc != nullptr && crtc->mode != 0 && trappedErrors == 0;
    }
};

Session::Session(const std::string& displayName) : impl_(std::make_unique<Impl>()) {
    if (!impl_->Open(displayName)) {
        impl_.reset();
    }
}

Session::~Session() = default;

bool Session::Ok() const {
    return impl_ != nullptr;
}

std::optional<Mode> Session::Current() const {
    if (!impl_) {
        return std::nullopt;
    }
    return Mode{static_cast<int32_t>(impl_->crtc->width), static_cast<int32_t>(impl_->crtc->height),
                impl_->crtc->mode};
}

std::optional<Target> Session::Test(int32_t width, int32_t height, uint64_t preferred) const {
    if (!impl_ || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const Impl& s = *impl_;
    const bool rotated = Rotated(s.crtc->rotation);
    std::vector<RRMode> fitting;
    for (int i = 0; i < s.output->nmode; ++i) {
        const XRRModeInfo* info = s.ModeInfo(s.output->modes[i]);
        if (!info || (info->modeFlags & (RR_Interlace | RR_DoubleScan)) != 0) {
            continue;
        }
        const int w = static_cast<int>(rotated ? info->height : info->width);
        const int h = static_cast<int>(rotated ? info->width : info->height);
        if (w == width && h == height) {
            fitting.push_back(info->id);
        }
    }
    if (fitting.empty()) {
        return std::nullopt;
    }
    RRMode chosen = fitting.front();
    if (std::find(fitting.begin(), fitting.end(), s.crtc->mode) != fitting.end()) {
        chosen = s.crtc->mode;
    } else if (std::find(fitting.begin(), fitting.end(), preferred) != fitting.end()) {
        chosen = static_cast<RRMode>(preferred);
    }
    Target target;
    target.To = Mode{width, height, chosen};
    target.Unchanged = chosen == s.crtc->mode;

    // Outputs that mirror the primary one must offer the mode too.
    for (int i = 0; i < s.crtc->noutput; ++i) {
        if (s.crtc->outputs[i] == s.outputId) {
            continue;
        }
        XRROutputInfo* clone = XRRGetOutputInfo(s.display, s.resources, s.crtc->outputs[i]);
        const bool offers = clone && Impl::Offers(clone, chosen);
        if (clone) {
            XRRFreeOutputInfo(clone);
        }
        if (!offers) {
            return std::nullopt;
        }
    }
    // The screen becomes the box around every lit output, this one at its new size.
    int screenW = s.crtc->x + width;
    int screenH = s.crtc->y + height;
    for (int i = 0; i < s.resources->ncrtc; ++i) {
        if (s.resources->crtcs[i] == s.crtcId) {
            continue;
        }
        XRRCrtcInfo* other = XRRGetCrtcInfo(s.display, s.resources, s.resources->crtcs[i]);
        if (other && other->mode != 0) {
            screenW = std::max(screenW, other->x + static_cast<int>(other->width));
            screenH = std::max(screenH, other->y + static_cast<int>(other->height));
        }
        if (other) {
            XRRFreeCrtcInfo(other);
        }
    }
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (!XRRGetScreenSizeRange(s.display, s.root, &minW, &minH, &maxW, &maxH) || screenW < minW ||
        screenH < minH || screenW > maxW || screenH > maxH) {
        return std::nullopt;
    }
    target.ScreenWidth = screenW;
    target.ScreenHeight = screenH;
    XSync(s.display, False);
    if (trappedErrors != 0) {
        return std::nullopt;
    }
    return target;
}

bool Session::Apply(const Target& target) {
    if (!impl_) {
        return false;
    }
    if (target.Unchanged) {
        return true;
    }
    Impl& s = *impl_;
    Display* d = s.display;
    const int screen = DefaultScreen(d);
    const int nowW = DisplayWidth(d, screen);
    const int nowH = DisplayHeight(d, screen);
    const int nowMmW = DisplayWidthMM(d, screen);
    const int nowMmH = DisplayHeightMM(d, screen);
    auto setScreen = [&](int w, int h) {
        XRRSetScreenSize(d, s.root, w, h, MillimetresFor(w, nowW, nowMmW),
                         MillimetresFor(h, nowH, nowMmH));
    };
    auto setMode = [&](RRMode mode) {
        return XRRSetCrtcConfig(d, s.resources, s.crtcId, CurrentTime, s.crtc->x, s.crtc->y, mode,
                                s.crtc->rotation, s.crtc->outputs, s.crtc->noutput);
    };

    // Other clients see only the end result; the screen grows before the output and shrinks
    // after it, so the output always lies inside the screen.
    XGrabServer(d);
    trappedErrors = 0;
    const int growW = std::max(nowW, target.ScreenWidth);
    const int growH = std::max(nowH, target.ScreenHeight);
    if (growW != nowW || growH != nowH) {
        setScreen(growW, growH);
        XSync(d, False);
    }
    bool ok =
        trappedErrors == 0 && setMode(static_cast<RRMode>(target.To.Id)) == RRSetConfigSuccess;
    XSync(d, False);
    ok = ok && trappedErrors == 0;
    if (ok && (target.ScreenWidth != growW || target.ScreenHeight != growH)) {
        setScreen(target.ScreenWidth, target.ScreenHeight);
        XSync(d, False);
        ok = trappedErrors == 0;
    }
    if (!ok) {
        // Refused: put back what was there.
        setMode(s.crtc->mode);
        setScreen(nowW, nowH);
        XSync(d, False);
    }
    XUngrabServer(d);
    XSync(d, False);
    return ok;
}

namespace {

// On the root window: "W H ID SHOWN_W SHOWN_H" in ASCII.
constexpr const char* HandoverProperty = "_ORVALIS_DISPLAY_START";

}  // namespace

std::optional<Session::Handover> Session::ReadHandover() const {
    if (!impl_) {
        return std::nullopt;
    }
    Display* d = impl_->display;
    const Atom atom = XInternAtom(d, HandoverProperty, True);
    if (atom == 0) {
        return std::nullopt;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, impl_->root, atom, 0, 64, False, XA_STRING, &type, &format, &count,
                           &after, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    const std::string text(reinterpret_cast<const char*>(data), count);
    XFree(data);
    Handover h;
    unsigned long long id = 0;
    char tail = 0;
    if (format != 8 ||
        std::sscanf(text.c_str(), "%d %d %llu %d %d%c", &h.Start.Width, &h.Start.Height, &id,
                    &h.ShownWidth, &h.ShownHeight, &tail) != 5 ||
        h.Start.Width <= 0 || h.Start.Height <= 0) {
        return std::nullopt;
    }
    h.Start.Id = id;
    return h;
}

void Session::WriteHandover(const Handover& h) {
    if (!impl_) {
        return;
    }
    Display* d = impl_->display;
    const std::string text = std::to_string(h.Start.Width) + " " + std::to_string(h.Start.Height) +
                             " " + std::to_string(h.Start.Id) + " " + std::to_string(h.ShownWidth) +
                             " " + std::to_string(h.ShownHeight);
    XChangeProperty(d, impl_->root, XInternAtom(d, HandoverProperty, False), XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    XSync(d, False);
}

void Session::ClearHandover() {
    if (!impl_) {
        return;
    }
    Display* d = impl_->display;
    const Atom atom = XInternAtom(d, HandoverProperty, True);
    if (atom != 0) {
        XDeleteProperty(d, impl_->root, atom);
        XSync(d, False);
    }
}

}  // namespace plat::randr
