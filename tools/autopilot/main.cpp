// orvalis_autopilot: flies the game with a simple pilot and records what it pressed as a demo
// script. Used to make the regression demos; a player's recording works the same way.
//   orvalis_autopilot OUT.txt [--mission N] [--ticks N] [--until-won] [--no-fire] [--no-missiles]
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "game/game.h"
#include "game/game_run.h"
#include "game/null_host.h"

namespace {

using QuietHost = orv::NullHost;

// Chooses the keys for the coming tick from what the pilot sees.
class Pilot : public plat::KeySource {
  public:
    explicit Pilot(orv::Game& g) : g_(g) {}
    bool fire = true;
    bool missiles = true;

    void Decide() {
        held_ = 0;
        ++tick_;
        if (g_.GameState == orv::StateTitle) {
            if (tick_ > 3) {
                Hold(plat::Key::M);
            }
            return;
        }
        const orv::CombatState& s = g_.s;
        int best = -1;
        int32_t bestDistance = 0;
        for (int i = 0; i < orv::EnemySlots; ++i) {
            const orv::EnemyRecord& e = s.EnemyTable[i];
            if (e.Active == 0 || i == orv::SlotTurret0 || i == orv::SlotTurret0 + 1) {
                continue;
            }
            const int32_t d = orv::Game::Distance(s.ShipX, s.ShipY, e.X + 8, e.Y + 8);
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        if (best < 0) {
            return;
        }
        const orv::EnemyRecord& e = s.EnemyTable[best];
        const int32_t cx = best == orv::SlotBigShip ? e.X + 24 : e.X + 8;
        const int32_t cy = best == orv::SlotBigShip ? e.Y + 48 : e.Y + 8;
        const int32_t turn = orv::Game::TurnToward(cx, cy, s.ShipX, s.ShipY, s.Heading);
        if (turn > 0) {
            Hold(plat::Key::Right);
        } else if (turn < 0) {
            Hold(plat::Key::Left);
        }
        if (bestDistance > 500) {
            Hold(plat::Key::Up);
        } else if (bestDistance < 200) {
            Hold(plat::Key::Down);
        }
        if (fire && bestDistance < 450) {
            Hold(plat::Key::M);
        }
        if (missiles) {
            Hold(plat::Key::N);
        }
    }
    bool KeyState(plat::Key k) override { return (held_ >> static_cast<int>(k)) & 1u; }

  private:
    void Hold(plat::Key k) { held_ |= static_cast<uint16_t>(1u << static_cast<int>(k)); }
    orv::Game& g_;
    uint16_t held_ = 0;
    uint64_t tick_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: orvalis_autopilot OUT.txt [--mission N] [--ticks N] "
                     "[--until-won] [--no-fire] [--no-missiles]\n");
        return 2;
    }
    orv::RunOptions options;
    // Recordings replay with the built-in settings, whatever a player saved.
    options.exePath = QGuiApplication::applicationFilePath().toStdString();
    options.builtInSettings = true;
    options.recordPath = argv[1];
    options.automated = true;
    long ticks = 1000;
    bool untilWon = false;
    bool fire = true;
    bool missiles = true;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--mission") && i + 1 < argc) {
            options.mission = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--ticks") && i + 1 < argc) {
            ticks = std::atol(argv[++i]);
        } else if (!std::strcmp(argv[i], "--until-won")) {
            untilWon = true;
        } else if (!std::strcmp(argv[i], "--no-fire")) {
            fire = false;
        } else if (!std::strcmp(argv[i], "--no-missiles")) {
            missiles = false;
        } else {
            std::fprintf(stderr, "orvalis_autopilot: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    QuietHost host;
    orv::GameRun run(host, options);
    if (!run.Start()) {
        return run.ExitStatus();
    }
    orv::Game& game = run.game();
    Pilot pilot(game);
    pilot.fire = fire;
    pilot.missiles = missiles;
    for (long t = 0; t < ticks; ++t) {
        pilot.Decide();
        run.Tick(pilot);
        if (untilWon && game.GameState == orv::StateBattle && game.s.MissionNo >= 1 &&
            game.s.MissionNo <= 12 && game.s.MissionKills >= orv::KillsNeeded[game.s.MissionNo]) {
            break;
        }
    }
    run.Close();
    std::printf("%llu ticks, mission %d, kills %d, score %d, shield %d\n",
                static_cast<unsigned long long>(run.Ticks()), game.s.MissionNo, game.s.MissionKills,
                game.s.Score, game.s.Shield);
    return run.ExitStatus();
}
