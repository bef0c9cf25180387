#pragma once
// The Windows Japanese code page (CP932, a Shift-JIS variant): the encoding of the pilot names in
// settings files. The game itself works in UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// CP932 bytes to UTF-8. A byte that starts no CP932 character (or a lead byte without its trail)
// becomes "?", so damaged bytes never stop a name from showing.
std::string Cp932ToUtf8(std::string_view bytes);

// UTF-8 to CP932. A character CP932 cannot hold becomes "?", one for each character, as Windows'
// own conversion does; broken UTF-8 likewise.
std::string Utf8ToCp932(std::string_view text);

// The length of the longest start of bytes, at most maxBytes long, that does not end inside a
// double-byte character.
size_t Cp932CharBoundary(std::string_view bytes, size_t maxBytes);

}  // namespace plat
