// The keyboard layout from the X server the application's windows are on, through XKB: the
// layout and group in force now, read afresh for each KeyboardLayout, so a layout switched while
// the game runs shows at the next opening of the dialog.
#include "platform/key_names.h"

// Qt's headers before X11's, whose macros would clash with them.
#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>
// clang-format off
#include <X11/XKBlib.h>
#include <X11/keysym.h>
// clang-format on
#include <xkbcommon/xkbcommon.h>

#include <array>

namespace plat {

namespace {

// Dead keys type nothing by themselves, but their caps print the accent.
struct DeadKey {
    KeySym sym;
    const char* printed;
};
constexpr DeadKey DeadKeys[] = {
    {XK_dead_grave, "`"},       {XK_dead_acute, "´"},     {XK_dead_circumflex, "^"},
    {XK_dead_tilde, "~"},       {XK_dead_macron, "¯"},    {XK_dead_breve, "˘"},
    {XK_dead_abovedot, "˙"},    {XK_dead_diaeresis, "¨"}, {XK_dead_abovering, "°"},
    {XK_dead_doubleacute, "˝"}, {XK_dead_caron, "ˇ"},     {XK_dead_cedilla, "¸"},
    {XK_dead_ogonek, "˛"},
};

std::string Printed(KeySym sym) {
    for (const DeadKey& d : DeadKeys) {
        if (d.sym == sym) {
            return d.printed;
        }
    }
    // The keypad's and the other function keys' symbols keep their built-in names.
    if (sym == NoSymbol || (sym >= 0xff00 && sym <= 0xffff)) {
        return {};
    }
    std::array<char, 8> text{};
    const int n = xkb_keysym_to_utf8(xkb_keysym_to_upper(static_cast<xkb_keysym_t>(sym)),
                                     text.data(), text.size());
    // n counts the terminating zero; a blank (the space bar) keeps its name.
    if (n <= 1 || static_cast<unsigned char>(text[0]) <= ' ') {
        return {};
    }
    return text.data();
}

}  // namespace

struct KeyboardLayout::Impl {
    Display* display = nullptr;
    XkbDescPtr keymap = nullptr;
    int group = 0;
};

KeyboardLayout::KeyboardLayout() : impl_(std::make_unique<Impl>()) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    impl_->display = x11 ? x11->display() : nullptr;
    if (impl_->display == nullptr) {
        return;  // offscreen, Wayland: the built-in names stand
    }
    // From the server, not from the connection's cache, which follows a layout change only
    // when the connection's own events are read.
    impl_->keymap = XkbGetMap(impl_->display, XkbKeySymsMask, XkbUseCoreKbd);
    XkbStateRec state{};
    if (XkbGetState(impl_->display, XkbUseCoreKbd, &state) == Success) {
        impl_->group = state.group;
    }
}

KeyboardLayout::~KeyboardLayout() {
    if (impl_->keymap != nullptr) {
        XkbFreeKeyboard(impl_->keymap, XkbAllComponentsMask, True);
    }
}

std::string KeyboardLayout::Name(uint32_t keyCode) const {
    const XkbDescPtr map = impl_->keymap;
    if (map == nullptr || keyCode < map->min_key_code || keyCode > map->max_key_code) {
        return {};
    }
    const auto code = static_cast<KeyCode>(keyCode);
    const int groups = XkbKeyNumGroups(map, code);
    if (groups == 0) {
        return {};
    }
    // A group beyond the key's own wraps round, as XKB's default does.
    const int group = impl_->group % groups;
    return Printed(XkbKeySymEntry(map, code, 0, group));
}

}  // namespace plat
