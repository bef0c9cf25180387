// A pad control held when the pad is let go of (a dialog or the menu opening or closing, the focus
// lost) does nothing until it is let go and pressed again, whether the back end reports changes
// only (SDL) or the whole state on every poll (the browser).
#include "platform/pad_keys.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

PadLayout Layout() {
    PadLayout layout{};
    layout[static_cast<size_t>(PadControl::A)] = Key::M;
    layout[static_cast<size_t>(PadControl::StickLeft)] = Key::Left;
    return layout;
}

TEST(PadKeys, AControlHeldOverALetGoActsOnlyAfterItsRelease) {
    for (const bool reportsState : {false, true}) {
        SCOPED_TRACE(reportsState ? "the whole state every poll" : "changes only");
        PadKeys pad(Layout());
        pad.Set(PadControl::A, true);
        EXPECT_TRUE(pad.KeyState(Key::M));
        pad.LetGoOfAll();
        EXPECT_FALSE(pad.KeyState(Key::M));
        if (reportsState) {
            pad.Set(PadControl::A, true);  // still held
            EXPECT_FALSE(pad.KeyState(Key::M));
            EXPECT_FALSE(pad.Down(PadControl::A));
        }
        std::vector<PadControl> pressed;
        pad.Set(PadControl::A, false);
        EXPECT_TRUE(pad.TakeReleased(&pressed).empty()) << "its release is no command";
        EXPECT_TRUE(pressed.empty()) << "nor a press";
        pad.Set(PadControl::A, true);
        EXPECT_TRUE(pad.KeyState(Key::M)) << "pressed again";
        pad.TakeReleased(&pressed);
        EXPECT_EQ(pressed, std::vector<PadControl>{PadControl::A});
    }
}

// The menu picked with A (pressed and let go of while the menu had the pad): the game's next tick
// sees no A, so the title does not start a battle.
TEST(PadKeys, APressTakenByADialogPlaysNothingAfterTheLetGo) {
    PadKeys pad(Layout());
    pad.Set(PadControl::A, true);
    pad.LetGoOfAll();
    pad.Set(PadControl::A, false);
    EXPECT_FALSE(pad.KeyState(Key::M));
    pad.Set(PadControl::A, true);
    pad.Set(PadControl::A, false);
    EXPECT_TRUE(pad.KeyState(Key::M)) << "a quick press in the game still counts once";
}

TEST(PadKeys, AStickHeldOverALetGoComesBackOnceCentred) {
    PadKeys pad(Layout());
    pad.Axis(PadControl::StickLeft, PadControl::StickRight, -30000);
    EXPECT_TRUE(pad.KeyState(Key::Left));
    pad.LetGoOfAll();
    pad.Axis(PadControl::StickLeft, PadControl::StickRight, -31000);
    EXPECT_FALSE(pad.KeyState(Key::Left)) << "moved, still held";
    pad.Axis(PadControl::StickLeft, PadControl::StickRight, 0);
    EXPECT_TRUE(pad.TakeReleased().empty());
    pad.Axis(PadControl::StickLeft, PadControl::StickRight, -30000);
    EXPECT_TRUE(pad.KeyState(Key::Left));
}

TEST(PadKeys, ANewPadHoldsNothingFromTheOldOne) {
    PadKeys pad(Layout());
    pad.Set(PadControl::A, true);
    pad.Unplugged();
    pad.Set(PadControl::A, true);  // the next pad, A pressed
    EXPECT_TRUE(pad.KeyState(Key::M));
}

}  // namespace
}  // namespace plat
