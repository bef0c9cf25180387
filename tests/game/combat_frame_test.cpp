// One battle frame: frame counter, controls, ship motion, operation area, stars and the ship.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/surfaces.h"

namespace {

using orv::Game;

// A battle with no craft in it, past the intro, ship in the middle of the area.
void QuietBattle(Game& g) {
    // Only the fields below are set. Others, such as StepX, FrameCount, MessageCode and the
    // tables, keep what earlier frames left, so a test that reuses one game has to reset them
    // itself.
    g.GameState = orv::StateBattle;
    g.s.MissionNo = 1;
    g.s.Shield = 100;
    g.s.ShipX = 2250;
    g.s.ShipY = 4500;
    g.s.Heading = 0;
    g.s.SpeedLevel = 6;
    g.s.MissileStock = 10;
    g.s.IntroCountdown = 0;
    g.s.FieldRect = {0, 0, orv::FieldSize, orv::FieldSize};
    // All four offsets start at 200, far enough from both ends that a single step of at most 12
    // cannot wrap; the tests count from there.
    g.s.DenseStarX = g.s.DenseStarY = g.s.SparseStarX = g.s.SparseStarY = 200;
}

using orvtest::Clear;
using orvtest::SameSurface;

// For tests that look at pixels: FormCreate has to succeed before anything is drawn. The plain
// tests in this file skip it and look at game state only.
class CombatFrameDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed assertion here ends SetUp, and the framework then skips the test body.
        ASSERT_TRUE(g.FormCreate());
        QuietBattle(g);
    }
    // Declared before the game because members are built in this order and destroyed in reverse:
    // the host exists before the game's constructor gets it and outlives the game.
    orvtest::FakeHost host;
    Game g{host, std::string(ORVALIS_BINARY_DIR) + "/"};
};

TEST(StarBackground, LayersMoveFourAndThreeFifthsOfTheShipsStep) {
    // The fifths are rounded to the nearest whole number: a step of 3 gives 2.4, so 2, for the
    // dense layer and 1.8, so 2, for the sparse one; a step of 12 gives 9.6, so 10, and 7.2, so 7.
    const int32_t dense[] = {0, 1, 2, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10};
    const int32_t sparse[] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 7, 7};
    orvtest::FakeHost host;
    Game g(host, "");
    for (int32_t step = 0; step <= 12; ++step) {
        QuietBattle(g);
        g.s.StepX = step;
        // The negative step checks that rounding mirrors around zero: -3 has to move the dense
        // layer by -2, as 3 moves it by 2.
        g.s.StepY = -step;
        g.StarBackground();
        EXPECT_EQ(g.s.DenseStarX, 200 + dense[step]) << step;
        EXPECT_EQ(g.s.DenseStarY, 200 - dense[step]) << step;
        EXPECT_EQ(g.s.SparseStarX, 200 + sparse[step]) << step;
        EXPECT_EQ(g.s.SparseStarY, 200 - sparse[step]) << step;
    }
}

TEST(StarBackground, OffsetsWrapAndTheSourceRectanglesFollow) {
    struct Case {
        int32_t start, step, dense, sparse;
    };
    // A step of 12 moves the dense layer by 10 and the sparse one by 7. From 450 that gives 460
    // and 457, which wrap to 7 and 4; from 5 backwards the dense layer reaches -5, which wraps to
    // 448.
    const Case cases[] = {
        {5, -12, 448, 451},  // 5 - 7 = -2 gives 451
        {10, -12, 453, 3},   // 0 or less: 453 added
        {1, -1, 453, 453},  {450, 12, 7, 4},
        {443, 12, 0, 450},  // 453 or more: 453 subtracted (0 and 453 show the same tile)
        {452, 0, 452, 452},
    };
    orvtest::FakeHost host;
    Game g(host, "");
    for (const Case& c : cases) {
        QuietBattle(g);
        g.s.DenseStarX = g.s.SparseStarX = c.start;
        g.s.StepX = c.step;
        // Without vertical motion both Y offsets stay at 200, hence the fixed 200 and 653 in the
        // rectangles below.
        g.s.StepY = 0;
        g.StarBackground();
        EXPECT_EQ(g.s.DenseStarX, c.dense) << c.start << " + " << c.step;
        EXPECT_EQ(g.s.SparseStarX, c.sparse) << c.start << " + " << c.step;
        // The rectangle is always one field of 453 wide and is not wrapped itself: at offset 453
        // its right edge is 906.
        EXPECT_EQ(g.s.DenseStarRect, (plat::TRect{c.dense, 200, c.dense + 453, 653}));
        EXPECT_EQ(g.s.SparseStarRect, (plat::TRect{c.sparse, 200, c.sparse + 453, 653}));
    }
}

TEST(CombatFrame, AFrameAtFullSpeedNorthMovesTheStarsBySevenAndTen) {
    orvtest::FakeHost host;
    Game g(host, "");
    QuietBattle(g);
    g.s.SpeedLevel = 12;
    g.s.DenseStarY = 5;
    g.s.SparseStarY = 5;
    g.CombatFrame();
    // Heading 0 is north, towards smaller Y, so 4500 - 12. The star layers follow by 10 and 7 and
    // wrap: 5 - 10 + 453 = 448 and 5 - 7 + 453 = 451.
    EXPECT_EQ(g.s.ShipY, 4488);
    EXPECT_EQ(g.s.DenseStarY, 448);
    EXPECT_EQ(g.s.SparseStarY, 451);
    EXPECT_EQ(g.s.DenseStarX, 200);
}

TEST(CombatFrame, FrameCountStopsAt65534AndShowsInPanel4) {
    orvtest::FakeHost host;
    Game g(host, "");
    QuietBattle(g);
    // Both are switched off first, so that the checks after the loop show a frame turning them on.
    g.view.Panels[3].Visible = false;
    g.view.Menu.GameOverEnabled = false;
    // Two frames below the limit: the first two calls still count, the last two must hold the
    // value.
    g.s.FrameCount = 65532;
    const char* shown[] = {"65533", "65534", "65534", "65534"};
    for (const char* text : shown) {
        g.CombatFrame();
        EXPECT_EQ(g.view.Panels[3].Caption, text);
    }
    EXPECT_EQ(g.s.FrameCount, 65534);
    EXPECT_TRUE(g.view.Panels[3].Visible);
    EXPECT_TRUE(g.view.Menu.GameOverEnabled);

    // From 0 the caption reads "1", so the counter is raised before it is shown.
    g.s.FrameCount = 0;
    g.CombatFrame();
    EXPECT_EQ(g.view.Panels[3].Caption, "1");
}

TEST(CombatFrame, LeavingTheAreaTurnsTheShipBackWithAWarning) {
    // Headings run in sixteenths of a circle: 0 north, 4 east, 8 south, 12 west. The turn sets a
    // fixed heading for the edge crossed. The cases put the limits at 150 and 4350 for X and at
    // 150 and 5300 for Y.
    struct Case {
        int32_t x, y;
        int8_t heading;
        int8_t newHeading;
        bool warned;
    };
    // Speed 6; the tests look at the position after this frame's step.
    const Case cases[] = {
        {2250, 4500, 0, 0, false},
        {155, 4500, 12, 4, true},    // 149 < 150
        {156, 4500, 12, 12, false},  // 150 is inside
        {4345, 4500, 4, 12, true},   // 4351 > 4350
        {4344, 4500, 4, 4, false},
        {2250, 155, 0, 8, true},
        {2250, 5295, 8, 0, true},
        {2250, 5294, 8, 8, false},
        {100, 100, 0, 8, true},  // corner: the Y test comes later and
                                 // decides
        {4400, 5400, 4, 0, true},
        {100, 5400, 8, 0, true},
    };
    orvtest::FakeHost host;
    Game g(host, "");
    for (const Case& c : cases) {
        QuietBattle(g);
        g.s.ShipX = c.x;
        g.s.ShipY = c.y;
        g.s.Heading = c.heading;
        // QuietBattle does not touch the message fields, so a warning from the case before would
        // otherwise be taken for this one's.
        g.s.MessageCode = 0;
        g.s.MessagePending = 0;
        g.CombatFrame();
        EXPECT_EQ(g.s.Heading, c.newHeading) << c.x << "," << c.y;
        EXPECT_EQ(g.s.MessageCode, c.warned ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST(CombatFrame, AShipAtX140HeadingWestIsTurnedEastButNotMoved) {
    orvtest::FakeHost host;
    Game g(host, "");
    QuietBattle(g);
    g.s.ShipX = 140;
    g.s.Heading = 12;
    g.CombatFrame();
    EXPECT_EQ(g.s.ShipX, 134);  // positions are never clamped
    EXPECT_EQ(g.s.Heading, 4);
    EXPECT_EQ(g.s.MessageCode, 1);
    EXPECT_GE(g.s.MessagePending, 1);
    // At 140 and 146 the ship is still outside, yet it keeps heading east. The turn has to set the
    // heading, not reverse it: a reversal each frame would swing the ship to and fro beyond the
    // edge.
    for (int32_t x : {140, 146, 152}) {
        g.CombatFrame();
        EXPECT_EQ(g.s.ShipX, x);
        EXPECT_EQ(g.s.Heading, 4);
    }
}

TEST(CombatFrame, ControlsActEverySecondFrameOnceTheIntroIsBelowForty) {
    orvtest::FakeHost host;
    Game g(host, "");
    QuietBattle(g);
    // 40 is the highest value that matters here: the controls are still locked, and ControlPhase
    // does not advance either, so the count of frames starts afresh at 39.
    g.s.IntroCountdown = 40;
    g.s.ControlPhase = 0;
    g.s.TurnInput = 3;
    g.s.ThrottleInput = 5;
    g.ControlsStep();
    g.ControlsStep();
    EXPECT_EQ(g.s.Heading, 0);
    EXPECT_EQ(g.s.ControlPhase, 0);

    g.s.IntroCountdown = 39;
    // The first call only advances the phase and the second acts, and so on. Six calls thus make
    // three control steps, each turning by one although TurnInput is 3.
    const int8_t headings[] = {0, 1, 1, 2, 2, 3};
    for (int8_t h : headings) {
        g.ControlsStep();
        EXPECT_EQ(g.s.Heading, h);
    }
    // Three control steps from level 6: one level per step, although ThrottleInput is 5.
    EXPECT_EQ(g.s.SpeedLevel, 9);
}

TEST(CombatFrame, ADestroyedShipDriftsOnWithoutControlsOrLasers) {
    orvtest::FakeHost host;
    Game g(host, "");
    QuietBattle(g);
    // Well below -10, where the ship stops being drawn. The turn and fire inputs set below would
    // leave a trace if they were still obeyed.
    g.s.Shield = -20;
    g.s.Heading = 4;
    g.s.SpeedLevel = 9;
    g.s.TurnInput = 1;
    g.s.FireInput = 1;
    for (int i = 0; i < 4; ++i) {
        g.CombatFrame();
    }
    EXPECT_EQ(g.s.ShipX, 2250 + 4 * 9);
    EXPECT_EQ(g.s.Heading, 4);
    EXPECT_EQ(g.s.LaserTable[0].Active, 0);
    // Rounding happens per frame: 4/5 of 9 is 7.2, so 7 each time and 28 in all, where rounding
    // the whole way of 36 would give 29.
    EXPECT_EQ(g.s.DenseStarX, 200 + 4 * 7);
}

TEST(CombatFrame, LasersFlyInTheirLaunchFrameAndMissileExplosionsShowFromTheNext) {
    orvtest::FakeHost host;
    Game g(host, "");
    QuietBattle(g);
    g.s.FireInput = 1;
    g.SpawnExplosion(2250, 4400);                 // e.g. the give-up command, before the frame
    g.s.MissileTable[0] = {5, 2300, 4500, 4, 5};  // its target is gone
    g.CombatFrame();
    // Launched from the ship's position before it moved, then one flight step.
    EXPECT_EQ(g.s.LaserTable[0].Active, 1);
    // The laser starts 8 left of and 8 above the ship's centre and then flies 20 north. Taken from
    // the ship's new Y of 4494 it would be at 4466 instead of 4472.
    EXPECT_EQ(g.s.LaserTable[0].X, 2242);
    EXPECT_EQ(g.s.LaserTable[0].Y, 4500 - 8 - 20);
    EXPECT_EQ(g.s.ShipY, 4494);
    EXPECT_EQ(g.s.ExplosionTable[0].Frame, 2);  // drawn once in this frame
    EXPECT_EQ(g.s.ExplosionTable[1].Frame, 1);  // the missile's, not drawn yet
    // The explosion takes the missile's position from before its step, while the missile itself is
    // 14 further on at 2314.
    EXPECT_EQ(g.s.ExplosionTable[1].X, 2300);
    EXPECT_EQ(g.s.MissileTable[0].X, 2314);
    EXPECT_EQ(g.s.MissileTrail.Life[1][0], 0);
}

TEST_F(CombatFrameDrawing, LiteModeShowsOnlyTheDenseStars) {
    g.s.DenseStarX = 100;
    g.s.DenseStarY = 40;
    g.s.SparseStarX = 300;
    g.s.SparseStarY = 7;
    // With no ship motion StarBackground leaves the offsets as set above, so the loops can read
    // the layers at those same places.
    g.s.StepX = 0;
    g.s.StepY = 0;
    for (uint8_t lite : {1, 0}) {
        g.settings.LiteMode = lite;
        g.StarBackground();
        int mismatches = 0;
        int sparseOnly = 0;
        for (int y = 0; y < 453; ++y) {
            for (int x = 0; x < 453; ++x) {
                const plat::TColor dense = g.res.DenseStarLayer.Pixel(100 + x, 40 + y);
                const plat::TColor sparse = g.res.SparseStarLayer.Pixel(300 + x, 7 + y);
                // In full mode the layers are combined bit by bit with OR, as the SrcPaint copy
                // does, so black pixels of the sparse layer leave the dense one as it is.
                const plat::TColor expected = lite ? dense : (dense | sparse);
                mismatches += g.res.FieldSurface.Pixel(x, y) != expected;
                sparseOnly += dense == 0 && sparse != 0;
            }
        }
        EXPECT_EQ(mismatches, 0) << "LiteMode " << int(lite);
        // Guards the comparison: if the sparse layer added no pixel of its own here, both modes
        // would look alike and the test would prove nothing.
        EXPECT_GT(sparseOnly, 0);
        EXPECT_EQ(g.res.FieldSurface.Mode, plat::CopyMode::SrcPaint);
    }
}

TEST_F(CombatFrameDrawing, TheShipIsDrawnAtTheCentreOnlyWhileAlive) {
    plat::Surface expected(453, 453);
    // -9 is the last value at which the ship is drawn and -10 the first at which it is not.
    for (int32_t shield : {100, -9, -10}) {
        g.s.Shield = shield;
        g.s.Heading = 5;
        // Both surfaces still hold the ship from the round before, which would hide a missing or a
        // surplus drawing.
        Clear(g.res.FieldSurface);
        Clear(expected);
        if (shield > -10) {
            g.res.ImageList1.Draw(expected, 218, 218, 5);
        }
        g.ShipStep();
        EXPECT_TRUE(SameSurface(g.res.FieldSurface, expected)) << shield;
    }
}

TEST_F(CombatFrameDrawing, TheWindowGetsTheFieldAtTheOriginAndThePanelBelowTwenty) {
    g.s.StepX = 0;
    g.CombatFrame();
    // The marker is set between the frame and the copy, so nothing the frame draws on the panel
    // can cover it. The panel's corner has to arrive just right of the field, 20 rows down.
    g.res.PanelSurface.SetPixel(0, 0, plat::clRed);
    g.CopyToWindow();
    int differences = 0;
    for (int y = 0; y < 453; ++y) {
        for (int x = 0; x < 453; ++x) {
            differences += g.res.Window.Pixel(x, y) != g.res.FieldSurface.Pixel(x, y);
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(g.res.Window.Pixel(453, 20), plat::clRed);
}

}  // namespace
