// Cost of putting one 632 x 453 window picture on the screen, per tick: unscaled, and scaled into
// a bigger client area (a maximised window on a desktop that kept its resolution, a HiDPI screen).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/present.h"
#include "platform/random.h"
#include "platform/surface.h"

namespace {

void RunPresent(benchmark::State& state, int areaWidth, int areaHeight, double minFactor) {
    plat::Surface picture(632, 453);
    plat::Random rng;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            picture.Scanline(y)[x] = static_cast<uint32_t>(rng.Next(0x1000000));
        }
    }
    // The window keeps the black around the picture and repaints only the picture each tick.
    const plat::Placement placed = plat::FitPicture(632, 453, areaWidth, areaHeight, minFactor);
    std::vector<uint32_t> target(static_cast<size_t>(placed.Width) * placed.Height);
    for (auto _ : state) {
        plat::PresentScaled(
            plat::ViewOf(picture), plat::Placement{0, 0, placed.Width, placed.Height},
            plat::PixelBuffer{target.data(), placed.Width, placed.Height, placed.Width});
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(placed.Width) + "x" + std::to_string(placed.Height) + " in " +
                   std::to_string(areaWidth) + "x" + std::to_string(areaHeight));
}

// The normal window: the picture as it is.
void BM_PresentUnscaled(benchmark::State& state) {
    RunPresent(state, 632, 453, 1.0);
}
// Maximised on a 1920 x 1080 desktop: twice the size, centred.
void BM_PresentScaled1080p(benchmark::State& state) {
    RunPresent(state, 1920, 1080, 1.0);
}
// A normal window at device pixel ratio 1.5: 1.5 times, sampled.
void BM_PresentHiDpi150(benchmark::State& state) {
    RunPresent(state, 948, 680, 1.5);
}
// The dearest case: the whole 1920 x 1080 height by an uneven factor.
void BM_PresentFill1080p(benchmark::State& state) {
    RunPresent(state, 1920, 1080, 3.0);
}

BENCHMARK(BM_PresentUnscaled)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_PresentScaled1080p)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_PresentHiDpi150)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_PresentFill1080p)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
