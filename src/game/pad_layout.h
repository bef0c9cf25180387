#pragma once
// What a game controller does with the default bindings (see controls.h): each control stands for
// one of the keyboard's keys, so the pad plays, records and replays exactly like the keys it stands
// for.
//   d-pad or left stick      turn (Left / Right) and throttle (Up / Down)
//   shoulder buttons         trim (keypad 4 / 6)
//   A                        lasers (M)
//   B or X                   missiles (N)
//   Start, Back (Select)     pause (P) and options (O), on release like the keys

#include <optional>

#include "game/command.h"
#include "platform/gamepad.h"

namespace orv {

plat::PadLayout GamePadLayout();  // the defaults
// The command a control gives when released (Start: pause, Back: options), if it gives one.
std::optional<Command> PadCommand(plat::PadControl control);

}  // namespace orv
