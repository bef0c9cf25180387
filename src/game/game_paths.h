#pragma once
// Where the game reads its data and keeps the player's files, decided once before start-up.
//
// Data: the "Data" folder beside the executable (the original layout, and the build folder),
// else the installed data folder (share/orvalis/Data, found from the executable's folder). The
// catalogues of the texts in other languages lie beside it in "locale", or in the installed
// locale folder (share/locale).
// The player's files (the settings file named after the executable, "Omake/", "time.tim"): beside
// the executable in the original layout when its folder is writable; otherwise in the XDG places,
// the settings under $XDG_CONFIG_HOME/orvalis/, the rest under $XDG_DATA_HOME/orvalis/.

#include <string>

#include "platform/user_files.h"

namespace orv {

struct GamePaths {
    std::string DataDir;  // sprites, sounds and story pictures; ends with '/'
    // The catalogues: <LocaleDir><language>/LC_MESSAGES/orvalis.mo; ends with '/'.
    std::string LocaleDir;
    std::string IniPath;  // the settings file
    std::string
        UserDir;  // the bonus-picture folder "Omake/" and the completion record; ends with '/'
    // The settings a player starts from when IniPath does not exist yet: the installation's
    // default file, or a settings file left beside a read-only executable. Empty for none.
    std::string FirstIniSource;
    // No place for the player's files (no home folder anywhere, and none beside the program):
    // IniPath is only read (the settings the player would start from, if any, unless the
    // command line named a settings file), UserDir is empty, and the run keeps what it changes
    // in memory.
    bool InMemory = false;
};

// The layout beside the executable: its "Data" folder, the settings file named after it with the
// extension ".INI" ("shooter" reads "shooter.INI"), and the player's files in its folder.
GamePaths PathsBesideExecutable(const std::string& exePath);

// The paths of a run (see above), with the settings file the command line named instead, if any.
// Without a usable $HOME the account's home is used; without that either, the player's files
// stay in memory (never beside an installed program).
GamePaths ResolvePaths(const std::string& exePath, const std::string& settingsOverride,
                       const plat::UserEnvironment& env);
GamePaths ResolvePaths(const std::string& exePath, const std::string& settingsOverride);

// First run: copies FirstIniSource to IniPath when the player has no settings file yet. False,
// with the reason in *error, when the copy failed; the game then starts from its built-in
// defaults.
bool CopyFirstSettings(const GamePaths& paths, std::string* error);

}  // namespace orv
