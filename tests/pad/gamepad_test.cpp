// The game controller through SDL's virtual joystick: every control reaches the input bytes
// exactly as the key it stands for does, through the same sampling.
#include "platform/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/pad_layout.h"
#include "support/fake_host.h"
#include "support/virtual_pad.h"

namespace {

using orvtest::VirtualPad;
using plat::Key;
using plat::PadControl;

// The five bytes that one sampling of the controls leaves in the game's state. The defaults of
// zero mean nothing is held, and the field order is the one that Sample and the braces in the
// tables below fill in, such as {0, 3, 0, 0, 0} for a turn of 3.
struct InputBytes {
    uint8_t fire = 0, turn = 0, throttle = 0, missile = 0, trim = 0;
    bool operator==(const InputBytes&) const = default;
};

// googletest uses this to print a failed comparison. The casts to int matter because a uint8_t
// goes to a stream as a character, so a 1 would come out as an unprintable control code.
std::ostream& operator<<(std::ostream& out, const InputBytes& b) {
    return out << "fire " << int(b.fire) << " turn " << int(b.turn) << " throttle "
               << int(b.throttle) << " missile " << int(b.missile) << " trim " << int(b.trim);
}

// Builds a new game for each call, so no input byte carries over from an earlier sample. What two
// calls in a row share is the key source, which is why the tests can sample twice to see whether a
// key is held or was a tap that has been used up.
InputBytes Sample(plat::KeySource& keys) {
    orvtest::FakeHost host;
    orv::Game game(host, "/nonexistent/");
    game.SampleKeys(keys);
    return {game.s.FireInput, game.s.TurnInput, game.s.ThrottleInput, game.s.MissileInput,
            game.s.TrimInput};
}

// The yardstick for the pad: the keys are pressed on a plain latch, not let go, and sampled by the
// same route. An empty list gives all zeros.
InputBytes SampleKeyboard(const std::vector<Key>& held) {
    plat::KeyLatch latch;
    for (Key k : held) {
        latch.Press(k);
    }
    return Sample(latch);
}

// Holds one Gamepad per test. A test plugs its virtual pads in as locals of its body, so they are
// gone before TearDown destroys the Gamepad.
class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Built here and not in a constructor because a skip in SetUp keeps the test's body from
        // running, and the body relies on a Gamepad that started.
        pad_.emplace(orv::GamePadLayout());
        if (!pad_->Available()) {
            GTEST_SKIP() << "SDL's game controller support did not start: " << SDL_GetError();
        }
    }
    void TearDown() override { pad_.reset(); }
    plat::Gamepad& Pad() { return *pad_; }

    std::optional<plat::Gamepad> pad_;
};

// One position of the controls and what it must give. A row sets either a button or an axis, with
// axis2 added for a diagonal. A control that stands for no key has empty keys and an all-zero
// expected value.
struct Row {
    const char* what;
    std::optional<SDL_GameControllerButton> button;
    std::optional<SDL_GameControllerAxis> axis;
    int16_t value;
    std::optional<SDL_GameControllerAxis> axis2;  // a second axis for diagonals
    int16_t value2;
    std::vector<Key> keys;  // the keys the control stands for
    InputBytes expected;
};

TEST_F(GamepadTest, EachControlGivesTheInputBytesOfItsKey) {
    const auto X = SDL_CONTROLLER_AXIS_LEFTX;
    const auto Y = SDL_CONTROLLER_AXIS_LEFTY;
    // In the expected bytes a turn is 1 for left and 3 for right, and the throttle is 5 for up and
    // 2 for down. The diagonal sets both at once, giving {0, 1, 5, 0, 0}, while 15000 on both axes
    // is still short of the press point and gives zeros.
    const Row rows[] = {
        {"A", SDL_CONTROLLER_BUTTON_A, {}, 0, {}, 0, {Key::M}, {1, 0, 0, 0, 0}},
        {"B", SDL_CONTROLLER_BUTTON_B, {}, 0, {}, 0, {Key::N}, {0, 0, 0, 1, 0}},
        {"X", SDL_CONTROLLER_BUTTON_X, {}, 0, {}, 0, {Key::N}, {0, 0, 0, 1, 0}},
        {"Y", SDL_CONTROLLER_BUTTON_Y, {}, 0, {}, 0, {}, {}},
        {"left shoulder",
         SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
         {},
         0,
         {},
         0,
         {Key::KP4},
         {0, 0, 0, 0, 4}},
        {"right shoulder",
         SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
         {},
         0,
         {},
         0,
         {Key::KP6},
         {0, 0, 0, 0, 6}},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}, 0, {}, 0, {Key::Left}, {0, 1, 0, 0, 0}},
        {"d-pad right",
         SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
         {},
         0,
         {},
         0,
         {Key::Right},
         {0, 3, 0, 0, 0}},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, {}, 0, {}, 0, {Key::Up}, {0, 0, 5, 0, 0}},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}, 0, {}, 0, {Key::Down}, {0, 0, 2, 0, 0}},
        {"Start", SDL_CONTROLLER_BUTTON_START, {}, 0, {}, 0, {}, {}},
        {"Back", SDL_CONTROLLER_BUTTON_BACK, {}, 0, {}, 0, {}, {}},
        {"stick left", {}, X, -32768, {}, 0, {Key::Left}, {0, 1, 0, 0, 0}},
        {"stick right", {}, X, 32767, {}, 0, {Key::Right}, {0, 3, 0, 0, 0}},
        {"stick up", {}, Y, -32768, {}, 0, {Key::Up}, {0, 0, 5, 0, 0}},
        {"stick down", {}, Y, 32767, {}, 0, {Key::Down}, {0, 0, 2, 0, 0}},
        {"stick up and left", {}, X, -30000, Y, -30000, {Key::Left, Key::Up}, {0, 1, 5, 0, 0}},
        {"stick just past the middle", {}, X, 15000, Y, -15000, {}, {}},
        {"stick at the press point",
         {},
         X,
         plat::StickPressAt,
         {},
         0,
         {Key::Right},
         {0, 3, 0, 0, 0}},
        {"right stick", {}, SDL_CONTROLLER_AXIS_RIGHTX, -32768, {}, 0, {}, {}},
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    // The virtual pad was plugged in after the Gamepad was built, so it takes a pump to notice it.
    // Without this call Connected would still be false.
    Pad().Pump();
    ASSERT_TRUE(Pad().Connected());
    EXPECT_EQ(Pad().Name(), "Orvalis test pad");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.button) {
            pad.Button(*row.button, true);
        }
        if (row.axis) {
            pad.Axis(*row.axis, row.value);
        }
        if (row.axis2) {
            pad.Axis(*row.axis2, row.value2);
        }
        // Pump returns the controls that came up since the pump before, so a press alone must give
        // an empty list.
        EXPECT_TRUE(Pad().Pump().empty()) << "nothing came up";
        EXPECT_EQ(Sample(Pad()), row.expected);
        // The first sample uses up the memory of a tap, so this second one passes only if the
        // source still counts the control as down.
        EXPECT_EQ(Sample(Pad()), row.expected) << "held on the next tick too";
        // Ties the table to the keyboard: the row's keys must give the same bytes, so the expected
        // values can't drift away from what the keys do.
        EXPECT_EQ(SampleKeyboard(row.keys), row.expected);

        if (row.button) {
            pad.Button(*row.button, false);
        }
        // Both axes go back to the middle, since a diagonal left half set would leak into the next
        // row. The pump after this loop is what carries the change to the Gamepad.
        for (const auto& axis : {row.axis, row.axis2}) {
            if (axis) {
                pad.Axis(*axis, 0);
            }
        }
        Pad().Pump();
        EXPECT_EQ(Sample(Pad()), InputBytes{}) << "let go";
    }
}

TEST_F(GamepadTest, StartAndBackAreThePauseAndOptionReleases) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Pad().Pump();
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(Pad().Pump().empty()) << "a command acts when the button comes up";
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    // This pump sees Start come up and Back and A go down. Just the release is returned, so the
    // two presses leave no trace in the list.
    EXPECT_EQ(Pad().Pump(), std::vector<PadControl>{PadControl::Start});
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    const std::vector<PadControl> up = Pad().Pump();
    std::vector<std::optional<orv::Command>> commands;
    for (PadControl c : up) {
        commands.push_back(orv::PadCommand(c));
    }
    // Sorting makes the comparison independent of the order in which the two releases are
    // reported. An empty optional sorts before one with a value, so A's nullopt comes first and
    // Options second.
    std::sort(commands.begin(), commands.end());
    // Back and A came up together; A is no command.
    EXPECT_EQ(commands,
              (std::vector<std::optional<orv::Command>>{std::nullopt, orv::Command::Options}));
    EXPECT_EQ(orv::PadCommand(PadControl::Start), orv::Command::Pause);
}

TEST_F(GamepadTest, ATapBetweenTwoTicksIsSeenOnce) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Pad().Pump();
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    // The press and the release get a pump each, so the button is already up when the game
    // samples. The latch must still hand the tap to the first sample, giving 1, and forget it by
    // the second, giving 0.
    Pad().Pump();
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Pad().Pump();
    EXPECT_EQ(Sample(Pad()).fire, 1);
    EXPECT_EQ(Sample(Pad()).fire, 0);
}

TEST_F(GamepadTest, ARumbleReachesThePadInUse) {
    Pad().Rumble();  // no pad yet: nothing to shake, nothing fails
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Pad().Pump();
    Pad().Rumble();
    // One and not two: the rumble asked for before a pad was there is dropped, not saved up for
    // the pad that comes later.
    EXPECT_EQ(pad.rumbles, 1);
    // SDL's GUID has 16 bytes, written as two hex digits each.
    EXPECT_EQ(Pad().Guid().size(), 32u);
}

// Two controls stand for the same key, Left. The key must stay down while either of them holds it,
// so a release of one can't simply release the key.
TEST_F(GamepadTest, DpadAndStickTogetherLetGoOnlyWhenBothDo) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Pad().Pump();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Pad().Pump();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Pad().Pump();
    EXPECT_EQ(Sample(Pad()).turn, 1);
    // The stick lets go only below the release point, so resting near the edge holds steady.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -(plat::StickReleaseBelow + 1000));
    Pad().Pump();
    EXPECT_EQ(Sample(Pad()).turn, 1);
    // Now 1000 short of the release point, so the stick lets go. The step before was 1000 beyond
    // it and still held, which pins the threshold from both sides.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -(plat::StickReleaseBelow - 1000));
    Pad().Pump();
    EXPECT_EQ(Sample(Pad()).turn, 0);
}

TEST_F(GamepadTest, PlugInLaterUnplugAndTheNextPadTakesOver) {
    EXPECT_FALSE(Pad().Connected());
    // Held by pointer so that the test can unplug this pad midway by destroying it, while the
    // second one stays plugged in.
    auto first = std::make_unique<VirtualPad>();
    ASSERT_TRUE(first->Ok()) << SDL_GetError();
    Pad().Pump();
    ASSERT_TRUE(Pad().Connected());
    VirtualPad second;
    ASSERT_TRUE(second.Ok()) << SDL_GetError();
    Pad().Pump();

    second.Button(SDL_CONTROLLER_BUTTON_A, true);  // only the first pad plays
    first->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Pad().Pump();
    // Throttle 5 comes from the first pad's d-pad. The fire byte stays 0 although A is down on the
    // second pad.
    EXPECT_EQ(Sample(Pad()), (InputBytes{0, 0, 5, 0, 0}));

    first.reset();  // unplugged while holding up: nothing stays held, nothing counts as released
    EXPECT_TRUE(Pad().Pump().empty());
    EXPECT_TRUE(Pad().Connected()) << "the second pad took over";
    // A went down on this pad before it took over. It is lifted in the same pump that sees B go
    // down, and the sample must show the missile alone, with no fire left over from A.
    second.Button(SDL_CONTROLLER_BUTTON_A, false);
    second.Button(SDL_CONTROLLER_BUTTON_B, true);
    Pad().Pump();
    EXPECT_EQ(Sample(Pad()), (InputBytes{0, 0, 0, 1, 0}));
    // With no other pad to take over, the Gamepad ends up unconnected and B, still down at the
    // unplugging, must not stay held.
    second.Unplug();
    Pad().Pump();
    EXPECT_FALSE(Pad().Connected());
    EXPECT_EQ(Sample(Pad()), InputBytes{});
}

TEST_F(GamepadTest, FocusLossLetsGoOfEverything) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Pad().Pump();
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Pad().Pump();
    EXPECT_EQ(Sample(Pad()).trim, 4);
    Pad().ReleaseAll();
    EXPECT_EQ(Sample(Pad()).trim, 0);
    // The real button comes up after ReleaseAll has already let go of it. Pump must not report it,
    // or a command button held through a loss of focus would act on its release.
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    EXPECT_TRUE(Pad().Pump().empty()) << "already let go";
}

TEST(EitherKeys, KeyboardAndPadTogether) {
    plat::KeyLatch keyboard;
    plat::KeyLatch pad;
    keyboard.Press(Key::M);
    pad.Press(Key::M);
    pad.Release(Key::M);  // a tap on the pad while the key stays down
    plat::EitherKeys both(keyboard, pad);
    // The query has to ask both sources even though the keyboard already answers yes. If it
    // stopped there, the pad's tap would stay pending and the query after the keyboard's release
    // would be true.
    EXPECT_TRUE(both.KeyState(Key::M));
    keyboard.Release(Key::M);
    EXPECT_FALSE(both.KeyState(Key::M)) << "both forgot their taps on the first query";
}

}  // namespace

namespace {

// The player's mapping file: its good lines for this system reach SDL's database for the pads
// plugged in, at start or later, and what is wrong is named by line; an absent file is no
// problem, an unreadable one is.
TEST(GamepadMappings, GoodLinesReachThePadsPluggedInAndABadOneIsNamed) {
    VirtualPad first;
    std::string lateGuid;
    {
        // Plugged in for a moment just to learn its GUID for the file, then unplugged at the end
        // of the block, so that it is absent when the Gamepad starts.
        VirtualPad late("Orvalis late pad");
        lateGuid = late.Guid();
    }
    if (!first.Ok() || lateGuid.empty()) {
        GTEST_SKIP() << "SDL's virtual joystick did not start: " << SDL_GetError();
    }
    const std::string folder = testing::TempDir() + "orvalis-pad-mappings/";
    std::filesystem::create_directories(folder);
    const std::string file = folder + plat::PadMappingsFile;
    std::ofstream(file) << "# the player's pads\n"
                        << first.Guid() << ",Player's pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,\r\n"
                        << first.Guid() << ",Other system,a:b0,platform:Windows,\n"
                        << "not a mapping at all\n"
                        << lateGuid << ",Late pad,a:b0,b:b1,platform:Linux\n";
    // Whether SDL's database holds a line of that name (it files a virtual pad's line under a
    // GUID of its own, so the name is what tells).
    const auto known = [](const std::string& name) {
        for (int i = 0; i < SDL_GameControllerNumMappings(); ++i) {
            char* text = SDL_GameControllerMappingForIndex(i);
            const bool found = text != nullptr && std::string(text).find(name) != std::string::npos;
            // The text is SDL's allocation and is the caller's to free, so the search result is
            // stored first and the text is freed before the early return.
            SDL_free(text);
            if (found) {
                return true;
            }
        }
        return false;
    };
    {
        plat::Gamepad pad(orv::GamePadLayout(), file);
        if (!pad.Available()) {
            GTEST_SKIP() << "SDL's game controller support did not start: " << SDL_GetError();
        }
        // Counts one line, so neither the comment nor the line for Windows is taken for a mistake.
        EXPECT_EQ(pad.MappingsProblem(),
                  file + ": 1 line is no pad mapping (the first is line 4); the others are used");
        EXPECT_TRUE(known("Player's pad"));
        EXPECT_FALSE(known("Late pad")) << "not plugged in";
        VirtualPad late("Orvalis late pad");
        pad.Pump();
        EXPECT_TRUE(known("Late pad"));
    }

    EXPECT_EQ(plat::Gamepad(orv::GamePadLayout(), folder + "absent.txt").MappingsProblem(), "");
    // Passing the folder itself gives a path that exists but can't be read as a file. The match is
    // on the start of the message, as the reason after the colon is left open.
    const std::string problem = plat::Gamepad(orv::GamePadLayout(), folder).MappingsProblem();
    EXPECT_EQ(problem.rfind("cannot read the pad mappings " + folder + ": ", 0), 0u) << problem;
    std::filesystem::remove_all(folder);
}

}  // namespace

// A dialog moves on presses: each one is reported once; a control held when the pad was let go
// of is no press until pressed again.
TEST_F(GamepadTest, PressesAreReportedOnceEachForTheDialogs) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Pad().Pump();
    std::vector<PadControl> pressed;
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    // The list is replaced at each pump, not added to: DpadDown, found here, is missing from the
    // next result although it is still held.
    Pad().Pump(&pressed);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(pressed, std::vector<PadControl>{PadControl::DpadDown});
    Pad().Pump(&pressed);
    std::sort(pressed.begin(), pressed.end());  // SDL reports a pump's axes before its buttons
    EXPECT_EQ(pressed, (std::vector<PadControl>{PadControl::A, PadControl::StickRight}));
    EXPECT_TRUE(Pad().Down(PadControl::DpadDown));
    Pad().Pump(&pressed);
    EXPECT_TRUE(pressed.empty()) << "held is no new press";
    // The d-pad, A and the stick are all still held on the virtual pad. The next pump must report
    // B alone, so letting go here doesn't turn held controls into new presses.
    Pad().ReleaseAll();
    EXPECT_FALSE(Pad().Down(PadControl::A));
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    Pad().Pump(&pressed);
    EXPECT_EQ(pressed, std::vector<PadControl>{PadControl::B});
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Pad().Pump(&pressed);
    EXPECT_EQ(pressed, std::vector<PadControl>{PadControl::A}) << "pressed again";
}
