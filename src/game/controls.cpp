/*
 * Turns physical key codes and pad controls into the game's keys and commands, and keeps bindings
 * free of double use while they are edited or read from text. A fixed table with one row per
 * action gives the names, defaults and meanings; the Bindings passed in say just which codes and
 * control an action has, and nothing here keeps state between calls. A lookup goes from code or
 * control to action, then to that action's row. BindKey and BindPad settle a clash by swapping,
 * and BindingsFromLines runs a whole settings section through them before it reports who lost
 * what. The lookups return the first match in action order, so they rely on a code or control
 * being bound once at most.
 */
#include "game/controls.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace orv {

using plat::Key;
using plat::PadControl;

namespace {

// X key codes of the defaults (the evdev code plus 8, the same on every layout).
constexpr KeyCode KP1 = 87, KP2 = 88, KP3 = 89, KP4 = 83, KP5 = 84, KP6 = 85;
// These bare names are key codes, numbers from the keyboard. Key::Left in the table below is the
// game's own key, and PadControl::A is a button, so the qualifier decides which of them a row
// means.
constexpr KeyCode Left = 113, Right = 114, Up = 111, Down = 116;
constexpr KeyCode A = 38, S = 39, M = 58, X = 53, N = 57, Z = 52, P = 33, O = 32, Delete = 119;

constexpr std::optional<Key> None = std::nullopt;

// Columns after the name: the game key for each of the two places, the game key for the pad, the
// command, the default codes, the default control. In the TurnLeft row code 87 in the first place
// holds Key::KP1, code 113 in the second holds Key::Left, and the d-pad holds Key::Left. Rows with
// a command hold no game key, so these actions work through the command alone.
constexpr ActionInfo Infos[] = {
    {Action::TurnLeft,
     "TurnLeft",
     {Key::KP1, Key::Left},
     Key::Left,
     std::nullopt,
     {KP1, Left},
     PadControl::DpadLeft},
    {Action::TurnRight,
     "TurnRight",
     {Key::KP3, Key::Right},
     Key::Right,
     std::nullopt,
     {KP3, Right},
     PadControl::DpadRight},
    {Action::Faster,
     "Faster",
     {Key::KP5, Key::Up},
     Key::Up,
     std::nullopt,
     {KP5, Up},
     PadControl::DpadUp},
    {Action::Slower,
     "Slower",
     {Key::KP2, Key::Down},
     Key::Down,
     std::nullopt,
     {KP2, Down},
     PadControl::DpadDown},
    {Action::TrimLeft,
     "TrimLeft",
     {Key::KP4, Key::A},
     Key::KP4,
     std::nullopt,
     {KP4, A},
     PadControl::LeftShoulder},
    {Action::TrimRight,
     "TrimRight",
     {Key::KP6, Key::S},
     Key::KP6,
     std::nullopt,
     {KP6, S},
     PadControl::RightShoulder},
    {Action::Lasers, "Lasers", {Key::M, Key::X}, Key::M, std::nullopt, {M, X}, PadControl::A},
    {Action::Missiles, "Missiles", {Key::N, Key::Z}, Key::N, std::nullopt, {N, Z}, PadControl::B},
    {Action::Pause, "Pause", {None, None}, None, Command::Pause, {P, 0}, PadControl::Start},
    {Action::Options, "Options", {None, None}, None, Command::Options, {O, 0}, PadControl::Back},
    {Action::Cursor, "Cursor", {None, None}, None, Command::Cursor, {Delete, 0}, std::nullopt},
};

// The table is looked up by action.
constexpr bool InActionOrder() {
    for (size_t i = 0; i < std::size(Infos); ++i) {
        if (Infos[i].action != static_cast<Action>(i)) {
            return false;
        }
    }
    // The loop checks just the rows that exist, so a table that stops early would pass it. This
    // comparison catches an action added to the enum without a row.
    return std::size(Infos) == ActionCount;
}
static_assert(InActionOrder(), "one row per action, in the enum's order");

// Controls that keep doing what they always did while nothing else claims them.
constexpr std::pair<PadControl, Action> SparePadControls[] = {
    {PadControl::StickLeft, Action::TurnLeft}, {PadControl::StickRight, Action::TurnRight},
    {PadControl::StickUp, Action::Faster},     {PadControl::StickDown, Action::Slower},
    {PadControl::X, Action::Missiles},
};

// PadControlName indexes the table of these by the control's value while PadControlFromName
// searches it, so the rows have to stay in the order of the PadControl enum for both directions to
// agree.
struct PadName {
    PadControl control;
    const char* name;  // settings file
};
constexpr PadName PadNames[plat::PadControlCount] = {
    {PadControl::A, "A"},
    {PadControl::B, "B"},
    {PadControl::X, "X"},
    {PadControl::Y, "Y"},
    {PadControl::Back, "Back"},
    {PadControl::Start, "Start"},
    {PadControl::LeftShoulder, "LeftShoulder"},
    {PadControl::RightShoulder, "RightShoulder"},
    {PadControl::DpadUp, "DpadUp"},
    {PadControl::DpadDown, "DpadDown"},
    {PadControl::DpadLeft, "DpadLeft"},
    {PadControl::DpadRight, "DpadRight"},
    {PadControl::StickLeft, "StickLeft"},
    {PadControl::StickRight, "StickRight"},
    {PadControl::StickUp, "StickUp"},
    {PadControl::StickDown, "StickDown"},
};

// The codes have gaps (nothing between 91 and 94, for example), so the table is searched by code
// and not indexed.
struct CodeName {
    KeyCode code;
    const char* name;
};
// The names a US keyboard prints on its keys; other layouts have the same key codes.
constexpr CodeName CodeNames[] = {
    {9, "Esc"},     {10, "1"},         {11, "2"},           {12, "3"},           {13, "4"},
    {14, "5"},      {15, "6"},         {16, "7"},           {17, "8"},           {18, "9"},
    {19, "0"},      {20, "-"},         {21, "="},           {22, "BackSpace"},   {23, "Tab"},
    {24, "Q"},      {25, "W"},         {26, "E"},           {27, "R"},           {28, "T"},
    {29, "Y"},      {30, "U"},         {31, "I"},           {32, "O"},           {33, "P"},
    {34, "["},      {35, "]"},         {36, "Enter"},       {37, "Ctrl"},        {38, "A"},
    {39, "S"},      {40, "D"},         {41, "F"},           {42, "G"},           {43, "H"},
    {44, "J"},      {45, "K"},         {46, "L"},           {47, ";"},           {48, "'"},
    {49, "`"},      {50, "Shift"},     {51, "\\"},          {52, "Z"},           {53, "X"},
    {54, "C"},      {55, "V"},         {56, "B"},           {57, "N"},           {58, "M"},
    {59, ","},      {60, "."},         {61, "/"},           {62, "Right Shift"}, {63, "KP *"},
    {64, "Alt"},    {65, "Space"},     {66, "CapsLock"},    {67, "F1"},          {68, "F2"},
    {69, "F3"},     {70, "F4"},        {71, "F5"},          {72, "F6"},          {73, "F7"},
    {74, "F8"},     {75, "F9"},        {76, "F10"},         {77, "NumLock"},     {78, "ScrollLock"},
    {79, "KP 7"},   {80, "KP 8"},      {81, "KP 9"},        {82, "KP -"},        {83, "KP 4"},
    {84, "KP 5"},   {85, "KP 6"},      {86, "KP +"},        {87, "KP 1"},        {88, "KP 2"},
    {89, "KP 3"},   {90, "KP 0"},      {91, "KP ."},        {94, "<"},           {95, "F11"},
    {96, "F12"},    {104, "KP Enter"}, {105, "Right Ctrl"}, {106, "KP /"},       {108, "AltGr"},
    {110, "Home"},  {111, "Up"},       {112, "PageUp"},     {113, "Left"},       {114, "Right"},
    {115, "End"},   {116, "Down"},     {117, "PageDown"},   {118, "Insert"},     {119, "Delete"},
    {127, "Pause"}, {133, "Super"},    {135, "Menu"},
};

// Upper bound for a code read by ParseBinding; the lower one there is 8.
constexpr KeyCode MaxKeyCode = 255;

}  // namespace

// Indexes straight into the table, which the static_assert above makes valid for each real action;
// Action::Count must not be passed. The reference stays good for the whole run.
const ActionInfo& InfoOf(Action a) {
    return Infos[static_cast<size_t>(a)];
}

// Starts from empty places, so a 0 in the table stays a free place: Pause gets code 33 first and
// nothing second.
Bindings DefaultBindings() {
    Bindings b;
    for (const ActionInfo& info : Infos) {
        b[info.action].keys = info.defaultKeys;
        b[info.action].pad = info.defaultPad;
    }
    return b;
}

std::optional<Action> ActionOfKey(const Bindings& bindings, KeyCode code) {
    // 0 marks a free place and is no key. Without this test it would match the first free place,
    // which with the defaults is Pause's second one. BindKey also relies on it: clearing a place
    // must not look like a clash.
    if (code == 0) {
        return std::nullopt;
    }
    for (int a = 0; a < ActionCount; ++a) {
        for (const KeyCode k : bindings.actions[static_cast<size_t>(a)].keys) {
            if (k == code) {
                return static_cast<Action>(a);
            }
        }
    }
    return std::nullopt;
}

std::optional<Action> ActionOfPad(const Bindings& bindings, PadControl control) {
    for (int a = 0; a < ActionCount; ++a) {
        // An action without a control holds an empty optional, which equals no control, so no test
        // like the one for code 0 is needed.
        if (bindings.actions[static_cast<size_t>(a)].pad == control) {
            return static_cast<Action>(a);
        }
    }
    return std::nullopt;
}

// Bindings come first, the spare Enter keys after them. With the defaults code 58 gives Key::M and
// no command, code 33 gives Command::Pause and no key, and an unbound code gives neither.
KeyMeaning MeaningOfKey(const Bindings& bindings, KeyCode code) {
    if (const auto action = ActionOfKey(bindings, code)) {
        const ActionInfo& info = InfoOf(*action);
        const ActionBinding& b = bindings[*action];
        // ActionOfKey has already found the code in one of the two places, so not being the first
        // means the second. The place matters because an action's two keys stand for different
        // game keys: for Lasers the first is Key::M, the second Key::X.
        const size_t place = b.keys[0] == code ? 0 : 1;
        return {info.keyStandsFor[place], info.command};
    }
    // Reached only when no action holds the code, so binding Enter to an action replaces this
    // meaning.
    if (code == keycode::Return || code == keycode::KPEnter) {
        return {Key::Enter, std::nullopt};
    }
    return {};
}

plat::PadLayout PadLayoutOf(const Bindings& bindings) {
    plat::PadLayout layout{};
    // The spare controls go in first, and just where no action has claimed them. The test is
    // needed beyond the order of the loops: it asks who owns the control, whatever that owner's
    // row then writes.
    for (const auto& [control, action] : SparePadControls) {
        if (!ActionOfPad(bindings, control)) {
            layout[static_cast<size_t>(control)] = InfoOf(action).padStandsFor;
        }
    }
    for (const ActionInfo& info : Infos) {
        if (const auto pad = bindings[info.action].pad) {
            // For an action with a command padStandsFor is empty, so its control holds no game key
            // and acts through PadCommandOf instead.
            layout[static_cast<size_t>(*pad)] = info.padStandsFor;
        }
    }
    return layout;
}

// Gives nothing both for an unbound control and for one whose action is a held key; the latter
// works through PadLayoutOf.
std::optional<Command> PadCommandOf(const Bindings& bindings, PadControl control) {
    if (const auto action = ActionOfPad(bindings, control)) {
        return InfoOf(*action).command;
    }
    return std::nullopt;
}

bool PadOpensMenu(const Bindings& bindings, PadControl control) {
    return control == MenuPadControl && !ActionOfPad(bindings, control);
}

// With the defaults, binding code 89 to TurnLeft's first place gives TurnRight code 87 in exchange
// and returns TurnRight. Binding 113 there instead swaps TurnLeft's own two keys to 113 and 87 and
// returns nothing.
std::optional<Action> BindKey(Bindings& bindings, Action action, int place, KeyCode code) {
    // A place out of range changes nothing and returns the same empty result as a binding without
    // a clash.
    if (place < 0 || place >= KeysPerAction) {
        return std::nullopt;
    }
    // A reference into the bindings: the loop below reads the old code through it, so it must be
    // overwritten after the swap and not before.
    KeyCode& mine = bindings[action].keys[static_cast<size_t>(place)];
    std::optional<Action> other = ActionOfKey(bindings, code);
    if (other) {
        for (KeyCode& k : bindings[*other].keys) {
            if (k == code) {
                k = mine;  // the clash is settled by swapping
                break;
            }
        }
    }
    // Code 0 gets here with no other action found, so it frees the place and the old code goes to
    // nobody.
    mine = code;
    // A swap between an action's own two places, or binding what it already has, took nothing from
    // another action.
    if (other == action) {
        other.reset();
    }
    return other;
}

std::optional<Action> BindPad(Bindings& bindings, Action action, PadControl control) {
    std::optional<Action> other = ActionOfPad(bindings, control);
    if (other) {
        // Runs before the control is overwritten, so the other action receives the old one. If
        // this action had none, the other is left without a control. With the defaults, binding B
        // to Lasers gives Missiles A.
        bindings[*other].pad = bindings[action].pad;
    }
    bindings[action].pad = control;
    if (other == action) {
        other.reset();
    }
    return other;
}

std::string KeyCodeName(KeyCode code) {
    if (code == 0) {
        return "-";
    }
    for (const CodeName& c : CodeNames) {
        if (c.code == code) {
            return c.name;
        }
    }
    return "Key " + std::to_string(code);
}

std::string_view PadControlName(PadControl control) {
    const auto i = static_cast<size_t>(control);
    // A value outside the table gives an empty name instead of reading past its end.
    return i < std::size(PadNames) ? PadNames[i].name : "";
}

std::optional<PadControl> PadControlFromName(std::string_view name) {
    for (const PadName& p : PadNames) {
        // The match is exact, including case, so "dpadleft" is no control.
        if (name == p.name) {
            return p.control;
        }
    }
    return std::nullopt;
}

// Writes three words in each case, with "-" for what is free, because ParseBinding accepts no
// other count. The default Pause becomes "33 - Start" and the default Cursor "119 - -".
std::string FormatBinding(const ActionBinding& binding) {
    std::string text;
    for (const KeyCode k : binding.keys) {
        text += k == 0 ? "-" : std::to_string(k);
        text += ' ';
    }
    text += binding.pad ? std::string(PadControlName(*binding.pad)) : "-";
    return text;
}

// Splits at blanks and demands two key words and one pad word; any bad word refuses the whole
// text. The same key in both places is let through here, and BindingsFromLines deals with it.
std::optional<ActionBinding> ParseBinding(std::string_view text) {
    std::string_view words[KeysPerAction + 1];
    size_t count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && text[i] != ' ') {
            ++i;
        }
        // Blanks at the end of the text leave an empty word, which does not count.
        if (i > start) {
            if (count == std::size(words)) {
                return std::nullopt;
            }
            words[count++] = text.substr(start, i - start);
        }
    }
    if (count != std::size(words)) {
        return std::nullopt;
    }
    ActionBinding binding;
    for (size_t k = 0; k < KeysPerAction; ++k) {
        // The binding starts with both codes at 0, so a free place needs no write.
        if (words[k] == "-") {
            continue;
        }
        // A free place is written as "-" and not as 0: anything outside 8 to 255 is refused, 0
        // included.
        const auto code = plat::ParseInteger(words[k], 8, MaxKeyCode);
        if (!code) {
            return std::nullopt;
        }
        binding.keys[k] = static_cast<KeyCode>(*code);
    }
    if (words[KeysPerAction] != "-") {
        binding.pad = PadControlFromName(words[KeysPerAction]);
        if (!binding.pad) {
            return std::nullopt;
        }
    }
    return binding;
}

namespace {

// "A", "A and B", "A, B and C".
std::string NameList(const std::vector<Action>& actions) {
    std::string text;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (i > 0) {
            text += i + 1 == actions.size() ? " and " : ", ";
        }
        text += InfoOf(actions[i]).name;
    }
    return text;
}

// One report for a key or control that more than one action wants. named: the actions whose
// lines name it, in table order (the last keeps it); holder: an action the file does not name
// that has it by default. gotInstead tells what a loser ended up with in its place.
template <typename GotInstead>
void ReportClash(const std::string& what, const std::vector<Action>& named,
                 std::optional<Action> holder, GotInstead gotInstead,
                 std::vector<std::string>* problems) {
    // One action naming a key is a clash only when another has it by default. Controls that no
    // line names also come through here and end at this test.
    if (problems == nullptr || named.empty() || (named.size() < 2 && !holder)) {
        return;
    }
    const char* verb = named.size() == 1   ? " names "
                       : named.size() == 2 ? " both name "
                                           : " all name ";
    std::string line = NameList(named) + verb + what;
    if (holder) {
        line += std::string(", which ") + InfoOf(*holder).name + " has by default";
    }
    line += std::string(": ") + InfoOf(named.back()).name + " keeps it; ";
    // The keeper is the last named action, so the losers are the named ones before it, then the
    // default holder. If the Lasers and Missiles lines both start with code 58, the text reads
    // "Lasers and Missiles both name the key M: Missiles keeps it; Lasers gets N instead."
    std::vector<Action> losers(named.begin(), named.end() - 1);
    if (holder) {
        losers.push_back(*holder);
    }
    for (size_t i = 0; i < losers.size(); ++i) {
        line += (i > 0 ? ", " : "") + std::string(InfoOf(losers[i]).name) + " gets " +
                gotInstead(losers[i]);
    }
    problems->push_back(line + " instead.");
}

}  // namespace

Bindings BindingsFromLines(const std::array<std::optional<ActionBinding>, ActionCount>& lines,
                           std::vector<std::string>* problems) {
    const Bindings defaults = DefaultBindings();
    std::array<std::optional<ActionBinding>, ActionCount> named = lines;
    for (int a = 0; a < ActionCount; ++a) {
        auto& line = named[static_cast<size_t>(a)];
        // Two free places are equal as well but are no duplicate, hence the test for 0. Left in, a
        // doubled key would be swapped away from the first place by the second BindKey: TurnLeft
        // with 87 twice would end as 113 and 87, holding a key its line never named.
        if (line && line->keys[0] != 0 && line->keys[0] == line->keys[1]) {
            line->keys[1] = 0;
            if (problems != nullptr) {
                problems->push_back(std::string(InfoOf(static_cast<Action>(a)).name) +
                                    " names the key " + KeyCodeName(line->keys[0]) +
                                    " twice: it keeps it in its first place only.");
            }
        }
    }

    // Each named action takes its line's keys and control one by one, swapping as the key page
    // does. A line only ever takes what no later line names, so every line ends as written
    // unless a later one wants the same key.
    Bindings b = defaults;
    // Going up through the actions is what lets the later one keep a contested key, since its swap
    // comes last.
    for (int a = 0; a < ActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        const auto& line = named[static_cast<size_t>(a)];
        if (!line) {
            continue;
        }
        for (int place = 0; place < KeysPerAction; ++place) {
            BindKey(b, action, place, line->keys[static_cast<size_t>(place)]);
        }
        if (line->pad) {
            BindPad(b, action, *line->pad);
        } else {
            // A "-" for the pad drops the control without handing it to another action, as code 0
            // does for a key.
            b[action].pad.reset();
        }
    }

    // The reports come from what the file and the defaults asked for, not from the swaps on
    // the way.
    std::vector<KeyCode> keys;
    // Just the keys that lines name can clash, since the defaults hold no key twice. Sorting and
    // removing repeats gives one report per key, however many lines name it.
    for (const auto& line : named) {
        if (line) {
            keys.insert(keys.end(), line->keys.begin(), line->keys.end());
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // What each action asked for: its line, or its defaults where the file names it not.
    std::array<ActionBinding, ActionCount> asked;
    for (int a = 0; a < ActionCount; ++a) {
        const auto& line = named[static_cast<size_t>(a)];
        asked[static_cast<size_t>(a)] = line ? *line : defaults.actions[static_cast<size_t>(a)];
    }
    // The named actions that asked for something, in table order, and an unnamed one that has
    // it by default.
    const auto claimants = [&](auto has, std::vector<Action>& wanting,
                               std::optional<Action>& holder) {
        for (int a = 0; a < ActionCount; ++a) {
            if (!has(asked[static_cast<size_t>(a)])) {
                continue;
            }
            if (named[static_cast<size_t>(a)]) {
                wanting.push_back(static_cast<Action>(a));
            } else {
                // At most one unnamed action can have a given key or control, because the defaults
                // bind each once, so a single holder is enough.
                holder = static_cast<Action>(a);
            }
        }
    };
    for (const KeyCode key : keys) {
        if (key == 0) {
            continue;
        }
        std::vector<Action> wanting;
        std::optional<Action> holder;
        claimants(
            [key](const ActionBinding& binding) {
                return std::find(binding.keys.begin(), binding.keys.end(), key) !=
                       binding.keys.end();
            },
            wanting, holder);
        ReportClash(
            "the key " + KeyCodeName(key), wanting, holder,
            [&](Action loser) {
                // The place is looked up in what the loser asked for, since the key is no longer
                // there in the result. What the result holds in that same place is what the swaps
                // left it.
                const size_t place = asked[static_cast<size_t>(loser)].keys[0] == key ? 0 : 1;
                const KeyCode got = b[loser].keys[place];
                return got == 0 ? std::string("no key") : KeyCodeName(got);
            },
            problems);
    }
    // The controls are few and numbered from 0, so each is tried instead of first collecting the
    // named ones.
    for (int c = 0; c < plat::PadControlCount; ++c) {
        const auto control = static_cast<PadControl>(c);
        std::vector<Action> wanting;
        std::optional<Action> holder;
        claimants([control](const ActionBinding& binding) { return binding.pad == control; },
                  wanting, holder);
        ReportClash(
            "the pad's " + std::string(PadControlName(control)), wanting, holder,
            [&](Action loser) {
                const auto got = b[loser].pad;
                return got ? "the pad's " + std::string(PadControlName(*got))
                           : std::string("no pad control");
            },
            problems);
    }
    return b;
}

}  // namespace orv
