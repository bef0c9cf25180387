#pragma once
// Asynchronous key state: a key counts as held when it is down now or was pressed since the
// previous query of that same key, so a tap between two ticks is seen exactly once.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace plat {

// The keys the game samples each tick. Keypad keys are the same with NumLock on or off.
enum class Key : uint8_t {
    Left,
    Right,
    Up,
    Down,
    KP1,
    KP2,
    KP3,
    KP4,
    KP5,
    KP6,
    M,
    X,
    Enter,
    N,
    Z,
    A,  // trim left and right on the main keyboard, for keyboards without a keypad
    S,
    Count
};

constexpr int KeyCount = static_cast<int>(Key::Count);

// Names as demo scripts spell them ("Left", "KP1", "Enter", ...).
std::string_view KeyName(Key k);
std::optional<Key> KeyFromName(std::string_view name);

class KeySource {
  public:
    virtual ~KeySource() = default;
    // GetAsyncKeyState: true when held now or pressed since the previous query of this key.
    virtual bool KeyState(Key k) = 0;
};

class KeyLatch final : public KeySource {
  public:
    void Press(Key k);
    void Release(Key k);
    void ReleaseAll();  // focus lost: nothing stays stuck down
    // As ReleaseAll, and a press no query has seen yet is dropped too: it was made for
    // something else (a dialog or the menu that had the keys).
    void Forget();
    bool KeyState(Key k) override;

  private:
    std::array<bool, KeyCount> down_{};
    std::array<bool, KeyCount> pressedSinceQuery_{};
};

// Two sources as one, such as the keyboard and a game controller: a key is held when either
// holds it. Both are always asked, so each forgets its own "pressed since the last query".
class EitherKeys final : public KeySource {
  public:
    EitherKeys(KeySource& first, KeySource& second) : first_(first), second_(second) {}
    bool KeyState(Key k) override {
        const bool a = first_.KeyState(k);
        const bool b = second_.KeyState(k);
        return a || b;
    }

  private:
    KeySource& first_;
    KeySource& second_;
};

}  // namespace plat
