// Story picture scenes and the completion record.
#include "game/game.h"

namespace orv {

void Game::LoadScenePicture(uint8_t /*n*/) {}
void Game::WriteCompletionRecord() {}

}  // namespace orv
