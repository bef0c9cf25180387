// Which language the texts are in: the locale variables read as gettext reads them, the
// browser's list, and the catalogue chosen among those present.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "test_files.h"

namespace plat {
namespace {

using Wanted = std::vector<std::string>;

TEST(LanguageTest, TheLocaleVariablesAreReadAsGettextReadsThem) {
    struct Case {
        LocaleEnvironment env;
        Wanted expected;
    };
    const Case cases[] = {
        {{"", "", "", ""}, {}},
        {{"", "", "", "C"}, {}},
        {{"", "", "", "POSIX"}, {}},
        {{"", "", "", "C.UTF-8"}, {}},
        {{"de:fr", "", "", "C.UTF-8"}, {}},  // LANGUAGE counts only outside the C locale
        {{"", "", "", "en_US.UTF-8"}, {"en_US.UTF-8"}},
        {{"", "", "", "ja_JP.UTF-8"}, {"ja_JP.UTF-8"}},
        {{"", "", "fr_FR", "ja_JP.UTF-8"}, {"fr_FR"}},  // LC_MESSAGES before LANG
        {{"", "C", "fr_FR", "en_US"}, {}},              // LC_ALL before both
        {{"", "de_DE", "C", "C"}, {"de_DE"}},
        {{"sv:de::en", "", "", "fr_FR.UTF-8"}, {"sv", "de", "en"}},
        {{"ja:en", "", "", "en_GB.UTF-8"}, {"ja", "en"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WantedLanguages(c.env), c.expected)
            << "LANGUAGE=" << c.env.language << " LC_ALL=" << c.env.lcAll
            << " LC_MESSAGES=" << c.env.lcMessages << " LANG=" << c.env.lang;
    }
    EXPECT_EQ(WantedLanguagesOfBrowser("en-US,en"), (Wanted{"en_US", "en"}));
    EXPECT_EQ(WantedLanguagesOfBrowser("ja,en-US"), (Wanted{"ja", "en_US"}));
    EXPECT_EQ(WantedLanguagesOfBrowser(""), Wanted{});
}

TEST(LanguageTest, ALanguageIsServedByItsMostSpecificCatalogue) {
    EXPECT_EQ(CatalogueNamesFor("pt_BR.UTF-8@x"), (Wanted{"pt_BR@x", "pt_BR", "pt@x", "pt"}));
    EXPECT_EQ(CatalogueNamesFor("en_US.UTF-8"), (Wanted{"en_US", "en"}));
    EXPECT_EQ(CatalogueNamesFor("de"), (Wanted{"de"}));
    EXPECT_EQ(CatalogueNamesFor("C.UTF-8"), Wanted{});
    EXPECT_EQ(CatalogueNamesFor("../../etc"), Wanted{}) << "never a path";
    EXPECT_EQ(CatalogueNamesFor(""), Wanted{});
    EXPECT_TRUE(IsLanguageName("pt_BR"));
    EXPECT_FALSE(IsLanguageName("en/../x"));
    EXPECT_FALSE(IsLanguageName(""));
}

TEST(LanguageTest, TheChoiceFollowsThePlayerThenTheEnvironmentThenEnglish) {
    const Wanted present = {"de", "en", "pt_BR"};
    const auto has = [&present](const std::string& name) {
        return std::find(present.begin(), present.end(), name) != present.end();
    };
    struct Case {
        const char* choice;
        Wanted wanted;
        const char* expected;
    };
    const Case cases[] = {
        // Automatic.
        {"auto", {}, ""},  // C or POSIX: the texts as designed
        {"auto", {"ja_JP.UTF-8"}, ""},
        {"auto", {"en_US.UTF-8"}, "en"},
        {"auto", {"de_AT.UTF-8"}, "de"},
        {"auto", {"pt_BR.UTF-8"}, "pt_BR"},
        {"auto", {"pt_PT.UTF-8"}, "en"},  // no catalogue for it: English
        {"auto", {"fr_FR.UTF-8"}, "en"},
        {"auto", {"fr", "de"}, "de"},
        {"auto", {"fr", "ja", "de"}, ""},
        {"", {"de_DE"}, "de"},
        // The player's choice wins.
        {"ja", {"de_DE"}, ""},
        {"en", {}, "en"},
        {"en", {"ja_JP.UTF-8"}, "en"},
        {"de", {"en_US"}, "de"},
        // A choice without a catalogue (or no name at all) follows the environment.
        {"sv", {"de_DE"}, "de"},
        {"../de", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.choice, c.wanted, has), c.expected)
            << c.choice << " with " << (c.wanted.empty() ? "C" : c.wanted[0]);
    }
    const auto none = [](const std::string&) { return false; };
    EXPECT_EQ(ChooseLanguage("auto", {"fr_FR"}, none), "") << "without any catalogue";
}

TEST(LanguageTest, TheCataloguesPresentAreListed) {
    testing::ScratchDir dir;
    const std::string root = dir.Path().string() + "/";
    for (const char* lang : {"en", "pt_BR", "de"}) {
        std::filesystem::create_directories(root + lang + "/LC_MESSAGES");
        testing::WriteBytes(CataloguePath(root, lang), "x");
    }
    // Another program's catalogue, a folder without ours, a stray file.
    std::filesystem::create_directories(root + "fr/LC_MESSAGES");
    testing::WriteBytes(root + "fr/LC_MESSAGES/other.mo", "x");
    std::filesystem::create_directories(root + "sv");
    testing::WriteBytes(root + "README", "x");
    EXPECT_EQ(CataloguePath(root, "en"), root + "en/LC_MESSAGES/orvalis.mo");
    EXPECT_EQ(CataloguesIn(root), (Wanted{"de", "en", "pt_BR"}));
    EXPECT_EQ(CataloguesIn(root + "missing/"), Wanted{});
}

}  // namespace
}  // namespace plat
