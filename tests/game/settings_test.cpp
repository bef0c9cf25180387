// The settings file: what start-up reads from it and what the close writes back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

namespace fs = std::filesystem;
using orvtest::FakeHost;

// An executable folder of its own: a settings file and a Data folder with the six scene files.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/orvalis-settings-XXXXXX";
        root_ = std::string(mkdtemp(tmpl)) + "/";
        fs::create_directories(root_ + "Data");
        for (int n = 1; n <= 6; ++n) {
            std::ofstream(root_ + "Data/VC" + std::to_string(n) + ".kbe") << "x";
        }
        game_.UserDir = root_;
        game_.DataDir = root_ + "Data/";
        game_.IniPath = root_ + "orvalis.INI";
    }
    void TearDown() override {
        chmod(root_.c_str(), 0700);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void WriteIni(const std::string& text) { std::ofstream(game_.IniPath) << text; }
    std::string ReadIni() const {
        std::ifstream in(game_.IniPath);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        std::erase(text, '\r');  // the file is written with CRLF line ends
        return text;
    }
    // Start-up steps 8 to 10.
    void ReadAll() {
        game_.ReadSettings();
        game_.CheckSceneFiles();
        game_.LoadRanking();
    }

    std::string root_;
    FakeHost host_;
    orv::Game game_{host_, "/nonexistent/"};
};

TEST_F(SettingsTest, NoFileGivesTheDefaults) {
    game_.settings.SoundEnabled = 1;  // start-up's value before the read
    ReadAll();
    EXPECT_EQ(game_.settings.SoundEnabled, 0);
    EXPECT_EQ(game_.settings.MeterEnabled, 0);
    EXPECT_EQ(game_.settings.JapaneseRankTitles, 0);
    EXPECT_EQ(game_.settings.LiteMode, 0);
    EXPECT_EQ(game_.settings.SceneSkip, 0);
    EXPECT_EQ(game_.settings.ScenesPresent, 1);
    EXPECT_EQ(game_.Timer1.Interval, 20);
    EXPECT_EQ(game_.RankNames, (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD", "EEE"}));
    EXPECT_EQ(game_.RankTable[0].Point, 50);
    EXPECT_EQ(game_.RankTable[4].Stage, 3);
}

struct FlagCase {
    const char* file;
    uint8_t orv::Settings::*flag;
    uint8_t expected;
};

TEST_F(SettingsTest, OnlyTheExactTextTrueSetsAFlag) {
    const FlagCase cases[] = {
        {"[Sound]\nSoundOn=True\n", &orv::Settings::SoundEnabled, 1},
        {"[Sound]\nSoundOn=true\n", &orv::Settings::SoundEnabled, 0},
        {"[Sound]\nSoundOn=TRUE\n", &orv::Settings::SoundEnabled, 0},
        {"[Sound]\nSoundOn=1\n", &orv::Settings::SoundEnabled, 0},
        {"[Meter]\nOn=True\n", &orv::Settings::MeterEnabled, 1},
        // [English] On=True stands for Japanese titles.
        {"[English]\nOn=True\n", &orv::Settings::JapaneseRankTitles, 1},
        {"[English]\nOn=False\n", &orv::Settings::JapaneseRankTitles, 0},
        {"[Lite]\nOn=True\n", &orv::Settings::LiteMode, 1},
        {"[Skip]\nOn=True\n", &orv::Settings::SceneSkip, 1},
        {"[Skip]\nOn=  True  \n", &orv::Settings::SceneSkip, 1},  // blanks are trimmed
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.file);
        game_.settings = {};
        WriteIni(c.file);
        ReadAll();
        EXPECT_EQ(game_.settings.*c.flag, c.expected);
    }
}

TEST_F(SettingsTest, LiteAndSkipKeepTheirValueWhenTheKeyIsMissing) {
    WriteIni("[Lite]\nOn=\n");
    game_.settings.LiteMode = 1;
    game_.settings.SceneSkip = 0;
    ReadAll();
    EXPECT_EQ(game_.settings.LiteMode, 1);
    EXPECT_EQ(game_.settings.SceneSkip, 0);
}

struct IntervalCase {
    const char* value;
    int expected;
    bool reported;
};

TEST_F(SettingsTest, TimerInterval) {
    const IntervalCase cases[] = {
        {"41", 41, false}, {"123456", 12345, false},  // cut to five characters
        {"0", 0, false},                              // stops the timer, as it always did
        {"", 20, false},   {"abc", 20, true},         // not a number: as if missing
        {"4 1", 20, true}, {"-5", 20, true},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.value);
        game_.Timer1.Interval = 20;
        WriteIni(std::string("[Timer]\nInterval=") + c.value + "\n[Sound]\nSoundOn=True\n");
        ::testing::internal::CaptureStderr();
        ReadAll();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(game_.Timer1.Interval, c.expected);
        EXPECT_EQ(game_.settings.SoundEnabled, 1);  // the rest is still read
        EXPECT_EQ(err.find("Interval") != std::string::npos, c.reported) << err;
        if (c.reported) {
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
        }
    }
}

TEST_F(SettingsTest, AMissingScenePictureForcesSkipAndIsWrittenBack) {
    fs::remove(root_ + "Data/VC3.kbe");
    WriteIni("[Skip]\nOn=False\n");
    ReadAll();
    EXPECT_EQ(game_.settings.SceneSkip, 1);
    EXPECT_EQ(game_.settings.ScenesPresent, 0);
    game_.WriteSettings();
    EXPECT_NE(ReadIni().find("[Skip]\nOn=True\n"), std::string::npos) << ReadIni();
}

TEST_F(SettingsTest, OnlyAReadableRegularScenePictureCountsAsPresent) {
    const std::string file = root_ + "Data/VC5.kbe";
    struct Case {
        const char* what;
        void (*make)(const std::string&);
        uint8_t present;
    };
    const Case cases[] = {
        {"a small file", [](const std::string& p) { std::ofstream(p) << "x"; }, 1},
        {"a link to a file",
         [](const std::string& p) {
             std::ofstream(p + ".real") << "x";
             fs::create_symlink(p + ".real", p);
         },
         1},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, 0},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, 0},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         0},
        {"a dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }, 0},
        {"a huge file",
         [](const std::string& p) {
             std::ofstream(p) << "x";
             fs::resize_file(p, std::uintmax_t{1} << 30);  // sparse
         },
         0},
    };
    WriteIni("[Skip]\nOn=False\n");
    for (const Case& c : cases) {
        fs::remove_all(file);
        fs::remove_all(file + ".real");
        c.make(file);
        game_.settings.SceneSkip = 0;
        ReadAll();
        EXPECT_EQ(game_.settings.ScenesPresent, c.present) << c.what;
        EXPECT_EQ(game_.settings.SceneSkip, 1 - c.present) << c.what;
    }
    if (geteuid() != 0) {  // root reads whatever the permission bits say
        fs::remove_all(file);
        std::ofstream(file) << "x";
        fs::permissions(file, fs::perms::none);
        ReadAll();
        EXPECT_EQ(game_.settings.ScenesPresent, 0) << "unreadable";
    }
}

TEST_F(SettingsTest, CloseWritesEverySectionInOrder) {
    ReadAll();
    host_.optionsAnswer = orv::OptionsDialogState{};
    host_.optionsAnswer->waitItem = 2;  // "ふつう"
    host_.optionsAnswer->sound = true;
    host_.optionsAnswer->japaneseRankTitles = true;
    game_.ShowOptions();
    game_.WriteSettings();
    EXPECT_EQ(ReadIni(),
              "[Timer]\nInterval=41\n[Sound]\nSoundOn=True\n[Meter]\nOn=False\n"
              "[English]\nOn=True\n[Lite]\nOn=False\n[Skip]\nOn=False\n[Rank]\n"
              "Point0=50\nStage0=8\nName0=AAA\nPoint1=40\nStage1=6\nName1=BBB\n"
              "Point2=30\nStage2=5\nName2=CCC\nPoint3=20\nStage3=4\nName3=DDD\n"
              "Point4=10\nStage4=3\nName4=EEE\n");
}

TEST_F(SettingsTest, WrittenFileReadsBackTheSame) {
    game_.settings = {1, 1, 1, 1, 1, 1};
    game_.Timer1.Interval = 81;
    game_.ResetRanking();
    game_.RankNames[2] = "ZZ";
    game_.RankTable[2] = {200, 12};
    game_.WriteSettings();

    FakeHost other;
    orv::Game again(other, root_);
    again.DataDir = game_.DataDir;
    again.IniPath = game_.IniPath;
    again.ReadSettings();
    again.CheckSceneFiles();
    again.LoadRanking();
    EXPECT_EQ(again.Timer1.Interval, 81);
    EXPECT_EQ(again.settings.SoundEnabled + again.settings.MeterEnabled +
                  again.settings.JapaneseRankTitles + again.settings.LiteMode +
                  again.settings.SceneSkip,
              5);
    EXPECT_EQ(again.RankNames, game_.RankNames);
    EXPECT_EQ(again.RankTable[2].Point, 200);
    EXPECT_EQ(again.RankTable[2].Stage, 12);
}

TEST_F(SettingsTest, AReadOnlyFolderAtCloseKeepsTheOldFile) {
    if (geteuid() == 0) {
        // Root writes into read-only folders; a name that leaves no room for the temporary
        // file's suffix fails the same way.
        game_.IniPath = root_ + std::string(246, 'x') + ".INI";
    }
    const std::string old = "[Timer]\nInterval=61\n[Rank]\nName0=OLD\n";
    WriteIni(old);
    ReadAll();
    ASSERT_EQ(game_.Timer1.Interval, 61);
    game_.Timer1.Interval = 101;
    game_.RankNames[0] = "NEW";
    chmod(root_.c_str(), 0500);
    ::testing::internal::CaptureStderr();
    game_.WriteSettings();
    const std::string err = ::testing::internal::GetCapturedStderr();
    chmod(root_.c_str(), 0700);
    EXPECT_EQ(ReadIni(), old);
    EXPECT_NE(err.find("cannot write"), std::string::npos);
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "reported once: " << err;
}

TEST_F(SettingsTest, StartUpReadsTheFileBesideTheExecutable) {
    orvtest::DataFolderCopy copy;
    std::ofstream(copy.Root() + "orvalis.INI")
        << "[Timer]\nInterval=61\n[Meter]\nOn=True\n[Rank]\nName0=ACE\nPoint0=99\n";
    FakeHost host;
    orv::Game game(host, copy.Root());
    ASSERT_TRUE(game.FormCreate());
    EXPECT_EQ(game.IniPath, copy.Root() + "orvalis.INI");
    EXPECT_EQ(game.Timer1.Interval, 61);
    EXPECT_EQ(game.settings.MeterEnabled, 1);
    EXPECT_EQ(game.settings.SoundEnabled, 0);
    EXPECT_EQ(game.RankNames[0], "ACE");
    EXPECT_EQ(game.RankTable[0].Point, 99);
    game.settings.SoundEnabled = 1;
    game.FormClose();
    FakeHost host2;
    orv::Game again(host2, copy.Root());
    ASSERT_TRUE(again.FormCreate());
    EXPECT_EQ(again.settings.SoundEnabled, 1);
    EXPECT_EQ(again.Timer1.Interval, 61);
}

}  // namespace
