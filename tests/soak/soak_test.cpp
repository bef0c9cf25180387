// A seeded monkey presses and releases keys at random through every reachable state, checking
// the battle's invariants after every tick. Built with AddressSanitizer and UndefinedBehavior-
// Sanitizer by `make soak` (full length) and by the test suite (a shorter run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "game/game.h"
#include "game/game_run.h"
#include "support/fake_host.h"

// Allocations the system libraries keep for the life of the process (fonts, Qt's platform
// plugin, D-Bus) are not ours; everything else that leaks fails the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6\nleak:libdbus\nleak:libglib\nleak:libSDL2\n";
}

namespace {

uint64_t SoakTicks() {
    const char* env = std::getenv("ORVALIS_SOAK_TICKS");
    return env ? std::strtoull(env, nullptr, 10) : 50000;
}

// What must hold after every tick; returns an empty string or the first violation.
std::string CheckInvariants(const orv::Game& g, bool missionSetUp) {
    const orv::CombatState& s = g.s;
    auto heading = [](int32_t h) { return h >= 0 && h <= 15; };
    if (g.GameState > orv::StatePaused) {
        return "GameState " + std::to_string(g.GameState);
    }
    if (missionSetUp && !heading(s.Heading)) {
        return "Heading " + std::to_string(s.Heading);
    }
    if (missionSetUp && (s.SpeedLevel < 5 || s.SpeedLevel > 12)) {
        return "SpeedLevel " + std::to_string(s.SpeedLevel);
    }
    // The wrap leaves an offset that is a multiple of the tile size at 0 or 453; both address
    // the same tile position and keep the copied rectangle inside the 906-pixel layer.
    for (int32_t v : {s.DenseStarX, s.DenseStarY, s.SparseStarX, s.SparseStarY}) {
        if (v < 0 || v > 453) {
            return "star offset " + std::to_string(v);
        }
    }
    if (s.FrameCount > 65534) {
        return "FrameCount " + std::to_string(s.FrameCount);
    }
    for (int i = 0; i < orv::EnemySlots; ++i) {
        const orv::EnemyRecord& e = s.EnemyTable[i];
        if (e.Active < 0 || (e.Active != 0 && !heading(e.Heading))) {
            return "enemy " + std::to_string(i);
        }
    }
    auto shots = [&](const auto& table, const char* name) -> std::string {
        for (const orv::ShotRecord& r : table) {
            if (r.Active != 0 && (r.Active != 1 || !heading(r.Heading))) {
                return name;
            }
        }
        return "";
    };
    for (const std::string& bad : {shots(s.LaserTable, "laser"), shots(s.EnemyShotTable, "shot"),
                                   shots(s.TurretShotTable, "turret shot")}) {
        if (!bad.empty()) {
            return bad;
        }
    }
    for (const orv::MissileRecord& m : s.MissileTable) {
        if (m.Life < 0 || m.Life > 80 || (m.Life != 0 && !heading(m.Heading))) {
            return "missile";
        }
    }
    for (const orv::PhotonRecord& p : s.PhotonTable) {
        if (p.Life < 0 || p.Life > 100 || p.AnimFrame < 0 || p.AnimFrame > 5) {
            return "photon";
        }
    }
    for (const orv::ExplosionRecord& x : s.ExplosionTable) {
        if (x.Frame < 0 || x.Frame > 8) {
            return "explosion";
        }
    }
    return "";
}

TEST(Soak, MonkeyKeepsEveryInvariant) {
    orvtest::FakeHost host;
    orv::RunOptions options;
    options.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    options.automated = true;
    options.builtInSettings = true;
    orv::GameRun run(host, options);
    ASSERT_TRUE(run.Start());
    orv::Game& game = run.game();
    plat::KeyLatch latch;
    std::mt19937 monkey(20261215);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    bool missionSetUp = false;
    uint64_t battleTicks = 0;
    uint64_t pausedTicks = 0;
    uint64_t deadTicks = 0;

    const uint64_t ticks = SoakTicks();
    for (uint64_t t = 0; t < ticks; ++t) {
        // Fire is pressed often so the monkey gets past the title; other keys flip at random.
        if (chance(monkey) < 0.3) {
            const auto key = static_cast<plat::Key>(monkey() % plat::KeyCount);
            if (chance(monkey) < 0.5) {
                latch.Press(key);
            } else {
                latch.Release(key);
            }
        }
        if (chance(monkey) < 0.002) {
            run.Live(orv::Command::Pause);
        }
        if (chance(monkey) < 0.0005) {
            run.Live(orv::Command::Cursor);
        }
        if (chance(monkey) < 0.0003) {
            game.GameOver1Click();
        }
        if (chance(monkey) < 0.0003) {
            game.AppMinimize();
        }
        // Now and then jump to a random mission from the title, so every mission is visited.
        if (game.GameState == orv::StateTitle && chance(monkey) < 0.01) {
            game.StartNewGame(static_cast<uint8_t>(1 + monkey() % 12));
        }
        // A lost game has no way back to the title yet: start another mission after a while.
        if (game.GameState == orv::StateBattle && game.s.Shield <= -10 && ++deadTicks > 300) {
            deadTicks = 0;
            game.StartNewGame(static_cast<uint8_t>(1 + monkey() % 12));
        }
        run.Tick(latch);
        missionSetUp = missionSetUp || game.s.MissionNo != 0;
        battleTicks += game.GameState == orv::StateBattle;
        pausedTicks += game.GameState == orv::StatePaused;
        const std::string bad = CheckInvariants(game, missionSetUp);
        ASSERT_TRUE(bad.empty()) << "tick " << t << ": " << bad;
    }
    EXPECT_GT(battleTicks, ticks / 4);
    EXPECT_GT(pausedTicks, 0u);
}

}  // namespace
