#pragma once
// The player's controls: every action bound to up to two keys and one pad control. Keys are
// held by their place on the keyboard (the X key code), so an AZERTY or QWERTZ keyboard plays as
// a QWERTY one does. A bound key or control still stands for one of the game's keys (plat::Key)
// or one of its commands, so a recording holds those and replays under any binding.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/command.h"
#include "platform/gamepad.h"
#include "platform/key_latch.h"

namespace orv {

enum class Action : uint8_t {
    TurnLeft,
    TurnRight,
    Faster,
    Slower,
    TrimLeft,
    TrimRight,
    Lasers,
    Missiles,
    Pause,
    Options,
    Cursor,
    Count
};
constexpr int ActionCount = static_cast<int>(Action::Count);
constexpr int KeysPerAction = 2;

// A physical key: the X server's key code (8..255), as Qt reports it in nativeScanCode. 0: none.
using KeyCode = uint32_t;

struct ActionBinding {
    std::array<KeyCode, KeysPerAction> keys{};
    std::optional<plat::PadControl> pad;
    bool operator==(const ActionBinding&) const = default;
};

struct Bindings {
    std::array<ActionBinding, ActionCount> actions{};
    bool operator==(const Bindings&) const = default;
    ActionBinding& operator[](Action a) { return actions[static_cast<size_t>(a)]; }
    const ActionBinding& operator[](Action a) const { return actions[static_cast<size_t>(a)]; }
};

struct ActionInfo {
    Action action;
    const char* name;  // the settings file's key
    // The game key a key in each place stands for: the defaults keep the keys they always
    // were, so a recording made with them reads as it always did.
    std::array<std::optional<plat::Key>, KeysPerAction> keyStandsFor;
    std::optional<plat::Key> padStandsFor;
    std::optional<Command> command;  // given when the key or control comes up
    std::array<KeyCode, KeysPerAction> defaultKeys;
    std::optional<plat::PadControl> defaultPad;
};

const ActionInfo& InfoOf(Action a);
Bindings DefaultBindings();

// Key codes of the keys the defaults use.
namespace keycode {
constexpr KeyCode Return = 36, KPEnter = 104, Escape = 9;
}

// A key found nowhere in the bindings may still be a spare of the defaults: Enter (either one)
// fires the lasers, as it always did.
struct KeyMeaning {
    std::optional<plat::Key> key;    // held while the key is down
    std::optional<Command> command;  // given when it comes up
};
KeyMeaning MeaningOfKey(const Bindings& bindings, KeyCode code);

// The pad's layout for the bindings. The left stick and X keep standing for the d-pad's
// directions and the missiles while they are bound to nothing.
plat::PadLayout PadLayoutOf(const Bindings& bindings);
std::optional<Command> PadCommandOf(const Bindings& bindings, plat::PadControl control);
// Y opens the pop-up menu, on release like the commands, while no action is bound to it: a game
// played on the pad alone reaches the menu's items too.
inline constexpr plat::PadControl MenuPadControl = plat::PadControl::Y;
bool PadOpensMenu(const Bindings& bindings, plat::PadControl control);

// Binds a key or a pad control to an action's place. A key or control already bound elsewhere
// swaps places with what the action had there, so nothing is ever bound twice. Returns the
// action that gave it up, if one did.
std::optional<Action> BindKey(Bindings& bindings, Action action, int place, KeyCode code);
std::optional<Action> BindPad(Bindings& bindings, Action action, plat::PadControl control);
// The action a key or control is bound to now.
std::optional<Action> ActionOfKey(const Bindings& bindings, KeyCode code);
std::optional<Action> ActionOfPad(const Bindings& bindings, plat::PadControl control);

// How a US keyboard names a key ("M", "KP 1", "Left"); a key code outside the table as
// "Key 123", none as "-". The dialogs show the name the player's own keyboard prints where the
// front end can tell it (see ShownKeyName).
std::string KeyCodeName(KeyCode code);
// The settings file's name of a pad control ("DpadLeft").
std::string_view PadControlName(plat::PadControl control);
std::optional<plat::PadControl> PadControlFromName(std::string_view name);

// The settings file's value for one action: "87 113 DpadLeft", "-" for a free place.
std::string FormatBinding(const ActionBinding& binding);
std::optional<ActionBinding> ParseBinding(std::string_view text);

// The settings file's bindings read as one set: each action it names gets what its line says,
// the others keep their defaults. Where two of them want one key or control it is settled as
// the key page settles it: the later action in the table keeps it and the other gets what that
// one had in its place, so nothing is bound twice and no action silently loses a key. A set
// the game wrote itself never clashes and reads back exactly. problems gets one line per clash
// (without the section), naming both actions.
Bindings BindingsFromLines(const std::array<std::optional<ActionBinding>, ActionCount>& lines,
                           std::vector<std::string>* problems);

// Where they live in the settings file.
inline constexpr const char* ControlsSection = "Controls";

}  // namespace orv
