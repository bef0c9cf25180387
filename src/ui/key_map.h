#pragma once
#include <optional>

#include "platform/key_latch.h"

class QKeyEvent;

namespace orvui {

// The game key of a Qt key event. Keypad keys map to KP1..KP6 with NumLock on or off.
std::optional<plat::Key> GameKeyOf(const QKeyEvent& e);
// The virtual-key code of a released key the game handles (P, O, Delete), or 0.
int ReleasedKeyCode(const QKeyEvent& e);

}  // namespace orvui
