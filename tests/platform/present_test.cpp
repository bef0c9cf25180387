// The picture in a client area of another size: placement, sampling and the mouse mapping.
#include "platform/present.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/display_mode.h"

namespace plat {
namespace {

TEST(FitPictureTest, WholeFactorsFirstThenTheLargestThatFits) {
    struct Case {
        int areaW, areaH;
        double minFactor;
        Placement expected;
    };
    const Case cases[] = {
        {632, 453, 1.0, {0, 0, 632, 453}},        // the normal window
        {640, 480, 1.0, {4, 13, 632, 453}},       // full screen at 640 x 480
        {1280, 1024, 1.0, {8, 59, 1264, 906}},    // 2x on a 1280 x 1024 desktop
        {1920, 1080, 1.0, {328, 87, 1264, 906}},  // 2x, not the 2.38 that would fill the height
        {1896, 1359, 1.0, {0, 0, 1896, 1359}},    // exactly 3x
        {1264, 906, 2.0, {0, 0, 1264, 906}},      // HiDPI 2: the normal window doubled
        // HiDPI 1.25 and 1.5: 1x would leave a frame of black, so the window is filled.
        {790, 566, 1.25, {0, 0, 789, 566}},
        {948, 680, 1.5, {0, 0, 948, 679}},
        // Maximised at 1.25 on 1920 x 1080: 2x is bigger than the window's own scale.
        {1920, 1080, 1.25, {328, 87, 1264, 906}},
        {500, 400, 1.0, {0, 21, 500, 358}},  // smaller than the picture: shrunk to fit
        {0, 480, 1.0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitPicture(632, 453, c.areaW, c.areaH, c.minFactor), c.expected)
            << c.areaW << "x" << c.areaH << " at " << c.minFactor;
    }
}

Surface Numbered(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.Scanline(y)[x] = static_cast<uint32_t>(0x10000 + y * w + x);
        }
    }
    return s;
}

std::vector<uint32_t> Present(const Surface& picture, const Placement& placed, int w, int h) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0xDEADBEEF);
    PresentScaled(ViewOf(picture), placed, PixelBuffer{out.data(), w, h, w});
    return out;
}

TEST(PresentScaledTest, WholeFactorMakesSquareBlocksOnBlack) {
    const Surface picture = Numbered(7, 5);
    const Placement placed = FitPicture(7, 5, 16, 13);  // 2x at (1, 1)
    ASSERT_EQ(placed, (Placement{1, 1, 14, 10}));
    const auto out = Present(picture, placed, 16, 13);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 1 && x < 15 && y >= 1 && y < 11;
            const uint32_t expected = inside ? picture.Scanline((y - 1) / 2)[(x - 1) / 2] : 0u;
            ASSERT_EQ(out[y * 16 + x], expected) << x << "," << y;
        }
    }
}

TEST(PresentScaledTest, EveryFactorSamplesWithoutBlendingAndMatchesTheMouseMapping) {
    struct Case {
        int pw, ph, areaW, areaH;
        double minFactor;
    };
    const Case cases[] = {
        {632, 453, 790, 566, 1.25}, {632, 453, 948, 680, 1.5}, {632, 453, 1920, 1080, 3.0},
        {632, 453, 500, 400, 1.0},  {7, 5, 16, 13, 3.0},       {632, 453, 632, 453, 1.0},
        {7, 5, 21, 15, 1.0},        {7, 5, 30, 22, 1.0},  // 3x and 4x
    };
    for (const Case& c : cases) {
        const Surface picture = Numbered(c.pw, c.ph);
        const Placement placed = FitPicture(c.pw, c.ph, c.areaW, c.areaH, c.minFactor);
        const auto out = Present(picture, placed, c.areaW, c.areaH);
        std::set<uint32_t> shown;
        for (int y = 0; y < c.areaH; ++y) {
            for (int x = 0; x < c.areaW; ++x) {
                TPoint p;
                const uint32_t pixel = out[y * c.areaW + x];
                if (ClientToPicture(placed, c.pw, c.ph, x, y, &p)) {
                    // Every pixel is one picture pixel, the very one the mouse maps to.
                    ASSERT_EQ(pixel, picture.Scanline(p.Y)[p.X]) << x << "," << y;
                    shown.insert(pixel);
                } else {
                    ASSERT_EQ(pixel, 0u) << x << "," << y;
                }
            }
        }
        if (placed.Width >= c.pw) {
            EXPECT_EQ(shown.size(), static_cast<size_t>(c.pw * c.ph)) << "every pixel shows";
        }
    }
}

TEST(PresentScaledTest, MouseOnTheBlackClampsToTheNearestEdge) {
    const Placement placed{328, 87, 1264, 906};  // 632 x 453 at 2x in 1920 x 1080
    TPoint p;
    EXPECT_TRUE(ClientToPicture(placed, 632, 453, 328, 87, &p));
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.Y, 0);
    EXPECT_TRUE(ClientToPicture(placed, 632, 453, 328 + 1263, 87 + 905, &p));
    EXPECT_EQ(p.X, 631);
    EXPECT_EQ(p.Y, 452);
    EXPECT_TRUE(ClientToPicture(placed, 632, 453, 328 + 2 * 300 + 1, 87 + 2 * 200, &p));
    EXPECT_EQ(p.X, 300);
    EXPECT_EQ(p.Y, 200);
    EXPECT_FALSE(ClientToPicture(placed, 632, 453, 10, 500, &p));
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.Y, 206);
    EXPECT_FALSE(ClientToPicture(placed, 632, 453, 1919, 1079, &p));
    EXPECT_EQ(p.X, 631);
    EXPECT_EQ(p.Y, 452);
}

TEST(PresentScaledTest, ClipsToTheTarget) {
    const Surface picture = Numbered(4, 4);
    const auto out = Present(picture, Placement{-2, -2, 8, 8}, 4, 4);  // 2x, top-left cut
    EXPECT_EQ(out[0], picture.Scanline(1)[1]);
    EXPECT_EQ(out[3 * 4 + 3], picture.Scanline(2)[2]);
}

// Without an X11 display nothing can be switched; the size still comes from the window system.
TEST(DisplayModeTest, OffscreenRefusesEverySwitch) {
    EXPECT_FALSE(SetDisplayMode(640, 480));
    const DisplaySize size = PrimaryDisplaySize();
    EXPECT_GT(size.Width, 0);
    EXPECT_GT(size.Height, 0);
    EXPECT_FALSE(SetDisplayMode(size.Width, size.Height));
}

}  // namespace
}  // namespace plat
