// The seven enemy kinds: their behaviour routines and their passes in the frame.
#include "game/game.h"

namespace orv {

void Game::CraftFirstGroup() {}
void Game::BigShipPass() {}
void Game::TurretPass() {}
void Game::FighterBPass() {}
void Game::FighterAStep(int /*slot*/) {}
void Game::FighterBStep(int /*slot*/) {}
void Game::FighterCStep(int /*slot*/) {}
void Game::EscortStep(int /*slot*/) {}
void Game::BossStep() {}
void Game::TurretStep(int /*slot*/) {}
void Game::BigShipStep() {}
void Game::MoveCraft(int /*slot*/) {}

}  // namespace orv
