// Game controllers in the browser: the Gamepad API's standard layout (the same buttons the
// desktop build's controller database names), polled once per tick.
#include <emscripten/emscripten.h>

#include "platform/gamepad.h"

namespace plat {

namespace {

// The standard layout's button numbers for PadControl::A .. DpadRight, in that order.
constexpr int kButtons[12] = {0, 1, 2, 3, 8, 9, 4, 5, 12, 13, 14, 15};

// clang-format off
// The first connected pad with the standard layout: its buttons as bits, the left stick's axes
// in the upper bits (scaled to +-32767), or -1 without one.
EM_JS(double, JsPadState, (), {
    if (!navigator.getGamepads) return -1;
    const pads = navigator.getGamepads();
    for (const pad of pads) {
        if (!pad || !pad.connected) continue;
        let bits = 0;
        for (let i = 0; i < 16 && i < pad.buttons.length; ++i) {
            if (pad.buttons[i].pressed) bits |= 1 << i;
        }
        const ax = Math.round((pad.axes[0] || 0) * 32767) + 32768;
        const ay = Math.round((pad.axes[1] || 0) * 32767) + 32768;
        Module.orvalisPadName = pad.id;
        return bits + 65536 * (ax + 65536 * ay);
    }
    return -1;
});
// clang-format on

}  // namespace

struct Gamepad::Impl {
    std::string mappingsProblem;
    PadLayout layout;
    bool connected = false;
    std::array<bool, PadControlCount> down{};
    KeyLatch keys;
    std::vector<PadControl> released;

    bool KeyHeld(Key k) const {
        for (int c = 0; c < PadControlCount; ++c) {
            if (down[static_cast<size_t>(c)] && layout[static_cast<size_t>(c)] == k) {
                return true;
            }
        }
        return false;
    }

    void Set(PadControl control, bool isDown) {
        const auto c = static_cast<size_t>(control);
        if (down[c] == isDown) {
            return;
        }
        down[c] = isDown;
        if (const auto& key = layout[c]) {
            if (isDown) {
                keys.Press(*key);
            } else if (!KeyHeld(*key)) {
                keys.Release(*key);
            }
        }
        if (!isDown) {
            released.push_back(control);
        }
    }

    // The stick as four directions, with the same gap between pressing and letting go.
    void Stick(PadControl negative, PadControl positive, int value) {
        const bool neg = down[static_cast<size_t>(negative)];
        const bool pos = down[static_cast<size_t>(positive)];
        Set(negative, neg ? value < -StickReleaseBelow : value <= -StickPressAt);
        Set(positive, pos ? value > StickReleaseBelow : value >= StickPressAt);
    }
};

// The browser maps its pads itself (the Gamepad API's standard layout): no mapping file here.
Gamepad::Gamepad(const PadLayout& layout, const std::string&) : impl_(std::make_unique<Impl>()) {
    impl_->layout = layout;
}

Gamepad::~Gamepad() = default;

std::vector<PadControl> Gamepad::Pump() {
    impl_->released.clear();
    const double state = JsPadState();
    impl_->connected = state >= 0;
    if (!impl_->connected) {
        for (int c = 0; c < PadControlCount; ++c) {
            impl_->Set(static_cast<PadControl>(c), false);
        }
        impl_->released.clear();  // unplugged: nothing was let go on purpose
        return {};
    }
    const auto packed = static_cast<uint64_t>(state);
    const auto bits = static_cast<uint32_t>(packed & 0xFFFF);
    const int ax = static_cast<int>((packed >> 16) & 0xFFFF) - 32768;
    const int ay = static_cast<int>((packed >> 32) & 0xFFFF) - 32768;
    for (int c = 0; c < 12; ++c) {
        impl_->Set(static_cast<PadControl>(c), ((bits >> kButtons[c]) & 1) != 0);
    }
    impl_->Stick(PadControl::StickLeft, PadControl::StickRight, ax);
    impl_->Stick(PadControl::StickUp, PadControl::StickDown, ay);
    return impl_->released;
}

bool Gamepad::KeyState(Key k) {
    return impl_->keys.KeyState(k);
}

void Gamepad::SetLayout(const PadLayout& layout) {
    if (impl_->layout == layout) {
        return;
    }
    impl_->keys.ReleaseAll();
    impl_->layout = layout;
    for (size_t c = 0; c < impl_->down.size(); ++c) {
        if (impl_->down[c] && layout[c]) {
            impl_->keys.Press(*layout[c]);
        }
    }
}

void Gamepad::ReleaseAll() {
    impl_->down.fill(false);
    impl_->keys.ReleaseAll();
}

bool Gamepad::Available() const {
    return true;
}

bool Gamepad::Connected() const {
    return impl_->connected;
}

std::string Gamepad::Name() const {
    return impl_->connected ? "Gamepad" : "";
}

std::string Gamepad::Guid() const {
    return "";  // browsers do not tell
}

const std::string& Gamepad::MappingsProblem() const {
    return impl_->mappingsProblem;  // always empty
}

void Gamepad::Rumble() {}  // the Gamepad API's rumble is not in every browser

}  // namespace plat
