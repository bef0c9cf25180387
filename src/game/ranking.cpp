// The settings file and the five-entry ranking.
#include "game/game.h"

namespace orv {

void Game::ReadSettings() {}
void Game::CheckSceneFiles() {}
void Game::WriteSettings() {}
void Game::LoadRanking() {}
void Game::SaveRanking() {}
void Game::EnterRanking() {}
void Game::ResetRanking() {}

}  // namespace orv
