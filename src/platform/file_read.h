#pragma once
// Reading files the game did not write itself (data files, demo scripts, the settings file).
// Only a regular file of a sane size is read: a directory, a FIFO or a device is refused with
// its reason, and opening never blocks (a FIFO without a writer would hang the game).

#include <cstddef>
#include <string>

namespace plat {

struct FileRead {
    bool ok = false;
    bool missing = false;  // there is no such file (as opposed to one that cannot be read)
    std::string bytes;
    std::string error;  // why it could not be read, without the file name: "Is a directory"
};

FileRead ReadRegularFile(const std::string& path, size_t maxBytes);

// Whether ReadRegularFile(path, maxBytes) would read the file now: it opens it (without
// blocking) and checks its type and size, but reads nothing.
bool CanReadRegularFile(const std::string& path, size_t maxBytes);

// Whether path names a regular file (following links); false for anything else or nothing.
bool IsRegularFile(const std::string& path);

}  // namespace plat
