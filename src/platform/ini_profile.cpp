#include "platform/ini_profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace plat {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// Reads the whole file; nullopt when it exists but cannot be read. A missing file is empty.
std::optional<std::string> ReadFile(const std::string& file, bool* exists) {
    std::error_code ec;
    *exists = std::filesystem::exists(file, ec);
    if (!*exists) {
        return std::string();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

// Lines without their endings; CRLF and LF both end a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// "[Name]" gives Name; other lines give nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const size_t close = line.find(']');
    return Trim(line.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || SectionName(line)) {
        return std::nullopt;
    }
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) {
        return std::nullopt;
    }
    return KeyLine{key, Trim(line.substr(eq + 1))};
}

// The header line of a section and the range [first, end) of the lines below it. Only the first
// section of a name counts.
struct SectionRange {
    size_t header = 0;
    size_t first = 0;
    size_t end = 0;
};

std::optional<SectionRange> FindSection(const std::vector<std::string_view>& lines,
                                        std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (!name || !SameName(*name, section)) {
            continue;
        }
        size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end])) {
            ++end;
        }
        return SectionRange{i, i + 1, end};
    }
    return std::nullopt;
}

}  // namespace

IniValue ReadProfileString(const std::string& section, const std::string& key,
                           const std::string& file, int bufferSize) {
    IniValue result;
    bool exists = false;
    const std::optional<std::string> text = ReadFile(file, &exists);
    if (!text || bufferSize <= 1) {
        return result;
    }
    const std::vector<std::string_view> lines = SplitLines(*text);
    const auto range = FindSection(lines, section);
    if (!range) {
        return result;
    }
    for (size_t i = range->first; i < range->end; ++i) {
        const auto entry = ParseKeyLine(lines[i]);
        if (entry && SameName(entry->key, key)) {
            // Like a fixed-size buffer: the value is cut to bufferSize - 1 bytes.
            result.value.assign(entry->value.substr(0, static_cast<size_t>(bufferSize - 1)));
            result.found = !result.value.empty();
            return result;
        }
    }
    return result;
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& file) {
    bool exists = false;
    const std::optional<std::string> text = ReadFile(file, &exists);
    if (!text) {
        return false;  // an unreadable file must not be replaced by a near-empty one
    }
    std::vector<std::string_view> lines = SplitLines(*text);
    std::vector<std::string> added;  // storage for the new lines the views point at
    added.reserve(2);

    const auto range = FindSection(lines, section);
    if (range) {
        size_t insertAt = range->header + 1;
        bool replaced = false;
        for (size_t i = range->first; i < range->end; ++i) {
            const auto entry = ParseKeyLine(lines[i]);
            if (!entry) {
                continue;
            }
            if (SameName(entry->key, key)) {
                added.push_back(std::string(entry->key) + "=" + value);
                lines[i] = added.back();
                replaced = true;
                break;
            }
            insertAt = i + 1;  // after the section's last key, ahead of blank lines
        }
        if (!replaced) {
            added.push_back(key + "=" + value);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.back());
        }
    } else {
        added.push_back("[" + section + "]");
        added.push_back(key + "=" + value);
        lines.push_back(added[0]);
        lines.push_back(added[1]);
    }

    std::string output;
    for (const std::string_view line : lines) {
        output.append(line);
        output.append("\r\n");  // Windows INI line endings
    }
    return WriteFileAtomically(file, output, nullptr);
}

}  // namespace plat
