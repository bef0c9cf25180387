#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace plat {

namespace {

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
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

// Converts with iconv; whatever it cannot take is replaced by "?" and skipped by skipLength.
std::string Convert(const char* to, const char* from, std::string_view in,
                    size_t (*skipLength)(std::string_view)) {
    std::string out;
    const iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without the converter only plain ASCII can be trusted.
        for (size_t i = 0; i < in.size(); i += skipLength(in.substr(i))) {
            const auto c = static_cast<unsigned char>(in[i]);
            out += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return out;
    }
    char buffer[256];
    while (!in.empty()) {
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int err = errno;
        out.append(buffer, static_cast<size_t>(dst - buffer));
        in.remove_prefix(in.size() - srcLeft);
        if (r == static_cast<size_t>(-1) && err != E2BIG && !in.empty()) {
            out += '?';
            in.remove_prefix(skipLength(in));
        }
    }
    ::iconv_close(cd);
    return out;
}

size_t OneByte(std::string_view) {
    return 1;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
    return Convert("UTF-8", "CP932", bytes, OneByte);
}

std::string Utf8ToCp932(std::string_view text) {
    return Convert("CP932", "UTF-8", text, Utf8SequenceLength);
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
