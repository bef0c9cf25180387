// The text rules every reader shares: blanks, the byte-order mark, bounded numbers, escapes.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <climits>

namespace plat {
namespace {

TEST(TextTest, TrimTakesSpacesAndTabsOnly) {
    EXPECT_EQ(Trim(" \t a b \t "), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    // A CR is the line splitter's business, and other control bytes are data.
    EXPECT_EQ(Trim(" a\r"), "a\r");
    EXPECT_EQ(Trim("\va\f"), "\va\f");
}

TEST(TextTest, OnlyALeadingByteOrderMarkIsSkipped) {
    EXPECT_EQ(SkipBom("\xEF\xBB\xBF[Timer]"), "[Timer]");
    EXPECT_EQ(SkipBom("\xEF\xBB\xBF\xEF\xBB\xBFx"), "\xEF\xBB\xBFx");
    EXPECT_EQ(SkipBom("x\xEF\xBB\xBF"), "x\xEF\xBB\xBF");
    EXPECT_EQ(SkipBom("\xEF\xBB"), "\xEF\xBB");
}

TEST(TextTest, ParseIntegerTakesTheWholeTextInRange) {
    struct Case {
        const char* text;
        int64_t low;
        int64_t high;
        PlusSign plus;
        std::optional<int64_t> expected;
    };
    const Case cases[] = {
        {"12", 1, 12, PlusSign::Refused, 12},
        {"13", 1, 12, PlusSign::Refused, std::nullopt},
        {"0", 1, 12, PlusSign::Refused, std::nullopt},
        {"-1", -1, 4, PlusSign::Refused, -1},
        {"007", 0, 10, PlusSign::Refused, 7},
        {"7abc", 0, 10, PlusSign::Refused, std::nullopt},
        {" 7", 0, 10, PlusSign::Refused, std::nullopt},
        {"", 0, 10, PlusSign::Refused, std::nullopt},
        {"-", 0, 10, PlusSign::Refused, std::nullopt},
        {"+5", 0, 10, PlusSign::Refused, std::nullopt},
        {"+5", 0, 10, PlusSign::Allowed, 5},
        {"+", 0, 10, PlusSign::Allowed, std::nullopt},
        {"+-5", -10, 10, PlusSign::Allowed, std::nullopt},
        {"++5", 0, 10, PlusSign::Allowed, std::nullopt},
        {"-0", 0, 10, PlusSign::Refused, 0},
        // Never wraps: 2^32 + 5 is no 5, whatever the range.
        {"4294967301", 1, 12, PlusSign::Refused, std::nullopt},
        {"99999999999999999999", INT64_MIN, INT64_MAX, PlusSign::Refused, std::nullopt},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, PlusSign::Refused, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInteger(c.text, c.low, c.high, c.plus), c.expected) << c.text;
    }
}

TEST(TextTest, EscapeAndUnescapeRoundTrip) {
    const std::string bytes =
        std::string("a\"b\\c'\x01\x7F\xE3\x81\x82", 11) + std::string(1, '\0');
    // A name: printable and UTF-8 bytes stay, the quote, the backslash and controls do not.
    const std::string name = Escape(bytes, '"', false);
    EXPECT_EQ(name, "a\\\"b\\\\c'\\x01\\x7F\xE3\x81\x82\\x00");
    EXPECT_EQ(Unescape(name, '"'), bytes);
    // A word in an error message: plain ASCII only.
    const std::string word = Escape(bytes, '\'', true);
    EXPECT_EQ(word, "a\"b\\\\c\\'\\x01\\x7F\\xE3\\x81\\x82\\x00");
    EXPECT_EQ(Unescape(word, '\''), bytes);
}

TEST(TextTest, UnescapeRefusesBrokenEscapes) {
    for (const char* broken : {"\\", "a\\n", "\\x4", "\\xZZ", "\\x-1", "\\'"}) {
        EXPECT_EQ(Unescape(broken, '"'), std::nullopt) << broken;
    }
    EXPECT_EQ(Unescape("\\x41\\x42", '"'), "AB");
}

}  // namespace
}  // namespace plat
