#include "platform/ini_profile.h"

#include <algorithm>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "platform/text.h"

namespace plat {

namespace {

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The value as the classic reader gives it back, before the buffer cut.
std::string_view ReadForm(std::string_view raw) {
    std::string_view v = Trim(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return v;
}

IniValue Cut(std::string_view value, int bufferSize) {
    IniValue result;
    if (bufferSize > 1) {
        // Like a fixed-size buffer: the value is cut to bufferSize - 1 bytes.
        result.value.assign(value.substr(0, static_cast<size_t>(bufferSize - 1)));
    }
    result.found = !result.value.empty();
    return result;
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
    std::string_view value;  // untrimmed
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
    return KeyLine{key, line.substr(eq + 1)};
}

// One line of the text: [start, end) holds it with its ending, content is it without.
struct Line {
    size_t start;
    size_t end;
    std::string_view content;
};

// Calls f for every line starting in [begin, end) of text; CRLF and LF both end a line, a
// byte-order mark at the start of the text is no part of the first line's content.
template <typename F>
void ForEachLine(std::string_view text, size_t begin, size_t end, F&& f) {
    size_t pos = begin;
    while (pos < end) {
        const size_t newline = text.find('\n', pos);
        const size_t lineEnd = newline == std::string_view::npos ? text.size() : newline + 1;
        std::string_view content =
            text.substr(pos, (newline == std::string_view::npos ? lineEnd : newline) - pos);
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        if (pos == 0) {
            content = SkipBom(content);
        }
        f(Line{pos, lineEnd, content});
        pos = lineEnd;
    }
}

size_t LineEnd(std::string_view text, size_t pos) {
    const size_t newline = text.find('\n', pos);
    return newline == std::string_view::npos ? text.size() : newline + 1;
}

// The start of the next section header line at or after pos (a line start), or text.size().
// Jumps from "[" to "[", so a big file is crossed at memchr speed. Only a line's first "[" can
// open a header: after one that does not, the rest of its line is skipped, so every byte is
// looked at a bounded number of times however many "[" a line holds.
size_t NextHeader(std::string_view text, size_t pos) {
    while (pos < text.size()) {
        const size_t bracket = text.find('[', pos);
        if (bracket == std::string_view::npos) {
            return text.size();
        }
        // pos is a line start, so this looks back no further than pos.
        const size_t newline = text.rfind('\n', bracket);
        const size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
        std::string_view before = text.substr(lineStart, bracket - lineStart);
        if (lineStart == 0) {
            before = SkipBom(before);
        }
        if (lineStart >= pos && Trim(before).empty()) {
            return lineStart;
        }
        pos = LineEnd(text, bracket);
    }
    return text.size();
}

// Every line ends in CRLF, the last one too, as in any INI file the game writes.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(
            pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        out.append(line).append("\r\n");
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    return out;
}

}  // namespace

bool IniFile::Load(const std::string& path, std::string* error) {
    text_.clear();
    edits_.clear();
    sections_.clear();
    loadedFile_ = false;
    FileRead read = ReadRegularFile(path, MaxBytes);
    if (read.ok) {
        text_ = std::move(read.bytes);
        loadedFile_ = true;
        return true;
    }
    if (read.missing) {
        return true;
    }
    if (error != nullptr) {
        *error = read.error;
    }
    return false;
}

const IniFile::Span& IniFile::FindSection(std::string_view section) const {
    for (const Span& known : sections_) {
        if (SameName(known.name, section)) {
            return known;
        }
    }
    // Only the first section of a name counts.
    Span span;
    span.name = std::string(section);
    for (size_t header = NextHeader(text_, 0); header < text_.size();) {
        const size_t bodyStart = LineEnd(text_, header);
        const size_t next = NextHeader(text_, bodyStart);
        std::string_view line = std::string_view(text_).substr(header, bodyStart - header);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (header == 0) {
            line = SkipBom(line);
        }
        const auto name = SectionName(line);
        if (name && SameName(*name, section)) {
            span.found = true;
            span.bodyStart = bodyStart;
            span.bodyEnd = next;
            break;
        }
        header = next;
    }
    sections_.push_back(std::move(span));
    return sections_.back();
}

void IniFile::IndexKeys(const Span& constSpan) const {
    // Spans live in sections_, which is mutable: the index is a cache of the text.
    Span& span = const_cast<Span&>(constSpan);
    span.indexed = true;
    const std::string_view text = text_;
    size_t pos = span.bodyStart;
    while (pos < span.bodyEnd) {
        // Runs of blank lines are crossed byte by byte without looking at each as a line: a
        // file padded with millions of them is read in one quick pass.
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\n' ||
            (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')) {
            ++pos;
            continue;
        }
        const size_t lineEnd = LineEnd(text, pos);
        std::string_view content = text.substr(pos, lineEnd - pos);
        while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
            content.remove_suffix(1);
        }
        if (const auto entry = ParseKeyLine(content)) {
            std::string lower(entry->key);
            for (char& ch : lower) {
                ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
            }
            if (span.keys.find(lower) == span.keys.end()) {
                if (span.keys.size() == IndexCap) {
                    span.indexEnd = pos;
                    return;
                }
                // The first key of a name counts.
                span.keys.emplace(std::move(lower),
                                  std::pair<size_t, size_t>(
                                      static_cast<size_t>(entry->value.data() - text.data()),
                                      entry->value.size()));
            }
        }
        pos = lineEnd;
    }
    span.indexEnd = span.bodyEnd;
}

IniValue IniFile::Get(std::string_view section, std::string_view key, int bufferSize) const {
    for (const Edit& e : edits_) {
        if (SameName(e.section, section) && SameName(e.key, key)) {
            return Cut(ReadForm(e.value), bufferSize);
        }
    }
    const Span& span = FindSection(section);
    if (!span.found) {
        return IniValue{};
    }
    if (!span.indexed) {
        IndexKeys(span);
    }
    std::string lower(key);
    for (char& ch : lower) {
        ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    if (const auto it = span.keys.find(lower); it != span.keys.end()) {
        const auto [at, size] = it->second;
        return Cut(ReadForm(std::string_view(text_).substr(at, size)), bufferSize);
    }
    std::optional<std::string_view> found;
    ForEachLine(text_, span.indexEnd, span.bodyEnd, [&](const Line& line) {
        const auto entry = found ? std::nullopt : ParseKeyLine(line.content);
        if (entry && SameName(entry->key, key)) {
            found = entry->value;
        }
    });
    return found ? Cut(ReadForm(*found), bufferSize) : IniValue{};
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value,
                  std::string* error) {
    auto refuse = [error](const char* reason) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    };
    const auto hasControl = [](std::string_view s) {
        return std::any_of(s.begin(), s.end(), IsControl);
    };
    if (hasControl(section) || hasControl(key) || hasControl(value)) {
        return refuse("holds a control character");
    }
    if (Trim(section).empty() || Trim(section) != section || section.find(']') != section.npos) {
        return refuse("not a usable section name");
    }
    if (Trim(key).empty() || Trim(key) != key || key.find('=') != key.npos || key.front() == '[') {
        return refuse("not a usable key name");
    }
    for (Edit& e : edits_) {
        if (SameName(e.section, section) && SameName(e.key, key)) {
            e.value = value;
            return true;
        }
    }
    edits_.push_back(Edit{std::string(section), std::string(key), std::string(value)});
    return true;
}

std::string IniFile::Merged() const {
    if (edits_.empty()) {
        return text_;
    }
    // The sections set, each named by its first edit, and where the file has them.
    struct Group {
        size_t first;  // index of its first edit
        const Span* span;
    };
    std::vector<Group> groups;
    std::vector<size_t> groupOf(edits_.size());
    for (size_t i = 0; i < edits_.size(); ++i) {
        size_t g = 0;
        while (g < groups.size() && !SameName(edits_[groups[g].first].section, edits_[i].section)) {
            ++g;
        }
        if (g == groups.size()) {
            groups.push_back(Group{i, &FindSection(edits_[i].section)});
        }
        groupOf[i] = g;
    }
    std::vector<size_t> inFile;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].span->found) {
            inFile.push_back(g);
        }
    }
    std::sort(inFile.begin(), inFile.end(), [&](size_t a, size_t b) {
        return groups[a].span->bodyStart < groups[b].span->bodyStart;
    });

    std::string out;
    out.reserve(text_.size() + 64 * edits_.size());
    const auto addLine = [&out](std::string_view a, std::string_view b, std::string_view c) {
        if (!out.empty() && out.back() != '\n') {
            out += "\r\n";  // the file ended without a line break
        }
        out.append(a).append(b).append(c).append("\r\n");
    };
    std::vector<bool> applied(edits_.size(), false);
    size_t copied = 0;  // text_[0, copied) is in out
    for (const size_t g : inFile) {
        const Span& span = *groups[g].span;
        size_t insertAt = span.bodyStart;  // after the section's last key, ahead of blank lines
        ForEachLine(text_, span.bodyStart, span.bodyEnd, [&](const Line& line) {
            const auto entry = ParseKeyLine(line.content);
            if (!entry) {
                return;
            }
            insertAt = line.end;
            for (size_t i = 0; i < edits_.size(); ++i) {
                if (groupOf[i] != g || applied[i] || !SameName(edits_[i].key, entry->key)) {
                    continue;
                }
                applied[i] = true;
                // A value that already reads the same keeps its line as it is.
                if (ReadForm(entry->value) != edits_[i].value) {
                    const size_t contentEnd =
                        static_cast<size_t>(line.content.data() - text_.data()) +
                        line.content.size();
                    out.append(text_, copied, line.start - copied);
                    out.append(entry->key).append("=").append(edits_[i].value);
                    out.append(text_, contentEnd, line.end - contentEnd);  // its own line ending
                    copied = line.end;
                }
                break;
            }
        });
        out.append(text_, copied, insertAt - copied);
        copied = insertAt;
        for (size_t i = 0; i < edits_.size(); ++i) {
            if (groupOf[i] == g && !applied[i]) {
                addLine(edits_[i].key, "=", edits_[i].value);
                applied[i] = true;
            }
        }
    }
    out.append(text_, copied, std::string::npos);

    // Sections the file does not have yet go at its end, in the order they were first set.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].span->found) {
            continue;
        }
        addLine("[", edits_[groups[g].first].section, "]");
        for (size_t i = 0; i < edits_.size(); ++i) {
            if (groupOf[i] == g) {
                addLine(edits_[i].key, "=", edits_[i].value);
            }
        }
    }
    return out;
}

std::string IniFile::Bytes() const {
    return WithCrLf(Merged());
}

bool IniFile::Save(const std::string& path, std::string* error) const {
    const std::string merged = Merged();
    if (loadedFile_ && merged == text_) {
        RemoveStaleTemporaryFiles(path);
        return true;  // no value changed: the file stays as it is, byte for byte
    }
    return WriteFileAtomically(path, WithCrLf(merged), error);
}

}  // namespace plat
