#pragma once
// The game state as JSON, one key per variable name, for tests and bug reports.

#include <string>

namespace orv {

class Game;
std::string DumpStateJson(const Game& game);

}  // namespace orv
