/*
 * Trims, parses and escapes short texts, with no state kept between calls. Trim and SkipBom only
 * narrow the caller's view, so its characters must outlive the result. ParseInteger and Unescape
 * give nullopt rather than a partial result. Escape writes the form Unescape reads, so both need
 * the same quote.
 */
#include "platform/text.h"

#include <charconv>
#include <cstdio>

namespace plat {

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

std::string_view SkipBom(std::string_view text) {
    if (text.starts_with(Bom)) {
        text.remove_prefix(Bom.size());
    }
    return text;
}

std::optional<int64_t> ParseInteger(std::string_view text, int64_t low, int64_t high,
                                    PlusSign plus) {
    // from_chars takes no "+"; one before a digit is the same number.
    if (plus == PlusSign::Allowed && text.size() >= 2 && text[0] == '+' && text[1] != '-') {
        // Without the test for '-', "+-5" would lose its plus and pass as -5. A lone "+" stays and
        // fails below.
        text.remove_prefix(1);
    }
    int64_t n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first non-digit, so "12a" yields 12 and only the ptr test refuses
    // it.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || n < low ||
        n > high) {
        return std::nullopt;
    }
    return n;
}

std::string Escape(std::string_view text, char quote, bool escapeHigh) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == quote || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F || (escapeHigh && byte > 0x7F)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text, char quote) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == quote)) {
            out += text[++i];
        } else if (i + 3 < text.size() && text[i + 1] == 'x') {
            unsigned value = 0;
            // Reads at most two hex digits; "\x4G" stops after one and is refused.
            const auto [ptr, ec] =
                std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
            if (ec != std::errc() || ptr != text.data() + i + 4) {
                return std::nullopt;
            }
            out += static_cast<char>(value);
            // With the loop's own ++i this passes all four characters of "\x41".
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace plat
