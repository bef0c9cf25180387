// orvalis_autopilot: flies the game and records what it pressed as a demo script. Used to make
// the regression demos; a player's recording works the same way. The pilot lives in pilot.h.
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/command_line.h"
#include "autopilot/pilot.h"
#include "game/game.h"
#include "game/game_run.h"
#include "game/null_host.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = autopilot::ParseCommandLine(args, &error);
    if (!line) {
        std::fprintf(stderr, "orvalis_autopilot: %s\n%s", error.c_str(), autopilot::Usage);
        return 2;
    }
    if (line->help) {
        std::fputs(autopilot::Usage, stdout);
        return 0;
    }

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    orv::RunOptions options;
    // Recordings replay with the built-in settings, whatever a player saved.
    options.exePath = QGuiApplication::applicationFilePath().toStdString();
    options.builtInSettings = true;
    options.recordPath = line->outPath;
    options.automated = true;
    options.mission = line->mission;
    orv::NullHost host;
    orv::GameRun run(host, options);
    orv::Game& game = run.game();
    // A won game's completion record and bonus pictures are the player's files: the pilot's go
    // to a folder of its own, removed at the end.
    std::error_code noTmp;
    std::string folder =
        (std::filesystem::temp_directory_path(noTmp) / "orvalis-autopilot-XXXXXX").string();
    if (noTmp || mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "orvalis_autopilot: cannot make a folder under $TMPDIR (/tmp)\n");
        return 1;
    }
    struct RemoveAtExit {
        std::string path;
        ~RemoveAtExit() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } removeFolder{folder};
    game.UserDir = folder + "/";
    if (!run.Start()) {
        return run.ExitStatus();
    }
    autopilot::Pilot pilot(game, line->pilot);
    autopilot::Goal goal(line->goal, line->mission > 0 ? line->mission : 1);
    bool met = false;
    int lowestShield = 100;  // over the battles flown
    int shipsLost = 0;
    for (long t = 0; t < line->ticks && !met; ++t) {
        pilot.Decide();
        const int32_t shield = game.s.Shield;
        run.Tick(pilot);
        if (game.GameState == orv::StateBattle) {
            lowestShield = std::min<int>(lowestShield, game.s.Shield);
            shipsLost += shield > -10 && game.s.Shield <= -10;
        }
        met = goal.Met(game);
    }
    run.Close();
    std::printf(
        "%llu ticks, mission %d, kills %d, score %d, shield %d, lowest shield %d, ships lost %d\n",
        static_cast<unsigned long long>(run.Ticks()), game.s.MissionNo, game.s.MissionKills,
        game.s.Score, game.s.Shield, lowestShield, shipsLost);
    if (run.ExitStatus() != 0) {
        return run.ExitStatus();
    }
    if (line->goal != autopilot::Goal::Kind::Ticks && !met) {
        std::fprintf(stderr, "orvalis_autopilot: goal not met in %ld ticks\n", line->ticks);
        return 1;
    }
    return 0;
}
