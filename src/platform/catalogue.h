#pragma once
// The player's texts in another language: a compiled GNU gettext catalogue (an MO file, made by
// msgfmt from po/<language>.po). The game's own texts, as designed, are the catalogue's source
// texts; a text the catalogue does not hold stays as it is. Both builds read catalogues here, the
// browser having no gettext of its own.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the catalogue where it stands in a table; the table's reader translates it
// when it shows it.
#define N_(text) text
// The same for a text with a context (see Catalogue::Find).
#define NC_(context, text) text

namespace plat {

class Catalogue {
  public:
    // The most bytes a catalogue file may have: ours hold a few hundred short texts.
    static constexpr size_t MaxBytes = 4 << 20;

    // Reads an MO file; false, with the reason in *error, for a file that is missing, too big or
    // damaged. The catalogue is then as it was.
    bool LoadFile(const std::string& path, std::string* error);
    bool Load(std::string_view bytes, std::string* error);
    // Texts this catalogue holds take the place of other's: a fallback loaded first, then the
    // catalogue of the chosen language over it.
    void Overlay(const Catalogue& over);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }

    // The translation of text, or text itself. The view lives as long as text or this catalogue
    // (until the next Load or Clear).
    std::string_view Find(std::string_view text) const;
    // The same for a text with a context (msgctxt), where one source text has two meanings.
    std::string_view Find(std::string_view context, std::string_view text) const;

  private:
    struct Entry {
        std::string key;  // context + '\4' + text, or the text alone
        std::string value;
    };
    const Entry* Lookup(std::string_view key) const;
    std::vector<Entry> entries_;  // sorted by key
};

// A translated pattern with its values put in: "%s" and "%d" take the next value, "%1$s" (and
// "%1$d") the first, so a translation can change their order; "%%" is one "%". Anything else is
// kept as written and a missing value is empty: a translator's slip never breaks a message.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace plat
