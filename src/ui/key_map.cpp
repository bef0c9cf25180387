/*
 * Resolves a Qt key event to an X key code, and through that code to its meaning under the
 * bindings. A native scan code on the event wins; without one, the Qt symbol is looked up in the
 * keypad table or the main table, depending on the keypad modifier. Both tables give 0 for a
 * symbol they don't place, and that 0 goes on to the binding lookup like any other code. Nothing
 * is kept between calls.
 */
#include "ui/key_map.h"

#include <QKeyEvent>

namespace orvui {

namespace {

// X key codes of a US keyboard, for events that carry none.
orv::KeyCode KeypadPlace(int key) {
    switch (key) {
        case Qt::Key_1:
        case Qt::Key_End:  // NumLock off: the keypad sends navigation keys
            return 87;
        case Qt::Key_2:
        case Qt::Key_Down:
            return 88;
        case Qt::Key_3:
        case Qt::Key_PageDown:
            return 89;
        case Qt::Key_4:
        case Qt::Key_Left:
            return 83;
        case Qt::Key_5:
        case Qt::Key_Clear:
            return 84;
        case Qt::Key_6:
        case Qt::Key_Right:
            return 85;
        case Qt::Key_7:
        case Qt::Key_Home:
            return 79;
        case Qt::Key_8:
        case Qt::Key_Up:
            return 80;
        case Qt::Key_9:
        case Qt::Key_PageUp:
            return 81;
        case Qt::Key_0:
        case Qt::Key_Insert:
            return 90;
        case Qt::Key_Enter:
            return orv::keycode::KPEnter;
        // Keypad keys not listed, such as plus or the decimal point, end as 0; MainPlace is not
        // tried for them.
        default:
            return 0;
    }
}

orv::KeyCode MainPlace(int key) {
    // Eleven chars hold the longest row and its terminator; the zero after each row ends the inner
    // loop.
    static constexpr char Rows[][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr orv::KeyCode RowStart[] = {24, 38, 52};
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        for (size_t row = 0; row < 3; ++row) {
            for (size_t i = 0; Rows[row][i] != '\0'; ++i) {
                if (Rows[row][i] == 'A' + (key - Qt::Key_A)) {
                    // Codes run on along a row: S is row 1, index 1, so 38 + 1 = 39.
                    return RowStart[row] + static_cast<orv::KeyCode>(i);
                }
            }
        }
    }
    // 1 to 9 give 10 to 18. 0 needs its own case: its symbol comes before 1, but its key follows
    // 9.
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        return 10 + static_cast<orv::KeyCode>(key - Qt::Key_1);
    }
    switch (key) {
        case Qt::Key_0:
            return 19;
        case Qt::Key_Escape:
            return orv::keycode::Escape;
        case Qt::Key_Return:
            return orv::keycode::Return;
        case Qt::Key_Enter:
            return orv::keycode::KPEnter;
        case Qt::Key_Space:
            return 65;
        case Qt::Key_Tab:
            return 23;
        case Qt::Key_Backspace:
            return 22;
        // The separate arrow keys: Left is 113 here but 83 on the keypad.
        case Qt::Key_Left:
            return 113;
        case Qt::Key_Right:
            return 114;
        case Qt::Key_Up:
            return 111;
        case Qt::Key_Down:
            return 116;
        case Qt::Key_Home:
            return 110;
        case Qt::Key_End:
            return 115;
        case Qt::Key_PageUp:
            return 112;
        case Qt::Key_PageDown:
            return 117;
        case Qt::Key_Insert:
            return 118;
        case Qt::Key_Delete:
            return 119;
        // Qt has one symbol for the left and right key, so both sides share this code.
        case Qt::Key_Shift:
            return 50;
        case Qt::Key_Control:
            return 37;
        case Qt::Key_Alt:
            return 64;
        case Qt::Key_Comma:
            return 59;
        case Qt::Key_Period:
            return 60;
        case Qt::Key_Slash:
            return 61;
        case Qt::Key_Semicolon:
            return 47;
        default:
            return 0;
    }
}

}  // namespace

orv::KeyCode PhysicalKeyOf(const QKeyEvent& e) {
    if (e.nativeScanCode() != 0) {
        return e.nativeScanCode();
    }
    // Asked before MainPlace because the symbols overlap: Key_1 is 87 with the modifier and 10
    // without.
    if (e.modifiers() & Qt::KeypadModifier) {
        return KeypadPlace(e.key());
    }
    return MainPlace(e.key());
}

orv::KeyMeaning MeaningOf(const QKeyEvent& e, const orv::Bindings& bindings) {
    return orv::MeaningOfKey(bindings, PhysicalKeyOf(e));
}

}  // namespace orvui
