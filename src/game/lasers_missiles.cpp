// The player's weapons: lasers, the target lock, homing missiles and their smoke.
#include "game/game.h"

namespace orv {

void Game::FireLaser() {}
void Game::LaserPass() {}
void Game::LockTarget(int /*slot*/) {}
void Game::TargetLockStep() {}
void Game::MissileLaunch() {}
void Game::MissileFlight() {}
void Game::SmokeTrail() {}
void Game::MissileDraw() {}

}  // namespace orv
