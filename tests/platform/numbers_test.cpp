// The fixed random sequence, rounding and the tick counter.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/rounding.h"

namespace plat {
namespace {

TEST(RandomTest, FirstOutputsAreFixed) {
    Random r;
    const int32_t expected[] = {0, 14, 390, 91, 123, 304, 144, 73, 168, 192};
    for (int32_t e : expected) {
        EXPECT_EQ(r.Next(453), e);
    }
}

TEST(RandomTest, SeedAdvancesOncePerDraw) {
    Random r;
    for (int i = 0; i < 5; ++i) {
        r.Next(100);
    }
    EXPECT_EQ(r.Seed(), 1172187917u);
}

TEST(RandomTest, FarOutOutputIsFixed) {
    Random r;
    for (int i = 0; i < 1000000; ++i) {
        r.Next(1000);
    }
    EXPECT_EQ(r.Next(1000), 227);
    EXPECT_EQ(r.Seed(), 977214657u);
}

TEST(RandomTest, NonPositiveRangeGivesZeroWithoutDrawing) {
    Random r(12345);
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(-7), 0);
    EXPECT_EQ(r.Seed(), 12345u);
    EXPECT_EQ(r.Next(1), 0);
    EXPECT_NE(r.Seed(), 12345u);
}

TEST(RandomTest, StaysInRange) {
    Random r;
    for (int i = 0; i < 10000; ++i) {
        const int32_t v = r.Next(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
    }
    r.SetSeed(0xFFFFFFFFu);
    EXPECT_LT(r.Next(2147483647), 2147483647);
}

TEST(RoundEvenTest, TiesGoToEven) {
    const std::pair<double, int32_t> cases[] = {
        {0.5, 0},  {1.5, 2}, {2.5, 2},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {3.54, 4}, {2.4, 2}, {-2.6, -3}, {0.0, 0},  {9.6, 10},  {-0.4, 0},
    };
    for (const auto& [v, expected] : cases) {
        EXPECT_EQ(RoundEven(v), expected) << v;
    }
}

TEST(ClockTest, TicksInMilliseconds) {
    const uint32_t before = TickCountMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t elapsed = TickCountMs() - before;  // wraps like the 32-bit counter
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 60000u);
}

}  // namespace
}  // namespace plat
