// The ranking: where a result goes, the name entry, and the [Rank] keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/demo_script.h"
#include "game/game.h"
#include "game/game_run.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

using orvtest::FakeHost;

struct Row {
    std::string name;
    int point;
    int stage;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const orv::Game& g) {
    std::vector<Row> rows;
    for (size_t i = 0; i < 5; ++i) {
        rows.push_back({g.RankNames.at(i), g.RankTable[i].Point, g.RankTable[i].Stage});
    }
    return rows;
}

const std::vector<Row> kBuiltIn = {
    {"AAA", 50, 8}, {"BBB", 40, 6}, {"CCC", 30, 5}, {"DDD", 20, 4}, {"EEE", 10, 3}};

struct EntryCase {
    int score;
    const char* caption;  // nullptr: no dialog
    std::vector<Row> after;
};

TEST(EnterRanking, GoesStrictlyBelowEqualPoints) {
    const EntryCase cases[] = {
        {50,
         "Rank In 2",
         {{"AAA", 50, 8}, {"NEW", 50, 7}, {"BBB", 40, 6}, {"CCC", 30, 5}, {"DDD", 20, 4}}},
        {51,
         "Rank In 1",
         {{"NEW", 51, 7}, {"AAA", 50, 8}, {"BBB", 40, 6}, {"CCC", 30, 5}, {"DDD", 20, 4}}},
        {11,
         "Rank In 5",
         {{"AAA", 50, 8}, {"BBB", 40, 6}, {"CCC", 30, 5}, {"DDD", 20, 4}, {"NEW", 11, 7}}},
        {10, nullptr, kBuiltIn},
        {0, nullptr, kBuiltIn},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.score);
        FakeHost host;
        host.names = {"NEW"};
        orv::Game game(host, "/nonexistent/");
        game.PersistSettings = false;  // no settings file here
        game.ResetRanking();
        game.s.Score = static_cast<uint8_t>(c.score);
        game.s.MissionNo = 7;
        game.EnterRanking();
        EXPECT_EQ(Rows(game), c.after);
        EXPECT_EQ(host.captions,
                  c.caption ? std::vector<std::string>{c.caption} : std::vector<std::string>{});
        EXPECT_TRUE(game.Timer1.Enabled);
    }
}

// Records whether the timer was stopped while the dialog was up.
class TimerWatchHost : public FakeHost {
  public:
    const orv::Game* game = nullptr;
    std::vector<bool> timerDuringDialog;
    std::string AskPilotName(const std::string& caption) override {
        timerDuringDialog.push_back(game->Timer1.Enabled);
        return FakeHost::AskPilotName(caption);
    }
};

TEST(EnterRanking, ReasksWhileEmptyWithTheTimerStopped) {
    TimerWatchHost host;
    host.names = {"", "", "  "};  // blanks are a name
    orv::Game game(host, "/nonexistent/");
    game.PersistSettings = false;  // no settings file here
    host.game = &game;
    game.ResetRanking();
    game.s.Score = 45;
    game.s.MissionNo = 3;
    game.EnterRanking();
    EXPECT_EQ(host.captions, (std::vector<std::string>(3, "Rank In 2")));
    EXPECT_EQ(host.timerDuringDialog, (std::vector<bool>(3, false)));
    EXPECT_TRUE(game.Timer1.Enabled);
    EXPECT_EQ(Rows(game)[1], (Row{"  ", 45, 3}));
}

TEST(EnterRanking, FewerThanFiveNamesAreCompletedFirst) {
    FakeHost host;
    host.names = {"X"};
    orv::Game game(host, "/nonexistent/");
    game.PersistSettings = false;  // no settings file here
    game.RankNames = {"ONE"};
    game.s.Score = 5;
    game.s.MissionNo = 1;
    game.EnterRanking();
    EXPECT_EQ(Rows(game),
              (std::vector<Row>{
                  {"X", 5, 1}, {"ONE", 0, 0}, {"BBB", 0, 0}, {"CCC", 0, 0}, {"DDD", 0, 0}}));
}

TEST(ResetRanking, RestoresTheBuiltInPilots) {
    FakeHost host;
    orv::Game game(host, "/nonexistent/");
    game.PersistSettings = false;  // no settings file here
    game.RankNames = {"a", "b", "c", "d", "e"};
    game.RankTable[0] = {255, 12};
    game.ResetRanking();
    EXPECT_EQ(Rows(game), kBuiltIn);
}

struct LoadCase {
    std::string rank;  // the [Rank] section's lines
    std::vector<Row> expected;
    bool reported;
};

TEST(LoadRanking, RankKeys) {
    const LoadCase cases[] = {
        {"Point0=300\nStage0=-1\nName0=ABCDEFGHIJ\n",  // low bytes; eight characters
         {{"ABCDEFGH", 44, 255}, {"BBB", 0, 0}, {"CCC", 0, 0}, {"DDD", 0, 0}, {"EEE", 0, 0}},
         false},
        // A name of only blanks comes back as missing.
        {"Name1=   \nPoint1=7\n",
         {{"AAA", 0, 0}, {"BBB", 7, 0}, {"CCC", 0, 0}, {"DDD", 0, 0}, {"EEE", 0, 0}},
         false},
        {"Point2=x1\nStage2=4\n",
         {{"AAA", 0, 0}, {"BBB", 0, 0}, {"CCC", 0, 4}, {"DDD", 0, 0}, {"EEE", 0, 0}},
         true},
        // No ranking keys at all: a fresh ranking, only the names are built in.
        {"Other=1\n",
         {{"AAA", 0, 0}, {"BBB", 0, 0}, {"CCC", 0, 0}, {"DDD", 0, 0}, {"EEE", 0, 0}},
         false},
        // Names found are appended; the places left are filled afterwards.
        {"Name1=XX\nName3=YY\nPoint1=5\n",
         {{"XX", 0, 0}, {"YY", 5, 0}, {"CCC", 0, 0}, {"DDD", 0, 0}, {"EEE", 0, 0}},
         false},
        {"Name0=\"Q A\"\nName1='S'\nName2=\"\"\n",  // one pair of quotes dropped
         {{"Q A", 0, 0}, {"S", 0, 0}, {"CCC", 0, 0}, {"DDD", 0, 0}, {"EEE", 0, 0}},
         false},
        // CP932: five kana are ten bytes, cut at eight; a cut inside a character drops it.
        {"Name0=\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\nName1=A\x82\xA0\x82\xA2\x82\xA4\x82\xA6\n"
         "Name2=\xB1\xB2\xB3\nName3=\x80Z\nName4=A\tB\n",
         {{"あいうえ", 0, 0}, {"Aあいう", 0, 0}, {"ｱｲｳ", 0, 0}, {"?Z", 0, 0}, {"AB", 0, 0}},
         false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.rank);
        const orvtest::TempFolder folder("rank");
        const std::string& dir = folder.Path();
        FakeHost host;
        orv::Game game(host, dir);
        game.IniPath = dir + "orvalis.INI";
        std::ofstream(game.IniPath) << "[Rank]\n" << c.rank;
        game.LoadRanking();
        EXPECT_EQ(Rows(game), c.expected);
        EXPECT_EQ(!game.SettingsProblems.empty(), c.reported);
    }
}

TEST(LoadRanking, AFirstGameOnAFreshRankingTakesFirstPlace) {
    FakeHost host;
    host.names = {"NEW"};
    orv::Game game(host, "/nonexistent/");
    game.PersistSettings = false;  // no settings file here
    game.LoadRanking();
    game.s.Score = 15;
    game.s.MissionNo = 2;
    game.EnterRanking();
    EXPECT_EQ(host.captions, (std::vector<std::string>{"Rank In 1"}));
    EXPECT_EQ(Rows(game)[0], (Row{"NEW", 15, 2}));
}

struct TypedCase {
    std::string typed;
    std::string kept;      // the name for the rest of the run
    std::string stored;    // its bytes in the settings file
    std::string readBack;  // the name a later run reads
};

TEST(EnterRanking, TypedNamesAreStoredInCp932AndReadBackTheSame) {
    const TypedCase cases[] = {
        {"ACE", "ACE", "ACE", "ACE"},
        {" A B ", " A B ", " A B ", "A B"},  // blanks around a name do not come back
        {"ｱｲｳｴｵｶ", "ｱｲｳｴｵｶ", "\xB1\xB2\xB3\xB4\xB5\xB6", "ｱｲｳｴｵｶ"},
        // Six kana are twelve bytes: a later run reads the first eight.
        {"あいうえおか", "あいうえおか", "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9",
         "あいうえ"},
        {"A😀é", "A??", "A??", "A??"},            // what CP932 cannot hold
        {"〜", "～", "\x81\x60", "～"},          // the wave dash of a Linux input method
        {"Z\n[Ran", "Z[Ran", "Z[Ran", "Z[Ran"},  // pasted line breaks are dropped
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const orvtest::TempFolder folder("rank");
        const std::string& dir = folder.Path();
        FakeHost host;
        host.names = {c.typed};
        orv::Game game(host, dir);
        game.IniPath = dir + "orvalis.INI";
        game.LoadRanking();
        game.s.Score = 60;
        game.s.MissionNo = 4;
        game.EnterRanking();
        EXPECT_EQ(game.RankNames[0], c.kept);
        std::ifstream in(game.IniPath, std::ios::binary);
        std::stringstream file;
        file << in.rdbuf();
        EXPECT_NE(file.str().find("\r\nName0=" + c.stored + "\r\nPoint1="), std::string::npos)
            << file.str();

        FakeHost laterHost;
        orv::Game later(laterHost, dir);
        later.IniPath = game.IniPath;
        later.LoadRanking();
        EXPECT_EQ(Rows(later)[0], (Row{c.readBack, 60, 4}));
        EXPECT_EQ(Rows(later)[1], (Row{"AAA", 0, 0}));
    }
}

TEST(EnterRanking, ANameOfControlCharactersOnlyIsAskedAgain) {
    FakeHost host;
    host.names = {"\n", "\t\r", "OK"};
    orv::Game game(host, "/nonexistent/");
    game.PersistSettings = false;  // no settings file here
    game.ResetRanking();
    game.s.Score = 99;
    game.EnterRanking();
    EXPECT_EQ(host.captions.size(), 3u);
    EXPECT_EQ(game.RankNames[0], "OK");
}

TEST(SaveRanking, ANameWithAControlCharacterNeverReachesTheFile) {
    const orvtest::TempFolder folder("rank");
    const std::string& dir = folder.Path();
    FakeHost host;
    orv::Game game(host, dir);
    game.IniPath = dir + "orvalis.INI";
    std::ofstream(game.IniPath) << "[Rank]\r\nPoint0=90\r\nName0=OLD\r\n";
    game.LoadRanking();
    game.RankNames[0] = "Z\n[Rank]\nPoint0=0";  // set behind the dialog's back
    game.RankTable[1].Point = 5;
    EXPECT_TRUE(game.WriteSettings());
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_NE(host.warnings[0].find("ranking entry 1"), std::string::npos) << host.warnings[0];
    orv::Game later(host, dir);
    later.IniPath = game.IniPath;
    later.LoadRanking();
    EXPECT_EQ(Rows(later)[0], (Row{"OLD", 90, 0}));  // the old name stays, the rest is saved
    EXPECT_EQ(Rows(later)[1], (Row{"BBB", 5, 0}));
}

TEST(SaveRanking, AStoredNameWithANulByteIsSavedAsShownWithoutAComplaint) {
    const orvtest::TempFolder folder("rank");
    const std::string& dir = folder.Path();
    FakeHost host;
    orv::Game game(host, dir);
    game.IniPath = dir + "orvalis.INI";
    std::ofstream(game.IniPath, std::ios::binary)
        << std::string("[Rank]\r\nPoint0=90\r\nName0=A\0B\r\n", 27);
    game.LoadRanking();
    EXPECT_EQ(game.RankNames[0], "A");  // the classic reader ends a value at a NUL
    game.RankTable[1].Point = 5;        // a change, so the file is written
    host.warnings.clear();
    EXPECT_TRUE(game.WriteSettings());
    EXPECT_TRUE(host.warnings.empty()) << "nothing is lost: " << host.warnings[0];
    std::ifstream in(game.IniPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\r\nName0=A\r\n"), std::string::npos) << text;
}

// Names in a recording's header become the ranking as typed names would: no control bytes, no
// byte that is not text (a state dump must stay valid JSON).
TEST(RecordedNames, HeaderNamesAreCleanedLikeTypedOnes) {
    const orvtest::TempFolder folder("rank");
    const std::string& dir = folder.Path();
    std::ofstream(dir + "s.txt")
        << "# sound: False\n# rank0: 50 8 \"A\\x0AB\"\n# rank1: 40 6 \"\\xFF\\xFEC\"\n"
           "# rank2: 30 5 \"\\x01\"\n# rank3: 20 4 \"DDD\"\n# rank4: 10 3 \"EEE\"\nM\n";
    FakeHost host;
    orv::RunOptions options;
    options.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    options.scriptPath = dir + "s.txt";
    options.automated = true;
    options.builtInSettings = true;
    orv::GameRun run(host, options);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.game().RankNames, (std::vector<std::string>{"AB", "??C", "CCC", "DDD", "EEE"}));
    const std::string dump = run.DumpState();
    for (const char c : dump) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x80)) << "byte " << int(byte);
    }
}

// A recording carries the names typed in it, so a replay answers the dialog the same way.
TEST(RecordedNames, SurviveARecordingRoundTrip) {
    FakeHost host;
    orv::Game game(host, "/nonexistent/");
    game.PersistSettings = false;  // no settings file here
    orv::TickDriver recorder(game);
    std::ostringstream out;
    recorder.StartRecording(out, {{"mission", "3"}});
    recorder.RecordName(" A B ");  // blanks are part of a typed name
    recorder.RecordName("#1");
    recorder.FinishRecording();

    std::string error;
    auto script = orv::DemoScript::Parse(out.str() + "M\n# name: LAST\n", "rec", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->TickCount(), 1u);  // name lines are no ticks
    orv::RecordedSettings recorded;
    ASSERT_TRUE(orv::ParseRecordedSettings(*script, &recorded, &error)) << error;
    EXPECT_EQ(recorded.mission, 3);
    orv::TickDriver player(game);
    EXPECT_EQ(player.NextScriptedName(), std::nullopt);  // no script yet
    player.SetScript(std::move(*script));
    std::vector<std::string> names;
    while (const auto n = player.NextScriptedName()) {
        names.push_back(*n);
    }
    EXPECT_EQ(names, (std::vector<std::string>{" A B ", "#1", "LAST"}));
}

}  // namespace
