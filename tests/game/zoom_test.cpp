// The zoom-in: a blocking step of 32 (Lite: 16) presented pictures with the game clock stopped,
// each held for a moment when someone watches; runs nobody watches go at full speed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_run.h"
#include "platform/key_latch.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

// Notes whether the game clock ran at each step the zoom presented.
struct ClockWatchingHost : orvtest::FakeHost {
    const orv::Game* game = nullptr;
    std::vector<bool> clockAtStep;
    void Present(bool immediate) override {
        FakeHost::Present(immediate);
        if (immediate && game != nullptr) {
            clockAtStep.push_back(game->Timer1.Enabled);
        }
    }
};

TEST(ZoomIn, PresentsAndHoldsEveryStepWithTheClockStopped) {
    for (const bool lite : {false, true}) {
        ClockWatchingHost host;
        orv::Game g(host, std::string(ORVALIS_BINARY_DIR) + "/");
        g.IniPath.clear();
        ASSERT_TRUE(g.FormCreate());
        host.game = &g;
        g.settings.LiteMode = lite ? 1 : 0;
        g.ZoomIn();
        const size_t steps = lite ? 16 : 32;
        EXPECT_EQ(host.immediatePresents, static_cast<int>(steps)) << "Lite " << lite;
        EXPECT_EQ(host.holds, std::vector<int>(steps, orv::Game::ZoomStepMs)) << "Lite " << lite;
        EXPECT_EQ(host.clockAtStep, std::vector<bool>(steps, false)) << "Lite " << lite;
        EXPECT_TRUE(g.Timer1.Enabled) << "the clock runs again afterwards";
    }
}

// The title's first frame opens with the zoom; what reaches the window's host depends on who
// is watching.
std::vector<int> HoldsOfFirstTitleFrame(bool automated, bool withScript) {
    orvtest::FakeHost host;
    orv::RunOptions options;
    options.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    options.builtInSettings = true;
    options.automated = automated;
    const orvtest::TempFolder folder("idle");
    const std::string script = folder.File("script.txt");
    if (withScript) {
        std::ofstream(script) << "*5\n";
        options.scriptPath = script;
    }
    orv::GameRun run(host, options);
    EXPECT_TRUE(run.Start());
    plat::KeyLatch keys;
    run.Tick(keys);
    return host.holds;
}

TEST(ZoomIn, IsPacedOnlyWhenSomeoneWatches) {
    EXPECT_EQ(HoldsOfFirstTitleFrame(false, false).size(), 32u) << "a person playing";
    EXPECT_TRUE(HoldsOfFirstTitleFrame(true, false).empty()) << "--ticks, --screenshot";
    EXPECT_TRUE(HoldsOfFirstTitleFrame(true, true).empty()) << "--play, --timedemo";
}

}  // namespace
