#pragma once
// Internal to the platform layer: replaces a file in one step, so a failed write leaves the old
// file as it was and never a half-written one.
//  - The bytes go to a temporary file beside the target ("NAME.<pid>.tmp"), which is renamed over
//    it; on any failure the temporary file is removed. One left behind by a run that was killed
//    while writing is removed by the next write.
//  - A symbolic link is written through: the file it points to is replaced, the link stays.
//  - A target that exists but is no regular file (a folder, a FIFO, a device) or is read-only is
//    left alone and the write fails.
//  - The replaced file keeps its permission bits (and its owner and group where allowed).

#include <string>
#include <string_view>

namespace plat {

// On failure returns false and puts the reason (no file name) in *error.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// Removes what killed runs left of their writes to path (also done by every write).
void RemoveStaleTemporaryFiles(const std::string& path);

}  // namespace plat
