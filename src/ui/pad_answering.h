#pragma once
// A dialog that answers the game controller itself, in place of the focus moving and buttons
// pressing that every other dialog gets from the pad (see PadNavigator).

#include "platform/gamepad.h"

namespace orvui {

class PadAnswering {
  public:
    virtual ~PadAnswering() = default;
    // A control pressed while the dialog is up; the d-pad's directions also come again while
    // held, and the left stick's come as the d-pad's. True when the dialog did something with it.
    virtual bool PadPressed(plat::PadControl control) = 0;
};

}  // namespace orvui
