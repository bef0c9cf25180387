// Writes the CP932 tables both builds share (the browser's C library has no CP932), taken from
// this system's iconv at build time:
//   Cp932Single[256]      the character of each single byte; NoChar for a lead byte or a byte
//                         that starts nothing
//   Cp932Double[60][188]  the character of each lead byte (0x81..0x9F, 0xE0..0xFC) and trail
//                         byte (0x40..0x7E, 0x80..0xFC); NoChar where none
//   Cp932FromUnicode[]    every character CP932 can hold with the bytes iconv writes for it
//                         (one or two), in the order of the characters
// Usage: orvalis_cp932gen OUT.inc
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint16_t NoChar = 0xFFFF;

// The one character bytes convert to, or NoChar.
uint16_t Decode(iconv_t cd, const std::string& bytes) {
    char out[16];
    char* src = const_cast<char*>(bytes.data());
    size_t srcLeft = bytes.size();
    char* dst = out;
    size_t dstLeft = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0 ||
        dst - out != 4) {
        return NoChar;
    }
    const auto* u = reinterpret_cast<const unsigned char*>(out);
    const uint32_t c =
        (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | u[3];
    return c < NoChar ? static_cast<uint16_t>(c) : NoChar;
}

// The CP932 bytes of one character, or nothing.
std::string Encode(iconv_t cd, uint32_t c) {
    const unsigned char in[4] = {static_cast<unsigned char>(c >> 24),
                                 static_cast<unsigned char>(c >> 16),
                                 static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)};
    char out[8];
    char* src = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
    size_t srcLeft = 4;
    char* dst = out;
    size_t dstLeft = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) {
        return {};
    }
    return std::string(out, static_cast<size_t>(dst - out));
}

bool IsLead(int b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.inc\n", argv[0]);
        return 2;
    }
    const iconv_t toUnicode = ::iconv_open("UCS-4BE", "CP932");
    const iconv_t fromUnicode = ::iconv_open("CP932", "UCS-4BE");
    if (toUnicode == reinterpret_cast<iconv_t>(-1) ||
        fromUnicode == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open CP932");
        return 1;
    }
    std::string text =
        "// Generated at build time by orvalis_cp932gen from the system's iconv. Do not edit.\n";
    text += "constexpr uint16_t Cp932Single[256] = {";
    for (int b = 0; b < 256; ++b) {
        const uint16_t c =
            IsLead(b) ? NoChar : Decode(toUnicode, std::string(1, static_cast<char>(b)));
        text += (b % 16 == 0 ? "\n    " : " ") + std::to_string(c) + ",";
    }
    text += "\n};\nconstexpr uint16_t Cp932Double[60][188] = {";
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLead(lead)) {
            continue;
        }
        text += "\n    {";
        int n = 0;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            text +=
                (n++ % 12 == 0 ? "\n     " : " ") + std::to_string(Decode(toUnicode, bytes)) + ",";
        }
        text += "},";
    }
    text +=
        "\n};\nstruct Cp932Code {\n    uint16_t unicode;\n    uint16_t bytes;  // one byte: "
        "its value; two: lead * 256 + trail\n};\nconstexpr Cp932Code Cp932FromUnicode[] = {";
    int n = 0;
    for (uint32_t c = 0x80; c < NoChar; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::string bytes = Encode(fromUnicode, c);
        if (bytes.empty() || bytes.size() > 2) {
            continue;
        }
        const unsigned v = bytes.size() == 1 ? static_cast<unsigned char>(bytes[0])
                                             : static_cast<unsigned char>(bytes[0]) * 256u +
                                                   static_cast<unsigned char>(bytes[1]);
        text += (n++ % 6 == 0 ? "\n    " : " ") + std::string("{") + std::to_string(c) + ", " +
                std::to_string(v) + "},";
    }
    text += "\n};\n";
    ::iconv_close(toUnicode);
    ::iconv_close(fromUnicode);
    // Written whole or not at all, so a build stopped midway never leaves half a table.
    const std::string temp = std::string(argv[1]) + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0 || std::rename(temp.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
