/*
 * Turns reports of which pad controls are down into presses and releases of their bound keys in
 * keys_, and queues the changes for TakeReleased. Axis reduces a stick to two on-off controls and
 * passes them to Set. A control is never in down_ and stale_ at once: LetGoOfAll moves it from the
 * first to the second, and Set ignores it until it is reported up.
 */
#include "platform/pad_keys.h"

#include <utility>

namespace plat {

bool PadKeys::KeyHeld(Key k) const {
    for (size_t c = 0; c < down_.size(); ++c) {
        if (down_[c] && layout_[c] == k) {
            return true;
        }
    }
    return false;
}

void PadKeys::Set(PadControl control, bool isDown) {
    const auto i = static_cast<size_t>(control);
    if (stale_[i]) {
        stale_[i] = isDown;  // nothing until let go
        return;
    }
    if (down_[i] == isDown) {
        return;
    }
    const std::optional<Key> key = layout_[i];
    // Two controls may stand for one key (d-pad and stick): the key is up only when both are.
    const bool keyWasHeld = key && KeyHeld(*key);
    down_[i] = isDown;
    if (key && KeyHeld(*key) != keyWasHeld) {
        if (isDown) {
            keys_.Press(*key);
        } else {
            keys_.Release(*key);
        }
    }
    (isDown ? pressed_ : released_).push_back(control);
}

void PadKeys::Axis(PadControl negative, PadControl positive, int value) {
    for (const auto& [control, sign] : {std::pair{negative, -1}, std::pair{positive, 1}}) {
        const int reach = value * sign;
        const auto i = static_cast<size_t>(control);
        // A stale direction counts as down, so the stick's return reaches Set and clears the flag.
        // Otherwise that direction would stay dead.
        const bool wasDown = down_[i] || stale_[i];
        if (!wasDown && reach >= StickPressAt) {
            Set(control, true);
        } else if (wasDown && reach < StickReleaseBelow) {
            Set(control, false);
        }
    }
}

void PadKeys::SetLayout(const PadLayout& layout) {
    if (layout_ == layout) {
        return;
    }
    // Must come before the new keys are pressed, or a key bound in both layouts would end up
    // released.
    keys_.ReleaseAll();
    layout_ = layout;
    for (size_t c = 0; c < down_.size(); ++c) {
        if (down_[c] && layout[c]) {
            keys_.Press(*layout[c]);
        }
    }
}

void PadKeys::LetGoOfAll() {
    // Has to run before down_ is cleared, which is where it learns what was held.
    for (size_t c = 0; c < down_.size(); ++c) {
        stale_[c] = stale_[c] || down_[c];
    }
    down_.fill(false);
    keys_.Forget();  // a press a dialog or the menu took plays nothing in the game
    released_.clear();
    pressed_.clear();
}

void PadKeys::Unplugged() {
    LetGoOfAll();
    stale_.fill(false);
}

std::vector<PadControl> PadKeys::TakeReleased(std::vector<PadControl>* pressed) {
    if (pressed != nullptr) {
        *pressed = std::move(pressed_);
    }
    // Presses are dropped even when the caller did not ask for them, so they cannot turn up in a
    // later call.
    pressed_.clear();
    return std::exchange(released_, {});
}

}  // namespace plat
