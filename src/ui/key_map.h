#pragma once
#include <optional>

#include "game/command.h"
#include "game/controls.h"
#include "platform/key_latch.h"

class QKeyEvent;

namespace orvui {

// The physical key of a Qt key event: its X key code. An event without one (a synthetic event,
// a platform that reports none) is placed where a US keyboard has the key of its symbol;
// keypad keys with NumLock on or off alike. 0 for a key with no such place.
orv::KeyCode PhysicalKeyOf(const QKeyEvent& e);

// What the key of an event does under the bindings.
orv::KeyMeaning MeaningOf(const QKeyEvent& e, const orv::Bindings& bindings);

}  // namespace orvui
