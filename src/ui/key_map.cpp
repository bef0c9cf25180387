#include "ui/key_map.h"

#include <QKeyEvent>

namespace orvui {

using plat::Key;

std::optional<Key> GameKeyOf(const QKeyEvent& e) {
    const int k = e.key();
    if (e.modifiers() & Qt::KeypadModifier) {
        // With NumLock off the keypad sends navigation keys.
        switch (k) {
            case Qt::Key_1:
            case Qt::Key_End:
                return Key::KP1;
            case Qt::Key_2:
            case Qt::Key_Down:
                return Key::KP2;
            case Qt::Key_3:
            case Qt::Key_PageDown:
                return Key::KP3;
            case Qt::Key_4:
            case Qt::Key_Left:
                return Key::KP4;
            case Qt::Key_5:
            case Qt::Key_Clear:
                return Key::KP5;
            case Qt::Key_6:
            case Qt::Key_Right:
                return Key::KP6;
            case Qt::Key_Enter:
                return Key::Enter;
            default:
                return std::nullopt;
        }
    }
    switch (k) {
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_M:
            return Key::M;
        case Qt::Key_X:
            return Key::X;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_N:
            return Key::N;
        case Qt::Key_Z:
            return Key::Z;
        case Qt::Key_A:
            return Key::A;
        case Qt::Key_S:
            return Key::S;
        default:
            return std::nullopt;
    }
}

std::optional<orv::Command> ReleasedKeyCommand(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_P:
            return orv::Command::Pause;
        case Qt::Key_O:
            return orv::Command::Options;
        case Qt::Key_Delete:
            return orv::Command::Cursor;
        default:
            return std::nullopt;
    }
}

}  // namespace orvui
