#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace plat {

namespace {

void SetError(std::string* error, const std::string& reason) {
    if (error != nullptr) {
        *error = reason;
    }
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file that is really written; a link to nothing yet gives the
// path it points at. nullopt with errno set when the chain cannot be followed.
std::optional<std::string> FinalTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                return path;
            }
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            return std::nullopt;
        }
        if (static_cast<size_t>(n) >= target.size()) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        target.resize(static_cast<size_t>(n));
        path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

// "NAME.<pid>.tmp" beside the target: the process id tells a stale file from one being written.
std::string TempName(const std::string& target, long pid) {
    return FolderOf(target) + "/" + NameOf(target) + "." + std::to_string(pid) + ".tmp";
}

// Removes temporary files of the target left by processes that no longer run (killed while
// writing). Our own id counts as stale too: we are not writing one right now.
void RemoveStaleTemps(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = NameOf(target) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(".tmp") ||
            name.size() <= prefix.size() + 4) {
            continue;
        }
        const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const long pid = std::stol(std::string(digits));
        const bool running = pid != ::getpid() && pid > 0 &&
                             (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        struct stat st {};
        const std::string path = folder + "/" + std::string(name);
        if (!running && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes, int* failure) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            *failure = errno;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path) {
    if (const std::optional<std::string> target = FinalTarget(path)) {
        RemoveStaleTemps(*target);
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const std::optional<std::string> resolved = FinalTarget(path);
    if (!resolved) {
        SetError(error, std::strerror(errno));
        return false;
    }
    const std::string& target = *resolved;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        SetError(error, std::strerror(EISDIR));
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        SetError(error, "not a regular file");
        return false;
    }
    // Root may write anything, but a file nobody may write is meant to stay as it is.
    if (exists && (old.st_mode & 0222) == 0) {
        SetError(error, "read-only file");
        return false;
    }
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        SetError(error, std::strerror(errno));
        return false;
    }

    RemoveStaleTemps(target);
    const std::string temp = TempName(target, ::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        SetError(error, std::strerror(errno));
        return false;
    }
    if (exists) {
        // Where we may not give the file away, it stays ours; the mode is kept either way
        // (set after the owner, which would clear set-id bits).
        [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    int failure = 0;
    WriteAll(fd, bytes, &failure);
    // On the disk before it takes the old file's place: a power cut leaves old or new, never an
    // empty file.
    if (failure == 0 && ::fsync(fd) != 0) {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure == 0 && std::rename(temp.c_str(), target.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(temp.c_str());
        SetError(error, std::strerror(failure));
        return false;
    }
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace plat
