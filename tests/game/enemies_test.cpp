// The seven enemy kinds: rhythm, aiming, wandering, dodging, the world edges and the passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orv::EnemyRecord;
using orvtest::FakeHost;

constexpr int32_t ShipX = 2250;
constexpr int32_t ShipY = 4500;

// The ship at its start position, no craft, the parameters of the middle missions.
class Enemies : public ::testing::Test {
  protected:
    void SetUp() override {
        g.s.MissionNo = 0;
        g.SetupMission();
        g.s.EnemyParams[orv::ParamFighterA] = {6, 800, 2000};
        g.s.EnemyParams[orv::ParamFighterB] = {6, 800, 2000};
        g.s.EnemyParams[orv::ParamFighterC] = {6, 800, 2000};
        g.s.EnemyParams[orv::ParamBoss] = {4, 800, 1500};
        g.s.EnemyParams[orv::ParamBigShip].AimPhase = 18;
        g.s.EnemyParams[orv::ParamTurret].AimPhase = 6;
        g.s.BossAlert = 0;
    }

    EnemyRecord& Place(int slot, int32_t x, int32_t y, int32_t heading, int32_t speed) {
        EnemyRecord& e = g.s.EnemyTable[slot];
        e = {};
        e.Active = 1;
        e.X = x;
        e.Y = y;
        e.Heading = heading;
        e.Speed = speed;
        return e;
    }

    // Shots launched since the last call; empties the table so it never fills up.
    int TakeShots() {
        int n = 0;
        for (auto& shot : g.s.EnemyShotTable) {
            n += shot.Active != 0;
            shot.Active = 0;
        }
        return n;
    }

    FakeHost host;
    orv::Game g{host, ""};
};

TEST_F(Enemies, FighterAAimsOrWandersByDistanceAndFiresOnlyInView) {
    // A craft that does not move (speed 0) straight above the ship, facing it.
    struct Case {
        int32_t distance;
        std::vector<int> acts;  // calls after which the phase went back to 1
        int shots;
    };
    const std::vector<int> aim = {5, 10, 15, 20, 25, 30};
    const std::vector<int> wander = {9, 18, 27};
    const Case cases[] = {
        {200, aim, 6},      // visible and close: aims and fires every 5 frames
        {500, aim, 0},      // close but out of view: aims without firing
        {799, aim, 0},      //
        {800, wander, 0},   // the band includes its near edge
        {1200, wander, 0},  // middle distance: a random turn every 9 frames
        {1999, wander, 0},  //
        {2000, aim, 0},     // and excludes its far edge
    };
    for (const Case& c : cases) {
        SetUp();
        EnemyRecord& e = Place(0, ShipX, ShipY - c.distance, 8, 0);
        std::vector<int> acts;
        int shots = 0;
        for (int call = 1; call <= 30; ++call) {
            const int32_t before = e.Heading;
            g.FighterAStep(0);
            const int turn = (e.Heading - before + 16) % 16;
            if (e.Active == 1) {
                acts.push_back(call);
                EXPECT_TRUE(turn == 1 || turn == 15) << c.distance << " call " << call;
            } else {
                EXPECT_EQ(turn, 0) << c.distance << " call " << call;
            }
            shots += TakeShots();
        }
        EXPECT_EQ(acts, c.acts) << c.distance;
        EXPECT_EQ(shots, c.shots) << c.distance;
        EXPECT_EQ(e.X, ShipX);
        EXPECT_EQ(e.Y, ShipY - c.distance);
    }
}

TEST_F(Enemies, AFighterAShotLeavesFromTheCraftWithItsNewHeading) {
    // Heading 4 (east) with the ship below: the aim turns it to 5 and the shot flies at 5.
    EnemyRecord& e = Place(2, ShipX - 100, ShipY - 100, 4, 0);
    e.Active = 5;
    g.FighterAStep(2);
    EXPECT_EQ(e.Heading, 5);
    EXPECT_EQ(g.s.EnemyShotTable[0].Active, 1);
    EXPECT_EQ(g.s.EnemyShotTable[0].X, ShipX - 100);
    EXPECT_EQ(g.s.EnemyShotTable[0].Y, ShipY - 100);
    EXPECT_EQ(g.s.EnemyShotTable[0].Heading, 5);
}

TEST_F(Enemies, TheMovementStepWrapsMovesAndReversesAtTheWorldEdges) {
    struct Case {
        int32_t x, y, heading, speed;
        int32_t endX, endY, endHeading;
    };
    const Case cases[] = {
        {1000, 1000, 4, 10, 1010, 1000, 4},   // open space
        {1000, 1000, 16, 10, 1000, 990, 0},   // wrapped before the move
        {1000, 1000, -1, 10, 996, 991, 15},   //
        {155, 1000, 12, 10, 145, 1000, 4},    // left edge: reversed
        {160, 1000, 12, 10, 150, 1000, 12},   // on the edge is inside
        {4345, 1000, 4, 10, 4355, 1000, 12},  // right edge
        {1000, 155, 0, 10, 1000, 145, 8},     // top edge
        {1000, 5295, 8, 10, 1000, 5305, 0},   // bottom edge
        {155, 155, 14, 10, 148, 148, 14},     // top-left corner: two reversals cancel
        {4345, 5295, 6, 10, 4352, 5302, 6},   // bottom-right corner
        {100, 1000, 4, 10, 110, 1000, 12},    // still outside: reversed again
    };
    for (const Case& c : cases) {
        EnemyRecord& e = Place(1, c.x, c.y, c.heading, c.speed);
        g.MoveCraft(1);
        EXPECT_EQ(e.X, c.endX) << c.x << "," << c.y << " h" << c.heading;
        EXPECT_EQ(e.Y, c.endY) << c.x << "," << c.y << " h" << c.heading;
        EXPECT_EQ(e.Heading, c.endHeading) << c.x << "," << c.y << " h" << c.heading;
    }

    EnemyRecord& e = Place(1, 1000, 1000, 0, 10);
    e.Active = 16;
    g.MoveCraft(1);
    EXPECT_EQ(e.Active, 1);
    e.Active = 15;
    g.MoveCraft(1);
    EXPECT_EQ(e.Active, 15);
}

TEST_F(Enemies, FighterCDodgesWhenTheShipIsInItsRearHalfPlane) {
    // (dx, dy): where the ship lies seen from the craft.
    struct Case {
        int32_t heading;
        int32_t dx, dy;
        bool dodges;
        int32_t turn;  // the remembered turn towards the ship
    };
    const Case cases[] = {
        {0, 100, 0, true, 1},       // abeam right (included)
        {0, -100, 0, false, 0},     // abeam left (excluded)
        {0, 0, 100, true, -1},      // behind
        {0, 0, -100, false, 0},     // ahead
        {0, 100, 100, true, 1},     //
        {0, -100, 100, true, -1},   //
        {0, 100, -100, false, 0},   //
        {0, -100, -100, false, 0},  //
        {4, 0, 100, true, 1},       // flying east: south is abeam right
        {4, 0, -100, false, 0},     //
        {4, -100, 0, true, -1},     //
        {2, 100, 100, true, 1},     // flying north-east
        {2, -100, -100, false, 0},  //
        {10, -100, -100, true, 1},  // flying south-west
        {10, 100, 100, false, 0},   //
        {12, 0, -100, true, 1},     // flying west: north is abeam right
        {12, 0, 100, false, 0},     //
    };
    for (const Case& c : cases) {
        EnemyRecord& e = Place(6, ShipX - c.dx, ShipY - c.dy, c.heading, 0);
        g.FighterCStep(6);
        EXPECT_EQ(e.DodgeCount, c.dodges ? 6 : 0) << c.heading << ": " << c.dx << "," << c.dy;
        EXPECT_EQ(e.DodgeTurn, c.turn) << c.heading << ": " << c.dx << "," << c.dy;
    }

    // Out of view, or already dodging: no new dodge.
    EnemyRecord& far = Place(7, ShipX, ShipY - 500, 0, 0);
    g.FighterCStep(7);
    EXPECT_EQ(far.DodgeCount, 0);
    EnemyRecord& busy = Place(7, ShipX, ShipY - 100, 0, 0);
    busy.DodgeCount = 3;
    busy.DodgeTurn = 1;
    g.FighterCStep(7);
    EXPECT_EQ(busy.DodgeCount, 3);
    EXPECT_EQ(busy.DodgeTurn, 1);
}

TEST_F(Enemies, FighterCTurnsAwayOnSixActingPhasesStillFiringThenAimsAgain) {
    // Flying away from the ship, which is behind it and a little to its left.
    EnemyRecord& e = Place(7, ShipX, ShipY - 200, 0, 0);
    std::vector<int32_t> headings;
    std::vector<int32_t> counts;
    int shots = 0;
    for (int call = 1; call <= 35; ++call) {
        g.FighterCStep(7);
        if (call == 1) {
            EXPECT_EQ(e.DodgeCount, 6);
            EXPECT_EQ(e.DodgeTurn, -1);
        }
        if (e.Active == 1) {
            headings.push_back(e.Heading);
            counts.push_back(e.DodgeCount);
        }
        shots += TakeShots();
    }
    EXPECT_EQ(headings, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(counts, (std::vector<int32_t>{5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(shots, 7);
}

TEST_F(Enemies, TheBossMatchesTheShipsSpeedButNotBelowTenAndRacesWhenAlerted) {
    struct Case {
        int32_t speedLevel, speed;
        uint8_t alert;
        std::vector<int32_t> speeds;  // after each acting phase (every 3 calls)
    };
    const Case cases[] = {
        {6, 12, 0, {11, 10, 10, 10}},
        {11, 12, 0, {11, 11, 11}},
        {12, 10, 0, {11, 12, 12}},
        {8, 10, 0, {10, 10}},
        {6, 9, 0, {9, 9}},  // never slowed below 10 by this rule, nor sped up
        // Alerted for 30 frames: up to 12; the phase at call 30 finds the alert over.
        {6, 10, 30, {11, 12, 12, 12, 12, 12, 12, 12, 12, 11, 10}},
    };
    for (const Case& c : cases) {
        SetUp();
        g.s.SpeedLevel = c.speedLevel;
        g.s.BossAlert = c.alert;
        // Far above the ship and flying away: out of band and out of view.
        EnemyRecord& e = Place(orv::SlotBoss, ShipX, ShipY - 3000, 0, c.speed);
        std::vector<int32_t> speeds;
        for (int call = 1; call <= 3 * static_cast<int>(c.speeds.size()); ++call) {
            g.BossStep();
            if (call <= c.alert) {
                EXPECT_EQ(g.s.BossAlert, c.alert - call);
            }
            if (e.Active == 1) {
                speeds.push_back(e.Speed);
            }
        }
        EXPECT_EQ(speeds, c.speeds) << c.speedLevel << " " << c.speed << " " << +c.alert;
        EXPECT_EQ(g.s.BossAlert, 0);
    }
}

TEST_F(Enemies, TheBossFiresInViewAndWandersInBand) {
    EnemyRecord& near = Place(orv::SlotBoss, ShipX - 100, ShipY - 100, 12, 0);
    int shots = 0;
    for (int call = 1; call <= 9; ++call) {
        g.BossStep();
        shots += TakeShots();
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(near.Active, 1);

    EnemyRecord& mid = Place(orv::SlotBoss, ShipX, ShipY - 1000, 0, 0);
    std::vector<int> acts;
    for (int call = 1; call <= 21; ++call) {
        g.BossStep();
        if (mid.Active == 1) {
            acts.push_back(call);
        }
    }
    EXPECT_EQ(acts, (std::vector<int>{7, 14, 21}));
    EXPECT_EQ(TakeShots(), 0);
}

TEST_F(Enemies, EscortsGuardTheBigShipsPositionEvenAfterItIsGone) {
    EnemyRecord& big = Place(orv::SlotBigShip, 2250, 1000, 0, 0);
    big.Active = 0;  // destroyed
    EnemyRecord& e = Place(8, 2550, 1000, 0, 10);
    int32_t nearest = 100000;
    int32_t farthestLate = 0;
    for (int call = 1; call <= 400; ++call) {
        g.EscortStep(8);
        if (call == 7) {
            EXPECT_EQ(e.Heading, 15);  // first turn: towards the position, to the west
            EXPECT_EQ(e.Active, 1);
        }
        const int32_t d = orv::Game::Distance(e.X, e.Y, big.X, big.Y);
        nearest = std::min(nearest, d);
        if (call > 200) {
            farthestLate = std::max(farthestLate, d);
        }
    }
    EXPECT_LT(nearest, 150);
    EXPECT_LT(farthestLate, 450);
    EXPECT_EQ(TakeShots(), 0);
}

TEST_F(Enemies, EscortsAttackWhenTheShipComesWithinAThousandOfTheBigShip) {
    struct Case {
        int32_t guardDistance;
        std::vector<int> acts;
        int shots;
    };
    const Case cases[] = {
        {1000, {4, 8, 12, 16}, 4},
        {1001, {7, 14}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Place(orv::SlotBigShip, ShipX, ShipY - c.guardDistance, 0, 0);
        EnemyRecord& e = Place(9, ShipX - 100, ShipY - 100, 0, 0);
        std::vector<int> acts;
        int shots = 0;
        for (int call = 1; call <= 16; ++call) {
            g.EscortStep(9);
            if (e.Active == 1) {
                acts.push_back(call);
            }
            shots += TakeShots();
        }
        EXPECT_EQ(acts, c.acts) << c.guardDistance;
        EXPECT_EQ(shots, c.shots) << c.guardDistance;
    }
}

TEST_F(Enemies, TheBigShipLaysTorpedoesFromTwoTubes) {
    EnemyRecord& big = Place(orv::SlotBigShip, ShipX - 24, ShipY - 300, 0, 0);
    auto act = [&] {
        for (int call = 0; call < 17; ++call) {
            g.BigShipStep();
        }
        EXPECT_EQ(big.Active, 1);
    };
    g.s.SoundCue = 0;
    act();
    EXPECT_EQ(g.s.PhotonTable[0].Life, 100);
    EXPECT_EQ(g.s.PhotonTable[0].X, big.X);
    EXPECT_EQ(g.s.PhotonTable[0].Y, big.Y + 20);
    EXPECT_EQ(g.s.MessageCode, 3);
    EXPECT_EQ(g.s.MessagePending, 1);
    EXPECT_EQ(g.s.SoundCue, 0);  // silent, unlike the FighterB
    act();
    EXPECT_EQ(g.s.PhotonTable[1].Life, 100);
    EXPECT_EQ(g.s.PhotonTable[1].X, big.X + 20);
    EXPECT_EQ(g.s.PhotonTable[1].Y, big.Y + 20);

    // Both tubes busy: only the warning.
    g.s.MessageCode = 0;
    g.s.PhotonTable[0].Life = 50;
    g.s.PhotonTable[1].Life = 50;
    act();
    EXPECT_EQ(g.s.MessageCode, 3);
    EXPECT_EQ(g.s.PhotonTable[0].Life, 50);
    EXPECT_EQ(g.s.PhotonTable[1].Life, 50);

    // Tube 0 free again while tube 1 is busy.
    g.s.PhotonTable[0] = {0, 0, 0, 0};
    act();
    EXPECT_EQ(g.s.PhotonTable[0].X, big.X);
    EXPECT_EQ(g.s.PhotonTable[1].Life, 50);
}

TEST_F(Enemies, TheBigShipActsOnlyInTorpedoRange) {
    struct Case {
        int32_t distance;
        int32_t active;  // after 17 calls
        bool launches;
    };
    const Case cases[] = {
        {150, 1, false},  // too close to launch, but the phase restarts
        {151, 1, true},
        {799, 1, true},
        {800, 18, false},  // out of range: the phase runs on
    };
    for (const Case& c : cases) {
        SetUp();
        EnemyRecord& big = Place(orv::SlotBigShip, ShipX, ShipY - c.distance, 0, 0);
        for (int call = 0; call < 17; ++call) {
            g.BigShipStep();
        }
        EXPECT_EQ(big.Active, c.active) << c.distance;
        EXPECT_EQ(g.s.PhotonTable[0].Life, c.launches ? 100 : 0) << c.distance;
    }
}

TEST_F(Enemies, ATurretOnlyTurnsAndFiresTurretShotsInRange) {
    struct Case {
        int32_t dx;
        bool fires;
    };
    for (const Case c : {Case{300, true}, Case{800, false}}) {
        SetUp();
        // The ship to the east; the turret starts facing south.
        EnemyRecord& t = Place(orv::SlotTurret0, ShipX - c.dx, ShipY - 8, 8, 0);
        int acts = 0;
        int shots = 0;
        for (int call = 1; call <= 300; ++call) {
            const int32_t before = t.Heading;
            g.TurretStep(orv::SlotTurret0);
            EXPECT_EQ(t.X, ShipX - c.dx);
            EXPECT_EQ(t.Y, ShipY - 8);
            const int turn = (t.Heading - before + 16) % 16;
            EXPECT_TRUE(turn == 0 || (t.Active == 1 && (turn == 1 || turn == 15)));
            acts += t.Active == 1;
            for (auto& shot : g.s.TurretShotTable) {
                if (shot.Active != 0) {
                    ++shots;
                    EXPECT_EQ(shot.X, t.X);
                    EXPECT_EQ(shot.Y, t.Y);
                    EXPECT_EQ(shot.Heading, t.Heading);
                    shot.Active = 0;
                }
            }
        }
        EXPECT_EQ(t.Heading, 4) << c.dx;  // turned to face the ship
        EXPECT_EQ(acts, 60) << c.dx;
        EXPECT_EQ(g.s.EnemyShotTable[0].Active, 0);
        if (c.fires) {
            // Eleven chances in twenty per acting phase.
            EXPECT_GT(shots, 20);
            EXPECT_LT(shots, 50);
        } else {
            EXPECT_EQ(shots, 0);
        }
    }
}

TEST_F(Enemies, FighterBLaysTorpedoesOnlyAtTorpedoRange) {
    struct Case {
        int32_t distance;
        bool launches;
    };
    for (const Case c : {Case{300, true}, Case{150, false}, Case{900, false}}) {
        SetUp();
        EnemyRecord& e = Place(4, ShipX, ShipY - c.distance, 8, 0);
        int launches = 0;
        for (int call = 1; call <= 500; ++call) {
            g.s.SoundCue = 0;
            g.FighterBStep(4);
            if (g.s.PhotonTable[0].Life != 0) {
                ++launches;
                EXPECT_EQ(e.Active, 1);
                EXPECT_EQ(g.s.PhotonTable[0].X, e.X);
                EXPECT_EQ(g.s.PhotonTable[0].Y, e.Y);
                EXPECT_EQ(g.s.SoundCue, 3);
                EXPECT_EQ(g.s.MessageCode, 3);
                g.s.PhotonTable[0].Life = 0;
            }
        }
        EXPECT_EQ(TakeShots(), 0);  // torpedoes only
        if (c.launches) {
            // One chance in five on each of 100 acting phases.
            EXPECT_GT(launches, 5) << c.distance;
            EXPECT_LT(launches, 40) << c.distance;
        } else {
            EXPECT_EQ(launches, 0) << c.distance;
        }
    }
}

TEST_F(Enemies, TheBigShipComesIntoPlayWhenAnyOfItsFourCornersIsInView) {
    struct Case {
        int32_t dx, dy;  // BigShip X, Y relative to the ship's centre
        bool runs;
    };
    const Case cases[] = {
        {-241, -241, true}, {225, 225, true},    {226, 0, false},     {0, 226, false},
        {-273, 0, true},    {-274, 0, false},    {0, -321, true},     {0, -322, false},
        {-273, -321, true}, {-274, -321, false}, {-273, -322, false},
    };
    for (const Case& c : cases) {
        EnemyRecord& big = Place(orv::SlotBigShip, ShipX + c.dx, ShipY + c.dy, 0, 0);
        g.BigShipPass();
        EXPECT_EQ(big.Active, c.runs ? 2 : 1) << c.dx << "," << c.dy;
    }
    EnemyRecord& dead = Place(orv::SlotBigShip, ShipX, ShipY, 0, 0);
    dead.Active = 0;
    g.BigShipPass();
    EXPECT_EQ(dead.Active, 0);
}

TEST_F(Enemies, TheCraftPassesRunOnlyLiveSlotsAndBlinkTheBossOnlyInView) {
    EnemyRecord& empty = Place(0, 1000, 1000, 4, 10);
    empty.Active = 0;
    EnemyRecord& live = Place(9, 1000, 1000, 4, 10);
    g.CraftFirstGroup();
    EXPECT_EQ(empty.X, 1000);
    EXPECT_EQ(live.X, 1010);

    struct Case {
        int32_t active;
        int32_t dy;
        uint8_t flash;
    };
    const Case cases[] = {{1, -100, 9}, {1, -600, 10}, {0, -100, 10}};
    for (const Case& c : cases) {
        EnemyRecord& boss = Place(orv::SlotBoss, ShipX, ShipY + c.dy, 8, 0);
        boss.Active = c.active;
        g.s.BossHitFlash = 10;
        g.CraftFirstGroup();
        EXPECT_EQ(g.s.BossHitFlash, c.flash) << c.active << " " << c.dy;
    }
}

TEST_F(Enemies, TurretsAndFighterBRunInTheirOwnPasses) {
    EnemyRecord& turret = Place(12, ShipX - 100, ShipY, 0, 0);
    EnemyRecord& fighterB = Place(5, 1000, 1000, 4, 10);
    g.CraftFirstGroup();
    g.BigShipPass();
    EXPECT_EQ(turret.Active, 1);
    EXPECT_EQ(fighterB.X, 1000);
    g.TurretPass();
    EXPECT_EQ(turret.Active, 2);
    g.FighterBPass();
    EXPECT_EQ(fighterB.X, 1010);
}

}  // namespace
