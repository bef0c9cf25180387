#pragma once
// Internal to the platform layer: every file the game writes goes through here (the settings, a
// recording, a screenshot, a state dump, the bonus pictures, the completion record, the marker
// byte of a story picture), under one rule:
//  - The bytes go to a temporary file beside the target ("NAME.<pid>.tmp"), which is renamed over
//    it; on any failure the temporary file is removed, so a failed write (a full disk) leaves the
//    old file whole. One left behind by a run that was killed while writing is removed by the
//    next write.
//  - A symbolic link to a file in the link's own folder (or below it) is written through: that
//    file is replaced, the link stays. A link that leads anywhere else is itself replaced by the
//    new file: nothing outside the folder a file belongs to is ever written.
//  - Only regular files are replaced. A folder, a FIFO or a device in the target's place is
//    refused at once (never opened, so nothing blocks and no device acts on an open), and so is
//    a read-only file or folder, also for root.
//  - The replaced file keeps its permission bits (and its owner and group where allowed).

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace plat {

// On failure returns false and puts the reason in *error: it names no file but the folder when
// the folder is what refused.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// Whether path could be written now under the rule above, without writing anything: empty when
// it can, otherwise the reason as WriteFileAtomically would give it. For checking outputs before
// a run starts.
std::string OutputRefusal(const std::string& path);

// Removes what killed runs left of their writes to path (also done by every write).
void RemoveStaleTemporaryFiles(const std::string& path);

// A file written piece by piece (a recording) under the same rule: the pieces go to the
// temporary file, which takes the target's place only at Commit. Destroyed uncommitted, it
// leaves the target as it was.
class OutputFile {
  public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const;
    std::ostream& Stream();
    // Everything written reaches the disk and replaces the target; false with the reason
    // (the first failed write's, such as "No space left on device") otherwise.
    bool Commit(std::string* error);

  private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

}  // namespace plat
