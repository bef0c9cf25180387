// The player's weapons: lasers, the target lock, homing missiles and their smoke.
#include "game/angles.h"
#include "game/game.h"

namespace orv {

namespace {

constexpr int32_t LaserSpeed = 20;
constexpr int32_t MissileSpeed = 14;
constexpr int32_t MissileLife = 80;
constexpr int LaserImageBase = 24;  // ImageList2: player laser at heading h is 24 + h
constexpr int LockSightImage = 48;  // ImageList2
constexpr int32_t LaserCooldownEnd = 5;

}  // namespace

void Game::FireLaser() {
    if (s.FireInput == 1 && s.LaserCooldown == 0) {
        const int slot = FindFreeSlot(s.LaserTable, &ShotRecord::Active);
        if (slot >= 0) {
            // The trim bends only the ship's path: the laser takes the plain heading.
            s.LaserTable[slot] = {1, s.ShipX - 8, s.ShipY - 8, s.Heading};
            s.LaserCooldown = 1;
            s.SoundCue = 1;
        }
    }
    // One laser per four frames: the counter runs 1..4 and wraps to 0 when it reaches 5.
    if (s.LaserCooldown != 0) {
        ++s.LaserCooldown;
        if (s.LaserCooldown == LaserCooldownEnd) {
            s.LaserCooldown = 0;
        }
    }
}

bool Game::ProjectileHits(int32_t x, int32_t y, const HitRule& rule) {
    // The tests run in this order and all to the end with the same hit point: the last sound
    // cue set wins, and one projectile can destroy several targets.
    const int32_t px = x + 8;
    const int32_t py = y + 8;
    bool hit = false;
    for (int k = SlotFighterA0; k < SlotBoss; ++k) {
        EnemyRecord& e = s.EnemyTable[k];
        if (InSquare(e.X - 4, e.Y - 4, rule.craftSide, px, py) && e.Active != 0) {
            hit = true;
            e.Active = 0;
            ++s.MissionKills;
            ++s.Score;
            // A missile kill far off screen makes no sound.
            if (!rule.silentOffScreen || IsVisible(e.X, e.Y)) {
                s.SoundCue = 2;
            }
            SpawnExplosion(e.X, e.Y);
        }
    }

    EnemyRecord& boss = s.EnemyTable[SlotBoss];
    if (InSquare(boss.X - 4, boss.Y - 4, rule.bossSide, px, py) && boss.Active != 0) {
        hit = true;
        // Only a laser hit alerts the boss; for missiles it is the launch that does.
        if (rule.alertsBoss) {
            s.BossAlert = 30;
        }
        --boss.HitPoints;
        s.BossHitFlash = 10;
        s.SoundCue = boss.HitPoints == 0 ? 2 : 4;
        SpawnExplosion(boss.X, boss.Y);
        if (boss.HitPoints == 0) {
            boss.Active = 0;
            ++s.Score;
            ++s.MissionKills;
        }
    }

    EnemyRecord& big = s.EnemyTable[SlotBigShip];
    if (InSquare(big.X, big.Y, rule.bigShipSide, px, py) && big.Active != 0) {
        hit = true;
        --big.HitPoints;
        if (big.HitPoints == 0) {
            big.HitPoints = -8;  // starts the death burst
            ++s.Score;
            ++s.MissionKills;
            s.SoundCue = 5;
        }
        SpawnExplosion(x, y);
    }

    // Turrets give neither points nor kills nor a sound.
    for (int k = SlotTurret0; k < SlotBigShip; ++k) {
        EnemyRecord& t = s.EnemyTable[k];
        if (InSquare(t.X, t.Y, 20, px, py) && t.Active != 0) {
            hit = true;
            t.Active = 0;
            SpawnExplosion(t.X, t.Y);
        }
    }
    return hit;
}

void Game::LaserPass() {
    for (ShotRecord& laser : s.LaserTable) {
        if (laser.Active == 1) {
            HeadingVector(laser.Heading, LaserSpeed);
            laser.X += s.StepX;
            laser.Y += s.StepY;
        }
    }

    for (ShotRecord& laser : s.LaserTable) {
        if (laser.Active == 0 || !IsVisible(laser.X, laser.Y)) {
            laser.Active = 0;
            continue;
        }
        DrawAtWorld(res.ImageList2, LaserImageBase + laser.Heading, laser.X, laser.Y);

        // Every test runs with the same hit point even after a hit, so one laser can take out
        // everything whose square holds that point.
        if (ProjectileHits(laser.X, laser.Y, LaserHits)) {
            laser.Active = 0;
        }
    }
}

void Game::TargetLockStep() {
    for (int i = 0; i < MissileSlots; ++i) {
        s.MissileLock[i] = 0;
        if (s.MissileTable[i].Life == 0 && s.MissileStock > 0 && s.Shield > -10) {
            LockTarget(i);
        }
        if (s.MissileLock[i] != 0) {
            const EnemyRecord& e = s.EnemyTable[s.MissileLock[i] - 1];
            DrawAtWorld(res.ImageList2, LockSightImage, e.X, e.Y);
        }
    }
}

void Game::LockTarget(int slot) {
    const int32_t owner = slot + 1;
    for (int k = 0; k < EnemySlots; ++k) {
        EnemyRecord& e = s.EnemyTable[k];
        if (!IsVisible(e.X, e.Y) || e.Active == 0) {
            continue;
        }
        // The first enemy found wins; the ones after it keep their claims untouched.
        if (s.MissileLock[slot] != 0) {
            continue;
        }
        const float b = Bearing(e.X, e.Y, s.ShipX, s.ShipY);
        if (e.LockOwner != 0 && e.LockOwner != owner) {
            continue;
        }
        // Half-open cone: the counter-clockwise edge is in, the clockwise edge is out.
        const float d = DirectionAngle(s.Heading);
        if (InArc(b, d - PiOver8F, 2.0f * PiOver8F)) {
            s.MissileLock[slot] = k + 1;
            e.LockOwner = owner;
        } else {
            e.LockOwner = 0;
        }
    }
}

void Game::MissileLaunch() {
    if (s.MissileInput != 1) {
        return;
    }
    // Each slot on its own: several missiles may leave in one frame.
    for (int i = 0; i < MissileSlots; ++i) {
        MissileRecord& m = s.MissileTable[i];
        const int32_t lock = s.MissileLock[i];
        if (m.Life != 0 || lock == 0 || s.MissileStock == 0) {
            continue;
        }
        --s.MissileStock;
        m.Life = MissileLife;
        m.X = s.ShipX;
        m.Y = s.ShipY;
        m.Heading = WrapHeading(s.Heading + rng.Next(4) - 2);
        if (lock == SlotBoss + 1) {
            s.BossAlert = 60;
        }
        m.Target = lock - 1;
    }
}

void Game::MissileFlight() {
    for (int i = 0; i < MissileSlots; ++i) {
        MissileRecord& m = s.MissileTable[i];
        if (m.Life == 0) {
            continue;
        }
        const EnemyRecord& target = s.EnemyTable[m.Target];
        if (target.Active == 0) {
            m.Life = 1;  // its target is gone: this is its last frame
        }
        --m.Life;
        if (m.Life == 0) {
            SpawnExplosion(m.X, m.Y);
        }
        // Steering every second frame only; a missile at its end still moves and can still hit.
        if (m.Life % 2 == 1) {
            m.Heading += TurnToward(target.X, target.Y, m.X, m.Y, m.Heading);
        }
        m.Heading = WrapHeading(m.Heading);
        HeadingVector(m.Heading, MissileSpeed);
        m.X += s.StepX;
        m.Y += s.StepY;
        s.MissileTrail.X[0][i] = m.X;
        s.MissileTrail.Y[0][i] = m.Y;
        s.MissileTrail.Heading[0][i] = m.Heading;

        if (ProjectileHits(m.X, m.Y, MissileHits)) {
            m.Life = 0;
        }
    }
}

void Game::SmokeTrail() {
    MissileTrailTable& trail = s.MissileTrail;
    for (int i = 0; i < MissileSlots; ++i) {
        // Row 0's position keeps its last value once the missile is gone; the zero Life then
        // travels down the rows and empties the trail.
        trail.Life[0][i] = s.MissileTable[i].Life;
        for (int r = TrailRows - 1; r >= 1; --r) {
            trail.Life[r][i] = trail.Life[r - 1][i];
            trail.X[r][i] = trail.X[r - 1][i];
            trail.Y[r][i] = trail.Y[r - 1][i];
            trail.Heading[r][i] = trail.Heading[r - 1][i];
            if (r >= 2 && trail.Life[r][i] != 0 && IsVisible(trail.X[r][i], trail.Y[r][i])) {
                DrawAtWorld(res.ImageList5, trail.Heading[r][i], trail.X[r][i], trail.Y[r][i]);
            }
        }
    }
}

void Game::MissileDraw() {
    for (const MissileRecord& m : s.MissileTable) {
        if (m.Life != 0 && IsVisible(m.X, m.Y)) {
            DrawAtWorld(res.ImageList8, m.Heading, m.X, m.Y);
        }
    }
}

}  // namespace orv
