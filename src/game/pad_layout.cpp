#include "game/pad_layout.h"

namespace orv {

using plat::Key;
using plat::PadControl;

plat::PadLayout GamePadLayout() {
    plat::PadLayout layout{};
    auto bind = [&layout](PadControl control, Key key) {
        layout[static_cast<size_t>(control)] = key;
    };
    bind(PadControl::DpadLeft, Key::Left);
    bind(PadControl::StickLeft, Key::Left);
    bind(PadControl::DpadRight, Key::Right);
    bind(PadControl::StickRight, Key::Right);
    bind(PadControl::DpadUp, Key::Up);
    bind(PadControl::StickUp, Key::Up);
    bind(PadControl::DpadDown, Key::Down);
    bind(PadControl::StickDown, Key::Down);
    bind(PadControl::LeftShoulder, Key::KP4);
    bind(PadControl::RightShoulder, Key::KP6);
    bind(PadControl::A, Key::M);
    bind(PadControl::B, Key::N);
    bind(PadControl::X, Key::N);
    return layout;
}

std::optional<Command> PadCommand(PadControl control) {
    switch (control) {
        case PadControl::Start:
            return Command::Pause;
        case PadControl::Back:
            return Command::Options;
        default:
            return std::nullopt;
    }
}

}  // namespace orv
