#pragma once
// The game controller in the dialogs and the pop-up menu, so the whole program can be used with a
// pad alone. While one of them is up the game does not read the pad; this takes its presses:
//   d-pad or left stick   up / down: the previous / next control (or item of the menu)
//                         left / right: the slider's value, the page, the radio button, the
//                         table's column; elsewhere the previous / next control
//   A                     what Space or Return does on the control with the focus
//   B                     what Escape does (Cancel, No, the menu closed)
//   Start                 the default button
//   shoulder buttons      the previous / next page
// A direction held down comes again, like a held key. What the pad holds when a dialog or the
// menu opens or closes does nothing until it is let go and pressed again.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

#include "platform/gamepad.h"

class QWidget;

namespace orvui {

class PadNavigator : public QObject {
    Q_OBJECT
  public:
    // mainWindow: the game's window, which is no dialog of its own.
    PadNavigator(plat::Gamepad& pad, QWidget& mainWindow);

    // A dialog or the pop-up menu is up: the pad is this one's, not the game's.
    bool Engaged() const;
    // One look at the pad (the timer does it every 16 ms; tests may call it).
    void Poll();
    // What one pressed control does in the open dialog or menu.
    void Press(plat::PadControl control);

  private:
    using Clock = std::chrono::steady_clock;

    plat::Gamepad& pad_;
    QWidget& main_;
    QTimer timer_;
    bool engaged_ = false;
    std::optional<plat::PadControl> repeating_;  // the direction held, as pressed
    Clock::time_point nextRepeat_{};
};

}  // namespace orvui
