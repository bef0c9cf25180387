// Explosions in their four slots, the BigShip's death burst and the hit blinks.
#include "game/game.h"

namespace orv {

namespace {
constexpr int ExplosionImageBase = 15;  // ImageList2: frame f shows image 15 + f
constexpr int32_t ExplosionFrames = 8;
constexpr int HitBlinkImage = 0;    // ImageList4: the shield picture
constexpr int ShipScreenPos = 218;  // the ship's picture on the field
}  // namespace

void Game::SpawnExplosion(int32_t x, int32_t y) {
    const int slot = FindFreeSlot(s.ExplosionTable, &ExplosionRecord::Frame);
    if (slot < 0) {
        return;  // all busy: the event that asked for it still takes its full effect
    }
    s.ExplosionTable[slot] = {1, x, y};
}

void Game::AnimateExplosion(int slot) {
    ExplosionRecord& e = s.ExplosionTable[slot];
    // No visibility test: the field clips. Images 16..23, each picture shown for two frames.
    DrawAtWorld(res.ImageList2, ExplosionImageBase + e.Frame, e.X, e.Y);
    ++e.Frame;
    if (e.Frame == ExplosionFrames + 1) {
        e.Frame = 0;
    }
}

void Game::ExplosionStep() {
    for (int slot = 0; slot < ExplosionSlots; ++slot) {
        if (s.ExplosionTable[slot].Frame != 0) {
            AnimateExplosion(slot);
        }
    }
}

void Game::BigShipBurst() {
    EnemyRecord& big = s.EnemyTable[SlotBigShip];
    if (big.HitPoints >= 0) {
        return;
    }
    // The burst counts HitPoints up from -8 to 0 and takes the turrets with it (no points).
    ++big.HitPoints;
    big.Active = 0;
    s.EnemyTable[SlotTurret0].Active = 0;
    s.EnemyTable[SlotTurret0 + 1].Active = 0;
    // Every free slot, not only the first; X is drawn before Y.
    for (ExplosionRecord& e : s.ExplosionTable) {
        if (e.Frame == 0) {
            e.Frame = 1;
            e.X = big.X + rng.Next(32);
            e.Y = big.Y + rng.Next(64);
        }
    }
}

void Game::ShipHitBlink() {
    // With the shield at 0 or below the counter stands still.
    if (s.ShipHitFlash == 0 || s.Shield <= 0) {
        return;
    }
    if (s.ShipHitFlash % 2 == 1) {
        res.ImageList4.Draw(res.FieldSurface, ShipScreenPos, ShipScreenPos, HitBlinkImage);
    }
    --s.ShipHitFlash;
}

void Game::BossHitBlink() {
    if (s.BossHitFlash == 0) {
        return;
    }
    // Set to 10, so the picture shows in every second frame from the frame after the hit.
    if (s.BossHitFlash % 2 == 1) {
        const EnemyRecord& boss = s.EnemyTable[SlotBoss];
        DrawAtWorld(res.ImageList4, HitBlinkImage, boss.X, boss.Y);
    }
    --s.BossHitFlash;
}

}  // namespace orv
