// Presentation steps of the combat frame and the scenes; they arrive with the side panel,
// sound cues, mission flow and story scenes.
#include "game/game.h"

namespace orv {

void Game::PlaySoundCue() {}
void Game::DrawRadar() {}
void Game::DrawSidePanel() {}
void Game::MissionIntro() {}
void Game::GameOverStep() {}
void Game::MissionCompleteStep() {}
void Game::ZoomIn() {}
void Game::PlayScene() {}
void Game::ShowOptions() {}

void Game::PlaySoundFile(const char* name) {
    host.PlaySound(DataDir + name);
}

}  // namespace orv
