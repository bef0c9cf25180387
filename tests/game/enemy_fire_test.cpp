// Enemy fire: straight shots, turret shots, photon torpedoes and what they do to the ship.
#include <gtest/gtest.h>

#include <cmath>

#include "game/angles.h"
#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orv::PiF;
using orv::TwoPiF;
using orvtest::FakeHost;

constexpr int32_t ShipX = 2250;
constexpr int32_t ShipY = 4500;

// A battle with no craft: the ship at its start position with full shield.
class EnemyFire : public ::testing::Test {
  protected:
    void SetUp() override {
        g.s.MissionNo = 0;  // no such mission: the ship and empty tables only
        g.SetupMission();
        g.s.SoundCue = 0;
        g.s.MessageCode = 0;
        g.s.MessagePending = 0;
    }

    // A shot with heading 0 placed so that its one flight step brings it to (x, y).
    void ShotArrivingAt(int slot, int32_t x, int32_t y) {
        g.s.EnemyShotTable[slot] = {1, x, y + 20, 0};
    }

    int Explosions() const {
        int n = 0;
        for (const auto& e : g.s.ExplosionTable) {
            n += e.Frame != 0;
        }
        return n;
    }

    FakeHost host;
    orv::Game g{host, ""};
};

TEST_F(EnemyFire, LaunchesTakeTheLowestFreeSlotAndAFullTableDropsThem) {
    g.s.EnemyShotTable[1].Active = 1;
    g.SpawnEnemyShot(10, 20, 5);
    EXPECT_EQ(g.s.EnemyShotTable[0].Active, 1);
    EXPECT_EQ(g.s.EnemyShotTable[0].X, 10);
    EXPECT_EQ(g.s.EnemyShotTable[0].Y, 20);
    EXPECT_EQ(g.s.EnemyShotTable[0].Heading, 5);
    g.SpawnEnemyShot(30, 40, 6);
    EXPECT_EQ(g.s.EnemyShotTable[2].X, 30);
    g.SpawnEnemyShot(50, 60, 7);
    g.SpawnEnemyShot(70, 80, 8);  // all four busy
    EXPECT_EQ(g.s.EnemyShotTable[3].X, 50);
    for (const auto& shot : g.s.EnemyShotTable) {
        EXPECT_NE(shot.X, 70);
    }

    for (int i = 0; i < 4; ++i) {
        g.SpawnTurretShot(i, 0, i);
    }
    EXPECT_EQ(g.s.TurretShotTable[2].X, 2);
    for (const auto& shot : g.s.TurretShotTable) {
        EXPECT_NE(shot.X, 3);
    }
}

TEST_F(EnemyFire, AShotFliesOnlyInViewAndEndsInTheFrameItIsFoundOutside) {
    // Heading 4 (east) at speed 20, starting just inside the right edge of the view.
    g.s.EnemyShotTable[0] = {1, ShipX + 200, ShipY - 100, 4};
    g.EnemyShotPass();
    EXPECT_EQ(g.s.EnemyShotTable[0].X, ShipX + 220);
    EXPECT_EQ(g.s.EnemyShotTable[0].Active, 1);
    g.EnemyShotPass();  // moves to ShipX + 240: out of view, ends at once
    EXPECT_EQ(g.s.EnemyShotTable[0].X, ShipX + 240);
    EXPECT_EQ(g.s.EnemyShotTable[0].Active, 0);

    // A shot placed outside the view does not move; it just ends.
    g.s.EnemyShotTable[1] = {1, ShipX + 300, ShipY, 12};
    g.EnemyShotPass();
    EXPECT_EQ(g.s.EnemyShotTable[1].X, ShipX + 300);
    EXPECT_EQ(g.s.EnemyShotTable[1].Active, 0);
}

TEST_F(EnemyFire, TheHitSquareIsStrictAtTwelvePixels) {
    // Offsets of the shot's hit point (X + 8, Y + 8) from the ship's centre.
    struct Case {
        int32_t dx, dy;
        bool hits;
    };
    const Case cases[] = {
        {0, 0, true},   {11, 0, true},   {-11, 0, true},   {0, 11, true},
        {0, -11, true}, {11, 11, true},  {12, 0, false},   {-12, 0, false},
        {0, 12, false}, {0, -12, false}, {11, -12, false}, {-12, 11, false},
    };
    for (const Case& c : cases) {
        SetUp();
        ShotArrivingAt(0, ShipX + c.dx - 8, ShipY + c.dy - 8);
        g.EnemyShotPass();
        EXPECT_EQ(g.s.Shield, c.hits ? 80 : 100) << c.dx << "," << c.dy;
        EXPECT_EQ(g.s.EnemyShotTable[0].Active, c.hits ? 0 : 1) << c.dx << "," << c.dy;
    }
}

TEST_F(EnemyFire, AHitTakesTwentyBlinksWarnsAndExplodesAtTheShip) {
    g.s.ExplosionTable[0].Frame = 3;  // busy: the ship's explosion takes the next slot
    ShotArrivingAt(2, ShipX - 8, ShipY - 8);
    g.EnemyShotPass();
    EXPECT_EQ(g.s.EnemyShotTable[2].Active, 0);
    EXPECT_EQ(g.s.Shield, 80);
    EXPECT_EQ(g.s.SoundCue, 4);
    EXPECT_EQ(g.s.ShipHitFlash, 10);
    EXPECT_EQ(g.s.MessageCode, 2);
    EXPECT_EQ(g.s.MessagePending, 1);
    EXPECT_EQ(g.s.ExplosionTable[1].Frame, 1);
    EXPECT_EQ(g.s.ExplosionTable[1].X, ShipX);
    EXPECT_EQ(g.s.ExplosionTable[1].Y, ShipY);

    // With every explosion slot busy the hit still counts in full.
    for (auto& e : g.s.ExplosionTable) {
        e.Frame = 5;
    }
    ShotArrivingAt(0, ShipX - 8, ShipY - 8);
    g.EnemyShotPass();
    EXPECT_EQ(g.s.Shield, 60);

    EXPECT_EQ(host.rumbles, 2);  // each hit shakes the pad, unless the player turned that off
    orv::OptionsDialogState noRumble{g.settings, g.Timer1.Interval, g.bindings};
    noRumble.settings.PadRumble = 0;
    host.optionsAnswer = noRumble;
    g.ShowOptions();
    g.ShipHit();
    EXPECT_EQ(host.rumbles, 2);
}

TEST_F(EnemyFire, TheSixthHitDestroysTheShipAndNothingHitsAWreck) {
    const int32_t shields[] = {80, 60, 40, 20, 0, -20};
    for (int hit = 0; hit < 6; ++hit) {
        ShotArrivingAt(0, ShipX - 8, ShipY - 8);
        g.EnemyShotPass();
        EXPECT_EQ(g.s.Shield, shields[hit]) << "hit " << hit + 1;
        EXPECT_EQ(g.s.SoundCue, hit < 5 ? 4 : 2) << "hit " << hit + 1;
    }
    g.s.SoundCue = 0;
    g.s.ShipHitFlash = 0;
    ShotArrivingAt(0, ShipX - 8, ShipY - 8);
    g.s.TurretShotTable[0] = {1, ShipX - 8, ShipY - 8 + 20, 0};
    g.s.EnemyTable[orv::SlotBigShip].X = ShipX;  // keeps the turret shot in range
    g.s.EnemyTable[orv::SlotBigShip].Y = ShipY;
    g.s.PhotonTable[0] = {50, ShipX - 8, ShipY - 8 + 13, 0};
    g.s.PhotonAngle[0] = 3 * PiF / 2;
    g.EnemyShotPass();
    g.TurretShotPass();
    g.PhotonPass();
    EXPECT_EQ(g.s.Shield, -20);
    EXPECT_EQ(g.s.SoundCue, 0);
    EXPECT_EQ(g.s.ShipHitFlash, 0);
    EXPECT_EQ(g.s.EnemyShotTable[0].Active, 1);
    EXPECT_EQ(g.s.TurretShotTable[0].Active, 1);
    EXPECT_EQ(g.s.PhotonTable[0].Life, 49);
}

TEST_F(EnemyFire, TwoHitsInOneFrameTakeFortyAndTheLaterCueWins) {
    struct Case {
        int32_t shieldBefore;
        int32_t shieldAfter;
        uint8_t cue;
    };
    const Case cases[] = {{100, 60, 4}, {20, -20, 2}};
    for (const Case& c : cases) {
        SetUp();
        g.s.Shield = c.shieldBefore;
        ShotArrivingAt(0, ShipX - 8, ShipY - 8);
        // A photon heading straight up one step below the ship's centre.
        g.s.PhotonTable[1] = {40, ShipX - 8, ShipY - 8 + 13, 0};
        g.s.PhotonAngle[1] = 3 * PiF / 2;
        g.EnemyShotPass();
        EXPECT_EQ(g.s.SoundCue, 4);
        g.PhotonPass();
        EXPECT_EQ(g.s.Shield, c.shieldAfter);
        EXPECT_EQ(g.s.SoundCue, c.cue);
        EXPECT_EQ(g.s.PhotonTable[1].Life, 0);
        EXPECT_EQ(Explosions(), 2);
    }
}

TEST_F(EnemyFire, TurretShotsFlyOutOfViewAndEndEightHundredFromTheBigShip) {
    auto& big = g.s.EnemyTable[orv::SlotBigShip];
    big = {};  // destroyed or not, its position is the anchor
    big.X = 2250;
    big.Y = 1000;
    // Heading 8 (south): 780 from the BigShip still moves, then ends at 800.
    g.s.TurretShotTable[0] = {1, 2250, 1780, 8};
    g.TurretShotPass();
    EXPECT_EQ(g.s.TurretShotTable[0].Y, 1800);
    EXPECT_EQ(g.s.TurretShotTable[0].Active, 1);
    g.TurretShotPass();
    EXPECT_EQ(g.s.TurretShotTable[0].Y, 1800);
    EXPECT_EQ(g.s.TurretShotTable[0].Active, 0);

    // Far out of view it keeps flying, and flies back into view and onto the ship.
    g.s.ShipX = 2250 + 8;
    g.s.ShipY = 1000 + 600 + 8;
    g.s.TurretShotTable[1] = {1, 2250, 1000, 8};
    int inView = -1;
    for (int frame = 1; frame <= 40 && g.s.TurretShotTable[1].Active != 0; ++frame) {
        g.TurretShotPass();
        if (inView < 0 && g.IsVisible(g.s.TurretShotTable[1].X, g.s.TurretShotTable[1].Y)) {
            inView = frame;
        }
    }
    EXPECT_EQ(inView, 19);  // Y 1380 is the first position inside the view
    EXPECT_EQ(g.s.TurretShotTable[1].Active, 0);
    EXPECT_EQ(g.s.TurretShotTable[1].Y, 1600);
    EXPECT_EQ(g.s.Shield, 80);
}

TEST_F(EnemyFire, APhotonLaunchKeepsItsSlotsAngleAndAnimationAndAlwaysWarns) {
    g.s.PhotonTable[0] = {7, 1, 2, 4};
    g.s.PhotonTable[1] = {0, 3, 4, 5};
    g.s.PhotonAngle[1] = PiF;
    EXPECT_TRUE(g.LaunchPhoton(100, 200, true));
    EXPECT_EQ(g.s.PhotonTable[1].Life, 100);
    EXPECT_EQ(g.s.PhotonTable[1].X, 100);
    EXPECT_EQ(g.s.PhotonTable[1].Y, 200);
    EXPECT_EQ(g.s.PhotonTable[1].AnimFrame, 5);
    EXPECT_EQ(g.s.PhotonAngle[1], PiF);
    EXPECT_EQ(g.s.SoundCue, 3);
    EXPECT_EQ(g.s.MessageCode, 3);
    EXPECT_EQ(g.s.MessagePending, 1);

    // Both busy: nothing launched and no sound, but the warning stands.
    g.s.SoundCue = 0;
    g.s.MessageCode = 0;
    g.s.MessagePending = 0;
    EXPECT_FALSE(g.LaunchPhoton(300, 400, true));
    EXPECT_EQ(g.s.SoundCue, 0);
    EXPECT_EQ(g.s.MessageCode, 3);
    EXPECT_EQ(g.s.MessagePending, 1);
    EXPECT_EQ(g.s.PhotonTable[0].X, 1);

    // The BigShip's launch is silent.
    g.s.PhotonTable[0].Life = 0;
    EXPECT_TRUE(g.LaunchPhoton(300, 400, false));
    EXPECT_EQ(g.s.SoundCue, 0);
}

TEST_F(EnemyFire, APhotonTurnsFiveDegreesPerFrameAndTakesThirtySixToTurnAround) {
    // Heading left, the ship far away exactly behind it: the photon comes round clockwise.
    g.s.PhotonTable[0] = {100, ShipX - 3000, ShipY, 0};
    g.s.PhotonAngle[0] = PiF;
    float previous = PiF;
    int frames = 0;
    while (std::cos(g.s.PhotonAngle[0]) < 0.999f && frames < 100) {
        g.SteerPhoton(0);
        ++frames;
        float turn = g.s.PhotonAngle[0] - previous;
        if (turn < -PiF) {
            turn += TwoPiF;
        }
        EXPECT_GT(turn, 0.0f) << "frame " << frames;
        EXPECT_NEAR(turn, PiF / 36.0f, 1e-5f) << "frame " << frames;
        previous = g.s.PhotonAngle[0];
    }
    EXPECT_EQ(frames, 36);
    EXPECT_GE(g.s.PhotonAngle[0], 0.0f);
    EXPECT_LE(g.s.PhotonAngle[0], TwoPiF);
}

TEST_F(EnemyFire, APhotonMovesThirteenAlongItsAngle) {
    struct Case {
        float angle;
        int32_t dx, dy;
    };
    // The ship straight ahead each time, so the angle does not change.
    const Case cases[] = {{0.0f, 13, 0}, {PiF / 2, 0, 13}, {PiF, -13, 0}, {3 * PiF / 2, 0, -13}};
    for (const Case& c : cases) {
        const int32_t x = ShipX - 500 * c.dx / 13;
        const int32_t y = ShipY - 500 * c.dy / 13;
        g.s.PhotonTable[0] = {50, x, y, 0};
        g.s.PhotonAngle[0] = c.angle;
        g.SteerPhoton(0);
        EXPECT_EQ(g.s.PhotonTable[0].X, x + c.dx) << c.angle;
        EXPECT_EQ(g.s.PhotonTable[0].Y, y + c.dy) << c.angle;
        EXPECT_EQ(g.s.PhotonTable[0].Life, 49);
    }
}

TEST_F(EnemyFire, APhotonBurnsOutAfterExactlyOneHundredSteps) {
    g.LaunchPhoton(ShipX, ShipY - 4000, false);
    for (int step = 1; step < 100; ++step) {
        g.PhotonPass();
    }
    EXPECT_EQ(g.s.PhotonTable[0].Life, 1);
    EXPECT_EQ(Explosions(), 0);
    g.PhotonPass();
    EXPECT_EQ(g.s.PhotonTable[0].Life, 0);
    EXPECT_EQ(g.s.ExplosionTable[0].Frame, 1);
    EXPECT_EQ(g.s.ExplosionTable[0].X, g.s.PhotonTable[0].X);
    EXPECT_EQ(g.s.ExplosionTable[0].Y, g.s.PhotonTable[0].Y);
    EXPECT_EQ(g.s.Shield, 100);
    const int32_t x = g.s.PhotonTable[0].X;
    g.PhotonPass();  // a free slot stays put
    EXPECT_EQ(g.s.PhotonTable[0].X, x);
}

TEST_F(EnemyFire, APhotonAnimatesOnlyInView) {
    // In view and flying away from the ship: six pictures in a cycle.
    g.s.PhotonTable[0] = {100, ShipX - 100, ShipY - 100, 4};
    g.s.PhotonAngle[0] = 5 * PiF / 4;
    const int32_t expected[] = {5, 0, 1, 2, 3, 4, 5, 0};
    for (int32_t frame : expected) {
        g.PhotonPass();
        EXPECT_EQ(g.s.PhotonTable[0].AnimFrame, frame);
    }
    // Out of view it keeps its picture.
    g.s.PhotonTable[0] = {100, ShipX + 1000, ShipY, 2};
    g.PhotonPass();
    g.PhotonPass();
    EXPECT_EQ(g.s.PhotonTable[0].AnimFrame, 2);
}

}  // namespace
