// Mission setup (placements, parameters, what is left alone) and rank promotion.
#include <gtest/gtest.h>

#include <array>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orv::EnemyRecord;
using orv::ParamRecord;
using orvtest::FakeHost;

// Marks a field as untouched. It differs from the values the tests expect SetupMission to write,
// and in the tables of expected results it means "not written".
constexpr int32_t Junk = 777;

// Every field of every table and the values SetupMission must not touch get a recognisable
// value, so whatever it leaves alone shows.
void FillWithJunk(orv::CombatState& s) {
    for (auto& e : s.EnemyTable) {
        // Active becomes junk as well. A slot that setup forgets to clear then counts as live with
        // 777, which LiveSlots reports because it accepts only 0 and 1.
        e = {Junk, Junk, Junk, Junk, Junk, Junk, Junk, Junk, Junk};
    }
    for (auto& p : s.EnemyParams) {
        p = {Junk, Junk, Junk};
    }
    for (auto& l : s.LaserTable) {
        l = {Junk, Junk, Junk, Junk};
    }
    for (auto& shot : s.EnemyShotTable) {
        shot = {Junk, Junk, Junk, Junk};
    }
    for (auto& shot : s.TurretShotTable) {
        shot = {Junk, Junk, Junk, Junk};
    }
    for (auto& p : s.PhotonTable) {
        p = {Junk, Junk, Junk, Junk};
    }
    for (auto& m : s.MissileTable) {
        m = {Junk, Junk, Junk, Junk, Junk};
    }
    for (auto& e : s.ExplosionTable) {
        e = {Junk, Junk, Junk};
    }
    s.PhotonAngle = {1.5f, 2.5f};
    s.MissileLock = {1, 2, 3};
    // One cell stands for the whole trail table; the reset test looks at the same cell.
    s.MissileTrail.X[5][1] = Junk;
    s.LaserCooldown = 3;
    s.BossAlert = 44;
    s.MissionKills = 5;
    s.Score = 66;
    s.RankIndex = 2;
    s.OutroCounter = 7;
    s.FrameCount = 1234;
    s.DenseStarX = 99;
    // Setup does reset these last four, so they start away from their targets: both flashes go to
    // 0, the countdown to 50 and the menu choice to 1. The scalars above them must survive.
    s.ShipHitFlash = 6;
    s.BossHitFlash = 5;
    s.IntroCountdown = 3;
    s.MenuChoice = 2;
}

class Missions : public ::testing::Test {
  protected:
    // Does not refill the state, so whatever an earlier call left is still there unless the test
    // calls FillWithJunk first.
    void Setup(uint8_t mission) {
        g.s.MissionNo = mission;
        g.SetupMission();
    }

    // Returns the live slots as a bit mask, slot 0 in the lowest bit, and checks on the way that a
    // live slot holds exactly 1.
    uint16_t LiveSlots() const {
        uint16_t mask = 0;
        for (int slot = 0; slot < orv::EnemySlots; ++slot) {
            if (g.s.EnemyTable[slot].Active != 0) {
                EXPECT_EQ(g.s.EnemyTable[slot].Active, 1) << slot;
                mask |= static_cast<uint16_t>(1u << slot);
            }
        }
        return mask;
    }

    FakeHost host;
    orv::Game g{host, ""};
};

// The quota is counted from the live slots and compared with KillsNeeded, so placements and quotas
// cannot drift apart. Mission 4 has 0x3B0F: slots 0 to 3, 8, 9, 11, 12 and 13, nine in all; less
// the two turrets, that makes 7 kills. A quota above the number of craft that count could not be
// met.
TEST_F(Missions, EachMissionPlacesItsCraftAndItsQuotaCountsAllButTheTurrets) {
    // Bit k = slot k alive.
    const std::array<uint16_t, 13> slots = {
        0,      0x000F, 0x003F, 0x00FF, 0x3B0F, 0x3B3F, 0x3BFF,
        0x040F, 0x043F, 0x04FF, 0x3F3F, 0x3FFF, 0x3FFF,
    };
    for (uint8_t mission = 1; mission <= 12; ++mission) {
        FillWithJunk(g.s);
        Setup(mission);
        const uint16_t live = LiveSlots();
        // The unary plus makes the mission print as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(live, slots[mission]) << "mission " << +mission;
        int quota = 0;
        for (int slot = 0; slot < orv::EnemySlots; ++slot) {
            // Slots 11 and 12 are the turrets, which give no credit towards the quota.
            const bool turret = slot == 11 || slot == 12;
            quota += !turret && ((live >> slot) & 1u);
        }
        EXPECT_EQ(quota, orv::KillsNeeded[mission]) << "mission " << +mission;
        // The BigShip always comes with its turrets and its escorts.
        if (live & (1u << 13)) {
            // 0x1B00 is bits 8, 9, 11 and 12: the two escorts and the two turrets. Bit 13, tested
            // above, is the BigShip.
            EXPECT_EQ(live & 0x1B00, 0x1B00) << "mission " << +mission;
        }
    }
}

TEST_F(Missions, CraftArePlacedWithTheirFieldsAndTheRestKeepsItsValues) {
    struct Expected {
        int32_t x, y, heading, speed, hitPoints;  // Junk: not written
    };
    // The row number is the slot. Only the boss (slot 10) and the BigShip (slot 13) get hit
    // points. The turrets in 11 and 12 get no speed, and their positions are the BigShip's plus 16
    // in X and plus 32 or 48 in Y, so moving one means moving the others.
    const std::array<Expected, 14> placed = {{
        {1700, 2000, 7, 10, Junk},
        {2150, 1800, 7, 10, Junk},
        {2400, 1800, 7, 10, Junk},
        {2850, 2000, 7, 10, Junk},
        {2150, 1600, 8, 10, Junk},
        {2400, 1600, 6, 10, Junk},
        {2000, 1200, 8, 13, Junk},
        {2550, 1200, 7, 13, Junk},
        {2100, 1200, 7, 10, Junk},
        {2400, 800, 0, 10, Junk},
        {2250, 1100, 0, 12, 6},
        {2266, 1032, 0, Junk, Junk},
        {2266, 1048, 8, Junk, Junk},
        {2250, 1000, Junk, Junk, 6},
    }};
    FillWithJunk(g.s);
    // Mission 11 fills all 14 slots, so no row of the table goes untested.
    Setup(11);
    for (int slot = 0; slot < orv::EnemySlots; ++slot) {
        const EnemyRecord& e = g.s.EnemyTable[slot];
        const Expected& x = placed[slot];
        EXPECT_EQ(e.X, x.x) << slot;
        EXPECT_EQ(e.Y, x.y) << slot;
        EXPECT_EQ(e.Heading, x.heading) << slot;
        EXPECT_EQ(e.Speed, x.speed) << slot;
        EXPECT_EQ(e.HitPoints, x.hitPoints) << slot;
        // Setup never writes these three, even for a craft it places, so they keep what the slot's
        // last user left.
        EXPECT_EQ(e.LockOwner, Junk) << slot;
        EXPECT_EQ(e.DodgeCount, Junk) << slot;
        EXPECT_EQ(e.DodgeTurn, Junk) << slot;
    }
}

TEST_F(Missions, SomePositionsDependOnTheMission) {
    struct Case {
        uint8_t mission;
        int32_t fighterY;  // slots 0 and 3
        int32_t bossY;     // 0: no boss
    };
    // Only mission 1 starts slots 0 and 3 at 2100. The boss stands at 1000 when it comes without
    // the BigShip, and at 1100 in missions 10 and 12, where the BigShip comes too and takes 1000
    // at the same X.
    const Case cases[] = {{1, 2100, 0},    {2, 2000, 0},     {6, 2000, 0},    {7, 2000, 1000},
                          {9, 2000, 1000}, {10, 2000, 1100}, {12, 2000, 1100}};
    for (const Case& c : cases) {
        FillWithJunk(g.s);
        Setup(c.mission);
        EXPECT_EQ(g.s.EnemyTable[0].Y, c.fighterY) << +c.mission;
        EXPECT_EQ(g.s.EnemyTable[3].Y, c.fighterY) << +c.mission;
        EXPECT_EQ(g.s.EnemyTable[1].Y, 1800) << +c.mission;
        const EnemyRecord& boss = g.s.EnemyTable[orv::SlotBoss];
        if (c.bossY == 0) {
            EXPECT_EQ(boss.Active, 0) << +c.mission;
            EXPECT_EQ(boss.Y, Junk) << +c.mission;  // an empty slot keeps its old coordinates
        } else {
            EXPECT_EQ(boss.Y, c.bossY) << +c.mission;
        }
    }
}

TEST_F(Missions, EachMissionWritesItsEnemyParameters) {
    const ParamRecord junk{Junk, Junk, Junk};
    struct Case {
        uint8_t mission;
        std::array<ParamRecord, 6> params;
    };
    // The fields are AimPhase, NearRange and FarRange, in that order.
    const ParamRecord standard{6, 800, 2000};
    const ParamRecord sharp{4, 800, 1000};
    // Each row lists the six kinds in index order. Mission 1 leaves kinds 2 and 3 alone, and kinds
    // 4 and 5 get an AimPhase but no ranges. Mission 12 lowers each AimPhase it does not already
    // find at 4 and halves the usual FarRange of 2000.
    const Case cases[] = {
        {1, {{standard, {6, 800, 2500}, junk, junk, {18, Junk, Junk}, {6, Junk, Junk}}}},
        {2, {{standard, standard, standard, {4, 800, 1500}, {18, Junk, Junk}, {6, Junk, Junk}}}},
        {7, {{standard, standard, standard, {4, 800, 1500}, {18, Junk, Junk}, {6, Junk, Junk}}}},
        {11, {{standard, standard, standard, {4, 800, 1500}, {18, Junk, Junk}, {6, Junk, Junk}}}},
        {12, {{sharp, sharp, sharp, sharp, {12, Junk, Junk}, {4, Junk, Junk}}}},
    };
    for (const Case& c : cases) {
        FillWithJunk(g.s);
        Setup(c.mission);
        for (int kind = 0; kind < orv::ParamKinds; ++kind) {
            const ParamRecord& p = g.s.EnemyParams[kind];
            const ParamRecord& x = c.params[kind];
            EXPECT_EQ(p.AimPhase, x.AimPhase) << "mission " << +c.mission << " kind " << kind;
            EXPECT_EQ(p.NearRange, x.NearRange) << "mission " << +c.mission << " kind " << kind;
            EXPECT_EQ(p.FarRange, x.FarRange) << "mission " << +c.mission << " kind " << kind;
        }
    }

    // Mission 2 after mission 1 writes 2000 again.
    Setup(1);
    Setup(2);
    EXPECT_EQ(g.s.EnemyParams[orv::ParamFighterB].FarRange, 2000);
}

// Missions 0, 13 and 255 do not exist, yet the ship is still reset and the tables are still freed:
// that part of setup does not depend on the mission number.
TEST_F(Missions, SetupResetsTheShipAndFreesEveryTableButLeavesTheRestAlone) {
    for (uint8_t mission : {uint8_t{0}, uint8_t{4}, uint8_t{12}, uint8_t{13}, uint8_t{255}}) {
        FillWithJunk(g.s);
        Setup(mission);
        EXPECT_EQ(g.s.ShipX, 2250);
        EXPECT_EQ(g.s.ShipY, 4500);
        EXPECT_EQ(g.s.Heading, 0);
        EXPECT_EQ(g.s.SpeedLevel, 6);
        EXPECT_EQ(g.s.Shield, 100);
        EXPECT_EQ(g.s.MissileStock, 10);
        EXPECT_EQ(g.s.IntroCountdown, 50);
        EXPECT_EQ(g.s.ShipHitFlash, 0);
        EXPECT_EQ(g.s.BossHitFlash, 0);
        EXPECT_EQ(g.s.MenuChoice, 1);
        for (const auto& t : g.s.LaserTable) {
            EXPECT_EQ(t.Active, 0);
            // Freeing an entry clears just the field that marks it as in use; the position and the
            // rest stay. That field is Active for lasers and shots, Life for photons and missiles,
            // and Frame for explosions.
            EXPECT_EQ(t.X, Junk);
        }
        for (const auto& t : g.s.EnemyShotTable) {
            EXPECT_EQ(t.Active, 0);
            EXPECT_EQ(t.Heading, Junk);
        }
        for (const auto& t : g.s.TurretShotTable) {
            EXPECT_EQ(t.Active, 0);
        }
        for (const auto& t : g.s.PhotonTable) {
            EXPECT_EQ(t.Life, 0);
            EXPECT_EQ(t.AnimFrame, Junk);
        }
        for (const auto& t : g.s.MissileTable) {
            EXPECT_EQ(t.Life, 0);
        }
        for (const auto& t : g.s.ExplosionTable) {
            EXPECT_EQ(t.Frame, 0);
        }
        EXPECT_EQ(g.s.PhotonAngle, (std::array<float, 2>{1.5f, 2.5f}));
        EXPECT_EQ(g.s.MissileLock, (std::array<int32_t, 3>{1, 2, 3}));
        EXPECT_EQ(g.s.MissileTrail.X[5][1], Junk);
        EXPECT_EQ(g.s.LaserCooldown, 3);
        EXPECT_EQ(g.s.BossAlert, 44);
        EXPECT_EQ(g.s.MissionNo, mission);
        // Kills, score, rank and the outro counter outlive a setup, so code that starts a new game
        // or the next mission has to clear what it does not want to carry over.
        EXPECT_EQ(g.s.MissionKills, 5);
        EXPECT_EQ(g.s.Score, 66);
        EXPECT_EQ(g.s.RankIndex, 2);
        EXPECT_EQ(g.s.OutroCounter, 7);
        EXPECT_EQ(g.s.FrameCount, 1234);
        EXPECT_EQ(g.s.DenseStarX, 99);
    }

    // No such mission: nothing placed and no parameters written.
    for (uint8_t mission : {uint8_t{0}, uint8_t{13}}) {
        FillWithJunk(g.s);
        Setup(mission);
        // The junk had made every slot look live, so a mask of 0 proves that the slots are emptied
        // even when nothing is placed.
        EXPECT_EQ(LiveSlots(), 0) << +mission;
        EXPECT_EQ(g.s.EnemyTable[13].X, Junk);
        for (const auto& p : g.s.EnemyParams) {
            EXPECT_EQ(p.AimPhase, Junk) << +mission;
        }
    }
}

TEST_F(Missions, RunningSetupAgainRestartsTheMissionExactly) {
    for (uint8_t mission : {uint8_t{3}, uint8_t{11}}) {
        Setup(mission);
        // A copy of the whole state, taken before the 200 frames of combat change the original.
        const orv::CombatState first = g.s;
        for (int frame = 0; frame < 200; ++frame) {
            g.CombatFrame();
        }
        Setup(mission);
        for (int slot = 0; slot < orv::EnemySlots; ++slot) {
            const EnemyRecord& a = first.EnemyTable[slot];
            const EnemyRecord& b = g.s.EnemyTable[slot];
            EXPECT_EQ(a.Active, b.Active) << slot;
            // Setup writes no coordinates into an empty slot, so only live ones can be expected to
            // match.
            if (a.Active != 0) {
                EXPECT_EQ(a.X, b.X) << slot;
                EXPECT_EQ(a.Y, b.Y) << slot;
                EXPECT_EQ(a.Heading, b.Heading) << slot;
            }
        }
        for (int kind = 0; kind < orv::ParamKinds; ++kind) {
            EXPECT_EQ(first.EnemyParams[kind].AimPhase, g.s.EnemyParams[kind].AimPhase);
            EXPECT_EQ(first.EnemyParams[kind].FarRange, g.s.EnemyParams[kind].FarRange);
        }
        // Mission 11 gives the boss a speed of 12 and the BigShip 6 hit points; whatever combat
        // did to them must be undone. Mission 3 has neither craft.
        EXPECT_EQ(first.EnemyTable[orv::SlotBoss].Speed, g.s.EnemyTable[orv::SlotBoss].Speed);
        EXPECT_EQ(first.EnemyTable[orv::SlotBigShip].HitPoints,
                  g.s.EnemyTable[orv::SlotBigShip].HitPoints);
        EXPECT_EQ(g.s.ShipX, first.ShipX);
        EXPECT_EQ(g.s.ShipY, first.ShipY);
        EXPECT_EQ(g.s.Shield, first.Shield);
        EXPECT_EQ(g.s.SpeedLevel, first.SpeedLevel);
        EXPECT_EQ(g.s.IntroCountdown, first.IntroCountdown);
    }
}

// Each rule asks for a mission and a score, and a later one overwrites the rank of an earlier one.
// Mission 12 with 50 points passes the rules for ranks 1, 2 and 3 but not for 4, and ends at 3.
// Mission 3 with 200 points gets only rank 1, because the rule for rank 2 wants a later mission.
// The pairs 24 and 25, 44 and 45, and 86 and 87 sit on either side of a limit.
TEST(PromoteRank, FiveRulesInOrderTheLastThatHoldsWins) {
    struct Case {
        uint8_t mission, score, rankBefore, rankAfter;
    };
    const Case cases[] = {
        {1, 255, 0, 0},   // mission 1 never promotes
        {1, 255, 3, 3},   // and keeps what there is
        {2, 3, 0, 0},     //
        {2, 4, 0, 1},     //
        {4, 24, 0, 1},    //
        {4, 25, 0, 2},    //
        {6, 44, 0, 2},    //
        {6, 45, 0, 3},    //
        {8, 57, 0, 4},    //
        {10, 200, 0, 4},  //
        {11, 86, 0, 4},   //
        {11, 87, 0, 5},   //
        {12, 100, 0, 5},  //
        {12, 50, 0, 3},   //
        {3, 200, 0, 1},   // unsigned: 200 is a high score, not a negative one
        {2, 4, 5, 1},     // a rule that holds writes its rank, lower or not
        {5, 30, 4, 2},    //
    };
    for (const Case& c : cases) {
        FakeHost host;
        // A new game for each row keeps the rank of one row from leaking into the next.
        orv::Game g(host, "");
        g.s.MissionNo = c.mission;
        g.s.Score = c.score;
        g.s.RankIndex = c.rankBefore;
        g.PromoteRank();
        EXPECT_EQ(g.s.RankIndex, c.rankAfter)
            << "mission " << +c.mission << " score " << +c.score << " rank " << +c.rankBefore;
        // Promotion reads the mission and the score but must not change them.
        EXPECT_EQ(g.s.MissionNo, c.mission);
        EXPECT_EQ(g.s.Score, c.score);
    }
}

}  // namespace
