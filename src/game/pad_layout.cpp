#include "game/pad_layout.h"

#include "game/controls.h"

namespace orv {

plat::PadLayout GamePadLayout() {
    return PadLayoutOf(DefaultBindings());
}

std::optional<Command> PadCommand(plat::PadControl control) {
    return PadCommandOf(DefaultBindings(), control);
}

}  // namespace orv
