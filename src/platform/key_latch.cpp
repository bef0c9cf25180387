/*
 * Keeps two flags for each key: down now, and pressed since it was last queried. Press sets both
 * and Release clears only the first, so a tap shorter than a tick still reaches the next KeyState,
 * which uses up the second. The name lookups share one table.
 */
#include "platform/key_latch.h"

namespace plat {

namespace {

// In the order of Key's enumerators, since both lookups take the position in this table as the
// key's value.
constexpr std::string_view kKeyNames[KeyCount] = {"Left",  "Right", "Up",  "Down", "KP1", "KP2",
                                                  "KP3",   "KP4",   "KP5", "KP6",  "M",   "X",
                                                  "Enter", "N",     "Z",   "A",    "S"};

}  // namespace

std::string_view KeyName(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < static_cast<size_t>(KeyCount) ? kKeyNames[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < KeyCount; ++i) {
        if (kKeyNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

void KeyLatch::Press(Key k) {
    const auto i = static_cast<size_t>(k);
    if (i < down_.size()) {
        down_[i] = true;
        pressedSinceQuery_[i] = true;
    }
}

void KeyLatch::Release(Key k) {
    const auto i = static_cast<size_t>(k);
    if (i < down_.size()) {
        down_[i] = false;
    }
}

void KeyLatch::ReleaseAll() {
    down_.fill(false);
}

void KeyLatch::Forget() {
    down_.fill(false);
    pressedSinceQuery_.fill(false);
}

bool KeyLatch::KeyState(Key k) {
    const auto i = static_cast<size_t>(k);
    if (i >= down_.size()) {
        return false;
    }
    const bool held = down_[i] || pressedSinceQuery_[i];
    pressedSinceQuery_[i] = false;
    return held;
}

}  // namespace plat
