// The autopilot: its command line, when a recording run stops, and the pilot itself, which must
// win every mission without losing a ship and fly the same game every time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/command_line.h"
#include "autopilot/pilot.h"
#include "game/game.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using autopilot::Goal;

// ---- Command line

struct LineCase {
    std::vector<std::string> args;
    bool ok;
    const char* errorPart;  // when !ok
};

TEST(AutopilotCommandLine, BadLinesAreRejectedWithTheirReason) {
    const LineCase cases[] = {
        {{}, false, "no output file"},
        {{"out.txt", "--bogus"}, false, "unknown option '--bogus'"},
        {{"--helpme"}, false, "unknown option '--helpme'"},
        {{"--until-won", "out.txt", "-x"}, false, "unknown option '-x'"},
        {{"out.txt", "--mission"}, false, "--mission needs a value"},
        {{"out.txt", "--mission", "13"}, false, "from 1 to 12"},
        {{"out.txt", "--mission", "0"}, false, "from 1 to 12"},
        {{"out.txt", "--ticks", "12x"}, false, "not a number"},
        {{"out.txt", "--ticks", "-5"}, false, "not a number"},
        {{"a.txt", "b.txt"}, false, "more than one output file"},
        {{"out.txt", "--until-ending", "--mission", "3"}, false, "takes no --mission"},
        {{"out.txt", "--mission", "12", "--until-won", "--no-fire", "--no-missiles"}, true, ""},
    };
    for (const LineCase& c : cases) {
        std::string error;
        const auto line = autopilot::ParseCommandLine(c.args, &error);
        EXPECT_EQ(line.has_value(), c.ok) << (c.args.empty() ? "(none)" : c.args.back());
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST(AutopilotCommandLine, GoalsAndTickBudgets) {
    std::string error;
    auto line = autopilot::ParseCommandLine({"out.txt"}, &error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->outPath, "out.txt");
    EXPECT_EQ(line->goal, Goal::Kind::Ticks);
    EXPECT_EQ(line->ticks, 1000);
    EXPECT_EQ(line->mission, 0);

    line = autopilot::ParseCommandLine({"--until-won", "--mission", "7", "o.txt"}, &error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->goal, Goal::Kind::MissionWon);
    EXPECT_EQ(line->mission, 7);
    EXPECT_EQ(line->ticks, 200000) << "a goal gets room to be met";
    EXPECT_TRUE(line->pilot.fire);

    line = autopilot::ParseCommandLine({"o.txt", "--until-ending", "--ticks", "5", "--no-fire"},
                                       &error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->goal, Goal::Kind::Ending);
    EXPECT_EQ(line->ticks, 5);
    EXPECT_FALSE(line->pilot.fire);
    EXPECT_TRUE(line->pilot.missiles);

    line = autopilot::ParseCommandLine({"o.txt", "--help"}, &error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->help);
}

// The executable: --help is usage, not an output file; a bad option is an error.
TEST(AutopilotCommandLine, ExecutableAnswersHelpAndRefusesUnknownOptions) {
    const orvtest::TempFolder folder("autopilot");
    const fs::path dir = folder.Path();
    const QString exe = QString(ORVALIS_BINARY_DIR) + "/orvalis_autopilot";
    struct Run {
        QStringList args;
        int status;
        const char* output;  // a part of stdout (status 0) or stderr
    };
    const Run runs[] = {
        {{"--help"}, 0, "usage: orvalis_autopilot OUT.txt"},
        {{"out.txt", "--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"--mission", "3"}, 2, "no output file"},
    };
    for (const Run& r : runs) {
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(dir.string()));
        p.start(exe, r.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), r.status) << r.args.join(' ').toStdString();
        const QByteArray text =
            r.status == 0 ? p.readAllStandardOutput() : p.readAllStandardError();
        EXPECT_TRUE(text.contains(r.output)) << text.toStdString();
    }
    EXPECT_TRUE(fs::is_empty(dir)) << "no file was to be written";
}

// ---- When a recording run stops

struct Moment {
    uint8_t state;
    uint8_t mission;
    uint8_t kills;
    int32_t shield;
    bool met;
};

void Walk(Goal goal, const std::vector<Moment>& moments) {
    orvtest::FakeHost host;
    orv::Game g(host, "");
    for (size_t i = 0; i < moments.size(); ++i) {
        const Moment& m = moments[i];
        g.GameState = m.state;
        g.s.MissionNo = m.mission;
        g.s.MissionKills = m.kills;
        g.s.Shield = m.shield;
        EXPECT_EQ(goal.Met(g), m.met) << "moment " << i;
    }
}

constexpr uint8_t Title = orv::StateTitle;
constexpr uint8_t Battle = orv::StateBattle;
constexpr uint8_t Scene = orv::StateScene;

TEST(AutopilotGoal, TheRequestedMissionIsWonWhenTheGameMovesOnFromIt) {
    // Mission 3 (quota 8): the banner, then the next mission.
    Walk(Goal(Goal::Kind::MissionWon, 3), {
                                              {Battle, 3, 7, 100, false},
                                              {Battle, 3, 8, 60, false},
                                              {Battle, 3, 8, 60, false},
                                              {Battle, 4, 0, 100, true},
                                          });
    // Mission 4 leads into a scene first; mission 12 into the ending.
    Walk(Goal(Goal::Kind::MissionWon, 4), {{Battle, 4, 7, 100, false}, {Scene, 5, 0, 100, true}});
    Walk(Goal(Goal::Kind::MissionWon, 12),
         {{Battle, 12, 12, 100, false}, {Scene, 1, 0, 100, true}});
}

TEST(AutopilotGoal, AnEarlierMissionsQuotaAfterARestartDoesNotCount) {
    // Mission 3 lost: back on the title, a new game wins mission 1.
    Walk(Goal(Goal::Kind::MissionWon, 3), {
                                              {Battle, 3, 2, -10, false},
                                              {Title, 1, 0, 100, false},
                                              {Battle, 1, 4, 100, false},
                                              {Battle, 2, 0, 100, false},
                                              {Scene, 2, 0, 100, false},
                                          });
    // The ship lost during the banner: the mission is replayed and only then won.
    Walk(Goal(Goal::Kind::MissionWon, 3), {
                                              {Battle, 3, 8, 20, false},
                                              {Battle, 3, 8, -20, false},
                                              {Battle, 3, 0, 100, false},
                                              {Battle, 3, 8, 100, false},
                                              {Battle, 4, 0, 100, true},
                                          });
}

TEST(AutopilotGoal, TheEndingGoalWaitsForTheTitleAfterTheEnding) {
    Walk(Goal(Goal::Kind::Ending, 1), {
                                          {Title, 1, 0, 0, false},
                                          {Battle, 1, 4, 100, false},
                                          {Scene, 2, 0, 100, false},
                                          {Battle, 12, 12, 100, false},
                                          {Scene, 1, 0, 100, false},
                                          {Scene, 1, 0, 100, false},
                                          {Title, 1, 0, 100, true},
                                      });
    // A lost game's way back to the title is no ending.
    Walk(Goal(Goal::Kind::Ending, 1), {
                                          {Battle, 12, 3, -20, false},
                                          {Title, 1, 0, 100, false},
                                      });
}

// ---- Flying

// A folder that looks like the program's: the generated Data beside it, so what a won game writes
// (the completion record, the bonus pictures) lands here and not in the build folder.
class ProgramFolder {
  public:
    ProgramFolder() {
        fs::create_directory_symlink(fs::path(ORVALIS_BINARY_DIR) / "Data", folder_.File("Data"));
    }
    const std::string& Path() const { return folder_.Path(); }

  private:
    orvtest::TempFolder folder_{"pilot"};
};

struct Flight {
    bool won = false;
    long ticks = 0;
    int shipsLost = 0;
    std::vector<uint16_t> keys;
};

Flight Fly(int mission, long budget) {
    ProgramFolder folder;
    orvtest::FakeHost host;
    orv::Game game(host, folder.Path());
    EXPECT_TRUE(game.FormCreate());
    autopilot::Pilot pilot(game, {});
    game.StartNewGame(static_cast<uint8_t>(mission));
    game.FirstTitleFrame = 0;
    Goal goal(Goal::Kind::MissionWon, mission);
    Flight f;
    for (; f.ticks < budget && !f.won; ++f.ticks) {
        pilot.Decide();
        f.keys.push_back(pilot.Held());
        const int32_t shield = game.s.Shield;
        game.Timer1Timer(pilot);
        f.shipsLost += shield > -10 && game.s.Shield <= -10;
        f.won = goal.Met(game);
    }
    return f;
}

class PilotWins : public ::testing::TestWithParam<int> {};

TEST_P(PilotWins, TheMissionWithoutLosingAShip) {
    const Flight f = Fly(GetParam(), 12000);
    EXPECT_TRUE(f.won) << "not won in " << f.ticks << " ticks";
    EXPECT_EQ(f.shipsLost, 0);
}

INSTANTIATE_TEST_SUITE_P(Missions, PilotWins, ::testing::Range(1, 13),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

TEST(Pilot, FliesTheSameGameEveryTime) {
    const Flight a = Fly(2, 3000);
    const Flight b = Fly(2, 3000);
    ASSERT_TRUE(a.won);
    EXPECT_EQ(a.keys, b.keys);
}

}  // namespace
