#include "game/game_paths.h"

#include <filesystem>

namespace orv {

namespace fs = std::filesystem;

GamePaths PathsBesideExecutable(const std::string& exePath) {
    const fs::path exe(exePath);
    std::string folder = exe.parent_path().string();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    GamePaths paths;
    paths.DataDir = folder + "Data/";
    paths.IniPath = fs::path(exe).replace_extension(".INI").string();
    paths.UserDir = folder;
    return paths;
}

GamePaths ResolvePaths(const std::string& exePath, const std::string& settingsOverride) {
    GamePaths paths = PathsBesideExecutable(exePath);
    if (!settingsOverride.empty()) {
        paths.IniPath = settingsOverride;
    }
    return paths;
}

}  // namespace orv
