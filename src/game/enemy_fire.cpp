// Enemy weapons: straight shots, turret shots and homing photon torpedoes.
#include "game/game.h"

namespace orv {

void Game::EnemyShotPass() {}
void Game::TurretShotPass() {}
void Game::PhotonPass() {}
void Game::SpawnEnemyShot(int32_t /*x*/, int32_t /*y*/, int32_t /*heading*/) {}
void Game::SpawnTurretShot(int32_t /*x*/, int32_t /*y*/, int32_t /*heading*/) {}
bool Game::LaunchPhoton(int32_t /*x*/, int32_t /*y*/, bool /*withSoundCue*/) { return false; }
void Game::SteerPhoton(int /*slot*/) {}
void Game::ShipHit() {}

}  // namespace orv
