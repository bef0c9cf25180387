// Short recorded games replayed headless; their end states must match the stored files.
// ORVALIS_UPDATE_GOLDEN=1 (make golden) rewrites the stored files instead of comparing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game_run.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::path(ORVALIS_SOURCE_DIR) / "tests" / "regression";

// How a played demo ended, besides its state.
struct Played {
    std::string state;  // the state dump
    uint8_t gameState = 0;
    uint8_t missionNo = 0;
    std::string bestPilot;
    bool completionRecord = false;  // the won game's record was written
    int bonusPictures = 0;          // story pictures copied for the player
};

// Plays a demo to its end through the same run as the executable, headless. Without a settings
// file it plays with the built-in settings unless the demo brings its own. The player's files
// (bonus pictures, completion record) go to a folder of the test's own.
Played PlayDemo(const fs::path& demo, const std::string& settingsFile = "") {
    orvtest::FakeHost host;
    orv::RunOptions options;
    options.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    options.scriptPath = demo.string();
    options.automated = true;
    options.settingsPath = settingsFile;
    options.builtInSettings = settingsFile.empty();
    orv::GameRun run(host, options);
    const orvtest::TempFolder folder("demo");
    if (folder.Path().empty()) {
        ADD_FAILURE() << "no folder under $TMPDIR";
        return {};
    }
    orv::Game& game = run.game();
    Played played;
    if (run.Start()) {
        // After the start, which keeps a replay away from the player's files: the test wants to
        // see what the game writes there.
        game.UserDir = folder.Path();
        plat::KeyLatch unused;
        for (uint64_t i = run.ScriptTicks(); i > 0; --i) {
            run.Tick(unused);
        }
        played.state = run.DumpState();
        played.gameState = game.GameState;
        played.missionNo = game.s.MissionNo;
        played.bestPilot = game.RankNames.empty() ? "" : game.RankNames[0];
        played.completionRecord = fs::exists(folder.File("time.tim"));
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder.File("Omake"), ec)) {
            played.bonusPictures += e.path().extension() == ".bmp";
        }
    } else {
        ADD_FAILURE() << "cannot start " << demo;
    }
    return played;
}

std::string Play(const fs::path& demo, const std::string& settingsFile = "") {
    return PlayDemo(demo, settingsFile).state;
}

// Demos named after what they show must still show it: "missionNN_won" wins mission NN (the game
// moves on from it), "full_game" plays from the title through the ending back to the title.
void ExpectTheOutcomeItsNamePromises(const std::string& name, const Played& p) {
    int mission = 0;
    if (std::sscanf(name.c_str(), "mission%d_won", &mission) == 1) {
        if (mission < 12) {
            EXPECT_EQ(p.missionNo, mission + 1) << name << ": mission " << mission << " not won";
        } else {
            EXPECT_EQ(p.gameState, orv::StateScene) << name << ": the ending does not play";
            EXPECT_TRUE(p.completionRecord) << name;
        }
    }
    if (name == "full_game") {
        EXPECT_EQ(p.gameState, orv::StateTitle) << "not back on the title";
        EXPECT_TRUE(p.completionRecord);
        EXPECT_EQ(p.bonusPictures, 6) << "four story scenes and the ending's two pictures";
        EXPECT_EQ(p.bestPilot, "PILOT") << "the won game leads the ranking";
    }
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first field where two dumps differ, with a little context, instead of two long lines.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    // Back to the start of the key that holds the difference.
    const size_t colon = a.rfind(':', i);
    const size_t quote =
        colon == std::string::npos || colon < 2 ? std::string::npos : a.rfind('"', colon - 2);
    const size_t start = quote == std::string::npos ? 0 : quote;
    return "now " + a.substr(start, i - start + 20) + " ... stored " +
           b.substr(start, i - start + 20);
}

// Every demo the project ships replays in this game: each carries a format this game reads and
// the current behaviour version.
TEST(ShippedDemos, CarryTheCurrentVersions) {
    const fs::path tests = fs::path(ORVALIS_SOURCE_DIR) / "tests";
    int demos = 0;
    for (const fs::path& folder : {kDir / "demos", tests / "e2e" / "demos", tests / "install"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".txt") {
                continue;
            }
            ++demos;
            std::string error;
            const auto script = orv::DemoScript::Load(entry.path().string(), &error);
            ASSERT_TRUE(script) << error;
            orv::RecordedSettings recorded;
            ASSERT_TRUE(orv::ParseRecordedSettings(*script, &recorded, &error)) << error;
            // Recorded before the "# during:" lines came (format 1) or after: both are read.
            ASSERT_TRUE(recorded.format.has_value()) << entry.path();
            EXPECT_GE(*recorded.format, orv::OldestReadableFormatVersion) << entry.path();
            EXPECT_LE(*recorded.format, orv::RecordingFormatVersion) << entry.path();
            EXPECT_EQ(recorded.behaviour, orv::BehaviourVersion) << entry.path();
        }
    }
    EXPECT_GT(demos, 20);
}

class Regression : public ::testing::TestWithParam<std::string> {};

TEST_P(Regression, EndStateMatchesTheStoredOneAndRepeats) {
    const fs::path demo = kDir / "demos" / (GetParam() + ".txt");
    const fs::path expected = kDir / "expected" / (GetParam() + ".json");
    const Played played = PlayDemo(demo);
    const std::string& first = played.state;
    const std::string second = Play(demo);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second) << "the same demo played twice differs";
    ExpectTheOutcomeItsNamePromises(GetParam(), played);
    if (std::getenv("ORVALIS_UPDATE_GOLDEN")) {
        std::ofstream(expected, std::ios::binary | std::ios::trunc) << first;
        GTEST_SKIP() << "rewrote " << expected;
    }
    ASSERT_TRUE(fs::exists(expected)) << "no stored end state; run make golden";
    EXPECT_TRUE(first == Read(expected))
        << "end state of " << demo << " changed at: " << FirstDifference(first, Read(expected));
}

// A recording carries the settings that steer the game: a replay takes the recorded path
// whatever the replaying machine's settings file says, and leaves that file alone.
TEST(RecordedSettings, ReplayTheSameUnderASettingsFileThatSaysTheOpposite) {
    const orvtest::TempFolder folder("regression");
    const std::string& dir = folder.Path();
    struct Case {
        const char* demo;
        const char* opposite;
        int skipAtTheEnd;
    };
    const Case cases[] = {
        {"scenes_skipped", "[Skip]\r\nOn=False\r\n", 1},
        {"scenes_shown", "[Skip]\r\nOn=True\r\n[Rank]\r\nPoint0=200\r\nName0=TOP\r\n", 0},
    };
    for (const Case& c : cases) {
        const std::string ini = dir + c.demo + ".INI";
        std::ofstream(ini, std::ios::binary) << c.opposite;
        const fs::path demo = kDir / "demos" / (std::string(c.demo) + ".txt");
        const std::string underOpposite = Play(demo, ini);
        EXPECT_EQ(underOpposite, Play(demo)) << c.demo;
        EXPECT_NE(underOpposite.find("\"SceneSkip\": " + std::to_string(c.skipAtTheEnd)),
                  std::string::npos)
            << c.demo;
        EXPECT_EQ(Read(ini), c.opposite) << "a replay wrote the player's settings file";
    }
    // The two recordings part at the end of the first mission: one shows the scene, one not.
    EXPECT_NE(Play(kDir / "demos" / "scenes_skipped.txt"),
              Play(kDir / "demos" / "scenes_shown.txt"));
}

// A name typed into the ranking dialog during a recording comes back on replay, headless.
TEST(RecordedSettings, ARecordedNameIsEnteredOnReplay) {
    const std::string end = Play(kDir / "demos" / "ranking_name.txt");
    EXPECT_NE(end.find("\"Name\": \"ACE 1 \""), std::string::npos) << end.substr(0, 600);
}

std::vector<std::string> Demos() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kDir / "demos")) {
        if (e.path().extension() == ".txt") {
            names.push_back(e.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Demos, Regression, ::testing::ValuesIn(Demos()),
                         [](const auto& info) { return info.param; });

}  // namespace
