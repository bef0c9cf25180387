#pragma once
// A folder made unwritable for the length of a test.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace orvtest {

// Makes a folder unwritable even for root (where permission bits are not enough), if possible.
class LockedFolder {
  public:
    explicit LockedFolder(const std::filesystem::path& p) : path_(p) {
        std::filesystem::permissions(
            path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (Writable()) {
            fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
            }
        }
    }
    ~LockedFolder() {
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    }
    bool Writable() const {
        const std::string probe = (path_ / "probe").string();
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool immutable_ = false;
};

}  // namespace orvtest
