#pragma once
// INI files with the semantics of the classic private-profile calls, held in memory: the file is
// read once, values are read and set, and the whole file is written back in one step.
//  - Read: value of Key in [Section], blanks around it trimmed, then one pair of enclosing quotes
//    ("..." or '...') dropped, then cut to at most bufferSize - 1 bytes; found is false for a
//    missing key and for an empty value. Section and key names match without regard to ASCII
//    letter case; only the first section of a name and the first key of a name in it count.
//    A UTF-8 byte-order mark at the start is skipped.
//  - Write: replaces an existing value in place, or appends the key at the end of its section,
//    or appends the section at the end of the file. A line whose value already reads as the new
//    one is left as it is, so is every other line; every line ends in CRLF. When no value
//    changed nothing is written, so the file stays byte for byte. The file is replaced
//    atomically (see atomic_file.h), so a failed write loses nothing.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {

struct IniValue {
    bool found = false;
    std::string value;
};

class IniFile {
  public:
    // Settings files are a few hundred bytes, but a player may paste a big section into one and
    // still expect the game to keep it; one this big is no settings file. The one cap for every
    // settings file: read, written and copied on a first run alike.
    static constexpr size_t MaxBytes = size_t{256} << 20;

    // Reads path. A missing file is an empty profile. False, with the system's reason in *error,
    // when something is there that cannot be read: a folder, a FIFO, a device, a file without
    // read permission or one beyond MaxBytes. The profile is then empty.
    bool Load(const std::string& path, std::string* error);

    IniValue Get(std::string_view section, std::string_view key, int bufferSize) const;

    // False, with the reason in *error and nothing changed, for what would break the file's
    // lines or names: a control character anywhere (a line break would start a new line), a
    // section name holding "]", a key holding "=" or starting with "[", empty names.
    bool Set(std::string_view section, std::string_view key, std::string_view value,
             std::string* error);

    // The file as it is to be written: what was read with every Set applied.
    std::string Bytes() const;

    // Writes Bytes() to path in one step; nothing when no Set changed a value of the file read.
    // False with the system's reason in *error.
    bool Save(const std::string& path, std::string* error) const;

  private:
    struct Edit {
        std::string section;
        std::string key;
        std::string value;
    };
    // Where the first section of a name has its lines: [bodyStart, bodyEnd) of text_, and the
    // first value of each key name in it (by the name in lower case), found in one pass the
    // first time a key of it is asked for. A section of more names than IndexCap keeps the
    // rest unindexed, from indexEnd on: those are looked for line by line.
    struct Span {
        std::string name;
        bool found = false;
        size_t bodyStart = 0;
        size_t bodyEnd = 0;
        bool indexed = false;
        size_t indexEnd = 0;
        // Where each value stands in text_ (offsets, so a copy of the file stays whole).
        std::unordered_map<std::string, std::pair<size_t, size_t>> keys;
    };
    static constexpr size_t IndexCap = 4096;
    const Span& FindSection(std::string_view section) const;
    void IndexKeys(const Span& span) const;
    // What was read with every Set applied, each line with its own ending.
    std::string Merged() const;

    std::string text_;
    bool loadedFile_ = false;            // text_ came from an existing file
    std::vector<Edit> edits_;            // in the order of their first Set
    mutable std::deque<Span> sections_;  // sections looked up so far (they stay in place)
};

}  // namespace plat
