// The catalogue reader: MO files in both byte orders, contexts and plurals, damaged files
// refused whole, and the pattern filler a translator cannot break.
#include "platform/catalogue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "test_files.h"

namespace plat {
namespace {

// An MO file as msgfmt lays it out: header, the two tables, then the texts.
std::string MoFile(std::vector<std::pair<std::string, std::string>> texts, bool bigEndian = false) {
    std::string out;
    auto word = [&out, bigEndian](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            out += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    const auto n = static_cast<uint32_t>(texts.size());
    const uint32_t originals = 28;
    const uint32_t translations = originals + 8 * n;
    uint32_t at = translations + 8 * n;
    word(0x950412DE);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    std::vector<std::pair<uint32_t, uint32_t>> table[2];
    for (int side = 0; side < 2; ++side) {
        for (const auto& t : texts) {
            const std::string& s = side == 0 ? t.first : t.second;
            table[side].emplace_back(static_cast<uint32_t>(s.size()), at);
            strings += s;
            strings += '\0';
            at += static_cast<uint32_t>(s.size()) + 1;
        }
    }
    for (const auto& side : table) {
        for (const auto& [length, offset] : side) {
            word(length);
            word(offset);
        }
    }
    return out + strings;
}

TEST(CatalogueTest, FindsTranslationsAndLeavesOtherTextsAsTheyAre) {
    for (const bool bigEndian : {false, true}) {
        Catalogue c;
        std::string error;
        ASSERT_TRUE(
            c.Load(MoFile({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                           {"警告", "Warning"},
                           {"menu\4End", "Quit"},
                           {std::string("ship\0ships", 10), std::string("vessel\0vessels", 14)},
                           {"untranslated", ""}},
                          bigEndian),
                   &error))
            << error;
        EXPECT_EQ(c.Find("警告"), "Warning");
        EXPECT_EQ(c.Find("menu", "End"), "Quit");
        EXPECT_EQ(c.Find("End"), "End") << "a text with a context is not the text alone";
        EXPECT_EQ(c.Find("ship"), "vessel") << "a plural entry gives its first form";
        EXPECT_EQ(c.Find("untranslated"), "untranslated");
        EXPECT_EQ(c.Find(""), "") << "the header is no translation";
        EXPECT_EQ(c.Find("not there"), "not there");
        EXPECT_EQ(c.Size(), 3u);
    }
}

TEST(CatalogueTest, ADamagedFileIsRefusedAndTheCatalogueKept) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(c.Load(MoFile({{"a", "b"}}), &error));
    const std::string good = MoFile({{"x", "y"}, {"z", "w"}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string shortTable = good;
    shortTable[8] = 100;  // a hundred texts in a file that holds two
    std::string outside = good;
    outside[28 + 4] = static_cast<char>(0xF0);  // the first text's offset past the end
    std::string format = good;
    format[6] = 2;  // major revision 2
    const Case cases[] = {
        {"empty", ""},
        {"not an MO file", "msgid \"a\"\nmsgstr \"b\"\n"},
        {"cut short", good.substr(0, 20)},
        {"a table beyond the file", shortTable},
        {"a text outside the file", outside},
        {"an unknown revision", format},
    };
    for (const Case& k : cases) {
        error.clear();
        EXPECT_FALSE(c.Load(k.bytes, &error)) << k.what;
        EXPECT_FALSE(error.empty()) << k.what;
        EXPECT_EQ(c.Find("a"), "b") << k.what << ": the catalogue loaded before stays";
    }
}

TEST(CatalogueTest, UnsortedFilesAreFoundAndFilesAreReadSafely) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(c.Load(MoFile({{"b", "2"}, {"a", "1"}, {"c", "3"}}), &error));
    EXPECT_EQ(c.Find("a"), "1");
    EXPECT_EQ(c.Find("b"), "2");
    EXPECT_EQ(c.Find("c"), "3");

    testing::ScratchDir dir;
    EXPECT_FALSE(c.LoadFile(dir.File("missing.mo"), &error));
    EXPECT_FALSE(c.LoadFile(dir.Path().string(), &error)) << "a folder is no catalogue";
    testing::WriteBytes(dir.File("bad.mo"), "garbage garbage garbage garbage");
    EXPECT_FALSE(c.LoadFile(dir.File("bad.mo"), &error));
    EXPECT_NE(error.find("bad.mo"), std::string::npos) << error;
    testing::WriteBytes(dir.File("good.mo"), MoFile({{"x", "y"}}));
    ASSERT_TRUE(c.LoadFile(dir.File("good.mo"), &error)) << error;
    EXPECT_EQ(c.Find("x"), "y");
}

TEST(CatalogueTest, AnOverlayTakesThePlaceOfTheFallback) {
    Catalogue english;
    Catalogue german;
    std::string error;
    ASSERT_TRUE(english.Load(MoFile({{"a", "A"}, {"b", "B"}, {"d", "D"}}), &error));
    ASSERT_TRUE(german.Load(MoFile({{"b", "Be"}, {"c", "Ce"}}), &error));
    english.Overlay(german);
    EXPECT_EQ(english.Find("a"), "A");
    EXPECT_EQ(english.Find("b"), "Be");
    EXPECT_EQ(english.Find("c"), "Ce");
    EXPECT_EQ(english.Find("d"), "D");
    EXPECT_EQ(english.Size(), 4u);
}

TEST(FormatTextTest, FillsValuesInOrderOrByNumber) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"Mission %d Complete !!", "Mission 7 Complete !!"},
        {"%s of %s", "7 of file"},
        {"%2$s then %1$s", "file then 7"},
        {"100%%", "100%"},
        {"%s %s %s", "7 file "},  // a missing value is empty
        {"50% off", "50% off"},   // not a conversion: kept
        {"%x %5d %0$s %", "%x %5d %0$s %"},
        {"%9$s!", "!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatText(c.pattern, {"7", "file"}), c.expected) << c.pattern;
    }
}

}  // namespace
}  // namespace plat
