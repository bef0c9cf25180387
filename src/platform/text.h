#pragma once
// Small text rules shared by every reader and writer of the game's text files (settings file,
// demo scripts, the command line), so that they cannot drift apart.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Blanks are spaces and tabs, as the classic INI reader trims them. A CR before a line's LF is
// part of the line ending: the line splitters drop it, not Trim.
bool IsBlank(char c);
std::string_view Trim(std::string_view s);

// A UTF-8 byte-order mark at the start of a file is no part of its first line.
std::string_view SkipBom(std::string_view text);
constexpr std::string_view Bom = "\xEF\xBB\xBF";

// The whole text as a decimal integer in [low, high]: an optional "-" (and "+" where plus
// allows it) followed by digits, nothing else, no blanks. Nullopt for anything else, a number
// out of range included (never wraps).
enum class PlusSign : uint8_t { Refused, Allowed };
std::optional<int64_t> ParseInteger(std::string_view text, int64_t low, int64_t high,
                                    PlusSign plus = PlusSign::Refused);

// text with a backslash before quote and before a backslash, control bytes (and, with
// escapeHigh, every byte from 0x7F up; else only 0x7F) as \xHH. The quotes around are the
// caller's.
std::string Escape(std::string_view text, char quote, bool escapeHigh);
// The inverse of Escape: \\, \<quote> and \xHH; nullopt for any other backslash.
std::optional<std::string> Unescape(std::string_view text, char quote);

}  // namespace plat
