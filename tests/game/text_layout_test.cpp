// Texts drawn side by side at their layout positions keep apart: the stand-in face must not be
// wider than the face the layout was made for.
#include <gtest/gtest.h>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

// The field between y0 and y1 as drawn by MissionIntro with this countdown, on black.
std::vector<uint32_t> IntroRows(orv::Game& g, int countdown, int y0, int y1) {
    plat::Surface& field = g.res.FieldSurface;
    for (int y = 0; y < field.Height(); ++y) {
        std::fill(field.Scanline(y), field.Scanline(y) + field.Width(), 0u);
    }
    g.s.IntroCountdown = countdown;
    g.MissionIntro();
    std::vector<uint32_t> rows;
    for (int y = y0; y < y1; ++y) {
        rows.insert(rows.end(), field.Scanline(y), field.Scanline(y) + field.Width());
    }
    return rows;
}

// The mission title alone (countdown 45), then with "Go!" beside it (countdown 30): between the
// title's last drawn column and the first column of "Go!" the background shows, as wide as a gap
// between two words of this 27-pixel face (a quarter of its height; the wider stand-in face left
// two or three columns, which reads as one word).
TEST(TextLayout, MissionTitleAndGoKeepAColumnOfBackgroundBetweenThem) {
    for (const int mission : {9, 10, 11, 12}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        orvtest::FakeHost host;
        orv::Game g(host, std::string(ORVALIS_BINARY_DIR) + "/");
        ASSERT_TRUE(g.FormCreate());
        g.StartNewGame(static_cast<uint8_t>(mission));
        const int width = g.res.FieldSurface.Width();
        const int y0 = 240;
        const int y1 = 290;
        const std::vector<uint32_t> title = IntroRows(g, 45, y0, y1);
        const std::vector<uint32_t> both = IntroRows(g, 30, y0, y1);
        int titleRight = -1;
        int goLeft = width;
        for (size_t i = 0; i < title.size(); ++i) {
            const int x = static_cast<int>(i % static_cast<size_t>(width));
            if (title[i] != 0) {
                titleRight = std::max(titleRight, x);
            } else if (both[i] != 0) {
                goLeft = std::min(goLeft, x);
            }
        }
        ASSERT_GE(titleRight, 0) << "no title drawn";
        ASSERT_LT(goLeft, width) << "no Go! drawn";
        EXPECT_GE(goLeft - titleRight - 1, 27 / 4)
            << "the title ends at column " << titleRight << " and Go! starts at " << goLeft;
    }
}

}  // namespace
