#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <streambuf>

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

std::optional<std::string> RealFolder(const std::string& folder) {
    char* real = ::realpath(folder.c_str(), nullptr);
    if (real == nullptr) {
        return std::nullopt;
    }
    std::string result = real;
    std::free(real);
    return result;
}

bool Inside(const std::string& folder, const std::string& base) {
    return folder == base || folder.starts_with(base == "/" ? base : base + "/");
}

// The file a write to path really replaces: where a chain of symbolic links ends when that lies
// in the first link's own folder or below it; otherwise the link itself, so nothing outside is
// touched. nullopt with errno set when the chain cannot be followed.
std::optional<std::string> FileToReplace(const std::string& path) {
    std::string current = path;
    bool linked = false;
    for (int hops = 0;; ++hops) {
        if (hops == 40) {
            errno = ELOOP;
            return std::nullopt;
        }
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                break;
            }
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            break;
        }
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) {
            return std::nullopt;
        }
        if (static_cast<size_t>(n) >= target.size()) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        target.resize(static_cast<size_t>(n));
        current = target.starts_with('/') ? target : FolderOf(current) + "/" + target;
        linked = true;
    }
    if (!linked) {
        return path;
    }
    const auto base = RealFolder(FolderOf(path));
    const auto folder = RealFolder(FolderOf(current));
    if (base && folder && Inside(*folder, *base)) {
        return current;
    }
    return path;
}

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

// What a write to path does: which file it replaces, and the old file's permissions when there
// is one to keep. Everything that would refuse the write is found here, before anything is
// written.
struct Plan {
    std::string target;
    bool keepOld = false;
    struct stat old {};
};

bool PlanWrite(const std::string& path, Plan* plan, std::string* error) {
    if (path.empty()) {
        SetError(error, "no file name given");
        return false;
    }
    const std::optional<std::string> target = FileToReplace(path);
    if (!target) {
        SetError(error, std::strerror(errno));
        return false;
    }
    plan->target = *target;
    struct stat& old = plan->old;
    if (::lstat(target->c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            SetError(error, std::strerror(EISDIR));
            return false;
        }
        if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
            // Never opened: a FIFO without a reader would block, a device may act on an open.
            SetError(error, std::string("not a regular file (") + KindOf(old.st_mode) + ")");
            return false;
        }
        // Root may write anything, but a file nobody may write is meant to stay as it is.
        if (S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0) {
            SetError(error, "read-only file");
            return false;
        }
        if (S_ISREG(old.st_mode) && ::access(target->c_str(), W_OK) != 0) {
            SetError(error, std::strerror(errno));
            return false;
        }
        plan->keepOld = S_ISREG(old.st_mode);
    } else if (errno != ENOENT) {
        SetError(error, std::strerror(errno));
        return false;
    }
    // The new file is made in the folder: a folder that refuses is named as what failed.
    const std::string folder = FolderOf(*target);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) {
        SetError(error, errno == ENOENT ? "folder " + folder + " does not exist"
                                        : "folder " + folder + ": " + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(dir.st_mode)) {
        SetError(error, folder + " is not a folder");
        return false;
    }
    if ((dir.st_mode & 0222) == 0) {
        SetError(error, "folder " + folder + " is read-only");
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        SetError(error, "folder " + folder + " cannot be written (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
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

bool WriteAll(int fd, const char* data, size_t left, int* failure) {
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

// Creates the temporary file of a planned write, with the old file's owner and mode.
int CreateTemp(const Plan& plan, std::string* temp, std::string* error) {
    RemoveStaleTemps(plan.target);
    *temp = TempName(plan.target, ::getpid());
    const int fd =
        ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        SetError(error, std::strerror(errno));
        return -1;
    }
    if (plan.keepOld) {
        // Where we may not give the file away, it stays ours; the mode is kept either way
        // (set after the owner, which would clear set-id bits).
        [[maybe_unused]] const int ignored = ::fchown(fd, plan.old.st_uid, plan.old.st_gid);
        ::fchmod(fd, plan.old.st_mode & 07777);
    }
    return fd;
}

// Puts a written temporary file in the target's place; on failure removes it. failure holds
// the first error of the writes before.
bool Finish(int fd, const std::string& temp, const std::string& target, int failure,
            std::string* error) {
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

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path) {
    if (const std::optional<std::string> target = FileToReplace(path)) {
        RemoveStaleTemps(*target);
    }
}

std::string OutputRefusal(const std::string& path) {
    Plan plan;
    std::string error;
    return PlanWrite(path, &plan, &error) ? std::string() : error;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    Plan plan;
    if (!PlanWrite(path, &plan, error)) {
        return false;
    }
    std::string temp;
    const int fd = CreateTemp(plan, &temp, error);
    if (fd < 0) {
        return false;
    }
    int failure = 0;
    WriteAll(fd, bytes.data(), bytes.size(), &failure);
    return Finish(fd, temp, plan.target, failure, error);
}

// Collects the stream's bytes and writes them out in large pieces, keeping the first error.
class OutputFile::Buffer final : public std::streambuf {
  public:
    explicit Buffer(int fd) : fd_(fd) { setp(space_.data(), space_.data() + space_.size()); }
    int Failure() const { return failure_; }

  protected:
    int_type overflow(int_type c) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

  private:
    bool Drain() {
        const size_t n = static_cast<size_t>(pptr() - pbase());
        setp(space_.data(), space_.data() + space_.size());
        if (failure_ == 0 && n > 0) {
            WriteAll(fd_, space_.data(), n, &failure_);
        }
        return failure_ == 0;
    }

    int fd_;
    int failure_ = 0;
    std::array<char, 1 << 16> space_{};
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

bool OutputFile::Open(const std::string& path, std::string* error) {
    Plan plan;
    if (fd_ >= 0 || !PlanWrite(path, &plan, error)) {
        return false;
    }
    fd_ = CreateTemp(plan, &temp_, error);
    if (fd_ < 0) {
        return false;
    }
    target_ = plan.target;
    buffer_ = std::make_unique<Buffer>(fd_);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    return true;
}

bool OutputFile::IsOpen() const {
    return fd_ >= 0;
}

std::ostream& OutputFile::Stream() {
    return *stream_;
}

bool OutputFile::Commit(std::string* error) {
    if (fd_ < 0) {
        SetError(error, "not open");
        return false;
    }
    stream_->flush();
    const int fd = fd_;
    fd_ = -1;
    return Finish(fd, temp_, target_, buffer_->Failure(), error);
}

}  // namespace plat
