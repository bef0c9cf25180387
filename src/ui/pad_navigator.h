#pragma once
// The game controller in the dialogs and the pop-up menu, following the rules in
// game/dialogs.h, so the whole program can be used with a pad alone.

#include <QObject>
#include <QTimer>
#include <chrono>

#include "game/dialogs.h"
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
    // One look at the pad (the timer does it every 16 ms while a window other than the game's is
    // up; tests may call it).
    void Poll();
    // What one pressed control does in the open dialog or menu.
    void Press(plat::PadControl control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using Clock = std::chrono::steady_clock;

    plat::Gamepad& pad_;
    QWidget& main_;
    QTimer timer_;
    bool engaged_ = false;
    orv::PadRepeat repeat_;
};

}  // namespace orvui
