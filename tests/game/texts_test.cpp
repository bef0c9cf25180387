// The player's texts in their language: the catalogue the player's choice and the environment
// call for, the texts on the screen following a change at once, the choice kept in the settings
// file only once it was made, and a game that plays the same in every language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_run.h"
#include "platform/language.h"
#include "support/fake_host.h"

namespace {

namespace fs = std::filesystem;
using orvtest::FakeHost;

const std::string BuildDir = ORVALIS_BINARY_DIR;
constexpr const char* AreaWarning = "警告：作戦エリアから離脱";
constexpr const char* AreaWarningEnglish = "Warning: out of bounds";

orv::GamePaths Paths(const std::string& ini = "") {
    orv::GamePaths p;
    p.DataDir = BuildDir + "/Data/";
    p.LocaleDir = BuildDir + "/locale/";
    p.IniPath = ini;
    return p;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Scratch {
  public:
    Scratch() {
        char tmpl[] = "/tmp/orvalis-texts-XXXXXX";
        root_ = std::string(mkdtemp(tmpl)) + "/";
    }
    ~Scratch() { fs::remove_all(root_); }
    std::string File(const std::string& name, const std::string& bytes) const {
        std::ofstream(root_ + name, std::ios::binary) << bytes;
        return root_ + name;
    }
    const std::string& Root() const { return root_; }

  private:
    std::string root_;
};

TEST(Texts, TheLanguageFollowsThePlayersChoiceThenTheEnvironment) {
    struct Case {
        std::vector<std::string> wanted;
        const char* choice;
        const char* language;
    };
    const Case cases[] = {
        {{}, "", ""},  // C or POSIX: the texts as designed
        {{"en_US.UTF-8"}, "", "en"},
        {{"en_GB"}, "auto", "en"},
        {{"ja_JP.UTF-8"}, "", ""},
        {{"fr_FR.UTF-8"}, "", "en"},  // no French catalogue: English
        {{"en_US.UTF-8"}, "ja", ""},
        {{}, "en", "en"},
        {{"ja_JP.UTF-8"}, "en", "en"},
    };
    for (const Case& c : cases) {
        FakeHost host;
        orv::Game g(host, Paths());
        g.WantedLanguages = c.wanted;
        g.LanguageChoice = c.choice;
        g.ApplyLanguage();
        const std::string what =
            std::string(c.choice) + " with " + (c.wanted.empty() ? std::string("C") : c.wanted[0]);
        EXPECT_EQ(g.TextLanguage, c.language) << what;
        EXPECT_EQ(g.Tr(AreaWarning), *c.language != 0 ? AreaWarningEnglish : AreaWarning) << what;
        EXPECT_TRUE(host.warnings.empty()) << what << ": " << host.warnings.front();
    }
}

TEST(Texts, AChosenLanguageWithoutCatalogueIsReportedOnceAndTheEnvironmentFollowed) {
    FakeHost host;
    orv::Game g(host, Paths());
    g.WantedLanguages = {"en_US.UTF-8"};
    g.LanguageChoice = "sv";
    g.ApplyLanguage();
    g.ApplyLanguage();
    EXPECT_EQ(g.TextLanguage, "en");
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_NE(host.warnings[0].find("\"sv\""), std::string::npos) << host.warnings[0];

    // No catalogues at all (a copy of the game without its locale folder): the texts as
    // designed, and nothing to report for a language nobody chose.
    FakeHost bare;
    orv::Game h(bare, orv::GamePaths{});
    h.WantedLanguages = {"en_US.UTF-8"};
    h.ApplyLanguage();
    EXPECT_EQ(h.TextLanguage, "");
    EXPECT_EQ(h.Tr(AreaWarning), AreaWarning);
    EXPECT_TRUE(bare.warnings.empty());
}

TEST(Texts, AChangeReachesTheScreenAtOnce) {
    FakeHost host;
    orv::Game g(host, Paths());
    g.ApplyLanguage();
    g.FillRankTitles();
    g.s.MessageCode = 1;
    g.s.MessagePending = 5;  // the area warning is on the message line
    g.CaptionMessageLine();
    EXPECT_EQ(g.view.Panels[0].Caption, AreaWarning);
    const int changes = host.textsChanges;

    g.LanguageChoice = "en";
    g.ApplyLanguage();
    EXPECT_EQ(g.view.Panels[0].Caption, AreaWarningEnglish);
    EXPECT_EQ(g.RankTitles[4], "LIEUTENANT COMMANDER");
    EXPECT_EQ(host.textsChanges, changes + 1) << "the window's own texts follow";
    g.ApplyLanguage();
    EXPECT_EQ(host.textsChanges, changes + 1) << "nothing changed, nothing to follow";

    // The Japanese rank titles are a choice of their own, kept in every language.
    g.settings.JapaneseRankTitles = 1;
    g.FillRankTitles();
    EXPECT_EQ(g.RankTitles[0], "准士官");

    g.LanguageChoice = "ja";
    g.ApplyLanguage();
    EXPECT_EQ(g.view.Panels[0].Caption, AreaWarning);
}

TEST(Texts, TheChoiceIsKeptInTheSettingsFileOnlyOnceThePlayerMadeIt) {
    Scratch dir;
    // A file without the key: nothing is added for it.
    {
        FakeHost host;
        orv::Game g(host, Paths(dir.File("plain.INI", "[Sound]\r\nSoundOn=True\r\n")));
        g.WantedLanguages = {"en_US.UTF-8"};
        g.LoadSettingsFile();
        g.ApplyLanguage();
        EXPECT_EQ(g.TextLanguage, "en");
        ASSERT_TRUE(g.WriteSettings());
        EXPECT_EQ(Read(g.IniPath).find("[Language]"), std::string::npos);
        // Chosen in the options: written, also when it is "follow the system" again.
        g.LanguageChoice = "auto";
        g.LanguageChoiceChanged = true;
        ASSERT_TRUE(g.WriteSettings());
        EXPECT_NE(Read(g.IniPath).find("[Language]\r\nTexts=auto\r\n"), std::string::npos);
    }
    // A file with a choice: taken, and written back as it was.
    {
        FakeHost host;
        const std::string bytes = "[Language]\r\nTexts=en\r\n";
        orv::Game g(host, Paths(dir.File("english.INI", bytes)));
        g.LoadSettingsFile();
        g.ApplyLanguage();
        EXPECT_EQ(g.LanguageChoice, "en");
        EXPECT_EQ(g.TextLanguage, "en");
        EXPECT_TRUE(g.SettingsProblems.empty());
        ASSERT_TRUE(g.WriteSettings());
        EXPECT_NE(Read(g.IniPath).find(bytes), std::string::npos);
    }
    // A damaged value: reported, the environment followed, the player's text left alone.
    {
        FakeHost host;
        orv::Game g(host, Paths(dir.File("damaged.INI", "[Language]\r\nTexts=en/../x\r\n")));
        g.WantedLanguages = {"ja_JP.UTF-8"};
        g.LoadSettingsFile();
        g.ApplyLanguage();
        EXPECT_EQ(g.LanguageChoice, "");
        EXPECT_EQ(g.TextLanguage, "");
        ASSERT_EQ(g.SettingsProblems.size(), 1u);
        EXPECT_NE(g.SettingsProblems[0].find("[Language] Texts=\"en/../x\" is not a language"),
                  std::string::npos)
            << g.SettingsProblems[0];
        ASSERT_TRUE(g.WriteSettings());
        EXPECT_NE(Read(g.IniPath).find("Texts=en/../x\r\n"), std::string::npos);
    }
}

// The options dialog offers the languages there are; OK with another one than in force writes it
// to the settings file and puts it on the screen at once, OK with the same one writes nothing.
TEST(Texts, TheOptionsDialogsLanguageChoiceIsKeptAndAppliedAtOnce) {
    Scratch dir;
    FakeHost host;
    orv::Game g(host, Paths(dir.File("player.INI", "[Sound]\r\nSoundOn=True\r\n")));
    ASSERT_TRUE(g.FormCreate());
    ASSERT_EQ(g.TextLanguage, "");  // the C locale

    g.ShowOptions();  // cancelled
    const orv::OptionsDialogState seen = host.optionsSeen;
    EXPECT_EQ(seen.language, "auto");
    EXPECT_EQ(seen.languages, (std::vector<orv::LanguageOption>{
                                  {"auto", "Automatic"}, {"ja", "日本語"}, {"en", "English"}}));

    host.optionsAnswer = seen;
    host.optionsAnswer->settings.MeterEnabled = 1;
    g.ShowOptions();
    EXPECT_EQ(g.settings.MeterEnabled, 1);
    EXPECT_EQ(Read(g.IniPath).find("[Language]"), std::string::npos) << "no choice, no key";

    const int changes = host.textsChanges;
    host.optionsAnswer->language = "en";
    g.ShowOptions();
    EXPECT_EQ(g.TextLanguage, "en");
    EXPECT_EQ(g.Tr(AreaWarning), AreaWarningEnglish);
    EXPECT_EQ(host.textsChanges, changes + 1);
    EXPECT_NE(Read(g.IniPath).find("[Language]\r\nTexts=en\r\n"), std::string::npos);
    g.ShowOptions();
    EXPECT_EQ(host.optionsSeen.language, "en") << "the next opening shows the choice in force";

    // The next start takes it, whatever the environment says.
    FakeHost next;
    orv::Game h(next, Paths(g.IniPath));
    h.WantedLanguages = {"ja_JP.UTF-8"};
    ASSERT_TRUE(h.FormCreate());
    EXPECT_EQ(h.TextLanguage, "en");
}

// A translator's new PO file is all a third language needs: compiled beside the others, it is
// offered in the options dialog under its own name, and English fills in what it leaves out.
TEST(Texts, ANewCatalogueIsOfferedUnderItsOwnNameAndEnglishFillsItsGaps) {
    Scratch dir;
    const std::string locale = dir.Root() + "locale/";
    fs::create_directories(locale + "en/LC_MESSAGES");
    fs::copy_file(plat::CataloguePath(BuildDir + "/locale/", "en"),
                  plat::CataloguePath(locale, "en"));
    fs::create_directories(locale + "de/LC_MESSAGES");
    const std::string po = dir.File("de.po", R"(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgctxt "language name"
msgid "English"
msgstr "Deutsch"

msgid "警告：作戦エリアから離脱"
msgstr "Warnung: Einsatzgebiet verlassen"
)");
    const std::string compile =
        "msgfmt --check -o '" + plat::CataloguePath(locale, "de") + "' '" + po + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

    FakeHost host;
    orv::GamePaths paths = Paths();
    paths.LocaleDir = locale;
    orv::Game g(host, paths);
    g.ApplyLanguage();
    EXPECT_EQ(g.LanguageOptions(),
              (std::vector<orv::LanguageOption>{
                  {"auto", "Automatic"}, {"ja", "日本語"}, {"de", "Deutsch"}, {"en", "English"}}));
    g.ChooseLanguage("de");
    EXPECT_EQ(g.TextLanguage, "de");
    EXPECT_EQ(g.Tr(AreaWarning), "Warnung: Einsatzgebiet verlassen");
    EXPECT_EQ(g.Tr("被弾：シールド消失"), "Hit: shield lost");
}

// Texts never steer the game: a recording played in English and in Japanese writes the same
// recording (header included) and ends in the same state.
TEST(Texts, AGamePlaysTheSameInEveryLanguage) {
    Scratch dir;
    const std::string demo =
        std::string(ORVALIS_SOURCE_DIR) + "/tests/regression/demos/" + "mission01_won.txt";
    std::string dumps[2];
    std::string recordings[2];
    for (int i = 0; i < 2; ++i) {
        FakeHost host;
        orv::RunOptions o;
        o.exePath = BuildDir + "/orvalis";
        o.builtInSettings = true;
        o.automated = true;
        o.scriptPath = demo;
        o.recordPath = dir.Root() + "record" + std::to_string(i) + ".txt";
        o.languages = i == 0 ? std::vector<std::string>{} : std::vector<std::string>{"en_US.UTF-8"};
        orv::GameRun run(host, o);
        ASSERT_TRUE(run.Start());
        EXPECT_EQ(run.game().TextLanguage, i == 0 ? "" : "en");
        plat::KeyLatch none;
        for (uint64_t t = run.ScriptTicks(); t > 0 && run.Tick(none); --t) {
        }
        dumps[i] = run.DumpState();
        run.Close();
        recordings[i] = Read(o.recordPath);
    }
    EXPECT_FALSE(recordings[0].empty());
    EXPECT_EQ(recordings[0], recordings[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
