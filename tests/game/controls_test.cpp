// The player's bindings: what a physical key or a pad control does, the swap on a clash, and
// their text in the settings file.
#include "game/controls.h"

#include <gtest/gtest.h>

#include <random>

#include "game/pad_layout.h"

namespace {

using orv::Action;
using plat::Key;
using plat::PadControl;

// Asks what a code means under the untouched defaults. A lookup answers with a game key, with a
// command, or with neither for a code that nothing is bound to, so both halves of the answer are
// compared for each row.
TEST(Controls, TheDefaultsAreTheClassicKeys) {
    const orv::Bindings b = orv::DefaultBindings();
    struct Case {
        orv::KeyCode code;
        std::optional<Key> key;
        std::optional<orv::Command> command;
    };
    // No row expects both a key and a command. Codes 87 and 113 are the two places of TurnLeft,
    // yet one means KP1 and the other Left: the meaning comes from the place as well as from the
    // action, so exchanging two rows' keys here is a change of behaviour.
    const Case cases[] = {
        {87, Key::KP1, {}},
        {113, Key::Left, {}},
        {89, Key::KP3, {}},
        {114, Key::Right, {}},
        {84, Key::KP5, {}},
        {111, Key::Up, {}},
        {88, Key::KP2, {}},
        {116, Key::Down, {}},
        {83, Key::KP4, {}},
        {38, Key::A, {}},
        {85, Key::KP6, {}},
        {39, Key::S, {}},
        {58, Key::M, {}},
        {53, Key::X, {}},
        {36, Key::Enter, {}},
        {104, Key::Enter, {}},
        {57, Key::N, {}},
        {52, Key::Z, {}},
        {33, {}, orv::Command::Pause},
        {32, {}, orv::Command::Options},
        {119, {}, orv::Command::Cursor},
        {24, {}, {}},  // Q does nothing
    };
    // The rows carry no names, so the code is streamed to tell a failing row.
    for (const Case& c : cases) {
        const orv::KeyMeaning m = orv::MeaningOfKey(b, c.code);
        EXPECT_EQ(m.key, c.key) << c.code;
        EXPECT_EQ(m.command, c.command) << c.code;
    }
}

// Every action moved to a key it never had: the new key does the action, the old one nothing.
TEST(Controls, EachActionOnAnotherKey) {
    struct Case {
        Action action;
        orv::KeyCode newKey;
    };
    // The new codes must stay clear of the defaults. A code some action already has, such as 58,
    // would be settled as a clash, and the check that BindKey returns nothing would fail.
    const Case cases[] = {{Action::TurnLeft, 40}, {Action::TurnRight, 41}, {Action::Faster, 42},
                          {Action::Slower, 43},   {Action::TrimLeft, 44},  {Action::TrimRight, 45},
                          {Action::Lasers, 65},   {Action::Missiles, 46},  {Action::Pause, 27},
                          {Action::Options, 28},  {Action::Cursor, 29}};
    for (const Case& c : cases) {
        // Fresh bindings for each row: a key moved by an earlier row would otherwise still be
        // bound and could clash with a later one.
        orv::Bindings b = orv::DefaultBindings();
        // Has to be read before BindKey, which overwrites this place.
        const orv::KeyCode old = b[c.action].keys[0];
        EXPECT_EQ(orv::BindKey(b, c.action, 0, c.newKey), std::nullopt);
        const orv::ActionInfo& info = orv::InfoOf(c.action);
        const orv::KeyMeaning now = orv::MeaningOfKey(b, c.newKey);
        // The new key takes over the meaning of the place it was put in, not one of its own.
        // TurnLeft's first place means KP1, so after the move code 40 means KP1 as 87 did before.
        EXPECT_EQ(now.key, info.keyStandsFor[0]) << info.name;
        EXPECT_EQ(now.command, info.command) << info.name;
        const orv::KeyMeaning before = orv::MeaningOfKey(b, old);
        // BindKey replaces the place's code and does not add to it, so the code that was there
        // must now mean neither a key nor a command.
        EXPECT_EQ(before.key, std::nullopt) << info.name;
        EXPECT_EQ(before.command, std::nullopt) << info.name;
    }
}

// BindKey and BindPad return the other action that had to give something up, or nothing when no
// other action was touched. Callers can tell the player about a swap from that value alone.
TEST(Controls, AClashIsSettledBySwapping) {
    orv::Bindings b = orv::DefaultBindings();
    // M onto the missiles' first place: N goes to the lasers' first place.
    EXPECT_EQ(orv::BindKey(b, Action::Missiles, 0, 58), Action::Lasers);
    // The defaults are 57 and 52 for the missiles, 58 and 53 for the lasers. Only the clashing
    // code and the one it replaces change hands; both second places stay as they were.
    EXPECT_EQ(b[Action::Missiles].keys, (std::array<orv::KeyCode, 2>{58, 52}));
    EXPECT_EQ(b[Action::Lasers].keys, (std::array<orv::KeyCode, 2>{57, 53}));
    // Within one action the two places swap.
    EXPECT_EQ(orv::BindKey(b, Action::Missiles, 1, 58), std::nullopt);
    // The missiles held 58 and 52, and 58 was asked for in the second place. The 52 it pushes out
    // moves to the first place, so the action neither loses a key nor holds one twice.
    EXPECT_EQ(b[Action::Missiles].keys, (std::array<orv::KeyCode, 2>{52, 58}));
    // Pads likewise.
    EXPECT_EQ(orv::BindPad(b, Action::Pause, PadControl::A), Action::Lasers);
    EXPECT_EQ(b[Action::Pause].pad, PadControl::A);
    // Start was the control Pause had by default, and the lasers get it in return for A.
    EXPECT_EQ(b[Action::Lasers].pad, PadControl::Start);
    EXPECT_EQ(orv::PadCommandOf(b, PadControl::A), orv::Command::Pause);
    // What a control does is split over two lookups. The lasers stand for a game key, so Start now
    // shows up in the layout as M; Pause is a command, so A is found by PadCommandOf and has to be
    // empty in the layout. If A stayed in both, one press would fire and pause.
    EXPECT_EQ(orv::PadLayoutOf(b)[static_cast<size_t>(PadControl::Start)], Key::M);
    EXPECT_EQ(orv::PadLayoutOf(b)[static_cast<size_t>(PadControl::A)], std::nullopt);
}

TEST(Controls, ThePadDefaultsKeepTheClassicLayout) {
    // Starts with no key on any control. Those not set below, Start and Back among them, are
    // therefore expected to be empty, and the comparison covers the whole layout.
    plat::PadLayout expected{};
    // The layout is indexed by the control's enum value.
    auto set = [&expected](PadControl c, Key k) { expected[static_cast<size_t>(c)] = k; };
    set(PadControl::DpadLeft, Key::Left);
    set(PadControl::StickLeft, Key::Left);
    set(PadControl::DpadRight, Key::Right);
    set(PadControl::StickRight, Key::Right);
    set(PadControl::DpadUp, Key::Up);
    set(PadControl::StickUp, Key::Up);
    set(PadControl::DpadDown, Key::Down);
    set(PadControl::StickDown, Key::Down);
    set(PadControl::LeftShoulder, Key::KP4);
    set(PadControl::RightShoulder, Key::KP6);
    set(PadControl::A, Key::M);
    set(PadControl::B, Key::N);
    set(PadControl::X, Key::N);
    // B and X both give N here, although a binding holds a single pad control and the missiles'
    // one is B. X is the spare that the end of this test takes away.
    EXPECT_EQ(orv::GamePadLayout(), expected);
    EXPECT_EQ(orv::PadCommand(PadControl::Start), orv::Command::Pause);
    EXPECT_EQ(orv::PadCommand(PadControl::Back), orv::Command::Options);
    // A gives the key M, and a control that gives a key has no command.
    EXPECT_EQ(orv::PadCommand(PadControl::A), std::nullopt);

    // A spare control given to an action of its own stops being a spare.
    orv::Bindings b = orv::DefaultBindings();
    orv::BindPad(b, Action::Options, PadControl::X);
    // The missiles' own binding was never changed, so N has to go from X because another action
    // now names that control.
    EXPECT_EQ(orv::PadLayoutOf(b)[static_cast<size_t>(PadControl::X)], std::nullopt);
    EXPECT_EQ(orv::PadCommandOf(b, PadControl::X), orv::Command::Options);
}

// The text form of one binding is three words: the codes of both places, then the pad control's
// name. A dash is an empty place, held as code 0, or no pad control.
TEST(Controls, SettingsText) {
    const orv::Bindings b = orv::DefaultBindings();
    EXPECT_EQ(orv::FormatBinding(b[Action::TurnLeft]), "87 113 DpadLeft");
    EXPECT_EQ(orv::FormatBinding(b[Action::Cursor]), "119 - -");
    // Formatting and parsing must be exact inverses for the defaults, including those with empty
    // places.
    for (const orv::ActionBinding& a : b.actions) {
        EXPECT_EQ(orv::ParseBinding(orv::FormatBinding(a)), a);
    }
    // Extra blanks before, between and after the words do not count, and the dash reads as code 0.
    EXPECT_EQ(orv::ParseBinding("  40   - StickUp "),
              (orv::ActionBinding{{40, 0}, PadControl::StickUp}));
    // Refused are too few or too many words, the codes 7 and 256 as out of range, a pad name in
    // the wrong case, and codes that are not plain digits, a sign included. A refused text gives
    // no binding at all, not one with the readable parts filled in.
    for (const char* bad : {"", "40 41", "40 41 A B", "7 - -", "256 - -", "40 41 a", "x - -",
                            "40 41 -1", "+40 - -"}) {
        EXPECT_EQ(orv::ParseBinding(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(orv::KeyCodeName(87), "KP 1");
    EXPECT_EQ(orv::KeyCodeName(58), "M");
    // Code 0 is the empty place and shows the same dash as the settings text. A code without a
    // name still gets a readable text with its number.
    EXPECT_EQ(orv::KeyCodeName(0), "-");
    EXPECT_EQ(orv::KeyCodeName(200), "Key 200");
}

}  // namespace

namespace {

using Lines = std::array<std::optional<orv::ActionBinding>, orv::ActionCount>;

// Builds the lines as if read from a file. An action that is not named stays without a value,
// which stands for a file without a line for it. A text that does not parse ends up the same way,
// so a typing error in a case reads as a missing line.
Lines LinesOf(std::initializer_list<std::pair<Action, const char*>> named) {
    Lines lines;
    for (const auto& [action, text] : named) {
        lines[static_cast<size_t>(action)] = orv::ParseBinding(text);
    }
    return lines;
}

// The settings file's lines are one set: a swap made on the key page reads back as made, a
// line that takes another action's default leaves that action what it gave up, and every clash
// is told with both names.
TEST(BindingsFromLines, ASetIsSettledTogether) {
    struct Case {
        const char* what;
        Lines lines;
        std::vector<std::pair<Action, const char*>> expected;  // besides the defaults
        std::vector<std::string> problems;
    };
    // In the third case Pause, by default 33 and an empty place with Start, takes 113, 114 and A.
    // What it gives up goes to the action that lost out at the same step: TurnLeft gets 33,
    // TurnRight gets the empty place, the lasers get Start. In the fourth case the later line
    // keeps Space and the lasers get 57, the default that the missiles' line had given up.
    const Case cases[] = {
        {"the key page's swap of N onto the lasers",
         LinesOf({{Action::Lasers, "57 53 A"}, {Action::Missiles, "58 52 B"}}),
         {{Action::Lasers, "57 53 A"}, {Action::Missiles, "58 52 B"}},
         {}},
        {"the same lines in the other order of places",
         LinesOf({{Action::Missiles, "52 58 B"}, {Action::Lasers, "53 57 A"}}),
         {{Action::Lasers, "53 57 A"}, {Action::Missiles, "52 58 B"}},
         {}},
        {"a line alone takes defaults of actions the file does not name",
         LinesOf({{Action::Pause, "113 114 A"}}),
         {{Action::Pause, "113 114 A"},
          {Action::TurnLeft, "87 33 DpadLeft"},
          {Action::TurnRight, "89 - DpadRight"},
          {Action::Lasers, "58 53 Start"}},
         {"Pause names the key Left, which TurnLeft has by default: Pause keeps it; TurnLeft "
          "gets P instead.",
          "Pause names the key Right, which TurnRight has by default: Pause keeps it; "
          "TurnRight gets no key instead.",
          "Pause names the pad's A, which Lasers has by default: Pause keeps it; Lasers gets "
          "the pad's Start instead."}},
        {"two lines on one key: the later one keeps it",
         LinesOf({{Action::Lasers, "65 53 A"}, {Action::Missiles, "65 52 B"}}),
         {{Action::Lasers, "57 53 A"}, {Action::Missiles, "65 52 B"}},
         {"Lasers and Missiles both name the key Space: Missiles keeps it; Lasers gets N "
          "instead."}},
        {"free places and no pad stay free",
         LinesOf({{Action::Cursor, "- - -"}, {Action::Options, "32 119 -"}}),
         {{Action::Cursor, "- - -"}, {Action::Options, "32 119 -"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        const orv::Bindings b = orv::BindingsFromLines(c.lines, &problems);
        // The expectation starts from the defaults and replaces only the named actions, so a
        // change that leaks into an action the case does not list fails as well.
        orv::Bindings expected = orv::DefaultBindings();
        for (const auto& [action, text] : c.expected) {
            // The value is taken without a check, so an expected text must be one that
            // ParseBinding accepts.
            expected[action] = *orv::ParseBinding(text);
        }
        for (int a = 0; a < orv::ActionCount; ++a) {
            // Compared as text, so that a failure shows the settings line and not raw numbers.
            EXPECT_EQ(orv::FormatBinding(b.actions[a]), orv::FormatBinding(expected.actions[a]))
                << orv::InfoOf(static_cast<Action>(a)).name;
        }
        // Both the wording and the order of the messages are fixed here.
        EXPECT_EQ(problems, c.problems);
    }
}

// Every action on Space and the pad's A: each line is told of its double key, the last action
// keeps both, and every other one still has a key.
TEST(BindingsFromLines, ElevenLinesOnOneKeyLeaveNoActionWithoutOne) {
    Lines lines;
    for (auto& line : lines) {
        // Naming the same code in both places makes a line clash with itself as well as with the
        // other ten.
        line = orv::ParseBinding("65 65 A");
    }
    std::vector<std::string> problems;
    const orv::Bindings b = orv::BindingsFromLines(lines, &problems);
    // Only two messages come on top of one for each line, so the clashes among eleven lines are
    // not told pair by pair.
    EXPECT_EQ(problems.size(), static_cast<size_t>(orv::ActionCount) + 2);
    EXPECT_EQ(orv::ActionOfKey(b, 65), Action::Cursor);
    EXPECT_EQ(orv::ActionOfPad(b, PadControl::A), Action::Cursor);
    for (const orv::ActionBinding& a : b.actions) {
        // Only the keys have to be left over; an action may end up without a pad control.
        EXPECT_TRUE(a.keys[0] != 0 || a.keys[1] != 0) << orv::FormatBinding(a);
    }
}

// Whatever the key page makes of the bindings, the lines it leads to read back to the same
// set without a word: the actions that differ from their defaults are written, the rest not.
TEST(BindingsFromLines, EveryKeyPageResultReadsBack) {
    // The seed is fixed, so a round that fails comes back when the test is run again.
    std::mt19937 rng(7);
    // These are the codes bound by default plus 9, 24 and 65, which no action has at the start.
    // Most picks therefore cause a swap, while the three others bring in new codes.
    const std::vector<orv::KeyCode> keys = {9,  24, 32, 33, 38, 39, 52,  53,  57,  58,  65,
                                            83, 84, 85, 87, 88, 89, 111, 113, 114, 116, 119};
    for (int round = 0; round < 300; ++round) {
        orv::Bindings b = orv::DefaultBindings();
        // Between 1 and 12 changes: round 0 makes one, round 11 makes twelve, round 12 starts
        // again at one.
        for (int step = 0; step < 1 + round % 12; ++step) {
            const auto action = static_cast<Action>(rng() % orv::ActionCount);
            if (rng() % 3 == 0) {
                orv::BindPad(b, action, static_cast<PadControl>(rng() % plat::PadControlCount));
            } else {
                orv::BindKey(b, action, static_cast<int>(rng() % 2), keys[rng() % keys.size()]);
            }
        }
        Lines lines;
        const orv::Bindings defaults = orv::DefaultBindings();
        for (int a = 0; a < orv::ActionCount; ++a) {
            if (b.actions[a] != defaults.actions[a]) {
                // Goes through the text on purpose, so that anything lost in formatting or parsing
                // also breaks the comparison below.
                lines[a] = orv::ParseBinding(orv::FormatBinding(b.actions[a]));
            }
        }
        std::vector<std::string> problems;
        ASSERT_EQ(orv::BindingsFromLines(lines, &problems), b) << "round " << round;
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(problems.empty()) << problems.front();
    }
}

}  // namespace
