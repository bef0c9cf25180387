#pragma once
// The game keys a pad's controls hold down, by a layout: what every pad back end shares. The
// back end only reports which controls are down; this turns that into key presses and releases
// in a latch of its own and remembers the controls let go of since the last Take.

#include <array>
#include <vector>

#include "platform/gamepad.h"
#include "platform/key_latch.h"

namespace plat {

class PadKeys {
  public:
    explicit PadKeys(const PadLayout& layout) : layout_(layout) {}

    void Set(PadControl control, bool isDown);
    // One stick axis as two opposite directions, with a gap between pressing and letting go.
    void Axis(PadControl negative, PadControl positive, int value);
    // Rebinds the controls; a control held meanwhile holds its new key.
    void SetLayout(const PadLayout& layout);
    // Every control up and every key let go of, none of them counted as released on purpose, and
    // a press no tick has seen yet (one a dialog or the menu took) dropped. A
    // control still held stays up until it is let go and pressed again, whether the back end
    // reports changes (SDL) or the state every time (the browser).
    void LetGoOfAll();
    // The pad is gone: as LetGoOfAll, and nothing is held from before on the next one.
    void Unplugged();
    // The controls that came up since the previous call, in order; the ones that went down
    // meanwhile into pressed when given (a dialog moves on presses, the game acts on releases).
    std::vector<PadControl> TakeReleased(std::vector<PadControl>* pressed = nullptr);
    bool KeyState(Key k) { return keys_.KeyState(k); }
    bool Down(PadControl control) const { return down_[static_cast<size_t>(control)]; }

  private:
    bool KeyHeld(Key k) const;

    PadLayout layout_;
    std::array<bool, PadControlCount> down_{};
    std::array<bool, PadControlCount> stale_{};  // held over a LetGoOfAll
    KeyLatch keys_;
    std::vector<PadControl> released_;
    std::vector<PadControl> pressed_;
};

}  // namespace plat
