// Speed and memory figures of the game, per tick:
//   1. a steady combat frame of mission 11 (all 14 slots, shots and torpedoes flying), drawing
//   included
//   2. the same frame's logic alone
//   3. the floor no implementation avoids: one star-layer copy, one OR copy, and the copies of the
//      field and the side panel to the window; printed with the ratio frame / floor
//   4. start-up to the first title frame (sprites and star layers included)
//   5. heap allocations per steady combat frame (a counting allocator in this binary)
//   6. putting the 632 x 453 window picture on the screen, as it is and scaled into a
//      maximised 1920 x 1080 window (present_bench.cpp)
//   7. the bytes of picture the window copies per tick on its way to the screen
//      (window_bench.cpp)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "game/game.h"
#include "game/game_run.h"
#include "game/null_host.h"
#include "support/temp_folder.h"

void PrintWindowCopies();  // window_bench.cpp

// ---- Counting allocator: every operator new of the process goes through here.
namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using QuietHost = orv::NullHost;

// A run of the game as the tools make it: the built folder's Data, the built-in settings.
orv::RunOptions BenchRun(int mission) {
    orv::RunOptions options;
    options.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    options.automated = true;
    options.builtInSettings = true;
    options.mission = mission;
    return options;
}

// Keys a steady fight uses: a slow circle while firing lasers and missiles.
class FightKeys : public plat::KeySource {
  public:
    uint64_t tick = 0;
    bool holdFire = false;
    bool KeyState(plat::Key k) override {
        switch (k) {
            case plat::Key::M:
            case plat::Key::N:
                return !holdFire;
            case plat::Key::Right:
                return (tick / 40) % 3 == 0;
            case plat::Key::Up:
                return (tick / 100) % 2 == 0;
            default:
                return false;
        }
    }
};

// Mission 11 after a warm-up, with a snapshot to return to so every measured frame is a
// mid-fight frame (nothing runs out, the ship does not die for good).
struct Mission11 {
    QuietHost host;
    orv::GameRun run{host, BenchRun(11)};
    orv::Game& game = run.game();
    FightKeys keys;
    orv::SimState snapshot;

    Mission11() {
        if (!run.Start()) {
            std::abort();
        }
        // Meet the formation head-on instead of flying 3000 pixels to it, and hold fire until
        // shots and torpedoes are in the air with every craft still alive.
        game.s.ShipY = 1700;
        keys.holdFire = true;
        for (int i = 0; i < 3000 && !InFullSwing(); ++i) {
            Tick();
        }
        keys.holdFire = false;
        snapshot = game.Sim();
        Describe();
    }
    bool InFullSwing() const {
        const orv::CombatState& s = game.s;
        bool shot = false;
        for (const auto& t : s.EnemyShotTable) {
            shot = shot || t.Active != 0;
        }
        bool photon = s.PhotonTable[0].Life != 0 || s.PhotonTable[1].Life != 0;
        int craft = 0;
        for (const auto& e : s.EnemyTable) {
            craft += e.Active != 0;
        }
        return shot && photon && craft == orv::EnemySlots && s.Shield > 0;
    }
    // What the measured frames are made of, so a figure is never taken from an empty field.
    void Describe() const {
        static bool described = false;
        if (described) {
            return;
        }
        described = true;
        const orv::CombatState& s = game.s;
        int craft = 0, shots = 0, photons = 0, lasers = 0, missiles = 0;
        for (const auto& e : s.EnemyTable) {
            craft += e.Active != 0;
        }
        for (const auto& t : s.EnemyShotTable) {
            shots += t.Active != 0;
        }
        for (const auto& t : s.TurretShotTable) {
            shots += t.Active != 0;
        }
        for (const auto& p : s.PhotonTable) {
            photons += p.Life != 0;
        }
        for (const auto& l : s.LaserTable) {
            lasers += l.Active != 0;
        }
        for (const auto& m : s.MissileTable) {
            missiles += m.Life != 0;
        }
        std::fprintf(stderr,
                     "steady state: %d craft, %d enemy shots, %d torpedoes, %d lasers, "
                     "%d missiles, shield %d\n",
                     craft, shots, photons, lasers, missiles, s.Shield);
    }
    void Tick() {
        ++keys.tick;
        game.SampleKeys(keys);
        game.CombatFrame();
    }
    void Restore() { game.Sim() = snapshot; }
};

void RunCombat(benchmark::State& state, bool drawing) {
    Mission11 m;
    m.game.SetDrawingEnabled(drawing);
    uint64_t frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (frames % 100 == 0) {
            state.PauseTiming();
            m.Restore();
            state.ResumeTiming();
        }
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        m.Tick();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

void BM_CombatFrame(benchmark::State& state) {
    RunCombat(state, true);
}
void BM_CombatLogic(benchmark::State& state) {
    RunCombat(state, false);
}

void BM_Baseline(benchmark::State& state) {
    plat::Surface dense(906, 906);
    plat::Surface sparse(906, 906);
    plat::Surface field(453, 453);
    plat::Surface panel(176, 453);
    plat::Surface window(632, 453);
    dense.SetPixel(10, 10, plat::clWhite);
    sparse.SetPixel(20, 20, plat::clWhite);
    int offset = 1;
    for (auto _ : state) {
        offset = offset % 452 + 1;
        field.Mode = plat::CopyMode::SrcCopy;
        field.CopyRect({0, 0, 453, 453}, dense, {offset, offset, offset + 453, offset + 453});
        field.Mode = plat::CopyMode::SrcPaint;
        field.CopyRect({0, 0, 453, 453}, sparse, {offset, 0, offset + 453, 453});
        window.Draw(0, 0, field);
        window.Draw(453, 20, panel);
        benchmark::DoNotOptimize(window.Bits());
    }
}

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
    for (auto _ : state) {
        QuietHost host;
        orv::GameRun run(host, BenchRun(0));
        if (!run.Start()) {
            state.SkipWithError("start-up failed");
            break;
        }
        run.game().RunStateFrame();
        benchmark::DoNotOptimize(run.game().res.Window.Bits());
    }
}

BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CombatLogic)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Keeps each benchmark's time per iteration for the summary lines.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> microseconds;
    std::map<std::string, double> allocs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            microseconds[name] =
                r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
            if (auto it = r.counters.find("allocs/frame"); it != r.counters.end()) {
                allocs[name] = it->second.value;
            }
        }
    }
};

double Find(const std::map<std::string, double>& m, const std::string& prefix) {
    for (const auto& [name, v] : m) {
        if (name.rfind(prefix, 0) == 0) {
            return v;
        }
    }
    return 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    orvtest::UsePrivateRuntimeDir();  // else Qt leaves $TMPDIR/runtime-$USER behind
    QApplication app(argc, argv);  // text rendering and the window need it
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = Find(reporter.microseconds, "BM_CombatFrame");
    const double logic = Find(reporter.microseconds, "BM_CombatLogic");
    const double base = Find(reporter.microseconds, "BM_Baseline");
    const double startup = Find(reporter.microseconds, "BM_StartUpToFirstTitleFrame");
    std::printf("\nSummary, per tick:\n");
    std::printf("  1. combat frame, mission 11, drawing included: %8.1f us\n", frame);
    std::printf("  2. combat frame, logic alone:                  %8.1f us\n", logic);
    std::printf("  3. floor (star copies + window copies):        %8.1f us   frame/floor = %.2f\n",
                base, base > 0 ? frame / base : 0.0);
    std::printf("  4. start-up to the first title frame:          %8.1f ms\n", startup / 1000.0);
    std::printf("  5. heap allocations per combat frame: %.2f with drawing, %.2f logic alone\n",
                Find(reporter.allocs, "BM_CombatFrame"), Find(reporter.allocs, "BM_CombatLogic"));
    const double unscaled = Find(reporter.microseconds, "BM_PresentUnscaled");
    const double scaled = Find(reporter.microseconds, "BM_PresentScaled1080p");
    std::printf(
        "  6. presenting the picture: unscaled %.1f us, 2x in 1920 x 1080 %.1f us, "
        "1.5x (HiDPI) %.1f us, 2.38x %.1f us\n"
        "     combat frame + presentation: %.1f us unscaled, %.1f us maximised (+%.0f%%)\n",
        unscaled, scaled, Find(reporter.microseconds, "BM_PresentHiDpi150"),
        Find(reporter.microseconds, "BM_PresentFill1080p"), frame + unscaled, frame + scaled,
        frame + unscaled > 0 ? 100.0 * (scaled - unscaled) / (frame + unscaled) : 0.0);
    PrintWindowCopies();
    benchmark::Shutdown();
    return 0;
}
