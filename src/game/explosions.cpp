// Explosions in their four slots, the BigShip's death burst and the hit blinks.
#include "game/game.h"

namespace orv {

void Game::SpawnExplosion(int32_t x, int32_t y) {
    const int slot = FindFreeSlot(s.ExplosionTable, &ExplosionRecord::Frame);
    if (slot < 0) {
        return;  // all busy: the event that asked for it still takes its full effect
    }
    s.ExplosionTable[slot] = {1, x, y};
}

void Game::AnimateExplosion(int /*slot*/) {}
void Game::ExplosionStep() {}
void Game::BigShipBurst() {}
void Game::ShipHitBlink() {}
void Game::BossHitBlink() {}

}  // namespace orv
