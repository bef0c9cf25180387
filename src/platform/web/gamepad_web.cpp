// Game controllers in the browser: the Gamepad API's standard layout (the same buttons the
// desktop build's controller database names), polled once per tick.
#include <emscripten/emscripten.h>

#include "platform/gamepad.h"
#include "platform/pad_keys.h"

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

// The same pad's shake, where the browser gives its motors (Gamepad.vibrationActuator).
EM_JS(void, JsPadRumble, (int strong, int weak, int ms), {
    if (!navigator.getGamepads) return;
    for (const pad of navigator.getGamepads()) {
        if (!pad || !pad.connected) continue;
        const motors = pad.vibrationActuator;
        if (motors && motors.playEffect) {
            motors.playEffect("dual-rumble", {
                duration: ms, strongMagnitude: strong / 65535, weakMagnitude: weak / 65535,
            }).catch(() => {});
        }
        return;
    }
});
// clang-format on

}  // namespace

struct Gamepad::Impl {
    explicit Impl(const PadLayout& layout) : keys(layout) {}

    std::string mappingsProblem;
    bool connected = false;
    PadKeys keys;
};

// The browser maps its pads itself (the Gamepad API's standard layout): no mapping file here.
Gamepad::Gamepad(const PadLayout& layout, const std::string&)
    : impl_(std::make_unique<Impl>(layout)) {}

Gamepad::~Gamepad() = default;

std::vector<PadControl> Gamepad::Pump(std::vector<PadControl>* pressed) {
    const double state = JsPadState();
    impl_->connected = state >= 0;
    if (!impl_->connected) {
        impl_->keys.Unplugged();  // unplugged: nothing was let go on purpose
        return impl_->keys.TakeReleased(pressed);
    }
    const auto packed = static_cast<uint64_t>(state);
    const auto bits = static_cast<uint32_t>(packed & 0xFFFF);
    const int ax = static_cast<int>((packed >> 16) & 0xFFFF) - 32768;
    const int ay = static_cast<int>((packed >> 32) & 0xFFFF) - 32768;
    for (int c = 0; c < 12; ++c) {
        impl_->keys.Set(static_cast<PadControl>(c), ((bits >> kButtons[c]) & 1) != 0);
    }
    impl_->keys.Axis(PadControl::StickLeft, PadControl::StickRight, ax);
    impl_->keys.Axis(PadControl::StickUp, PadControl::StickDown, ay);
    return impl_->keys.TakeReleased(pressed);
}

bool Gamepad::KeyState(Key k) {
    return impl_->keys.KeyState(k);
}

bool Gamepad::Down(PadControl control) const {
    return impl_->keys.Down(control);
}

void Gamepad::SetLayout(const PadLayout& layout) {
    impl_->keys.SetLayout(layout);
}

void Gamepad::ReleaseAll() {
    impl_->keys.LetGoOfAll();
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

void Gamepad::Rumble() {
    if (impl_->connected) {
        JsPadRumble(RumbleStrong, RumbleWeak, RumbleMs);
    }
}

}  // namespace plat
