#pragma once
// INI files with the semantics of the classic private-profile calls.
//  - Read: value of Key in [Section], blanks around it trimmed, at most bufferSize - 1 characters;
//    found is false for a missing key and for an empty value. Section and key names match
//    without regard to ASCII letter case.
//  - Write: replaces an existing value in place, or appends the key at the end of its section,
//    or appends the section at the end of the file, creating the file as needed. Other lines are
//    kept as they were. The file is replaced atomically, so a failed write loses nothing.

#include <string>

namespace plat {

struct IniValue {
    bool found = false;
    std::string value;
};

IniValue ReadProfileString(const std::string& section, const std::string& key,
                           const std::string& file, int bufferSize);
// Returns false (and keeps the old file) when the file cannot be written.
bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& file);

}  // namespace plat
