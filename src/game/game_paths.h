#pragma once
// Where the game reads its data and keeps the player's files, decided once before start-up.

#include <string>

namespace orv {

struct GamePaths {
    std::string DataDir;  // sprites, sounds and story pictures; ends with '/'
    std::string IniPath;  // the settings file
    std::string
        UserDir;  // the bonus-picture folder "Omake/" and the completion record; ends with '/'
};

// The layout beside the executable: its "Data" folder, the settings file named after it with the
// extension ".INI" ("shooter" reads "shooter.INI"), and the player's files in its folder.
GamePaths PathsBesideExecutable(const std::string& exePath);

// The paths of a run: the layout beside the executable, with the settings file the command line
// named instead, if any.
GamePaths ResolvePaths(const std::string& exePath, const std::string& settingsOverride);

}  // namespace orv
