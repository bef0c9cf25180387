#include "platform/cp932.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace plat {

namespace {

// The tables, generated at build time (tools/cp932gen): the same in the desktop and the browser
// build, whose C library has no CP932 of its own.
#include "cp932_table.inc"

constexpr uint16_t NoChar = 0xFFFF;

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Index of a lead byte's row, of a trail byte's column; -1 for a byte that is neither.
int LeadRow(unsigned char c) {
    return c <= 0x9F ? c - 0x81 : c - 0xE0 + 31;
}
int TrailColumn(unsigned char c) {
    if (c >= 0x40 && c <= 0x7E) {
        return c - 0x40;
    }
    if (c >= 0x80 && c <= 0xFC) {
        return c - 0x80 + 63;
    }
    return -1;
}

// The length of the UTF-8 sequence starting at text[0]; 1 for a byte that starts none, so
// broken input advances one byte at a time.
size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t n = lead < 0x80             ? 1
                     : (lead & 0xE0) == 0xC0 ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 1;
    if (n > text.size()) {
        return 1;
    }
    for (size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

// The character of a well-formed UTF-8 sequence of n bytes; NoChar for an overlong form, a
// surrogate or a byte that starts none (which CP932 cannot hold either way).
uint32_t DecodeUtf8(std::string_view s, size_t n) {
    const auto b = [&s](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(s[i]));
    };
    switch (n) {
        case 1:
            return b(0) < 0x80 ? b(0) : NoChar;
        case 2: {
            const uint32_t c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
            return c >= 0x80 ? c : NoChar;
        }
        case 3: {
            const uint32_t c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
            return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? c : NoChar;
        }
        default:
            return NoChar;  // beyond the BMP: nothing CP932 holds
    }
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        uint16_t ch = Cp932Single[c];
        size_t used = 1;
        if (IsLeadByte(c) && i + 1 < bytes.size()) {
            const int column = TrailColumn(static_cast<unsigned char>(bytes[i + 1]));
            if (column >= 0) {
                ch = Cp932Double[LeadRow(c)][column];
                used = ch == NoChar ? 1 : 2;
            }
        }
        // A byte that starts no character (or a lead byte without its trail) becomes "?" and
        // the next byte is read on its own.
        if (ch == NoChar) {
            out += '?';
        } else {
            AppendUtf8(out, ch);
        }
        i += used;
    }
    return out;
}

std::string Utf8ToCp932(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8SequenceLength(text.substr(i));
        const uint32_t c = DecodeUtf8(text.substr(i), n);
        i += n;
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const auto* found = std::lower_bound(
            std::begin(Cp932FromUnicode), std::end(Cp932FromUnicode), c,
            [](const Cp932Code& code, uint32_t value) { return code.unicode < value; });
        if (c == NoChar || found == std::end(Cp932FromUnicode) || found->unicode != c) {
            out += '?';  // one for each character CP932 cannot hold, as Windows does
        } else if (found->bytes < 0x100) {
            out += static_cast<char>(found->bytes);
        } else {
            out += static_cast<char>(found->bytes >> 8);
            out += static_cast<char>(found->bytes & 0xFF);
        }
    }
    return out;
}

size_t Cp932CharBoundary(std::string_view bytes, size_t maxBytes) {
    size_t end = 0;
    while (end < bytes.size()) {
        const size_t next = end + (IsLeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1);
        if (next > maxBytes || next > bytes.size()) {
            break;
        }
        end = next;
    }
    return end;
}

}  // namespace plat
