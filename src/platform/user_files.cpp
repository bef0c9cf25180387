#include "platform/user_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace plat {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

bool Absolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string BaseDir(const std::string& xdg, const UserEnvironment& env, const char* fallback) {
    if (Absolute(xdg)) {
        return WithSlash(xdg);
    }
    if (Absolute(env.home)) {
        return WithSlash(env.home) + fallback;
    }
    if (Absolute(env.accountHome)) {
        return WithSlash(env.accountHome) + fallback;
    }
    return "";
}

std::string AccountHome() {
    // Thread-safe form: start-up may already run other threads (the audio library's).
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return "";
    }
    return found->pw_dir;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

UserEnvironment UserEnvironment::FromProcess() {
    return {Env("HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_DATA_HOME"), AccountHome()};
}

std::string ConfigHome(const UserEnvironment& env) {
    return BaseDir(env.xdgConfigHome, env, ".config/");
}

std::string DataHome(const UserEnvironment& env) {
    return BaseDir(env.xdgDataHome, env, ".local/share/");
}

bool FolderWritable(const std::string& dir) {
    return !dir.empty() && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool MakeFolders(const std::string& dir, std::string* error) {
    std::string path;
    size_t start = 0;
    while (start < dir.size()) {
        const size_t slash = dir.find('/', start);
        const size_t end = slash == std::string::npos ? dir.size() : slash;
        path = dir.substr(0, end);
        start = end + 1;
        if (path.empty()) {
            continue;  // the root
        }
        if (::mkdir(path.c_str(), 0700) == 0) {
            continue;
        }
        std::string why = std::strerror(errno);
        if (errno == EEXIST) {
            // Something is there: fine if it is a folder (or a link to one).
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                continue;
            }
            struct stat link {};
            why = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
                          ::stat(path.c_str(), &st) != 0
                      ? "it is a symbolic link to nothing"
                      : "a file of that name is in the way";
        }
        if (error != nullptr) {
            *error = "cannot create folder " + path + ": " + why;
        }
        return false;
    }
    struct stat st {};
    const int failure = ::stat(dir.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (failure != 0 && error != nullptr) {
        *error = "cannot create folder " + dir + ": " + std::strerror(failure);
    }
    return failure == 0;
}

bool CopyIfMissing(const std::string& from, const std::string& to, size_t maxBytes,
                   std::string* error) {
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        return true;
    }
    const FileRead source = ReadRegularFile(from, maxBytes);
    if (!source.ok) {
        if (error != nullptr) {
            *error = from + ": " + source.error;
        }
        return false;
    }
    if (!MakeFolders(ParentOf(to), error)) {
        return false;
    }
    std::string reason;
    if (!WriteFileAtomically(to, source.bytes, &reason)) {
        if (error != nullptr) {
            *error = to + ": " + reason;
        }
        return false;
    }
    return true;
}

std::string ExecutablePath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) {
            return {};
        }
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool FolderStaysInside(const std::string& folder, std::string* error) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return true;
    }
    const size_t slash = folder.find_last_of('/');
    const std::string parent = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    char* realParent = ::realpath(parent.c_str(), nullptr);
    char* realFolder = ::realpath(folder.c_str(), nullptr);
    const std::string base = realParent != nullptr ? realParent : "";
    const std::string target = realFolder != nullptr ? realFolder : "";
    std::free(realParent);
    std::free(realFolder);
    const bool inside = !base.empty() && !target.empty() &&
                        (target == base || target.starts_with(base == "/" ? base : base + "/"));
    if (!inside && error != nullptr) {
        *error = folder + " is a symbolic link that leads out of " + parent +
                 (target.empty() ? "" : " (to " + target + ")");
    }
    return inside;
}

}  // namespace plat
