// Enemy weapons: straight shots, turret shots and homing photon torpedoes. The player cannot
// shoot any of them down; each ends by hitting the ship, by leaving its range or by burning out.
#include <cmath>

#include "game/angles.h"
#include "game/game.h"
#include "platform/rounding.h"

namespace orv {

namespace {

constexpr int32_t ShotSpeed = 20;
constexpr int32_t PhotonSpeed = 13;
constexpr int32_t PhotonLife = 100;
constexpr float PhotonTurn = PiF / 36.0f;  // 5 degrees per frame
constexpr int32_t TurretShotRange = 800;   // from the BigShip

}  // namespace

bool Game::ReachesShip(int32_t x, int32_t y) const {
    // A wreck is no target any more.
    return s.Shield > -10 && InSquare(s.ShipX - 12, s.ShipY - 12, 24, x + 8, y + 8);
}

// The caller has already freed the weapon's slot.
void Game::ShipHit() {
    s.Shield -= 20;
    s.SoundCue = s.Shield <= -10 ? 2 : 4;
    s.ShipHitFlash = 10;
    s.MessageCode = 2;
    s.MessagePending = 1;
    SpawnExplosion(s.ShipX, s.ShipY);
    if (settings.PadRumble == 1) {
        out.Rumble();
    }
}

// ---- Launches

void Game::SpawnEnemyShot(int32_t x, int32_t y, int32_t heading) {
    const int slot = FindFreeSlot(s.EnemyShotTable, &ShotRecord::Active);
    if (slot >= 0) {
        s.EnemyShotTable[slot] = {1, x, y, heading};
    }
}

void Game::SpawnTurretShot(int32_t x, int32_t y, int32_t heading) {
    const int slot = FindFreeSlot(s.TurretShotTable, &ShotRecord::Active);
    if (slot >= 0) {
        s.TurretShotTable[slot] = {1, x, y, heading};
    }
}

bool Game::LaunchPhoton(int32_t x, int32_t y, bool withSoundCue) {
    // The warning goes out even when both tubes are busy.
    s.MessageCode = 3;
    s.MessagePending = 1;
    const int slot = FindFreeSlot(s.PhotonTable, &PhotonRecord::Life);
    if (slot < 0) {
        return false;
    }
    // AnimFrame and PhotonAngle carry over: a new torpedo leaves in its predecessor's direction.
    PhotonRecord& p = s.PhotonTable[slot];
    p.Life = PhotonLife;
    p.X = x;
    p.Y = y;
    if (withSoundCue) {
        s.SoundCue = 3;
    }
    return true;
}

// ---- Straight shots: they live only inside the drawn window

void Game::EnemyShotPass() {
    for (ShotRecord& shot : s.EnemyShotTable) {
        if (shot.Active == 1 && IsVisible(shot.X, shot.Y)) {
            HeadingVector(shot.Heading, ShotSpeed);
            shot.X += s.StepX;
            shot.Y += s.StepY;
        }
    }
    for (ShotRecord& shot : s.EnemyShotTable) {
        if (shot.Active == 0) {
            continue;
        }
        if (!IsVisible(shot.X, shot.Y)) {
            shot.Active = 0;
            continue;
        }
        DrawAtWorld(res.ImageList2, shot.Heading, shot.X, shot.Y);
        if (ReachesShip(shot.X, shot.Y)) {
            shot.Active = 0;
            ShipHit();
        }
    }
}

// ---- Turret shots: they fly on out of view and end at a fixed range from the BigShip

void Game::TurretShotPass() {
    const EnemyRecord& big = s.EnemyTable[SlotBigShip];
    for (ShotRecord& shot : s.TurretShotTable) {
        if (shot.Active == 1 && Distance(shot.X, shot.Y, big.X, big.Y) < TurretShotRange) {
            HeadingVector(shot.Heading, ShotSpeed);
            shot.X += s.StepX;
            shot.Y += s.StepY;
        } else {
            shot.Active = 0;
        }
    }
    for (ShotRecord& shot : s.TurretShotTable) {
        if (shot.Active == 0 || !IsVisible(shot.X, shot.Y)) {
            continue;
        }
        DrawAtWorld(res.ImageList2, shot.Heading, shot.X, shot.Y);
        if (ReachesShip(shot.X, shot.Y)) {
            shot.Active = 0;
            ShipHit();
        }
    }
}

// ---- Photon torpedoes

void Game::SteerPhoton(int slot) {
    PhotonRecord& p = s.PhotonTable[slot];
    float a = s.PhotonAngle[slot];
    const float diff = AngleDiff(Bearing(s.ShipX, s.ShipY, p.X, p.Y), a);
    if (diff != 0.0f) {
        a = diff <= PiF ? a + PhotonTurn : a - PhotonTurn;
    }
    if (a > TwoPiF) {
        a -= TwoPiF;
    }
    if (a < 0.0f) {
        a += TwoPiF;
    }
    s.PhotonAngle[slot] = a;
    p.X += plat::RoundEven(std::cos(static_cast<double>(a)) * PhotonSpeed);
    p.Y += plat::RoundEven(std::sin(static_cast<double>(a)) * PhotonSpeed);
    --p.Life;
    if (p.Life == 0) {
        SpawnExplosion(p.X, p.Y);  // burnt out: a flash, no damage
    }
}

void Game::PhotonPass() {
    for (int slot = 0; slot < PhotonSlots; ++slot) {
        PhotonRecord& p = s.PhotonTable[slot];
        if (p.Life != 0) {
            SteerPhoton(slot);
        }
        if (p.Life != 0 && IsVisible(p.X, p.Y)) {
            // The animation only runs while the torpedo is in view.
            ++p.AnimFrame;
            if (p.AnimFrame == 6) {
                p.AnimFrame = 0;
            }
            DrawAtWorld(res.ImageList2, 40 + p.AnimFrame, p.X, p.Y);
        }
        if (p.Life != 0 && ReachesShip(p.X, p.Y)) {
            p.Life = 0;
            ShipHit();
        }
    }
}

}  // namespace orv
