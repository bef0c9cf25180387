#pragma once
// A person at the keyboard and the pad, as the game hears them, whichever front end shows it:
// the desktop window and the browser page forward their raw key, pad, mouse and focus events here
// and only draw. The rules, in one place:
// - A key is taken by its place on the keyboard (KeyCode) and holds the game key that place is
//   bound to until that same key comes up, even if the bindings changed meanwhile.
// - A dialog or the pop-up menu opening or closing lets go of every game key, the pad's too.
//   A key still held then was pressed for something else: it does nothing until it is let go,
//   and its release gives no command. Keys pressed while one is open are its own.
// - A key gives its command (pause, options, cursor) when it comes up, and only when its press
//   came in the game.
// - The program losing the focus lets go of everything; a running battle pauses unless the
//   player turned that off (GameRun::FocusLost).
// - The pad's released controls give their commands, or open the menu, before each tick.
// Events may come at any moment, also while the game waits inside a dialog (the browser's event
// handlers run then): they only change what is held and queue what the game must hear, which
// Deliver hands to the run from the front end's main loop.

#include <deque>
#include <functional>
#include <map>
#include <set>

#include "game/command.h"
#include "game/controls.h"
#include "game/frame_pacer.h"
#include "platform/gamepad.h"
#include "platform/key_latch.h"

namespace orv {

class GameRun;

class LiveInput {
  public:
    explicit LiveInput(GameRun& run) : run_(run) {}
    LiveInput(const LiveInput&) = delete;
    LiveInput& operator=(const LiveInput&) = delete;

    // ---- Raw events
    // A key went down; repeat: the platform's auto-repeat, which is ignored. True when the press
    // is fresh (see Fresh).
    bool KeyDown(KeyCode code, bool repeat = false);
    void KeyUp(KeyCode code, bool repeat = false);
    // Down now and pressed after the latest opening or closing of a dialog or the menu: a dialog
    // may act on it; a key held from before may not.
    bool Fresh(KeyCode code) const { return fresh_.count(code) > 0; }
    // The game uses this key under the current bindings (the page keeps it from scrolling).
    bool Bound(KeyCode code) const;
    // A command from the mouse or the menu (a double click, the menu's items).
    void Give(Command command);
    // Another program (or tab) took the focus, and got it back.
    void FocusLost();
    void FocusGained() { focused_ = true; }
    // A dialog or the pop-up menu opens or closes. Counted, so a second caller for the same box
    // does no harm.
    void ModalOpened();
    void ModalClosed();
    bool Modal() const { return modalDepth_ > 0; }

    // A dialog or the menu for as long as this lives.
    class ModalScope {
      public:
        explicit ModalScope(LiveInput& input) : input_(input) { input_.ModalOpened(); }
        ~ModalScope() { input_.ModalClosed(); }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

      private:
        LiveInput& input_;
    };

    // ---- The pad: the one a person plays with (none: nullptr), and how its menu control opens
    // the front end's menu.
    void UsePad(plat::Gamepad* pad, std::function<void()> openMenu);
    plat::Gamepad* Pad() const { return pad_; }
    // The game's shake on a hit, where the pad can.
    void Rumble();

    // ---- Once per wake-up of the front end
    // Hands what came since the last call to the run, in order; true when there was something
    // (the picture may have changed).
    bool Deliver();
    // One tick with the live keys, the pad's commands first (none while a dialog or the menu has
    // the pad). False once the tick limit is reached.
    bool Tick();
    FramePacer& Pacer() { return pacer_; }

  private:
    struct Pending {
        bool focusLost = false;
        Command command = Command::Pause;
    };

    void LetGoOfEverything();
    void MarkHeldAsStale();

    GameRun& run_;
    plat::KeyLatch latch_;
    std::map<KeyCode, plat::Key> held_;  // the game key each key down holds
    std::set<KeyCode> down_;             // every key down, as forwarded
    std::set<KeyCode> fresh_;            // pressed after the latest opening or closing
    std::set<KeyCode> stale_;            // held over an opening or closing
    std::deque<Pending> pending_;
    plat::Gamepad* pad_ = nullptr;
    std::function<void()> openMenu_;
    FramePacer pacer_;
    int modalDepth_ = 0;
    bool focused_ = true;
};

}  // namespace orv
