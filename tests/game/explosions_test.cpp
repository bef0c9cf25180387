// Explosions in their four slots, the BigShip's death burst and the two hit blinks.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/surfaces.h"

namespace {

using orv::Game;

using orvtest::Clear;
using orvtest::SameSurface;

// The field holds exactly one picture of list at (x, y) on black, or is all black for index < 0.
bool FieldShows(Game& g, const plat::ImageList& list, int index, int x, int y) {
    plat::Surface expected(orv::FieldSize, orv::FieldSize);
    if (index >= 0) {
        list.Draw(expected, x, y, index);
    }
    return SameSurface(g.res.FieldSurface, expected);
}

// The pictures come from the build folder through FormCreate. With the ship at (1000, 1000), a
// thing at world (x, y) is drawn on the field at (x - 1000 + 226, y - 1000 + 226), and the
// expected positions below rest on that.
class ExplosionDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g.FormCreate());
        g.s.ShipX = 1000;
        g.s.ShipY = 1000;
        // Must stay above zero, since the ship's blink stands still otherwise.
        g.s.Shield = 100;
    }
    // Declared before g, which is built from it: members are made in this order and destroyed in
    // reverse.
    orvtest::FakeHost host;
    Game g{host, std::string(ORVALIS_BINARY_DIR) + "/"};
};

TEST(SpawnExplosion, FillsTheLowestFreeSlotAndDropsRequestsWhenAllAreBusy) {
    orvtest::FakeHost host;
    Game g(host, "");
    for (int i = 0; i < 5; ++i) {
        g.SpawnExplosion(10 * i, 20 * i);
    }
    for (int slot = 0; slot < 4; ++slot) {
        const auto& e = g.s.ExplosionTable[slot];
        EXPECT_EQ(e.Frame, 1);
        EXPECT_EQ(e.X, 10 * slot);  // the fifth (40, 80) was dropped
        EXPECT_EQ(e.Y, 20 * slot);
    }

    // Frame 0 marks a slot as free. With 0 and 2 both free, one request must take 0 and leave 2
    // alone.
    g.s.ExplosionTable[0].Frame = 0;
    g.s.ExplosionTable[2].Frame = 0;
    g.SpawnExplosion(7, 8);
    EXPECT_EQ(g.s.ExplosionTable[0].X, 7);
    EXPECT_EQ(g.s.ExplosionTable[2].Frame, 0);
}

TEST_F(ExplosionDrawing, ShowsImages16To23InEightFramesThenFreesItsSlot) {
    // Started in frame F before the explosion step, partly off the field's left edge.
    g.SpawnExplosion(1000 - 226 - 5, 1000 + 100);
    // Each step draws, then advances: Frame 1 shows image 16, Frame 8 shows image 23 and goes to
    // 0. The spawn at X 769 lands on 769 - 1000 + 226 = -5.
    for (int frame = 0; frame < 8; ++frame) {
        Clear(g.res.FieldSurface);
        g.ExplosionStep();
        EXPECT_TRUE(FieldShows(g, g.res.ImageList2, 16 + frame, -5, 326)) << "frame F+" << frame;
    }
    EXPECT_EQ(g.s.ExplosionTable[0].Frame, 0);
    Clear(g.res.FieldSurface);
    g.ExplosionStep();
    EXPECT_TRUE(FieldShows(g, g.res.ImageList2, -1, 0, 0));
    g.SpawnExplosion(1, 2);  // frame F + 8 gets the slot back
    EXPECT_EQ(g.s.ExplosionTable[0].X, 1);
}

TEST(BigShipBurst, FillsEveryFreeSlotOverTheHullAndTakesTheTurrets) {
    orvtest::FakeHost host;
    Game g(host, "");
    auto& big = g.s.EnemyTable[orv::SlotBigShip];
    // Negative HitPoints are the burst's clock: each call adds one, so -8 gives eight frames.
    big = {.Active = 3, .X = 500, .Y = 800, .HitPoints = -8};
    g.s.EnemyTable[11].Active = 1;
    g.s.EnemyTable[12].Active = 1;
    g.s.ExplosionTable[0] = {4, 1, 1};
    g.s.ExplosionTable[2] = {8, 2, 2};
    // A copy taken before the burst repeats its draws. Equal seeds afterwards show that busy slots
    // used up no random numbers.
    plat::Random probe = g.rng;

    g.BigShipBurst();
    EXPECT_EQ(big.HitPoints, -7);
    EXPECT_EQ(big.Active, 0);
    EXPECT_EQ(g.s.EnemyTable[11].Active, 0);
    EXPECT_EQ(g.s.EnemyTable[12].Active, 0);
    // The burst itself counts no kill; in the laser test below the count is 1.
    EXPECT_EQ(g.s.MissionKills, 0);
    EXPECT_EQ(g.s.ExplosionTable[0].Frame, 4);
    EXPECT_EQ(g.s.ExplosionTable[2].Frame, 8);
    for (int slot : {1, 3}) {
        const int32_t x = 500 + probe.Next(32);  // X drawn before Y, slot by slot
        const int32_t y = 800 + probe.Next(64);
        EXPECT_EQ(g.s.ExplosionTable[slot].Frame, 1);
        EXPECT_EQ(g.s.ExplosionTable[slot].X, x) << slot;
        EXPECT_EQ(g.s.ExplosionTable[slot].Y, y) << slot;
    }
    EXPECT_EQ(g.rng.Seed(), probe.Seed());

    // Seven more frames bring HitPoints to 0; after that nothing happens.
    for (int i = 0; i < 7; ++i) {
        g.BigShipBurst();
    }
    EXPECT_EQ(big.HitPoints, 0);
    // Made active again so that a burst still running would show, because it would clear this and
    // draw from the generator.
    big.Active = 1;
    const uint32_t seed = g.rng.Seed();
    g.BigShipBurst();
    EXPECT_EQ(big.Active, 1);
    EXPECT_EQ(g.rng.Seed(), seed);
}

TEST(BigShipBurst, ALaserKillShowsOneExplosionAtTheLaserAndThreeOverTheHull) {
    orvtest::FakeHost host;
    Game g(host, "");
    g.s.ShipX = 1000;
    g.s.ShipY = 1000;
    auto& big = g.s.EnemyTable[orv::SlotBigShip];
    big = {.Active = 1, .X = 1000, .Y = 900, .HitPoints = 1};
    // Heading 4 at 20: the laser's hit point lands on (1020 + 8, 920 + 8).
    g.s.LaserTable[0] = {1, 1000, 920, 4};
    // The order matters: the laser's hit takes slot 0 and starts the burst, the burst fills the
    // three slots left, and the step then moves all four on together.
    g.LaserPass();
    g.BigShipBurst();
    g.ExplosionStep();
    EXPECT_EQ(g.s.MissionKills, 1);
    EXPECT_EQ(g.s.SoundCue, 5);
    EXPECT_EQ(g.s.ExplosionTable[0].X, 1020);
    EXPECT_EQ(g.s.ExplosionTable[0].Y, 920);
    for (int slot = 1; slot < 4; ++slot) {
        const auto& e = g.s.ExplosionTable[slot];
        EXPECT_EQ(e.Frame, 2) << slot;  // spawned and drawn once in the same frame
        EXPECT_GE(e.X, 1000);
        // The offsets are Next(32) and Next(64), so at most 31 across and 63 down.
        EXPECT_LE(e.X, 1031);
        EXPECT_GE(e.Y, 900);
        EXPECT_LE(e.Y, 963);
    }
    // The burst's later frames find every slot busy; its last one runs while they show
    // their last picture.
    for (int frame = 1; frame < 8; ++frame) {
        g.BigShipBurst();
        for (const auto& e : g.s.ExplosionTable) {
            // A slot freed too early would be refilled by the burst and show Frame 1 here. In the
            // last round Frame is 8, and the step after it frees all four.
            EXPECT_EQ(e.Frame, 1 + frame);
        }
        g.ExplosionStep();
    }
    EXPECT_EQ(big.HitPoints, 0);
    for (const auto& e : g.s.ExplosionTable) {
        EXPECT_EQ(e.Frame, 0);
    }
}

TEST_F(ExplosionDrawing, ShipBlinkShowsFiveTimesInTenFramesStartingWithTheSecond) {
    // The count drops by one a call and the picture shows on odd values: 10 is blank, 9 shows, and
    // so on to 1, then 0 stays blank.
    g.s.ShipHitFlash = 10;
    std::string shown;
    for (int frame = 0; frame < 12; ++frame) {
        Clear(g.res.FieldSurface);
        g.ShipHitBlink();
        const bool blink = FieldShows(g, g.res.ImageList4, 0, 218, 218);
        // The field must be either the blink or black, so a picture in the wrong place can't pass
        // as a blank frame.
        EXPECT_TRUE(blink || FieldShows(g, g.res.ImageList4, -1, 0, 0));
        shown += blink ? 'x' : '.';
    }
    EXPECT_EQ(shown, ".x.x.x.x.x..");
    EXPECT_EQ(g.s.ShipHitFlash, 0);
}

TEST_F(ExplosionDrawing, ShipBlinkStandsStillWhileTheShieldIsZeroOrBelow) {
    for (int32_t shield : {0, -20}) {
        g.s.Shield = shield;
        // An odd count, which would be drawn if the shield were above zero.
        g.s.ShipHitFlash = 9;
        Clear(g.res.FieldSurface);
        g.ShipHitBlink();
        EXPECT_EQ(g.s.ShipHitFlash, 9);
        EXPECT_TRUE(FieldShows(g, g.res.ImageList4, -1, 0, 0));
    }
}

TEST_F(ExplosionDrawing, BossBlinkIsDrawnOverTheBossOnOddCounts) {
    auto& boss = g.s.EnemyTable[orv::SlotBoss];
    // On the field this is 1100 - 1000 + 226 = 326 and 950 - 1000 + 226 = 176.
    boss = {.Active = 1, .X = 1100, .Y = 950};
    g.s.BossHitFlash = 10;
    std::string shown;
    for (int frame = 0; frame < 11; ++frame) {
        Clear(g.res.FieldSurface);
        g.BossHitBlink();
        shown += FieldShows(g, g.res.ImageList4, 0, 326, 176) ? 'x' : '.';
    }
    EXPECT_EQ(shown, ".x.x.x.x.x.");
    EXPECT_EQ(g.s.BossHitFlash, 0);
}

}  // namespace
