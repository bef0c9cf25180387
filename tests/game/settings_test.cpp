// The settings file: what start-up reads from it and what the close writes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orvtest::FakeHost;

// An executable folder of its own: a settings file and a Data folder with the six scene files.
class SettingsTest : public ::testing::Test {
  protected:
    // The game is built on a path that does not exist, so the three paths must be set here before
    // a test reads or writes anything. One byte per picture is enough: the check that start-up
    // makes looks at whether a picture is there and readable, not at what it holds. With all six
    // in place SceneSkip is not forced on.
    void SetUp() override {
        root_ = folder_.Path();
        fs::create_directories(root_ + "Data");
        for (int n = 1; n <= 6; ++n) {
            std::ofstream(root_ + "Data/VC" + std::to_string(n) + ".kbe") << "x";
        }
        game_.UserDir = root_;
        game_.DataDir = root_ + "Data/";
        game_.IniPath = root_ + "orvalis.INI";
    }
    // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so
    // the text is on disk before the next call reads it. Line ends go out as given: plain LF
    // unless the text itself has CR.
    void WriteIni(const std::string& text) { std::ofstream(game_.IniPath) << text; }
    // For comparing text, so that expectations can be written with LF alone. A missing file reads
    // as an empty string. Tests that care about exact bytes open the file in binary mode
    // themselves.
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
        // The order matters: the picture check comes after the read because it may overrule the
        // SceneSkip that the file has just set. The other way round, [Skip] On=False would undo
        // the forced skip.
        game_.ReadSettings();
        game_.CheckSceneFiles();
        game_.LoadRanking();
    }

    orvtest::TempFolder folder_{"settings"};  // removed with all in it, read-only folders too
    std::string root_;
    FakeHost host_;
    // Declared after host_, which it is given: members are built in this order and destroyed in
    // reverse, so the host outlives the game that reports to it.
    orv::Game game_{host_, "/nonexistent/"};
};

TEST_F(SettingsTest, NoFileGivesTheDefaults) {
    game_.settings.SoundEnabled = 1;  // start-up's value before the read
    ReadAll();
    // The 1 set above is overwritten although there is no file: a missing SoundOn reads as off.
    // LiteMode and SceneSkip behave differently and keep the value they had.
    EXPECT_EQ(game_.settings.SoundEnabled, 0);
    EXPECT_EQ(game_.settings.MeterEnabled, 0);
    EXPECT_EQ(game_.settings.JapaneseRankTitles, 0);
    EXPECT_EQ(game_.settings.LiteMode, 0);
    EXPECT_EQ(game_.settings.SceneSkip, 0);
    EXPECT_EQ(game_.settings.ScenesPresent, 1);
    EXPECT_EQ(game_.Timer1.Interval, 20);
    // A fresh ranking: the built-in names, but no points and no missions.
    EXPECT_EQ(game_.RankNames, (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD", "EEE"}));
    for (const orv::RankEntry& e : game_.RankTable) {
        EXPECT_EQ(e.Point, 0);
        EXPECT_EQ(e.Stage, 0);
    }
    // A missing file is the normal state of a first run, not a problem to report, so no box
    // appears.
    game_.ReportSettingsProblems();
    EXPECT_TRUE(host_.errors.empty());
}

// One settings file and the switch it is about. The pointer to member lets a row name any field of
// Settings, so one loop can check them all.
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
        {"[Skip]\nOn=  True  \n", &orv::Settings::SceneSkip, 1},      // blanks are trimmed
        {"[Meter]\nOn=\"True\"\n", &orv::Settings::MeterEnabled, 1},  // so are quotes
        {"\xEF\xBB\xBF[Sound]\r\nSoundOn=True\r\n", &orv::Settings::SoundEnabled, 1},  // a BOM
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears what the case before has set. With all six pictures present the skip is not
        // forced either, so a flag found at 1 comes from the text of this case.
        game_.settings = {};
        WriteIni(c.file);
        ReadAll();
        EXPECT_EQ(game_.settings.*c.flag, c.expected);
    }
}

// "On=" with nothing after it counts as missing, just like the absent [Skip] section. The two
// switches start with different values, 1 and 0, to show that each is kept rather than set to a
// fixed default.
TEST_F(SettingsTest, LiteAndSkipKeepTheirValueWhenTheKeyIsMissing) {
    WriteIni("[Lite]\nOn=\n");
    game_.settings.LiteMode = 1;
    game_.settings.SceneSkip = 0;
    ReadAll();
    EXPECT_EQ(game_.settings.LiteMode, 1);
    EXPECT_EQ(game_.settings.SceneSkip, 0);
}

// The value stored and the rate at which the timer fires are separate: an interval of 1 to 9 is
// kept as typed, and so can be written back, while Period() raises it to 10. For example 9 gives
// expected 9 and period 10. A rejected value gives 20 for both.
struct IntervalCase {
    const char* value;
    int expected;
    int period;       // how often the timer really fires
    const char* why;  // what the message says is wrong; nullptr: nothing reported
};

TEST_F(SettingsTest, TimerInterval) {
    const IntervalCase cases[] = {
        {"41", 41, 41, nullptr},
        {"1", 1, 10, nullptr},  // "はやい": never faster than 10 ms
        {"9", 9, 10, nullptr},
        {"10", 10, 10, nullptr},
        {"1000", 1000, 1000, nullptr},  // a tick a second, typed by hand
        {"", 20, 20, nullptr},
        {"abc", 20, 20, "is not a number"},  // as if missing
        {"4 1", 20, 20, "is not a number"},
        {"-5", 20, 20, "is out of range (1 to 1000 milliseconds)"},
        {"0", 20, 20, "is out of range"},  // the timer would stop for good
        {"00000", 20, 20, "is out of range"},
        {"1001", 20, 20, "is out of range"},
        {"99999", 20, 20, "is out of range"},  // 100 s a tick
        // Judged whole: not cut to its first five characters.
        {"2147483647", 20, 20, "is out of range"},
        {"99999999999999999999", 20, 20, "is not a number"},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Without this the 1000 accepted by the fifth row would still be in place for the empty
        // value after it, which is expected to give 20.
        game_.Timer1.Interval = 20;
        host_.errors.clear();
        WriteIni(std::string("[Timer]\nInterval=") + c.value + "\n[Sound]\nSoundOn=True\n");
        ReadAll();
        EXPECT_EQ(game_.Timer1.Interval, c.expected);
        EXPECT_EQ(game_.Timer1.Period(), c.period);
        EXPECT_EQ(game_.settings.SoundEnabled, 1);  // the rest is still read
        game_.ReportSettingsProblems();
        // The same game goes through all the rows, and three bad ones in a row each bring a box.
        // Having shown the problems of one read therefore does not silence those of the next.
        ASSERT_EQ(host_.errors.size(), c.why != nullptr ? 1u : 0u);
        if (c.why != nullptr) {
            // A part of the message is enough to match. The row for -5 spells out the allowed
            // range in full, the others stop at "is out of range".
            EXPECT_NE(host_.errors[0].find(std::string("Interval=\"") + c.value + "\" " + c.why),
                      std::string::npos)
                << host_.errors[0];
        }
    }
}

TEST_F(SettingsTest, BadNumbersAreShownTogetherOnceWithTheGameStopped) {
    WriteIni("[Timer]\nInterval=abc\n[Rank]\nPoint0=12\nPoint2=x1\nStage4=4x\n");
    ReadAll();
    EXPECT_TRUE(host_.errors.empty()) << "not before the window is up";
    // One bad key does not spoil its section: Point0=12 is taken although Point2 and Stage4 beside
    // it are damaged.
    EXPECT_EQ(game_.RankTable[0].Point, 12);
    bool timerDuringBox = true;
    // The callback runs while the box is up and notes whether the timer is on. The variable starts
    // as true, so the check below also fails if the callback is not called at all.
    host_.onError = [&] { timerDuringBox = game_.Timer1.Enabled; };
    game_.ReportSettingsProblems();
    ASSERT_EQ(host_.errors.size(), 1u);
    const std::string& box = host_.errors[0];
    for (const char* named : {"orvalis.INI", "[Timer] Interval=\"abc\"", "[Rank] Point2=\"x1\"",
                              "[Rank] Stage4=\"4x\""}) {
        EXPECT_NE(box.find(named), std::string::npos) << named << " in " << box;
    }
    EXPECT_FALSE(timerDuringBox);
    EXPECT_TRUE(game_.Timer1.Enabled);
    game_.ReportSettingsProblems();
    EXPECT_EQ(host_.errors.size(), 1u) << "shown once";
}

// The forced skip lands in the same field as the player's own choice. The close cannot tell the
// two apart, so the file that said On=False ends up with On=True.
TEST_F(SettingsTest, AMissingScenePictureForcesSkipAndIsWrittenBack) {
    fs::remove(root_ + "Data/VC3.kbe");
    WriteIni("[Skip]\nOn=False\n");
    ReadAll();
    EXPECT_EQ(game_.settings.SceneSkip, 1);
    EXPECT_EQ(game_.settings.ScenesPresent, 0);
    game_.WriteSettings();
    EXPECT_NE(ReadIni().find("[Skip]\nOn=True\n"), std::string::npos) << ReadIni();
}

// Checks what counts as a picture by kind, access and size, not by content. The FIFO and /dev/zero
// are the delicate ones: a blocking open of a FIFO without a writer does not return, and reading
// /dev/zero does not end, so a careless check would hang this test instead of failing it.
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
    // The file asks for scenes to be shown, so a SceneSkip of 1 below can come from nothing but
    // the picture check. That makes it the exact opposite of ScenesPresent: 1 - 1 = 0 with a good
    // picture, 1 - 0 = 1 without.
    WriteIni("[Skip]\nOn=False\n");
    for (const Case& c : cases) {
        // remove_all takes away a link but not the file it points to, so the ".real" file made for
        // the second case has to be removed on its own.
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
        // The permissions need not be put back: deleting a file takes write permission on its
        // folder, not on the file.
        fs::permissions(file, fs::perms::none);
        ReadAll();
        EXPECT_EQ(game_.settings.ScenesPresent, 0) << "unreadable";
    }
}

TEST_F(SettingsTest, CloseWritesEverySectionInOrder) {
    ReadAll();
    // The host hands this over as what the player confirmed in the dialog. It starts as a copy of
    // the current state, so the interval and the two switches changed below are all that differs.
    host_.optionsAnswer = orv::OptionsDialogState{game_.settings, 41, game_.bindings};  // "ふつう"
    host_.optionsAnswer->settings.SoundEnabled = 1;
    host_.optionsAnswer->settings.JapaneseRankTitles = 1;
    game_.ShowOptions();
    game_.WriteSettings();
    // The comparison covers the whole file, so it also proves what is absent: with their defaults
    // untouched, the focus pause, the pad, the volume and the controls add no section. The ranking
    // is written out even though all its points are 0.
    EXPECT_EQ(ReadIni(),
              "[Timer]\nInterval=41\n[Sound]\nSoundOn=True\n[Meter]\nOn=False\n"
              "[English]\nOn=True\n[Lite]\nOn=False\n[Skip]\nOn=False\n[Rank]\n"
              "Point0=0\nStage0=0\nName0=AAA\nPoint1=0\nStage1=0\nName1=BBB\n"
              "Point2=0\nStage2=0\nName2=CCC\nPoint3=0\nStage3=0\nName3=DDD\n"
              "Point4=0\nStage4=0\nName4=EEE\n");
}

// A file as the original wrote it (with LF line ends here: ReadIni drops the CRs).
const std::string kOriginalFile =
    "[Timer]\nInterval=41\n[Sound]\nSoundOn=True\n[Meter]\nOn=False\n[English]\nOn=False\n"
    "[Lite]\nOn=False\n[Skip]\nOn=False\n[Rank]\nPoint0=50\nStage0=8\nName0=AAA\n"
    "Point1=40\nStage1=6\nName1=BBB\nPoint2=30\nStage2=5\nName2=CCC\nPoint3=20\n"
    "Stage3=4\nName3=DDD\nPoint4=10\nStage4=3\nName4=EEE\n";

// The switches of our own (the focus-loss pause, the pad's shake): missing means on. A file from
// the original stays as it was while such a key keeps its default, and gets it as a new last
// section when it is off.
TEST_F(SettingsTest, OurOwnSwitchesComeLastAndOnlyWhereSetOrChanged) {
    struct Case {
        const char* file;
        uint8_t expected;
    };
    for (const Case& c : {Case{"[Timer]\nInterval=41\n", 1}, Case{"[FocusPause]\nOn=True\n", 1},
                          Case{"[FocusPause]\nOn=False\n", 0}}) {
        WriteIni(c.file);
        // Set again for each case, so the first one, whose file has no such key, shows that a
        // missing key leaves the switch on. A 0 in the third case comes from its file.
        game_.settings.PauseOnFocusLoss = 1;
        game_.ReadSettings();
        EXPECT_EQ(game_.settings.PauseOnFocusLoss, c.expected) << c.file;
    }

    // Walks the settings table, so a new row with this write rule is tested without a change here.
    // The steps count on such a row being 1 by default: as it starts it must leave the file alone,
    // and 0 must count as a change. A row that defaults to 0 would fail here.
    for (const orv::SwitchSetting& row : orv::SwitchSettings) {
        if (row.write != orv::SettingWrite::WhereSetOrChanged) {
            continue;
        }
        SCOPED_TRACE(row.section);
        const std::string own = std::string("[") + row.section + "]\n" + row.key + "=";
        WriteIni(kOriginalFile);
        game_.settings = orv::Settings{};  // as a new run starts
        ReadAll();
        game_.WriteSettings();
        EXPECT_EQ(ReadIni(), kOriginalFile);
        game_.settings.*row.member = 0;
        game_.WriteSettings();
        EXPECT_EQ(ReadIni(), kOriginalFile + own + "False\n");
        game_.settings.*row.member = 1;
        game_.WriteSettings();
        // The value is back at its default, yet the line stays, now as True: once a key is in the
        // file it is updated, not taken out.
        EXPECT_EQ(ReadIni(), kOriginalFile + own + "True\n") << "where the player has it";
    }
}

// The pad's shake from the options dialog: OK with it unchanged leaves the original file as it
// was (OK saves at once); turned off, the file gets it.
TEST_F(SettingsTest, TheRumbleSwitchReachesTheFileOnlyWhenTurnedOff) {
    WriteIni(kOriginalFile);
    ReadAll();
    // The order counts, because both rounds work on the same file. The first OK must leave it
    // untouched, and the second, with the rumble off, adds the section at the end. No
    // WriteSettings call is needed, as ShowOptions saves when the dialog is confirmed.
    for (const bool rumble : {true, false}) {
        host_.optionsAnswer =
            orv::OptionsDialogState{game_.settings, game_.Timer1.Interval, game_.bindings};
        EXPECT_EQ(host_.optionsAnswer->settings.PadRumble, 1);
        host_.optionsAnswer->settings.PadRumble = rumble ? 1 : 0;
        game_.ShowOptions();
        EXPECT_EQ(ReadIni(), rumble ? kOriginalFile : kOriginalFile + "[Pad]\nRumble=False\n");
    }
    EXPECT_EQ(game_.settings.PadRumble, 0);
}

// The volume and the controls are ours too, each in a section of its own: absent while they
// keep their defaults, written when they differ or where the player put them, read back the same.
TEST_F(SettingsTest, VolumeAndControlsHaveSectionsOfTheirOwn) {
    const std::string original = "[Timer]\nInterval=41\n[Sound]\nSoundOn=True\n";
    WriteIni(original);
    ReadAll();
    EXPECT_EQ(game_.settings.SoundVolume, 100);
    EXPECT_EQ(game_.bindings, orv::DefaultBindings());
    game_.WriteSettings();
    const std::string unchanged = ReadIni();
    EXPECT_EQ(unchanged.find("[Volume]"), std::string::npos) << unchanged;
    EXPECT_EQ(unchanged.find("[Controls]"), std::string::npos) << unchanged;

    game_.settings.SoundVolume = 25;
    // Each call changes one part of a binding, which is stored as two key codes and a pad control.
    // The lasers go from "58 53 A" to "65 53 A", with the second key and the pad left alone. The
    // missiles keep keys 57 and 52 and get Y.
    orv::BindKey(game_.bindings, orv::Action::Lasers, 0, 65);  // Space instead of M
    orv::BindPad(game_.bindings, orv::Action::Missiles, plat::PadControl::Y);
    game_.WriteSettings();
    const std::string written = ReadIni();
    EXPECT_NE(written.find("[Volume]\nEffects=25\n"), std::string::npos) << written;
    EXPECT_NE(written.find("[Controls]\nLasers=65 53 A\nMissiles=57 52 Y\n"), std::string::npos)
        << written;
    EXPECT_EQ(written.find("TurnLeft"), std::string::npos) << "only what differs";

    const orv::Bindings chosen = game_.bindings;
    // Putting the defaults back before the read makes sure that the 25 and the chosen bindings
    // come from the file and are not left over in memory.
    game_.settings.SoundVolume = 100;
    game_.bindings = orv::DefaultBindings();
    ReadAll();
    EXPECT_EQ(game_.settings.SoundVolume, 25);
    EXPECT_EQ(game_.bindings, chosen);

    // Back to the defaults: the lines stay where the player has them.
    game_.settings.SoundVolume = 100;
    game_.bindings = orv::DefaultBindings();
    game_.WriteSettings();
    EXPECT_NE(ReadIni().find("[Volume]\nEffects=100\n"), std::string::npos);
    EXPECT_NE(ReadIni().find("Lasers=58 53 A\n"), std::string::npos);
}

TEST_F(SettingsTest, BadVolumeOrControlsAreReportedAndTheDefaultsKept) {
    // Every kind of trouble in one file: a number far out of range, a key code that is not a
    // number (x), a line with the third word missing, an unknown pad control (Jump), and a sound
    // line whose key 58 collides with a default. The last line is not damaged: "- - -" is a valid
    // way to leave an action without any key or pad control, and it brings no message.
    const std::string file =
        "[Volume]\nEffects=99999999999\n[Controls]\nLasers=58 x A\nMissiles=57 52\n"
        "Pause=33 - Jump\nTurnLeft=58 - -\nCursor=- - -\n";
    WriteIni(file);
    ReadAll();
    EXPECT_EQ(game_.settings.SoundVolume, 100);
    const orv::Bindings defaults = orv::DefaultBindings();
    EXPECT_EQ(game_.bindings[orv::Action::Missiles], defaults[orv::Action::Missiles]);
    EXPECT_EQ(game_.bindings[orv::Action::Pause], defaults[orv::Action::Pause]);
    // The turn takes M from the lasers' defaults (their own line is damaged), which get the
    // turn's KP 1 in exchange: nobody is left without the key they gave up.
    EXPECT_EQ(orv::FormatBinding(game_.bindings[orv::Action::TurnLeft]), "58 - -");
    // Only the first code changes: 58 went to TurnLeft and 87 came back in its place, while 53 and
    // A stay from the lasers' defaults.
    EXPECT_EQ(orv::FormatBinding(game_.bindings[orv::Action::Lasers]), "87 53 A");
    EXPECT_EQ(game_.bindings[orv::Action::Cursor], orv::ActionBinding{});
    const std::vector<std::string> expected = {
        "[Volume] Effects=\"99999999999\" is out of range (0 to 100 percent); it is ignored.",
        "[Controls] Lasers=\"58 x A\" is not two key codes",
        "[Controls] Missiles=\"57 52\" is not two key codes",
        "[Controls] Pause=\"33 - Jump\" is not two key codes",
        "[Controls] TurnLeft names the key M, which Lasers has by default: TurnLeft keeps it; "
        "Lasers gets KP 1 instead.",
    };
    ASSERT_EQ(game_.SettingsProblems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // rfind with position 0 tests whether the message starts with the expected text; more may
        // follow it. The order is checked as well, and the key conflict comes after the damaged
        // lines.
        EXPECT_EQ(game_.SettingsProblems[i].rfind(expected[i], 0), 0u) << game_.SettingsProblems[i];
    }
    // Written back: what the player typed stays as it was. The lasers' damaged line is kept too:
    // read again, it gives the same keys.
    game_.WriteSettings();
    // The file must still begin with exactly the player's text. Sections it did not have may
    // follow after it. The 87 worked out for the lasers must not be among what is written.
    EXPECT_EQ(ReadIni().rfind(file, 0), 0u) << ReadIni();
    EXPECT_EQ(ReadIni().find("Lasers=87"), std::string::npos) << ReadIni();
}

// Key bindings made on the key page survive the next start: a swap reads back as it was made,
// and the file is left byte for byte.
TEST_F(SettingsTest, ASwappedBindingReadsBackAndStaysAsWritten) {
    // Each action has the key that the other has by default, which is no conflict since both lines
    // are given. The two blanks in "58  52 B" are deliberate: they must survive the write,
    // although the binding itself formats with one.
    std::string file = kOriginalFile + "[Controls]\nLasers=57 53 A\nMissiles=58  52 B\n";
    // Turns each LF into CRLF. The insert pushes the LF one place on, to at + 1, so the search
    // goes on from at + 2. From a smaller step it would find the same LF again and never finish.
    for (size_t at = 0; (at = file.find('\n', at)) != std::string::npos; at += 2) {
        file.insert(at, "\r");
    }
    WriteIni(file);
    ReadAll();
    EXPECT_TRUE(game_.SettingsProblems.empty()) << game_.SettingsProblems.front();
    EXPECT_EQ(orv::FormatBinding(game_.bindings[orv::Action::Lasers]), "57 53 A");
    EXPECT_EQ(orv::FormatBinding(game_.bindings[orv::Action::Missiles]), "58 52 B");
    game_.WriteSettings();
    std::ifstream in(game_.IniPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
}

// A damaged value of our own keys or numbers counts as missing and is reported, not read as
// off; the player's text stays in the file until the player changes that setting.
TEST_F(SettingsTest, DamagedValuesOfOurOwnAreReportedAndKept) {
    const std::string file =
        "[Timer]\nInterval=99999\n[Sound]\nSoundOn=True\n[FocusPause]\nOn=garbage\n"
        "[Pad]\nRumble=Falsehood\n";
    WriteIni(file);
    game_.settings = orv::Settings{};
    ReadAll();
    EXPECT_EQ(game_.Timer1.Interval, 20);
    EXPECT_EQ(game_.settings.PauseOnFocusLoss, 1);
    EXPECT_EQ(game_.settings.PadRumble, 1);
    ASSERT_EQ(game_.SettingsProblems.size(), 3u);
    EXPECT_NE(game_.SettingsProblems[1].find("[FocusPause] On=\"garbage\" is neither True nor"),
              std::string::npos);
    EXPECT_NE(game_.SettingsProblems[2].find("[Pad] Rumble=\"Falsehood\""), std::string::npos);
    game_.WriteSettings();
    // The game runs at 20, but the file keeps the 99999 that the player typed. A rejected value is
    // not replaced by its fallback as long as the setting itself is unchanged.
    EXPECT_EQ(ReadIni().rfind("[Timer]\nInterval=99999\n[Sound]\nSoundOn=True\n", 0), 0u)
        << ReadIni();
    EXPECT_NE(ReadIni().find("[FocusPause]\nOn=garbage\n[Pad]\nRumble=Falsehood\n"),
              std::string::npos)
        << ReadIni();
    // Changed by the player: the game's own values replace the damage.
    game_.SetTimerInterval(41);
    game_.settings.PadRumble = 0;
    game_.WriteSettings();
    EXPECT_NE(ReadIni().find("Interval=41\n"), std::string::npos);
    // Keeping or replacing is decided key by key: Rumble was changed and loses its damaged text,
    // while FocusPause was not touched and keeps "garbage" even though the file is rewritten.
    EXPECT_NE(ReadIni().find("[FocusPause]\nOn=garbage\n[Pad]\nRumble=False\n"), std::string::npos)
        << ReadIni();
}

// Both conditions are needed, a running battle and the setting switched on. A game that is already
// paused gives false, as do the title and the story scenes.
TEST_F(SettingsTest, FocusLossPausesOnlyARunningBattle) {
    struct Case {
        uint8_t state;
        uint8_t setting;
        bool pauses;
    };
    for (const Case& c : {Case{orv::StateBattle, 1, true}, Case{orv::StateBattle, 0, false},
                          Case{orv::StateTitle, 1, false}, Case{orv::StateScene, 1, false},
                          Case{orv::StatePaused, 1, false}}) {
        game_.GameState = c.state;
        game_.settings.PauseOnFocusLoss = c.setting;
        EXPECT_EQ(game_.PausesOnFocusLoss(), c.pauses)
            << "state " << int(c.state) << ", setting " << int(c.setting);
    }
}

TEST_F(SettingsTest, WrittenFileReadsBackTheSame) {
    // The values go by position to the first six members of Settings, so this line depends on the
    // order in which they are declared. Members after them keep their defaults.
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
    // Each switch is 0 or 1, so a sum of 5 means that all five are on. The second game was built
    // anew and can have them from nowhere but the file.
    EXPECT_EQ(again.settings.SoundEnabled + again.settings.MeterEnabled +
                  again.settings.JapaneseRankTitles + again.settings.LiteMode +
                  again.settings.SceneSkip,
              5);
    EXPECT_EQ(again.RankNames, game_.RankNames);
    EXPECT_EQ(again.RankTable[2].Point, 200);
    EXPECT_EQ(again.RankTable[2].Stage, 12);
}

TEST_F(SettingsTest, AReadOnlyFolderAtCloseKeepsTheOldFile) {
    const std::string old = "[Timer]\nInterval=61\n[Rank]\nName0=OLD\n";
    WriteIni(old);
    ReadAll();
    ASSERT_EQ(game_.Timer1.Interval, 61);
    game_.Timer1.Interval = 101;
    game_.RankNames[0] = "NEW";
    // The settings file itself stays writable; what mode 0500 forbids is making a new file beside
    // it. The write must then fail as a whole and not fall back to changing the old file in place.
    chmod(root_.c_str(), 0500);
    host_.warnings.clear();
    game_.WriteSettings();
    chmod(root_.c_str(), 0700);
    ASSERT_EQ(host_.warnings.size(), 1u) << "reported once";
    const std::string& err = host_.warnings[0];
    EXPECT_EQ(ReadIni(), old);
    EXPECT_NE(err.find("cannot write"), std::string::npos);
    // The folder is what refused, also for root, and the message says so.
    std::string folder = root_;
    // Drops the slash at the end, because the message names the folder without it.
    folder.pop_back();
    EXPECT_NE(err.find("(folder " + folder + " is read-only)"), std::string::npos) << err;
}

TEST_F(SettingsTest, StartUpReadsTheFileBesideTheExecutable) {
    orvtest::DataFolderCopy copy;
    std::ofstream(copy.Root() + "orvalis.INI")
        << "[Timer]\nInterval=61\n[Meter]\nOn=True\n[Rank]\nName0=ACE\nPoint0=99\n";
    FakeHost host;
    orv::Game game(host, copy.Root());
    // The path of the settings file is not set here, unlike in the other tests: FormCreate has to
    // work it out from the folder given to the constructor and read the file by itself.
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

// A settings file in the classic layout: CRLF lines, Shift-JIS (CP932) names, a name in quotes
// added by hand, the sections in the order the game writes them.
const std::string kClassicFile =
    "[Timer]\r\nInterval=41\r\n"
    "[Sound]\r\nSoundOn=True\r\n"
    "[Meter]\r\nOn=False\r\n"
    "[English]\r\nOn=True\r\n"
    "[Lite]\r\nOn=False\r\n"
    "[Skip]\r\nOn=False\r\n"
    "[Rank]\r\n"
    "Point0=120\r\nStage0=9\r\nName0=\x82\xBD\x82\xEB\x82\xA4\r\n"  // たろう
    "Point1=77\r\nStage1=6\r\nName1=\"ACE\"\r\n"
    "Point2=60\r\nStage2=5\r\nName2=\x8F\x40\x82\xCC\x83\x4C\x83\x93\r\n"  // 宗のキン: 8 bytes
    "Point3=31\r\nStage3=4\r\nName3=\xED\x40\x8E\x71\r\n"           // a character with two codes
    "Point4=12\r\nStage4=3\r\nName4=\xB6\xDE\xDD\xC0\xDE\xD1\r\n";  // ｶﾞﾝﾀﾞﾑ: half-width

// Two lines would not survive being decoded and encoded again: the quotes around ACE are trimmed
// on reading, and the bytes ED 40 would come back as FA 5C. The file can match byte for byte only
// because unchanged values keep their original text.
TEST_F(SettingsTest, AClassicFileLoadsAndAnUnchangedRunWritesItBackByteForByte) {
    orvtest::DataFolderCopy copy;
    const std::string ini = copy.Root() + "orvalis.INI";
    std::ofstream(ini, std::ios::binary) << kClassicFile;
    FakeHost host;
    orv::Game game(host, copy.Root());
    game.IniPath = ini;
    ASSERT_TRUE(game.FormCreate());
    EXPECT_EQ(game.Timer1.Interval, 41);
    EXPECT_EQ(game.settings.JapaneseRankTitles, 1);
    EXPECT_EQ(game.RankNames, (std::vector<std::string>{"たろう", "ACE", "宗のキン",
                                                        "\xE7\xBA\x8A"
                                                        "子",
                                                        "ｶﾞﾝﾀﾞﾑ"}));
    EXPECT_EQ(game.RankTable[0].Point, 120);
    EXPECT_EQ(game.RankTable[4].Stage, 3);
    // The lowest score in the file is 12, so a score of 5 changes neither names nor points.
    game.s.Score = 5;  // a game that does not make the ranking
    game.EnterRanking();
    game.FormClose();
    std::ifstream in(ini, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, kClassicFile);
}

TEST_F(SettingsTest, AChangeRewritesOnlyTheLinesItChanges) {
    std::ofstream(game_.IniPath, std::ios::binary) << kClassicFile;
    ReadAll();
    host_.names = {"ＮＥＷ"};
    // The scores are 120, 77, 60, 31 and 12. A 70 goes in between 77 and 60, so 60 and 31 each
    // move down one place and 12 drops out.
    game_.s.Score = 70;  // third place: the names below move down
    game_.s.MissionNo = 7;
    game_.EnterRanking();
    std::string expected = kClassicFile;
    // Insists that the old text is there, so a typing error in an expectation shows up as itself
    // and not as a puzzling difference at the end. A failed ASSERT leaves just the lambda, not the
    // test.
    const auto replace = [&expected](const std::string& from, const std::string& to) {
        const size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("Point2=60\r\nStage2=5\r\nName2=\x8F\x40\x82\xCC\x83\x4C\x83\x93",
            "Point2=70\r\nStage2=7\r\nName2=\x82\x6D\x82\x64\x82\x76");
    replace("Point3=31\r\nStage3=4\r\nName3=\xED\x40\x8E\x71",
            "Point3=60\r\nStage3=5\r\nName3=\x8F\x40\x82\xCC\x83\x4C\x83\x93");
    // Moved down, the character with two codes is written with the one the converter picks.
    replace("Point4=12\r\nStage4=3\r\nName4=\xB6\xDE\xDD\xC0\xDE\xD1",
            "Point4=31\r\nStage4=4\r\nName4=\xFA\x5C\x8E\x71");
    std::ifstream in(game_.IniPath, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, expected);
}

TEST_F(SettingsTest, SavedRightAfterARankingEntryAndAfterOptionsOk) {
    ReadAll();
    host_.names = {"ACE"};
    game_.s.Score = 9;
    game_.s.MissionNo = 2;
    game_.EnterRanking();  // no close follows: a crash here must not lose the entry
    EXPECT_NE(ReadIni().find("Point0=9\nStage0=2\nName0=ACE\n"), std::string::npos) << ReadIni();

    // No answer has been given to the host yet, which stands for the player pressing Cancel.
    game_.ShowOptions();  // cancelled: nothing is written
    EXPECT_EQ(ReadIni().find("Interval=41"), std::string::npos);
    host_.optionsAnswer = orv::OptionsDialogState{game_.settings, 41, game_.bindings};
    game_.ShowOptions();
    EXPECT_NE(ReadIni().find("[Timer]\nInterval=41\n"), std::string::npos) << ReadIni();
    EXPECT_TRUE(host_.errors.empty());
}

// Something that cannot be read as a settings file, and the words that must appear twice: in the
// box at start-up and in the warning when a write is refused.
struct UnreadableCase {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* reason;
};

TEST_F(SettingsTest, WhatCannotBeReadIsReportedAtStartAndNeverReplaced) {
    const UnreadableCase cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "Is a directory"},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a file without read permission",
         [](const std::string& p) {
             std::ofstream(p) << "[Timer]\nInterval=61\n";
             ::chmod(p.c_str(), 0200);
         },
         "Permission denied"},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The case is recognised by its reason text, so rewording that reason would also switch
        // off this exception for root.
        if (std::string(c.reason) == "Permission denied" && geteuid() == 0) {
            continue;  // root reads it anyway
        }
        fs::remove_all(game_.IniPath);
        c.make(game_.IniPath);
        // Looks at the link itself and not at the device behind it, so that a link replaced by a
        // plain file would be noticed below.
        const fs::file_status before = fs::symlink_status(game_.IniPath);
        orv::Game game(host_, root_);
        game.DataDir = game_.DataDir;
        game.IniPath = game_.IniPath;
        host_.errors.clear();
        game.ReadSettings();
        game.CheckSceneFiles();
        game.LoadRanking();
        EXPECT_EQ(game.Timer1.Interval, 20);  // the defaults
        EXPECT_EQ(game.RankNames[0], "AAA");
        game.ReportSettingsProblems();
        ASSERT_EQ(host_.errors.size(), 1u);
        EXPECT_NE(host_.errors[0].find(c.reason), std::string::npos) << host_.errors[0];
        EXPECT_NE(host_.errors[0].find(game_.IniPath), std::string::npos) << host_.errors[0];

        // Gives the game something to save. WriteSettings has to refuse even so, because writing
        // would replace contents that it could not read.
        game.Timer1.Interval = 81;
        host_.warnings.clear();
        EXPECT_FALSE(game.WriteSettings());
        ASSERT_EQ(host_.warnings.size(), 1u);
        EXPECT_NE(host_.warnings[0].find(c.reason), std::string::npos) << host_.warnings[0];
        EXPECT_EQ(fs::symlink_status(game_.IniPath).type(), before.type());
        // Two entries, Data and the settings path, also mean that the refused write has left no
        // temporary file.
        EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2)
            << "nothing but Data and the settings path";
        ::chmod(game_.IniPath.c_str(), 0600);
    }
}

TEST_F(SettingsTest, AReadOnlyFileIsReportedOnceAndLeftAsItWas) {
    const std::string old = "[Timer]\nInterval=61\n";
    WriteIni(old);
    ::chmod(game_.IniPath.c_str(), 0444);
    ReadAll();
    host_.names = {"ONE", "TWO"};
    // Both scores make the empty ranking, and each entry saves at once. With the write at
    // FormClose that is three failed writes, so three warnings, but a single error box. The folder
    // is writable, so a new file could be put in place of the old one; the read-only mark on the
    // file has to be respected all the same.
    for (int score : {30, 40}) {
        game_.s.Score = static_cast<uint8_t>(score);
        game_.EnterRanking();
    }
    game_.FormClose();
    EXPECT_EQ(ReadIni(), old);
    ASSERT_EQ(host_.errors.size(), 1u) << "shown once a run";
    EXPECT_NE(host_.errors[0].find("read-only file"), std::string::npos) << host_.errors[0];
    EXPECT_EQ(host_.warnings.size(), 3u) << "each write warns";
    EXPECT_TRUE(game_.Timer1.Enabled);
}

TEST_F(SettingsTest, APermissionsAndLinksAreKept) {
    fs::create_directory(root_ + "real");
    const std::string target = root_ + "real/mine.INI";
    std::ofstream(target) << "[Timer]\nInterval=61\n";
    ::chmod(target.c_str(), 0600);
    // The target is relative, so it is resolved from the folder that holds the link. Renaming a
    // new file over the link would turn it into a plain file and leave real/mine.INI with its old
    // contents; the write has to reach the target and keep its 0600 mode.
    fs::create_symlink("real/mine.INI", game_.IniPath);
    ReadAll();
    EXPECT_EQ(game_.Timer1.Interval, 61);
    game_.Timer1.Interval = 21;
    ASSERT_TRUE(game_.WriteSettings());
    EXPECT_TRUE(fs::is_symlink(game_.IniPath));
    EXPECT_NE(ReadIni().find("Interval=21"), std::string::npos);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsTest, AFullDiskLeavesTheWholeOldFileAndNoTemporaryFile) {
    const std::string old = "[Timer]\nInterval=61\n";
    WriteIni(old);
    ReadAll();
    game_.settings.SoundEnabled = 1;
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write fail with an error instead, whose text is the "File too large" expected below.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // The old text is 20 bytes long, which makes the limit 60, and the ranking alone needs more
    // than that. Just the soft limit is lowered, so it can be raised again without special rights.
    limit.rlim_cur = old.size() + 40;  // room for a few more keys, not for all of them
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string reason;
    // The result is kept and checked after the limit is back, since the limit holds for anything
    // this process writes, the test's own output to a file included.
    const bool written = game_.WriteSettings(&reason);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(ReadIni(), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

TEST_F(SettingsTest, ATemporaryFileLeftByAKilledRunIsRemoved) {
    // A quick way to a process number that no longer belongs to a running process. The child
    // leaves through _exit, so it does not run the test program's exit handlers, and waitpid
    // clears it away; until then its number would still count as in use.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const std::string stale = game_.IniPath + "." + std::to_string(child) + ".tmp";
    std::ofstream(stale) << "[Timer]\nInterv";
    ReadAll();
    // There is no settings file yet, so this write creates one. The second write below finds it up
    // to date and must still clear away the leftover.
    ASSERT_TRUE(game_.WriteSettings());
    EXPECT_FALSE(fs::exists(stale));
    std::ofstream(stale) << "[Timer]\nInterv";
    ASSERT_TRUE(game_.WriteSettings());  // also when nothing changed
    EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
