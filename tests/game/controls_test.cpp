// The player's bindings: what a physical key or a pad control does, the swap on a clash, and
// their text in the settings file.
#include "game/controls.h"

#include <gtest/gtest.h>

#include "game/pad_layout.h"

namespace {

using orv::Action;
using plat::Key;
using plat::PadControl;

TEST(Controls, TheDefaultsAreTheClassicKeys) {
    const orv::Bindings b = orv::DefaultBindings();
    struct Case {
        orv::KeyCode code;
        std::optional<Key> key;
        std::optional<orv::Command> command;
    };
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
    const Case cases[] = {{Action::TurnLeft, 40}, {Action::TurnRight, 41}, {Action::Faster, 42},
                          {Action::Slower, 43},   {Action::TrimLeft, 44},  {Action::TrimRight, 45},
                          {Action::Lasers, 65},   {Action::Missiles, 46},  {Action::Pause, 27},
                          {Action::Options, 28},  {Action::Cursor, 29}};
    for (const Case& c : cases) {
        orv::Bindings b = orv::DefaultBindings();
        const orv::KeyCode old = b[c.action].keys[0];
        EXPECT_EQ(orv::BindKey(b, c.action, 0, c.newKey), std::nullopt);
        const orv::ActionInfo& info = orv::InfoOf(c.action);
        const orv::KeyMeaning now = orv::MeaningOfKey(b, c.newKey);
        EXPECT_EQ(now.key, info.keyStandsFor[0]) << info.name;
        EXPECT_EQ(now.command, info.command) << info.name;
        const orv::KeyMeaning before = orv::MeaningOfKey(b, old);
        EXPECT_EQ(before.key, std::nullopt) << info.name;
        EXPECT_EQ(before.command, std::nullopt) << info.name;
    }
}

TEST(Controls, AClashIsSettledBySwapping) {
    orv::Bindings b = orv::DefaultBindings();
    // M onto the missiles' first place: N goes to the lasers' first place.
    EXPECT_EQ(orv::BindKey(b, Action::Missiles, 0, 58), Action::Lasers);
    EXPECT_EQ(b[Action::Missiles].keys, (std::array<orv::KeyCode, 2>{58, 52}));
    EXPECT_EQ(b[Action::Lasers].keys, (std::array<orv::KeyCode, 2>{57, 53}));
    // Within one action the two places swap.
    EXPECT_EQ(orv::BindKey(b, Action::Missiles, 1, 58), std::nullopt);
    EXPECT_EQ(b[Action::Missiles].keys, (std::array<orv::KeyCode, 2>{52, 58}));
    // Pads likewise.
    EXPECT_EQ(orv::BindPad(b, Action::Pause, PadControl::A), Action::Lasers);
    EXPECT_EQ(b[Action::Pause].pad, PadControl::A);
    EXPECT_EQ(b[Action::Lasers].pad, PadControl::Start);
    EXPECT_EQ(orv::PadCommandOf(b, PadControl::A), orv::Command::Pause);
    EXPECT_EQ(orv::PadLayoutOf(b)[static_cast<size_t>(PadControl::Start)], Key::M);
    EXPECT_EQ(orv::PadLayoutOf(b)[static_cast<size_t>(PadControl::A)], std::nullopt);
}

TEST(Controls, ThePadDefaultsKeepTheClassicLayout) {
    plat::PadLayout expected{};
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
    EXPECT_EQ(orv::GamePadLayout(), expected);
    EXPECT_EQ(orv::PadCommand(PadControl::Start), orv::Command::Pause);
    EXPECT_EQ(orv::PadCommand(PadControl::Back), orv::Command::Options);
    EXPECT_EQ(orv::PadCommand(PadControl::A), std::nullopt);

    // A spare control given to an action of its own stops being a spare.
    orv::Bindings b = orv::DefaultBindings();
    orv::BindPad(b, Action::Options, PadControl::X);
    EXPECT_EQ(orv::PadLayoutOf(b)[static_cast<size_t>(PadControl::X)], std::nullopt);
    EXPECT_EQ(orv::PadCommandOf(b, PadControl::X), orv::Command::Options);
}

TEST(Controls, SettingsText) {
    const orv::Bindings b = orv::DefaultBindings();
    EXPECT_EQ(orv::FormatBinding(b[Action::TurnLeft]), "87 113 DpadLeft");
    EXPECT_EQ(orv::FormatBinding(b[Action::Cursor]), "119 - -");
    for (const orv::ActionBinding& a : b.actions) {
        EXPECT_EQ(orv::ParseBinding(orv::FormatBinding(a)), a);
    }
    EXPECT_EQ(orv::ParseBinding("  40   - StickUp "),
              (orv::ActionBinding{{40, 0}, PadControl::StickUp}));
    for (const char* bad : {"", "40 41", "40 41 A B", "7 - -", "256 - -", "40 41 a", "x - -",
                            "40 41 -1", "+40 - -"}) {
        EXPECT_EQ(orv::ParseBinding(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(orv::KeyCodeName(87), "KP 1");
    EXPECT_EQ(orv::KeyCodeName(58), "M");
    EXPECT_EQ(orv::KeyCodeName(0), "-");
    EXPECT_EQ(orv::KeyCodeName(200), "Key 200");
}

}  // namespace
