#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

namespace {

// Opens path for reading if it is a regular file of at most maxBytes; otherwise -1 with the
// reason in result. The file's size goes to *size.
int OpenRegularFile(const std::string& path, size_t maxBytes, FileRead& result, size_t* size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.missing = errno == ENOENT || errno == ENOTDIR;
        result.error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        result.error = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        result.error = "not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result.error = "too large (" + std::to_string(st.st_size) + " bytes, at most " +
                       std::to_string(maxBytes) + ")";
    } else {
        *size = static_cast<size_t>(st.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
    FileRead result;
    size_t size = 0;
    const int fd = OpenRegularFile(path, maxBytes, result, &size);
    if (fd < 0) {
        return result;
    }
    result.bytes.resize(size);
    size_t got = 0;
    // A file that grows while we read is cut at the size it had; one that shrinks ends early.
    while (got < result.bytes.size()) {
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.error = std::strerror(errno);
            break;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    result.bytes.resize(got);
    result.ok = result.error.empty();
    ::close(fd);
    if (!result.ok) {
        result.bytes.clear();
    }
    return result;
}

bool CanReadRegularFile(const std::string& path, size_t maxBytes) {
    FileRead result;
    size_t size = 0;
    const int fd = OpenRegularFile(path, maxBytes, result, &size);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace plat
