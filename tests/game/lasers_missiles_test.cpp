// The player's weapons: laser rhythm and hits, the target lock, missiles, their hits and smoke.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/surfaces.h"

namespace {

using orv::Game;
using orv::SlotBigShip;
using orv::SlotBoss;

// Many tests put their target at (2000, 2900), 100 pixels straight above this point. It is thus in
// view, which the expected sounds depend on: a kill out of view sets no sound cue.
constexpr int32_t ShipX = 2000;
constexpr int32_t ShipY = 3000;

// Sets the common starting state: the ship faces up, with shield and missile stock high enough for
// target locking. Call it before a test's own changes, since it overwrites these fields.
void Battle(Game& g) {
    g.s.ShipX = ShipX;
    g.s.ShipY = ShipY;
    g.s.Heading = 0;
    g.s.Shield = 100;
    g.s.MissileStock = 10;
}

// Replaces the whole record, so a claim left in LockOwner is reset too. The result refers to the
// table's own entry: tests change fields through it, and see what the game does to that slot
// later.
orv::EnemyRecord& Put(Game& g, int slot, int32_t x, int32_t y, int32_t hitPoints = 0) {
    auto& e = g.s.EnemyTable[slot];
    e = {.Active = 1, .X = x, .Y = y, .HitPoints = hitPoints};
    return e;
}

// A laser flying north whose hit point lands on (px, py) in this frame's pass.
void LaserLandingOn(Game& g, int32_t px, int32_t py) {
    // The hit point is 8 pixels in from the laser's corner, and heading 0 moves it 20 up before
    // the hit test. For (2008, 2908) the laser starts at (2000, 2920), moves to (2000, 2900), and
    // its centre is then on the point. Slot 0 is overwritten, so a test can call this again.
    g.s.LaserTable[0] = {1, px - 8, py - 8 + 20, 0};
}

// A missile flying east whose hit point lands on (px, py) in this frame's flight, without
// steering (its Life turns even).
void MissileLandingOn(Game& g, int32_t px, int32_t py, int32_t target) {
    // Heading 4 moves the missile 14 to the right, and its centre is 8 in from the corner. For
    // (1997, 2905) it starts at (1975, 2897) and moves to (1989, 2897). Life 3 drops to 2, which
    // is even and still above 0, so the missile neither turns nor runs out in that frame.
    g.s.MissileTable[0] = {3, px - 8 - 14, py - 8, 4, target};
}

using orvtest::Clear;
using orvtest::SameSurface;

// Base of the drawing tests. The game draws on its field, the test draws the pictures it expects
// on a surface of the same size, and the two are then compared as a whole, so a stray picture
// fails the test as well as a missing one.
class WeaponDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // Battle comes after FormCreate so that its values are the ones in force when the test
        // starts.
        ASSERT_TRUE(g.FormCreate());
        Battle(g);
        Clear(g.res.FieldSurface);
        expected.SetSize(orv::FieldSize, orv::FieldSize);
    }
    // Where world (x, y) is drawn on the field.
    void ExpectAtWorld(const plat::ImageList& list, int index, int32_t x, int32_t y) {
        // The ship's position maps to (226, 226) on the field. An enemy at (ShipX - 30, ShipY -
        // 150) is therefore expected at (196, 76). The ship's position is read at the time of the
        // call.
        list.Draw(expected, x - g.s.ShipX + 226, y - g.s.ShipY + 226, index);
    }
    // Must stay declared before g: members are built in this order, and the game is constructed
    // with a reference to the host.
    orvtest::FakeHost host;
    Game g{host, std::string(ORVALIS_BINARY_DIR) + "/"};
    plat::Surface expected;
};

// ---- Lasers

TEST(FireLaser, HeldFireLaunchesEveryFourthFrameIntoFreeSlots) {
    // The cooldown reads 2 after a launch, then 3, 4 and 0, and at 0 the next call may fire, which
    // makes four frames between launches. After the fourth launch the table is full, so from frame
    // 16 on the cooldown rests at 0.
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    g.s.Heading = 6;
    g.s.TrimInput = 6;  // the laser ignores the trim
    g.s.FireInput = 1;
    std::string launches;
    std::string cooldown;
    for (int frame = 0; frame < 20; ++frame) {
        // Cleared in each frame, so that a cue of 1 afterwards means a launch in this very call.
        g.s.SoundCue = 0;
        g.FireLaser();  // the lasers are not moved here: they stay in flight
        launches += g.s.SoundCue == 1 ? 'L' : '.';
        // One digit is enough, since the cooldown does not pass 4.
        cooldown += static_cast<char>('0' + g.s.LaserCooldown);
    }
    EXPECT_EQ(launches, "L...L...L...L.......");  // no fifth with four in flight
    EXPECT_EQ(cooldown, "23402340234023400000");
    // The ship stands still, so the four records are alike. The corner lies 8 left of and above
    // the ship's position, which puts the laser's centre right on it.
    for (const auto& laser : g.s.LaserTable) {
        EXPECT_EQ(laser.Active, 1);
        EXPECT_EQ(laser.X, ShipX - 8);
        EXPECT_EQ(laser.Y, ShipY - 8);
        EXPECT_EQ(laser.Heading, 6);
    }

    // With the cooldown at 0 and fire still held, a freed slot is enough for a launch in the next
    // call. The ship is moved first so that X tells the new laser (100 - 8 = 92) from the old one.
    g.s.LaserTable[2].Active = 0;
    g.s.ShipX = 100;
    g.FireLaser();
    EXPECT_EQ(g.s.LaserTable[2].Active, 1);
    EXPECT_EQ(g.s.LaserTable[2].X, 92);
    EXPECT_EQ(g.s.LaserCooldown, 2);
}

// Two calls take the cooldown from 3 to 4 and then to 0. There it waits for the next shot instead
// of starting another round.
TEST(FireLaser, NoFireNoLaunchButTheCooldownRunsOn) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    g.s.LaserCooldown = 3;
    g.FireLaser();
    g.FireLaser();
    EXPECT_EQ(g.s.LaserCooldown, 0);
    g.FireLaser();
    EXPECT_EQ(g.s.LaserCooldown, 0);
    EXPECT_EQ(g.s.LaserTable[0].Active, 0);
}

// The offset from the ship decides when a laser vanishes. Upwards it is -8 - 220 = -228 after 11
// frames, still in view, and -248 after 12, past the limit of -241. To the right it is 212 and
// then 232, past 225.
TEST(LaserPass, LasersFlyTwentyAlongTheirHeadingAndVanishOutOfView) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    for (int32_t h : {0, 4, 8, 12}) {
        g.s.LaserTable[0] = {1, ShipX - 8, ShipY - 8, h};
        for (int frame = 1; frame <= 11; ++frame) {
            g.LaserPass();
        }
        EXPECT_EQ(g.s.LaserTable[0].Active, 1) << h;
        // Works out the step for the expected position, which the two checks below read from the
        // state.
        g.HeadingVector(h, 20);
        EXPECT_EQ(g.s.LaserTable[0].X, ShipX - 8 + 11 * g.s.StepX) << h;
        EXPECT_EQ(g.s.LaserTable[0].Y, ShipY - 8 + 11 * g.s.StepY) << h;
        g.LaserPass();
        EXPECT_EQ(g.s.LaserTable[0].Active, 0) << h;
    }
    // A free slot does not move.
    g.s.LaserTable[1] = {0, 5, 5, 4};
    g.LaserPass();
    EXPECT_EQ(g.s.LaserTable[1].X, 5);
}

// The square starts 4 pixels outside the fighter's corner, so the centre hits from 1997 to 2019
// across and from 2897 to 2919 down. A hit uses up the laser, adds one kill and one point, and
// starts an explosion in the first free slot.
TEST(LaserPass, AFighterIsHitWhenTheLasersCentreIsStrictlyInsideItsSquare) {
    struct Case {
        int32_t px, py;
        bool hit;
    };
    // Fighter at (2000, 2900): square from (1996, 2896), side 24.
    const Case cases[] = {
        {2008, 2908, true},  {1997, 2908, true},  {2019, 2908, true},
        {1996, 2908, false}, {2020, 2908, false}, {2008, 2897, true},
        {2008, 2919, true},  {2008, 2896, false}, {2008, 2920, false},
    };
    orvtest::FakeHost host;
    for (const Case& c : cases) {
        // A new game for each case, so that kills, score and explosions start from nothing.
        Game g(host, "");
        Battle(g);
        const auto& fighter = Put(g, 2, 2000, 2900);
        LaserLandingOn(g, c.px, c.py);
        g.LaserPass();
        EXPECT_EQ(fighter.Active == 0, c.hit) << c.px << "," << c.py;
        EXPECT_EQ(g.s.LaserTable[0].Active == 0, c.hit) << c.px << "," << c.py;
        EXPECT_EQ(g.s.MissionKills, c.hit ? 1 : 0);
        EXPECT_EQ(g.s.Score, c.hit ? 1 : 0);
        EXPECT_EQ(g.s.SoundCue, c.hit ? 2 : 0);
        EXPECT_EQ(g.s.ExplosionTable[0].Frame, c.hit ? 1 : 0);
    }
}

// The pass tests the remaining targets after a hit and takes the laser away all the same. The
// centre (2015, 2915) lies in the squares of both fighters and the turret, so all three go in one
// frame.
TEST(LaserPass, OneLaserDestroysEveryTargetWhoseSquareHoldsItsCentre) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    // Starting at 3 shows that the two fighters are added to the kills (5), while the score counts
    // from 0 to 2.
    g.s.MissionKills = 3;
    Put(g, 1, 2000, 2900);
    Put(g, 6, 2010, 2910);
    Put(g, 11, 2005, 2905);            // a turret: gone, but no point
    Put(g, 9, 2005, 2905).Active = 0;  // dead craft are not hit
    LaserLandingOn(g, 2015, 2915);
    g.LaserPass();
    EXPECT_EQ(g.s.EnemyTable[1].Active, 0);
    EXPECT_EQ(g.s.EnemyTable[6].Active, 0);
    EXPECT_EQ(g.s.EnemyTable[11].Active, 0);
    EXPECT_EQ(g.s.MissionKills, 5);
    EXPECT_EQ(g.s.Score, 2);
    EXPECT_EQ(g.s.LaserTable[0].Active, 0);
    // Explosions fill the table in the order of the enemy slots 1, 6 and 11. The empty fourth
    // record shows that the dead craft in slot 9 caused none.
    const orv::ExplosionRecord at[] = {
        {1, 2000, 2900}, {1, 2010, 2910}, {1, 2005, 2905}, {0, 0, 0}};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(g.s.ExplosionTable[slot].Frame, at[slot].Frame) << slot;
        EXPECT_EQ(g.s.ExplosionTable[slot].X, at[slot].X) << slot;
        EXPECT_EQ(g.s.ExplosionTable[slot].Y, at[slot].Y) << slot;
    }
}

// A hit that leaves the boss alive costs one hit point and gives sound 4, the hit flash and no
// score. The hit that brings it to 0 clears Active and gives sound 2, one kill and one point. Both
// set BossAlert to 30.
TEST(LaserPass, BossTakesHitsAndDiesAtZeroEvenWithEveryExplosionSlotBusy) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    auto& boss = Put(g, SlotBoss, 2000, 2900, 2);
    LaserLandingOn(g, 2008, 2908);
    g.LaserPass();
    EXPECT_EQ(boss.HitPoints, 1);
    EXPECT_EQ(boss.Active, 1);
    EXPECT_EQ(g.s.BossAlert, 30);
    EXPECT_EQ(g.s.BossHitFlash, 10);
    EXPECT_EQ(g.s.SoundCue, 4);
    EXPECT_EQ(g.s.Score, 0);
    EXPECT_EQ(g.s.ExplosionTable[0].X, 2000);

    // Fills the table with explosions in progress at X 1. The kill must go through without a free
    // slot, and none of these may be overwritten.
    for (auto& e : g.s.ExplosionTable) {
        e = {3, 1, 1};
    }
    // Reset so that the 30 checked below can come only from the second hit.
    g.s.BossAlert = 0;
    LaserLandingOn(g, 2008, 2908);
    g.LaserPass();
    EXPECT_EQ(boss.HitPoints, 0);
    EXPECT_EQ(boss.Active, 0);
    EXPECT_EQ(g.s.BossAlert, 30);
    EXPECT_EQ(g.s.SoundCue, 2);
    EXPECT_EQ(g.s.Score, 1);
    EXPECT_EQ(g.s.MissionKills, 1);
    for (const auto& e : g.s.ExplosionTable) {
        EXPECT_EQ(e.X, 1);
    }
}

// This square starts at the corner itself, so px hits from 2001 to 2049. A hit takes one hit point
// without a sound. The last one sets the hit points to -8 instead of 0 and gives the point and
// sound 5 at once, yet leaves Active at 1.
TEST(LaserPass, BigShipSquareIsFiftyAndItsExplosionsAreAtTheLaser) {
    struct Case {
        int32_t px, hitPoints;
        int32_t newHitPoints;
        uint8_t score, sound;
    };
    // BigShip at (2000, 2900); the laser's centre at (px, 2925).
    const Case cases[] = {
        {2001, 3, 2, 0, 0}, {2049, 3, 2, 0, 0},  {2000, 3, 3, 0, 0},
        {2050, 3, 3, 0, 0}, {2030, 1, -8, 1, 5},
    };
    orvtest::FakeHost host;
    for (const Case& c : cases) {
        Game g(host, "");
        Battle(g);
        const auto& big = Put(g, SlotBigShip, 2000, 2900, c.hitPoints);
        LaserLandingOn(g, c.px, 2925);
        g.LaserPass();
        // A hit always changes the hit points in these cases, so the change itself tells which
        // rows expect one.
        const bool hit = c.newHitPoints != c.hitPoints;
        EXPECT_EQ(big.HitPoints, c.newHitPoints) << c.px;
        EXPECT_EQ(big.Active, 1) << c.px;  // the burst takes it away later
        EXPECT_EQ(g.s.Score, c.score) << c.px;
        EXPECT_EQ(g.s.MissionKills, c.score) << c.px;
        EXPECT_EQ(g.s.SoundCue, c.sound) << c.px;
        EXPECT_EQ(g.s.LaserTable[0].Active, hit ? 0 : 1) << c.px;
        EXPECT_EQ(g.s.ExplosionTable[0].Frame, hit ? 1 : 0) << c.px;
        if (hit) {
            // The explosion sits at the laser's corner: 8 less than px, and 2925 - 8 = 2917 down.
            // For fighters, turrets and the boss it sits at the target's corner.
            EXPECT_EQ(g.s.ExplosionTable[0].X, c.px - 8);
            EXPECT_EQ(g.s.ExplosionTable[0].Y, 2917);
        }
    }
}

// A turret goes with one hit and an explosion at its own corner, but adds neither a kill nor a
// sound.
TEST(LaserPass, TurretsFallSilentlyAndDeadCraftAreNotHit) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    Put(g, 12, 2000, 2900);
    LaserLandingOn(g, 2019, 2901);
    g.LaserPass();
    EXPECT_EQ(g.s.EnemyTable[12].Active, 0);
    EXPECT_EQ(g.s.SoundCue, 0);
    EXPECT_EQ(g.s.MissionKills, 0);
    EXPECT_EQ(g.s.ExplosionTable[0].X, 2000);

    // The same spot again: the dead turret no longer stops the laser.
    LaserLandingOn(g, 2019, 2901);
    // The laser was put back into slot 0, so its survival shows that nothing stopped it. A second
    // explosion would have gone into slot 1, the next free one.
    g.LaserPass();
    EXPECT_EQ(g.s.LaserTable[0].Active, 1);
    EXPECT_EQ(g.s.ExplosionTable[1].Frame, 0);
}

// The pass moves the laser before drawing it, so the expected picture uses the position read after
// the pass. Picture 27 for heading 3 puts the start of that row at 24.
TEST_F(WeaponDrawing, LaserShowsItsHeadingsPictureFromTheSecondRowOfShots) {
    g.s.LaserTable[1] = {1, ShipX + 50, ShipY - 100, 3};
    g.LaserPass();
    const auto& laser = g.s.LaserTable[1];
    ExpectAtWorld(g.res.ImageList2, 27, laser.X, laser.Y);
    EXPECT_TRUE(SameSurface(g.res.FieldSurface, expected));
}

// ---- Target lock

TEST(LockTarget, TheConeIncludesItsCounterClockwiseEdgeAndExcludesTheClockwiseOne) {
    struct Case {
        int8_t heading;
        int32_t dx, dy;  // the enemy's X, Y relative to the ship's centre
        bool locked;
    };
    const Case cases[] = {
        {4, 100, 0, true},   // dead ahead
        {3, 100, 0, false},  // exactly pi/8 clockwise of heading 3's direction
        {5, 100, 0, true},   // exactly pi/8 counter-clockwise of heading 5's
        {0, 0, -100, true},  // straight above
        {0, 0, -241, true},    {0, 0, -242, false},  // out of view
        {0, 0, 100, false},    {0, 0, 0, true},      // on the ship's centre: taken as straight up
        {12, -100, 0, true},   {11, -100, 0, false}, {13, -100, 0, true},
        {1, 100, -100, false}, {3, 100, -100, true}, {4, 100, 41, true},  // 22.3 degrees
        {4, 100, 42, false},                                              // 22.8 degrees
        {4, 100, -41, true},   {4, 100, -42, false},
    };
    orvtest::FakeHost host;
    for (const Case& c : cases) {
        Game g(host, "");
        Battle(g);
        g.s.Heading = c.heading;
        auto& e = Put(g, 5, ShipX + c.dx, ShipY + c.dy);
        e.LockOwner = 3;  // a stale claim of this slot's own
        g.LockTarget(2);
        // MissileLock holds the enemy's slot plus one, so that 0 can mean no lock: enemy 5 gives
        // 6. LockOwner is built the same way, so lock slot 2 claims with 3.
        EXPECT_EQ(g.s.MissileLock[2], c.locked ? 6 : 0)
            << "heading " << int(c.heading) << " at " << c.dx << "," << c.dy;
        // An enemy out of view is passed over before its claim is looked at, so the old 3 stays.
        // One in view but outside the cone loses the claim. The vertical test is enough because
        // the out-of-view case is the one at -242.
        const bool inView = c.dy > -242;
        EXPECT_EQ(e.LockOwner, c.locked ? 3 : (inView ? 0 : 3));
    }
}

// The search runs in slot order and stops at the first match, whatever the distance: enemy 3 wins
// although enemy 5 is nearer. Claims are therefore tidied only up to the find, and enemy 7 keeps
// its old one.
TEST(LockTarget, FirstEnemyFoundWinsAndClaimsOfOtherSlotsAreSkipped) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    Put(g, 0, ShipX, ShipY - 150).LockOwner = 2;  // claimed by lock slot 1
    Put(g, 1, ShipX, ShipY + 50).LockOwner = 1;   // behind: its old claim is dropped
    Put(g, 3, ShipX + 5, ShipY - 100);
    Put(g, 5, ShipX, ShipY - 60);
    Put(g, 7, ShipX, ShipY + 60).LockOwner = 1;  // after the find: left alone
    g.LockTarget(0);
    EXPECT_EQ(g.s.MissileLock[0], 4);
    EXPECT_EQ(g.s.EnemyTable[0].LockOwner, 2);
    EXPECT_EQ(g.s.EnemyTable[1].LockOwner, 0);
    EXPECT_EQ(g.s.EnemyTable[3].LockOwner, 1);
    EXPECT_EQ(g.s.EnemyTable[5].LockOwner, 0);
    EXPECT_EQ(g.s.EnemyTable[7].LockOwner, 1);

    // Enemy 0 carries lock slot 1's own claim, which does not bar that slot from locking it again.
    g.LockTarget(1);
    EXPECT_EQ(g.s.MissileLock[1], 1);
}

// The lock slots search one after another, and each claim makes the next slot look further. The
// number of locks does not depend on the stock: a single missile still allows three. Shield -9
// allows locking, -10 does not.
TEST(TargetLockStep, EachFreeSlotLocksItsOwnEnemyWhileMissilesAndShieldAllowIt) {
    struct Case {
        uint8_t stock;
        int32_t shield;
        int32_t lifeOfSlot1;
        std::array<int32_t, 3> locks;
    };
    const Case cases[] = {
        {10, 100, 0, {1, 2, 3}},
        {10, 100, 40, {1, 0, 3}},  // slot 1's missile in flight keeps its
                                   // claim on enemy 1
        {1, -9, 0, {1, 2, 3}},
        {0, 100, 0, {0, 0, 0}},
        {10, -10, 0, {0, 0, 0}},
    };
    orvtest::FakeHost host;
    for (const Case& c : cases) {
        Game g(host, "");
        Battle(g);
        g.s.MissileStock = c.stock;
        g.s.Shield = c.shield;
        g.s.MissileTable[1].Life = c.lifeOfSlot1;
        // Starts from false locks, so that an expected 0 proves the step cleared the entry.
        g.s.MissileLock = {7, 7, 7};
        Put(g, 0, ShipX - 3, ShipY - 100);
        // Sets the claim that slot 1's missile in flight would hold. Lock slot 2 must then pass
        // over enemy 1 and take enemy 2, which gives 3.
        Put(g, 1, ShipX, ShipY - 120).LockOwner = c.lifeOfSlot1 != 0 ? 2 : 0;
        Put(g, 2, ShipX + 3, ShipY - 140);
        g.TargetLockStep();
        EXPECT_EQ(g.s.MissileLock, c.locks) << int(c.stock) << " " << c.shield;
    }
}

// The sight is drawn at the enemy's own X and Y. With two enemies the third lock slot stays empty
// and draws nothing.
TEST_F(WeaponDrawing, LockSightsMarkTheLockedEnemiesOnlyWithMissilesLeft) {
    Put(g, 4, ShipX - 30, ShipY - 150);
    Put(g, 9, ShipX + 20, ShipY - 100);
    g.TargetLockStep();
    ExpectAtWorld(g.res.ImageList2, 48, ShipX - 30, ShipY - 150);
    ExpectAtWorld(g.res.ImageList2, 48, ShipX + 20, ShipY - 100);
    EXPECT_TRUE(SameSurface(g.res.FieldSurface, expected));

    g.s.MissileStock = 0;
    Clear(g.res.FieldSurface);
    // Both surfaces are cleared, since the sights of the first part would otherwise still be on
    // them.
    Clear(expected);
    g.TargetLockStep();
    EXPECT_TRUE(SameSurface(g.res.FieldSurface, expected));
}

// ---- Missile launch and flight

TEST(MissileLaunch, ThreeLocksLaunchThreeMissilesInOneFrame) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    g.s.Heading = 1;
    Put(g, 0, ShipX + 40, ShipY - 100);
    Put(g, 4, ShipX + 50, ShipY - 140);
    Put(g, SlotBoss, ShipX + 70, ShipY - 180, 5);
    g.TargetLockStep();
    // Locks are slots plus one, so 11 stands for the boss in slot 10.
    ASSERT_EQ(g.s.MissileLock, (std::array<int32_t, 3>{1, 5, 11}));
    g.s.MissileInput = 1;
    // A copy of the generator, taken before the launch, yields the same numbers as the launch will
    // draw. This holds only while the launch draws once per missile, in slot order.
    plat::Random probe = g.rng;
    g.MissileLaunch();
    EXPECT_EQ(g.s.MissileStock, 7);
    // The launch at the boss raises the alert. In the next test, where the boss is not locked, it
    // stays 0.
    EXPECT_EQ(g.s.BossAlert, 60);
    const int32_t targets[] = {0, 4, SlotBoss};
    for (int i = 0; i < 3; ++i) {
        const auto& m = g.s.MissileTable[i];
        EXPECT_EQ(m.Life, 80);
        EXPECT_EQ(m.X, ShipX);
        EXPECT_EQ(m.Y, ShipY);
        // A draw from 0 to 3 less 2 turns the missile by -2 to 1 headings. Adding 16 keeps the sum
        // from going below 0 before the remainder is taken.
        EXPECT_EQ(m.Heading, (1 + probe.Next(4) - 2 + 16) % 16);
        EXPECT_EQ(m.Target, targets[i]);
    }
}

// A launch goes by the lock entries alone, as no enemy is placed here. With the key down, slot 0
// is still busy with its missile and slot 1 has no lock, so one missile leaves from slot 2 and the
// stock drops from 2 to 1.
TEST(MissileLaunch, NeedsTheKeyALockAFreeSlotAndStock) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    g.s.MissileLock = {1, 2, 3};
    g.s.MissileInput = 0;
    g.MissileLaunch();
    EXPECT_EQ(g.s.MissileTable[0].Life, 0);

    g.s.MissileInput = 1;
    g.s.MissileStock = 2;
    g.s.MissileTable[0].Life = 30;
    g.s.MissileLock = {1, 0, 3};
    g.MissileLaunch();
    EXPECT_EQ(g.s.MissileTable[0].Life, 30);
    EXPECT_EQ(g.s.MissileTable[1].Life, 0);
    EXPECT_EQ(g.s.MissileTable[2].Life, 80);
    EXPECT_EQ(g.s.MissileStock, 1);
    EXPECT_EQ(g.s.BossAlert, 0);
}

// Heading 0 with draw 1 gives -1, which wraps to 15. Heading 15 with draw 3 gives 16, which wraps
// to 0.
TEST(MissileLaunch, TheRandomOffsetWrapsAroundTheHeadings) {
    struct Case {
        int8_t heading;
        int32_t draw;
        int32_t expected;
    };
    const Case cases[] = {{0, 0, 14}, {0, 1, 15}, {15, 3, 0}, {15, 2, 15}, {7, 3, 8}};
    orvtest::FakeHost host;
    for (const Case& c : cases) {
        Game g(host, "");
        Battle(g);
        uint32_t seed = 0;
        // Looks for a seed whose first draw from 0 to 3 is the wanted one. The game is then given
        // that seed, so the launch must make this draw before any other.
        for (;; ++seed) {
            plat::Random probe(seed);
            if (probe.Next(4) == c.draw) {
                break;
            }
        }
        g.rng.SetSeed(seed);
        g.s.Heading = c.heading;
        g.s.MissileLock = {1, 0, 0};
        g.s.MissileInput = 1;
        g.MissileLaunch();
        EXPECT_EQ(g.s.MissileTable[0].Heading, c.expected) << int(c.heading) << " " << c.draw;
    }
}

// Life is counted down first and its new value decides: 80 becomes 79, which is odd, so the
// missile turns. It then flies 14 along the new heading: from 4 to 5 the step is (13, 5), which
// takes it to (2013, 2905).
TEST(MissileFlight, SteersOnOddLifeOnlyAndWrapsItsHeading) {
    struct Case {
        int32_t life, heading;
        orv::EnemyRecord target;  // relative to the missile
        int32_t newHeading;
    };
    const Case cases[] = {
        {80, 4, {.X = 0, .Y = 500}, 5},   // 79 is odd: turns towards the target below
        {79, 4, {.X = 0, .Y = 500}, 4},   // 78: flies straight
        {2, 15, {.X = 300, .Y = 0}, 0},   // 15 + 1 wraps to 0
        {2, 0, {.X = -300, .Y = 0}, 15},  // 0 - 1 wraps to 15
        {2, 4, {.X = 300, .Y = 0}, 4},    // dead ahead
    };
    orvtest::FakeHost host;
    for (const Case& c : cases) {
        Game g(host, "");
        Battle(g);
        Put(g, 3, 2000 + c.target.X, 2900 + c.target.Y);
        // Slot 1 is used so that the checks below tell the trail's row (first index) from its
        // missile slot (second index). Flight writes the new position into row 0.
        g.s.MissileTable[1] = {c.life, 2000, 2900, c.heading, 3};
        g.MissileFlight();
        const auto& m = g.s.MissileTable[1];
        EXPECT_EQ(m.Life, c.life - 1);
        EXPECT_EQ(m.Heading, c.newHeading) << c.life << " " << c.heading;
        g.HeadingVector(c.newHeading, 14);
        EXPECT_EQ(m.X, 2000 + g.s.StepX);
        EXPECT_EQ(m.Y, 2900 + g.s.StepY);
        EXPECT_EQ(g.s.MissileTrail.X[0][1], m.X);
        EXPECT_EQ(g.s.MissileTrail.Y[0][1], m.Y);
        EXPECT_EQ(g.s.MissileTrail.Heading[0][1], m.Heading);
        EXPECT_EQ(g.s.ExplosionTable[0].Frame, 0);
    }
}

// The missile's explosion starts where it was before the step, at X 2000. The step to 2014 and the
// hit test still follow, with the centre at (2022, 2908) inside the craft's square, so the craft's
// explosion takes the second slot.
TEST(MissileFlight, AMissileWhoseTargetDiedExplodesButStillMovesOnceAndCanHit) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    Put(g, 5, 0, 0).Active = 0;  // the target, destroyed by something else
    Put(g, 2, 2020, 2905);
    g.s.MissileTable[0] = {50, 2000, 2900, 4, 5};
    g.MissileFlight();
    const auto& m = g.s.MissileTable[0];
    EXPECT_EQ(m.Life, 0);
    EXPECT_EQ(m.Heading, 4);  // no steering towards the dead target
    EXPECT_EQ(m.X, 2014);
    EXPECT_EQ(m.Y, 2900);
    EXPECT_EQ(g.s.EnemyTable[2].Active, 0);
    EXPECT_EQ(g.s.MissionKills, 1);
    EXPECT_EQ(g.s.SoundCue, 2);
    EXPECT_EQ(g.s.ExplosionTable[0].X, 2000);  // where the missile ended
    EXPECT_EQ(g.s.ExplosionTable[1].X, 2020);  // the craft it hit

    // A missile at the end of its life explodes the same way.
    g.s.MissileTable[1] = {1, 1500, 1500, 0, 7};
    // The target is alive and 500 pixels away, so the explosion can come only from Life running
    // from 1 to 0. It stays at Y 1500 while the missile moves on to 1486.
    Put(g, 7, 1500, 1000);
    g.MissileFlight();
    EXPECT_EQ(g.s.MissileTable[1].Life, 0);
    EXPECT_EQ(g.s.MissileTable[1].Y, 1486);
    EXPECT_EQ(g.s.ExplosionTable[2].Y, 1500);
}

// For fighters and the boss the square starts 4 outside the corner, so px hits from 1997 to 2015.
// For turrets and the big ship it starts at the corner: 2001 to 2019 with side 20, and 2001 to
// 2034 with side 35.
TEST(MissileFlight, HitSquaresAreTwentyExceptTheBigShipsThirtyFive) {
    struct Case {
        int slot;
        int32_t
            px;  // the missile's centre lands on (px, 2905); the target's corner is (2000, 2900)
        bool hit;
    };
    const Case cases[] = {
        {0, 1997, true},
        {0, 2015, true},
        {0, 1996, false},
        {0, 2016, false},
        {SlotBoss, 1997, true},
        {SlotBoss, 2015, true},
        {SlotBoss, 2016, false},
        {SlotBigShip, 2001, true},
        {SlotBigShip, 2034, true},
        {SlotBigShip, 2000, false},
        {SlotBigShip, 2035, false},
        {11, 2001, true},
        {11, 2019, true},
        {11, 2000, false},
        {11, 2020, false},
    };
    orvtest::FakeHost host;
    for (const Case& c : cases) {
        Game g(host, "");
        Battle(g);
        // A missile's hit on the boss must leave the alert at this value, unlike a laser's hit,
        // which sets it to 30.
        g.s.BossAlert = 7;
        // Three hit points for all kinds: fighters and turrets go with one hit regardless, while
        // the boss and the big ship drop to 2.
        const auto& target = Put(g, c.slot, 2000, 2900, 3);
        MissileLandingOn(g, c.px, 2905, c.slot);
        g.MissileFlight();
        const auto& m = g.s.MissileTable[0];
        EXPECT_EQ(m.Life, c.hit ? 0 : 2) << c.slot << " at " << c.px;
        EXPECT_EQ(g.s.ExplosionTable[0].Frame, c.hit ? 1 : 0) << c.slot << " at " << c.px;
        EXPECT_EQ(g.s.BossAlert, 7);
        if (!c.hit) {
            EXPECT_EQ(target.Active, 1);
            continue;
        }
        // The outcome depends on the kind of target: a fighter scores with sound 2, the boss
        // flashes with sound 4, and a turret goes without score or sound. The big ship alone has
        // the explosion at the missile.
        switch (c.slot) {
            case 0:
                EXPECT_EQ(target.Active, 0);
                EXPECT_EQ(g.s.Score, 1);
                EXPECT_EQ(g.s.SoundCue, 2);
                break;
            case SlotBoss:
                EXPECT_EQ(target.HitPoints, 2);
                EXPECT_EQ(g.s.BossHitFlash, 10);
                EXPECT_EQ(g.s.SoundCue, 4);
                EXPECT_EQ(g.s.ExplosionTable[0].X, 2000);
                break;
            case SlotBigShip:
                EXPECT_EQ(target.HitPoints, 2);
                EXPECT_EQ(g.s.ExplosionTable[0].X, m.X);  // at the missile
                EXPECT_EQ(g.s.Score, 0);
                break;
            default:
                EXPECT_EQ(target.Active, 0);
                EXPECT_EQ(g.s.Score, 0);
                EXPECT_EQ(g.s.SoundCue, 0);
                EXPECT_EQ(g.s.ExplosionTable[0].X, 2000);
                break;
        }
    }
}

// The final blows match those of the laser: the boss ends with sound 2, the big ship with hit
// points of -8 and sound 5. The dead boss at the same place is no longer hit.
TEST(MissileFlight, KillsThatFinishTheBossOrTheBigShipCountAndOffScreenKillsAreSilent) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    auto& boss = Put(g, SlotBoss, 2000, 2900, 1);
    MissileLandingOn(g, 2008, 2908, SlotBoss);
    g.MissileFlight();
    EXPECT_EQ(boss.Active, 0);
    EXPECT_EQ(g.s.SoundCue, 2);
    EXPECT_EQ(g.s.Score, 1);

    auto& big = Put(g, SlotBigShip, 2000, 2900, 1);
    MissileLandingOn(g, 2010, 2910, SlotBigShip);
    g.MissileFlight();
    EXPECT_EQ(big.HitPoints, -8);
    EXPECT_EQ(g.s.SoundCue, 5);
    EXPECT_EQ(g.s.Score, 2);
    EXPECT_EQ(g.s.MissionKills, 2);

    // Cleared because the 5 from the big ship would still be there. The last target is 600 pixels
    // to the right, far beyond the visible 225: its kill counts, but without a sound.
    g.s.SoundCue = 0;
    const int32_t farX = ShipX + 600;
    Put(g, 3, farX, ShipY);
    MissileLandingOn(g, farX + 8, ShipY + 8, 3);
    g.MissileFlight();
    EXPECT_EQ(g.s.EnemyTable[3].Active, 0);
    EXPECT_EQ(g.s.MissionKills, 3);
    EXPECT_EQ(g.s.SoundCue, 0);
}

// ---- Smoke

TEST(SmokeTrail, RowsHoldTheMissilesPastAndDrainWithinNineteenFramesAfterItsEnd) {
    orvtest::FakeHost host;
    Game g(host, "");
    Battle(g);
    Put(g, 8, 2800, 1000);
    g.s.MissileTable[2] = {80, 1000, 1000, 4, 8};  // flies straight east, 14 per frame
    for (int frame = 1; frame <= 25; ++frame) {
        g.MissileFlight();
        g.SmokeTrail();
    }
    const auto& trail = g.s.MissileTrail;
    for (int r = 1; r < orv::TrailRows; ++r) {
        // Row 1 is this frame's position, row r the one of r - 1 frames ago.
        EXPECT_EQ(trail.X[r][2], 1000 + 14 * (26 - r)) << r;
        EXPECT_EQ(trail.Life[r][2], 80 - (26 - r)) << r;
        EXPECT_EQ(trail.Heading[r][2], 4);
    }
    EXPECT_EQ(trail.Life[1][0], 0);  // other slots stay empty

    // Ends the missile without another flight. Its last entry is in row 1, so 18 steps carry it to
    // row 19, and the next one pushes it out.
    g.s.MissileTable[2].Life = 0;
    for (int frame = 1; frame <= 18; ++frame) {
        g.SmokeTrail();
    }
    EXPECT_NE(trail.Life[19][2], 0);
    g.SmokeTrail();
    for (int r = 0; r < orv::TrailRows; ++r) {
        EXPECT_EQ(trail.Life[r][2], 0) << r;
    }
}

// After the first frame the trail holds just the missile's present position, which gets no smoke.
// One frame later that position is a row further down and is drawn.
TEST_F(WeaponDrawing, SmokeAppearsFromTheSecondFrameWhereTheMissileWasAFrameBefore) {
    Put(g, 8, ShipX + 200, ShipY);
    g.s.MissileTable[0] = {80, ShipX - 100, ShipY, 4, 8};
    g.MissileFlight();
    g.SmokeTrail();
    EXPECT_TRUE(SameSurface(g.res.FieldSurface, expected));  // nothing yet

    // Must be read before the second flight moves the missile on; it is ShipX - 100 + 14.
    const int32_t firstX = g.s.MissileTable[0].X;
    g.MissileFlight();
    g.SmokeTrail();
    ExpectAtWorld(g.res.ImageList5, 4, firstX, ShipY);
    EXPECT_TRUE(SameSurface(g.res.FieldSurface, expected));
}

// MissileDraw is called on its own, so the missile is expected exactly where it was put. The free
// slot's position is in view too, so drawing it by mistake would show.
TEST_F(WeaponDrawing, MissilesShowTheirHeadingsPicture) {
    g.s.MissileTable[0] = {12, ShipX - 60, ShipY + 40, 9, 0};
    g.s.MissileTable[1] = {0, ShipX + 60, ShipY + 40, 3, 0};  // free: not drawn
    g.MissileDraw();
    ExpectAtWorld(g.res.ImageList8, 9, ShipX - 60, ShipY + 40);
    EXPECT_TRUE(SameSurface(g.res.FieldSurface, expected));
}

}  // namespace
