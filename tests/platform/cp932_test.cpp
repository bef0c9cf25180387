// CP932, the code page of names in settings files: both directions and the character boundary.
#include "platform/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

namespace plat {
namespace {

TEST(Cp932, ConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {"ACE 01", "ACE 01"},
        {"\\~", "\\~"},  // ASCII stays ASCII, backslash and tilde included
        {"あいう", "\x82\xA0\x82\xA2\x82\xA4"},
        {"ｱｲｳ", "\xB1\xB2\xB3"},  // half-width katakana: one byte each
        {"准士官", "\x8F\x79\x8E\x6D\x8A\xAF"},
        {"ＡＢ", "\x82\x60\x82\x61"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    }
}

TEST(Cp932, WhatCannotBeConvertedBecomesAQuestionMark) {
    struct Case {
        std::string utf8;
        std::string cp932;
    };
    // One "?" per character, the rest converted.
    const Case toCp932[] = {
        {"é", "?"},
        {"A😀B", "A?B"},
        {"한글あ", "??\x82\xA0"},
        {"A\xFF"
         "B",
         "A?B"},             // broken UTF-8
        {"\xE3\x81", "??"},  // cut inside a character: each byte
        {"〜", "\x81\x60"},  // the wave dash a Linux input method types: CP932's own one
    };
    for (const Case& c : toCp932) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    }
    const Case toUtf8[] = {
        {"?", "\x80"},
        {"A?", "A\x82"},     // lead byte without its trail
        {"? ", "\x82\x20"},  // lead byte with a byte that is no trail
        {"?あ", "\xFD\x82\xA0"},
    };
    for (const Case& c : toUtf8) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    }
}

TEST(Cp932, CharacterBoundary) {
    struct Case {
        std::string bytes;
        size_t max;
        size_t expected;
    };
    const std::string a = "\x82\xA0";  // あ
    const Case cases[] = {
        {"ABCDEFGHIJ", 8, 8},
        {a + a + a + a + "A", 8, 8},
        {"A" + a + a + a + a, 8, 7},  // the fourth あ would end at byte 9
        {"ABCDEFG" + a, 8, 7},
        {"ABCDEFG\x82", 8, 7},                           // a lead byte at the very end
        {"\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9", 8, 8},  // half-width kana are single bytes
        {"AB", 8, 2},
        {"", 8, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932CharBoundary(c.bytes, c.max), c.expected) << c.bytes;
    }
}

}  // namespace
// The codec both builds share gives what this system's converter gives, for every byte pair
// and every character of the basic plane.
TEST(Cp932, AgreesWithTheSystemConverterEverywhere) {
    const auto convert = [](const char* to, const char* from, const std::string& in) {
        const iconv_t cd = ::iconv_open(to, from);
        std::string out(16, '\0');
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        const bool ok = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
        ::iconv_close(cd);
        return ok && srcLeft == 0 ? std::optional<std::string>(out.substr(0, out.size() - dstLeft))
                                  : std::nullopt;
    };
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const auto system = convert("UTF-8", "CP932", bytes);
            if (system) {
                ASSERT_EQ(Cp932ToUtf8(bytes), *system) << lead << " " << trail;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 7000);
    for (uint32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::string utf8;
        if (c < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | (c >> 12)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        }
        ASSERT_EQ(Utf8ToCp932(utf8), convert("CP932", "UTF-8", utf8).value_or("?")) << c;
    }
}

}  // namespace plat
