#include "platform/catalogue.h"

#include <algorithm>

#include "platform/file_read.h"

namespace plat {

namespace {

constexpr uint32_t MoMagic = 0x950412DE;

class MoReader {
  public:
    explicit MoReader(std::string_view bytes) : bytes_(bytes) {}

    // The byte order is the writer's: the magic number tells it.
    bool Begin() {
        if (bytes_.size() < 28) {
            return false;
        }
        if (Raw(0) == MoMagic) {
            swapped_ = false;
        } else if (Swap(Raw(0)) == MoMagic) {
            swapped_ = true;
        } else {
            return false;
        }
        return true;
    }
    uint32_t Word(size_t at) const { return swapped_ ? Swap(Raw(at)) : Raw(at); }
    bool Fits(size_t at, size_t size) const {
        return at <= bytes_.size() && size <= bytes_.size() - at;
    }
    // String number i of the table at tableAt; false when it lies outside the file.
    bool String(uint32_t tableAt, uint32_t i, std::string_view* out) const {
        const size_t entry = static_cast<size_t>(tableAt) + 8 * static_cast<size_t>(i);
        if (!Fits(entry, 8)) {
            return false;
        }
        const uint32_t length = Word(entry);
        const uint32_t at = Word(entry + 4);
        if (!Fits(at, length)) {
            return false;
        }
        *out = bytes_.substr(at, length);
        return true;
    }

  private:
    uint32_t Raw(size_t at) const {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    static uint32_t Swap(uint32_t v) {
        return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    }

    std::string_view bytes_;
    bool swapped_ = false;
};

// A plural entry holds its forms one after the other, each ended by a NUL: the game has no
// plurals, so the first form is the text.
std::string_view FirstForm(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

}  // namespace

bool Catalogue::LoadFile(const std::string& path, std::string* error) {
    const FileRead file = ReadRegularFile(path, MaxBytes);
    if (!file.ok) {
        *error = file.error;
        return false;
    }
    if (!Load(file.bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool Catalogue::Load(std::string_view bytes, std::string* error) {
    MoReader mo(bytes);
    if (!mo.Begin()) {
        *error = "not a compiled catalogue (MO file)";
        return false;
    }
    if (mo.Word(4) >> 16 > 1) {
        *error = "a catalogue format this game does not know";
        return false;
    }
    const uint32_t count = mo.Word(8);
    const uint32_t originals = mo.Word(12);
    const uint32_t translations = mo.Word(16);
    // Each text takes at least its table entry: a count beyond that is damage, not a big file.
    if (count > bytes.size() / 8) {
        *error = "damaged catalogue (its table runs past the end)";
        return false;
    }
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view key;
        std::string_view value;
        if (!mo.String(originals, i, &key) || !mo.String(translations, i, &value)) {
            *error = "damaged catalogue (a text lies outside the file)";
            return false;
        }
        key = FirstForm(key);
        value = FirstForm(value);
        // The header (an empty source text) and untranslated texts are no translations.
        if (key.empty() || value.empty()) {
            continue;
        }
        entries.push_back({std::string(key), std::string(value)});
    }
    // msgfmt writes them sorted; a file from elsewhere need not be.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    entries_ = std::move(entries);
    return true;
}

void Catalogue::Overlay(const Catalogue& over) {
    std::vector<Entry> merged;
    merged.reserve(entries_.size() + over.entries_.size());
    auto mine = entries_.begin();
    auto theirs = over.entries_.begin();
    while (mine != entries_.end() || theirs != over.entries_.end()) {
        if (theirs == over.entries_.end() || (mine != entries_.end() && mine->key < theirs->key)) {
            merged.push_back(*mine++);
        } else {
            if (mine != entries_.end() && mine->key == theirs->key) {
                ++mine;
            }
            merged.push_back(*theirs++);
        }
    }
    entries_ = std::move(merged);
}

const Catalogue::Entry* Catalogue::Lookup(std::string_view key) const {
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const Entry& e, std::string_view k) { return e.key < k; });
    return found != entries_.end() && found->key == key ? &*found : nullptr;
}

std::string_view Catalogue::Find(std::string_view text) const {
    const Entry* e = Lookup(text);
    return e != nullptr ? std::string_view(e->value) : text;
}

std::string_view Catalogue::Find(std::string_view context, std::string_view text) const {
    std::string key;
    key.reserve(context.size() + 1 + text.size());
    key.append(context).append(1, '\4').append(text);
    const Entry* e = Lookup(key);
    return e != nullptr ? std::string_view(e->value) : text;
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size() + 32);
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%N$s": the N-th value.
        size_t j = i + 1;
        size_t number = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && number < 100) {
            number = number * 10 + static_cast<size_t>(pattern[j] - '0');
            ++j;
        }
        size_t index = next;
        if (j > i + 1) {
            if (j >= pattern.size() || pattern[j] != '$' || number == 0) {
                out += c;
                continue;
            }
            index = number - 1;
            ++j;
        }
        if (j >= pattern.size() || (pattern[j] != 's' && pattern[j] != 'd')) {
            out += c;
            continue;
        }
        if (index < values.size()) {
            out += values.begin()[index];
        }
        next = index + 1;
        i = j;
    }
    return out;
}

}  // namespace plat
