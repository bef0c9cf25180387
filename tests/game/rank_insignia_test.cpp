// The rank insignia sit beside their titles without covering a letter: on the title screen's
// ranking rows (the 7-point title under the insignia) and on the side panel's badge. Each picture
// is drawn twice, with the insignia and with an image list that has none; wherever the two
// differ, the picture without insignia must show no text there.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

constexpr int InsigniaHalf = 49;  // ImageList2

// Title text is pure red on the field, lime on the panel (shaded edges included); stars and the
// insignia are never a pure single channel of these.
bool IsText(plat::TColor c, plat::TColor textColour) {
    const uint32_t channels = c & 0xFFFFFF;
    return channels != 0 && (channels & ~static_cast<uint32_t>(textColour)) == 0;
}

// Rebuilds ImageList2 without the two insignia: drawing them then draws nothing.
void DropInsignia(orv::Game& g) {
    const plat::ImageList& full = g.res.ImageList2;
    plat::ImageList cut(full.Width(), full.Height());
    const plat::TColor key = 0xFE01FE;  // a colour none of the sprites uses
    for (int index = 0; index < InsigniaHalf; ++index) {
        plat::Surface picture(full.Width(), full.Height());
        for (int y = 0; y < full.Height(); ++y) {
            for (int x = 0; x < full.Width(); ++x) {
                ASSERT_NE(full.PixelColor(index, x, y), key);
                picture.SetPixel(
                    x, y, full.IsTransparent(index, x, y) ? key : full.PixelColor(index, x, y));
            }
        }
        cut.AddMasked(picture, key);
    }
    g.res.ImageList2 = std::move(cut);
}

struct Pair {
    orvtest::FakeHost hostA, hostB;
    orv::Game withInsignia{hostA, std::string(ORVALIS_BINARY_DIR) + "/"};
    orv::Game without{hostB, std::string(ORVALIS_BINARY_DIR) + "/"};

    void Start(bool japanese) {
        for (orv::Game* g : {&withInsignia, &without}) {
            g->IniPath = "/nonexistent/orvalis.INI";
            ASSERT_TRUE(g->FormCreate());
            g->settings.JapaneseRankTitles = japanese ? 1 : 0;
            g->FillRankTitles();
        }
        DropInsignia(without);
    }
};

// Compares a rectangle of two pictures; returns the number of pixels the insignia changed and
// fails on each text pixel among them.
int CheckUncovered(const plat::Surface& a, const plat::Surface& b, plat::TRect r,
                   plat::TColor textColour, const std::string& where) {
    int changed = 0;
    int covered = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            if (a.Pixel(x, y) == b.Pixel(x, y)) {
                continue;
            }
            ++changed;
            if (IsText(b.Pixel(x, y), textColour)) {
                ++covered;
            }
        }
    }
    EXPECT_EQ(covered, 0) << where << ": letter pixels under the insignia";
    return changed;
}

// Ranking rows whose mission and points give every rank 0..5 over two screens.
struct RowSet {
    orv::RankEntry rows[5];
    uint8_t ranks[5];
};
constexpr RowSet RowSets[] = {
    {{{0, 1}, {4, 2}, {25, 4}, {45, 6}, {57, 8}}, {0, 1, 2, 3, 4}},
    {{{87, 11}, {87, 12}, {25, 4}, {4, 2}, {0, 1}}, {5, 5, 2, 1, 0}},
};

TEST(RankInsignia, TitleRankingRowsShowEveryLetterOfTheirTitles) {
    for (bool japanese : {false, true}) {
        for (const RowSet& set : RowSets) {
            Pair p;
            p.Start(japanese);
            for (orv::Game* g : {&p.withInsignia, &p.without}) {
                for (int i = 0; i < 5; ++i) {
                    g->RankTable[static_cast<size_t>(i)] = set.rows[i];
                    ASSERT_EQ(g->RankForRow(set.rows[i].Stage, set.rows[i].Point), set.ranks[i]);
                }
                for (int frame = 0; frame < 3; ++frame) {
                    g->TitleFrame();
                }
            }
            for (int i = 0; i < 5; ++i) {
                const int y = 290 + 30 * i;
                const std::string where = std::string(japanese ? "Japanese" : "English") +
                                          " title, rank " + std::to_string(set.ranks[i]);
                // The title's whole line and the insignia's cells above it.
                const int changed =
                    CheckUncovered(p.withInsignia.res.FieldSurface, p.without.res.FieldSurface,
                                   {200, y - 4, 360, y + 24}, plat::clRed, where);
                EXPECT_GT(changed, 20) << where << ": no insignia drawn";
            }
        }
    }
}

TEST(RankInsignia, SidePanelBadgeShowsEveryLetterOfItsTitle) {
    for (bool japanese : {false, true}) {
        Pair p;
        p.Start(japanese);
        for (uint8_t rank = 0; rank < 6; ++rank) {
            for (orv::Game* g : {&p.withInsignia, &p.without}) {
                g->StartNewGame(3);
                g->s.RankIndex = rank;
                g->s.IntroCountdown = 0;
                g->CombatFrame();
            }
            const std::string where = std::string(japanese ? "Japanese" : "English") +
                                      " panel, rank " + std::to_string(rank);
            const int changed =
                CheckUncovered(p.withInsignia.res.PanelSurface, p.without.res.PanelSurface,
                               {0, 95, 176, 130}, plat::clLime, where);
            EXPECT_GT(changed, 20) << where << ": no insignia drawn";
        }
    }
}

}  // namespace
