// One steady combat frame of mission 11, drawing included, timed without a benchmark library so
// the same source runs natively and, built by make web, as WebAssembly in node. make bench
// prints the two figures and their ratio.
//   orvalis_frame_bench EXE_PATH   (the executable beside the Data folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_run.h"
#include "game/null_host.h"

namespace {

// A slow circle while firing lasers and missiles, as the main benchmark flies it.
class FightKeys : public plat::KeySource {
  public:
    uint64_t tick = 0;
    bool KeyState(plat::Key k) override {
        switch (k) {
            case plat::Key::M:
            case plat::Key::N:
                return true;
            case plat::Key::Right:
                return (tick / 40) % 3 == 0;
            case plat::Key::Up:
                return (tick / 100) % 2 == 0;
            default:
                return false;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvalis_frame_bench EXE_PATH\n");
        return 2;
    }
    orv::NullHost host;
    orv::RunOptions options;
    options.exePath = argv[1];
    options.automated = true;
    options.builtInSettings = true;
    options.mission = 11;
    orv::GameRun run(host, options);
    if (!run.Start()) {
        return 1;
    }
    orv::Game& game = run.game();
    FightKeys keys;
    auto tick = [&] {
        ++keys.tick;
        game.SampleKeys(keys);
        game.CombatFrame();
    };
    // Meet the formation head-on and let the fight fill the field.
    game.s.ShipY = 1700;
    for (int i = 0; i < 300; ++i) {
        tick();
    }
    const orv::SimState snapshot = game.Sim();
    constexpr int kFrames = 3000;
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        std::chrono::duration<double, std::micro> spent{0};
        for (int i = 0; i < kFrames; ++i) {
            if (i % 100 == 0) {
                game.Sim() = snapshot;  // mid-fight every frame: nothing runs out
            }
            const auto start = std::chrono::steady_clock::now();
            tick();
            spent += std::chrono::steady_clock::now() - start;
        }
        best = std::min(best, spent.count() / kFrames);
    }
    std::printf("%.1f\n", best);
    return 0;
}
