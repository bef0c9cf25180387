#include "platform/user_files.h"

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

std::string BaseDir(const std::string& xdg, const std::string& home, const char* fallback) {
    if (!xdg.empty() && xdg.front() == '/') {
        return WithSlash(xdg);
    }
    if (!home.empty() && home.front() == '/') {
        return WithSlash(home) + fallback;
    }
    return "";
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

UserEnvironment UserEnvironment::FromProcess() {
    return {Env("HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_DATA_HOME")};
}

std::string ConfigHome(const UserEnvironment& env) {
    return BaseDir(env.xdgConfigHome, env.home, ".config/");
}

std::string DataHome(const UserEnvironment& env) {
    return BaseDir(env.xdgDataHome, env.home, ".local/share/");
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
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error != nullptr) {
                *error = path + ": " + std::strerror(errno);
            }
            return false;
        }
    }
    struct stat st {};
    const int failure = ::stat(dir.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (failure != 0 && error != nullptr) {
        *error = dir + ": " + std::strerror(failure);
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

}  // namespace plat
