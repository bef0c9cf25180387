#pragma once
// Where a player's own files may go: the XDG base directories, folders that can be written, and
// the first copy of a file that ships with the game.

#include <cstddef>
#include <string>

namespace plat {

// The environment the places depend on, read once (tests give their own).
struct UserEnvironment {
    std::string home;           // $HOME
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME
    std::string xdgDataHome;    // $XDG_DATA_HOME
    std::string accountHome;    // the home folder the user database gives (getpwuid)
    static UserEnvironment FromProcess();
};

// $XDG_CONFIG_HOME, else HOME/.config; $XDG_DATA_HOME, else HOME/.local/share, where HOME is
// $HOME, or the account's home when $HOME is unset or not absolute. A relative path counts as
// unset, as the XDG rules say. Empty when there is no usable place; otherwise with a trailing
// slash.
std::string ConfigHome(const UserEnvironment& env);
std::string DataHome(const UserEnvironment& env);

// Whether this process may create and replace files in dir.
bool FolderWritable(const std::string& dir);

// Creates dir and its missing parents, each new one private to the player (mode 0700, as the
// XDG rules ask for). False with the reason in *error when it cannot ("cannot create folder
// P: why", naming the folder that failed).
bool MakeFolders(const std::string& dir, std::string* error);

// Copies from to to when to does not exist yet, creating its folder; from must be a regular file
// of at most maxBytes. False with the reason in *error when nothing could be copied.
bool CopyIfMissing(const std::string& from, const std::string& to, size_t maxBytes,
                   std::string* error);

// The running executable's full path as the system gives it, bytes as they are (nothing
// converts them, so a folder name that is no UTF-8 still names its folder); empty if unknown.
std::string ExecutablePath();

// For a folder the game keeps inside another one (the bonus pictures' folder): false, with the
// reason, when it is a symbolic link that leads outside its parent, so that nothing of the game's
// is written there. A link within the parent, a real folder and no folder yet are fine.
bool FolderStaysInside(const std::string& folder, std::string* error);

}  // namespace plat
