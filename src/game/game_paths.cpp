#include "game/game_paths.h"

#include <filesystem>

#include "platform/file_read.h"
#include "platform/ini_profile.h"

#ifndef ORVALIS_DATA_FROM_BIN
#define ORVALIS_DATA_FROM_BIN "../share/orvalis"
#endif
#ifndef ORVALIS_LOCALE_FROM_BIN
#define ORVALIS_LOCALE_FROM_BIN "../share/locale"
#endif

namespace orv {

namespace fs = std::filesystem;

namespace {

// The player's folder under each XDG base directory.
constexpr const char* kUserFolder = "orvalis/";

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string Folder(const fs::path& path) {
    std::string folder = path.lexically_normal().string();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace

GamePaths PathsBesideExecutable(const std::string& exePath) {
    const fs::path exe(exePath);
    const std::string folder = Folder(exe.parent_path());
    GamePaths paths;
    paths.DataDir = folder + "Data/";
    paths.LocaleDir = folder + "locale/";
    paths.IniPath = fs::path(exe).replace_extension(".INI").string();
    paths.UserDir = folder;
    return paths;
}

GamePaths ResolvePaths(const std::string& exePath, const std::string& settingsOverride,
                       const plat::UserEnvironment& env) {
    GamePaths paths = PathsBesideExecutable(exePath);
    const std::string exeDir = paths.UserDir;
    const std::string besideIni = paths.IniPath;
    const std::string installed = Folder(fs::path(exeDir) / ORVALIS_DATA_FROM_BIN);
    const bool originalLayout = IsFolder(paths.DataDir) || !IsFolder(installed + "Data");
    if (!originalLayout) {
        paths.DataDir = installed + "Data/";
        paths.LocaleDir = Folder(fs::path(exeDir) / ORVALIS_LOCALE_FROM_BIN);
    }
    // An installed game never writes beside its executable, even where it could (root, or an
    // installation in the player's own folders): bin/ is no place for settings and pictures.
    const std::string configHome = plat::ConfigHome(env);
    const std::string dataHome = plat::DataHome(env);
    const bool beside = originalLayout && plat::FolderWritable(exeDir);
    if (!beside) {
        // Reading follows the same order: a player's file beside the program comes first.
        if (plat::IsRegularFile(besideIni)) {
            paths.FirstIniSource = besideIni;
        } else if (!originalLayout && plat::IsRegularFile(installed + "default.INI")) {
            paths.FirstIniSource = installed + "default.INI";
        }
        if (configHome.empty() || dataHome.empty()) {
            paths.InMemory = true;
            paths.IniPath = paths.FirstIniSource;
            paths.UserDir.clear();
            paths.FirstIniSource.clear();
        } else {
            paths.IniPath = configHome + kUserFolder + fs::path(besideIni).filename().string();
            paths.UserDir = dataHome + kUserFolder;
        }
    }
    if (!settingsOverride.empty()) {
        paths.IniPath = settingsOverride;
        paths.FirstIniSource.clear();
    }
    return paths;
}

GamePaths ResolvePaths(const std::string& exePath, const std::string& settingsOverride) {
    return ResolvePaths(exePath, settingsOverride, plat::UserEnvironment::FromProcess());
}

bool CopyFirstSettings(const GamePaths& paths, std::string* error) {
    if (paths.FirstIniSource.empty() || paths.IniPath.empty()) {
        return true;
    }
    return plat::CopyIfMissing(paths.FirstIniSource, paths.IniPath, plat::IniFile::MaxBytes, error);
}

}  // namespace orv
