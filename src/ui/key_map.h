#pragma once
#include <optional>

#include "game/command.h"
#include "platform/key_latch.h"

class QKeyEvent;

namespace orvui {

// The game key of a Qt key event. Keypad keys map to KP1..KP6 with NumLock on or off.
std::optional<plat::Key> GameKeyOf(const QKeyEvent& e);
// The command a released key gives (P, O, Delete), if it gives one.
std::optional<orv::Command> ReleasedKeyCommand(const QKeyEvent& e);

}  // namespace orvui
