// The seven enemy kinds: their behaviour routines and their passes in the frame.
//
// Every routine first counts the craft's phase (its Active word) and acts when the phase reaches
// the kind's value; the moving kinds then take one movement step.
#include "game/angles.h"
#include "game/game.h"

namespace orv {

namespace {

// The ship is "out of band" when it is too close or too far for the kind's middle-distance
// wandering; then the craft aims (or dodges) instead.
bool OutOfBand(int32_t distance, const ParamRecord& p) {
    return distance >= p.FarRange || distance < p.NearRange;
}

bool InBand(int32_t distance, const ParamRecord& p) {
    return p.NearRange <= distance && distance < p.FarRange;
}

}  // namespace

// ---- Helpers shared by the kinds

void Game::MoveCraft(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    if (e.Active == 16) {
        e.Active = 1;
    }
    e.Heading = WrapHeading(e.Heading);
    HeadingVector(e.Heading, e.Speed);
    e.X += s.StepX;
    e.Y += s.StepY;
    // Each edge reverses on its own, so a corner adds 16 and leaves the heading as it was.
    if (e.X < AreaLeft) {
        e.Heading += 8;
    }
    if (e.X > AreaRight) {
        e.Heading += 8;
    }
    if (e.Y < AreaTop) {
        e.Heading += 8;
    }
    if (e.Y > AreaBottom) {
        e.Heading += 8;
    }
    if (e.Heading > 15) {
        e.Heading -= 16;
    }
}

void Game::AimCraft(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    e.Heading = WrapHeading(e.Heading + TurnToward(s.ShipX - 8, s.ShipY - 8, e.X, e.Y, e.Heading));
}

void Game::WanderCraft(int slot) {
    // Left unwrapped: the movement step wraps it.
    s.EnemyTable[slot].Heading += rng.Next(2) == 0 ? 1 : -1;
}

void Game::DodgeTrigger(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    if (e.DodgeCount != 0 || !IsVisible(e.X, e.Y)) {
        return;
    }
    // The rear half-plane runs from abeam right (included) to abeam left (excluded).
    const float b = Bearing(s.ShipX, s.ShipY, e.X, e.Y);
    if (InArc(b, static_cast<float>(e.Heading) * PiOver8F, PiF)) {
        e.DodgeCount = 6;
        e.DodgeTurn = TurnToward(s.ShipX - 8, s.ShipY - 8, e.X, e.Y, e.Heading);
    }
}

// ---- The behaviour routines

void Game::DodgeOrTurn(EnemyRecord& e) const {
    if (e.DodgeCount != 0) {
        --e.DodgeCount;
        e.Heading -= e.DodgeTurn;  // one step away from the ship
    } else {
        e.Heading += TurnToward(s.ShipX - 8, s.ShipY - 8, e.X, e.Y, e.Heading);
    }
    // Left unwrapped: the boss adjusts its speed before wrapping.
}

void Game::FighterAStep(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    const ParamRecord& p = s.EnemyParams[ParamFighterA];
    const int32_t distance = Distance(s.ShipX, s.ShipY, e.X, e.Y);
    ++e.Active;
    if (e.Active == p.AimPhase && OutOfBand(distance, p)) {
        e.Active = 1;
        AimCraft(slot);
        if (IsVisible(e.X, e.Y)) {
            SpawnEnemyShot(e.X, e.Y, e.Heading);
        }
    }
    if (e.Active == 10 && InBand(distance, p)) {
        e.Active = 1;
        WanderCraft(slot);
    }
    MoveCraft(slot);
}

void Game::FighterBStep(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    const ParamRecord& p = s.EnemyParams[ParamFighterB];
    const int32_t distance = Distance(s.ShipX, s.ShipY, e.X, e.Y);
    ++e.Active;
    if (e.Active == p.AimPhase && OutOfBand(distance, p)) {
        e.Active = 1;
        AimCraft(slot);
        // The dice are only thrown at torpedo range.
        if (distance > 150 && distance < 800 && rng.Next(20) > 15) {
            LaunchPhoton(e.X, e.Y, true);
        }
    }
    if (e.Active == 15 && InBand(distance, p)) {
        e.Active = 1;
        WanderCraft(slot);
    }
    MoveCraft(slot);
}

void Game::FighterCStep(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    const ParamRecord& p = s.EnemyParams[ParamFighterC];
    const int32_t distance = Distance(s.ShipX, s.ShipY, e.X, e.Y);
    ++e.Active;
    DodgeTrigger(slot);
    if (e.Active == p.AimPhase && OutOfBand(distance, p)) {
        e.Active = 1;
        DodgeOrTurn(e);
        e.Heading = WrapHeading(e.Heading);
        if (IsVisible(e.X, e.Y)) {
            SpawnEnemyShot(e.X, e.Y, e.Heading);
        }
    }
    if (e.Active == 15 && InBand(distance, p)) {
        e.Active = 1;
        WanderCraft(slot);
    }
    MoveCraft(slot);
}

void Game::EscortStep(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    // Escorts guard the BigShip's position, even after it has gone.
    const EnemyRecord& big = s.EnemyTable[SlotBigShip];
    const int32_t guardDistance = Distance(s.ShipX, s.ShipY, big.X, big.Y);
    ++e.Active;
    if (e.Active == 5 && guardDistance <= 1000) {
        e.Active = 1;
        AimCraft(slot);
        if (IsVisible(e.X, e.Y)) {
            SpawnEnemyShot(e.X, e.Y, e.Heading);
        }
    }
    if (e.Active == 8 && guardDistance > 1000) {
        e.Active = 1;
        e.Heading += TurnToward(big.X, big.Y, e.X, e.Y, e.Heading);
    }
    MoveCraft(slot);
}

void Game::BossStep() {
    constexpr int slot = SlotBoss;
    EnemyRecord& e = s.EnemyTable[slot];
    const ParamRecord& p = s.EnemyParams[ParamBoss];
    const int32_t distance = Distance(s.ShipX, s.ShipY, e.X, e.Y);
    ++e.Active;
    DodgeTrigger(slot);
    if (s.BossAlert != 0) {
        --s.BossAlert;
    }
    if (e.Active == p.AimPhase && OutOfBand(distance, p)) {
        e.Active = 1;
        DodgeOrTurn(e);
        // Matches the ship's pace, but never idles below 10; alerted, it races up to 12.
        if (s.BossAlert == 0) {
            if (e.Speed < s.SpeedLevel) {
                ++e.Speed;
            } else if (e.Speed > s.SpeedLevel && e.Speed > 10) {
                --e.Speed;
            }
        } else if (e.Speed < 12) {
            ++e.Speed;
        }
        e.Heading = WrapHeading(e.Heading);
        if (IsVisible(e.X, e.Y)) {
            SpawnEnemyShot(e.X, e.Y, e.Heading);
        }
    }
    if (e.Active == 8 && InBand(distance, p)) {
        e.Active = 1;
        WanderCraft(slot);
    }
    MoveCraft(slot);
}

void Game::TurretStep(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    ++e.Active;
    if (e.Active == s.EnemyParams[ParamTurret].AimPhase) {
        e.Active = 1;
        AimCraft(slot);
        if (Distance(s.ShipX, s.ShipY, e.X, e.Y) < 800 && rng.Next(20) > 8) {
            SpawnTurretShot(e.X, e.Y, e.Heading);
        }
    }
}

void Game::BigShipStep() {
    EnemyRecord& e = s.EnemyTable[SlotBigShip];
    ++e.Active;  // no wrap: it only runs while in view, where it is always in range
    const int32_t distance = Distance(s.ShipX, s.ShipY, e.X, e.Y);
    if (e.Active == s.EnemyParams[ParamBigShip].AimPhase && distance < 800) {
        e.Active = 1;
        if (distance > 150) {
            // The two tubes sit 20 pixels apart: the slot number picks the tube.
            const int tube = FindFreeSlot(s.PhotonTable, &PhotonRecord::Life);
            LaunchPhoton(e.X + 20 * (tube < 0 ? 0 : tube), e.Y + 20, false);
        }
    }
}

// ---- The craft passes of the frame

void Game::CraftPass(int slot) {
    EnemyRecord& e = s.EnemyTable[slot];
    if (e.Active == 0) {
        return;
    }
    const plat::ImageList* list = &res.ImageList1;
    int picture = 0;
    if (slot <= 3) {
        FighterAStep(slot);
        picture = 16;
    } else if (slot <= 5) {
        FighterBStep(slot);
        picture = 32;
    } else if (slot <= 7) {
        FighterCStep(slot);
        picture = 48;
    } else if (slot <= 9) {
        EscortStep(slot);
        list = &res.ImageList7;
    } else if (slot == SlotBoss) {
        BossStep();
        list = &res.ImageList7;
        picture = 16;
    } else {
        TurretStep(slot);
        list = &res.ImageList7;
        picture = 32;
    }
    if (IsVisible(e.X, e.Y)) {
        DrawAtWorld(*list, picture + e.Heading, e.X, e.Y);
        if (slot == SlotBoss) {
            // The blink counts down only in frames in which the boss is drawn.
            BossHitBlink();
        }
    }
}

void Game::CraftFirstGroup() {
    // FighterA, then Escort, then FighterC, then the Boss.
    constexpr int order[] = {0, 1, 2, 3, 8, 9, 6, 7, SlotBoss};
    for (int slot : order) {
        CraftPass(slot);
    }
}

void Game::BigShipPass() {
    EnemyRecord& e = s.EnemyTable[SlotBigShip];
    if (e.Active == 0) {
        return;
    }
    // The hull is far larger than one sprite: any of its four corner points brings it into play.
    const bool inView = IsVisible(e.X, e.Y) || IsVisible(e.X + 32, e.Y) ||
                        IsVisible(e.X, e.Y + 80) || IsVisible(e.X + 32, e.Y + 80);
    if (!inView) {
        return;
    }
    BigShipStep();
    DrawAtWorld(res.ImageList6, 0, e.X, e.Y);
}

void Game::TurretPass() {
    for (int slot = SlotTurret0; slot <= SlotTurret0 + 1; ++slot) {
        CraftPass(slot);
    }
}

void Game::FighterBPass() {
    for (int slot = SlotFighterB0; slot <= SlotFighterB0 + 1; ++slot) {
        CraftPass(slot);
    }
}

}  // namespace orv
