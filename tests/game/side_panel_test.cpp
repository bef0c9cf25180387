// The side panel: speed bars, shield gauge, rank badge, captions, radar and the execution-speed
// meter, checked pixel by pixel on the panel surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/demo_script.h"
#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orv::Game;
using plat::TColor;

// The meter's clock: hands out the readings of the current test in turn, repeating the last.
std::array<uint32_t, 3> clockReadings{};
size_t clockCalls = 0;
uint32_t FakeClock() {
    const uint32_t reading = clockReadings[std::min(clockCalls, clockReadings.size() - 1)];
    ++clockCalls;
    return reading;
}

// Bounding box of the pixels of one colour inside a region; empty when there are none.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};
Box FindColor(const plat::Surface& s, TColor c, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (s.Pixel(x, y) == c) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
        }
    }
    return b;
}

bool AllBlack(const plat::Surface& s, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (s.Pixel(x, y) != plat::clBlack) {
                return false;
            }
        }
    }
    return true;
}

bool SameRegion(const plat::Surface& a, const plat::Surface& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// A black panel-sized surface with one text on it, as the panel should show it.
plat::Surface TextReference(int x, int y, std::string_view text, int size, TColor color) {
    plat::Surface ref(176, orv::FieldSize);
    ref.Font.Size = size;
    ref.Font.Height = 0;
    ref.Font.Color = color;
    ref.BrushColor = plat::clBlack;
    ref.Brush = plat::BrushStyle::Solid;
    ref.TextOut(x, y, text);
    return ref;
}

class SidePanel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g.FormCreate());
        g.GameState = orv::StateBattle;
        g.s.Shield = 100;
        g.s.ShipX = 2250;
        g.s.ShipY = 4500;
        g.s.SpeedLevel = 5;
        g.s.MissileStock = 10;
        g.s.RankIndex = 0;
        for (orv::EnemyRecord& e : g.s.EnemyTable) {
            e.Active = 0;
        }
        clockReadings = {};
        clockCalls = 0;
        g.TickSource = FakeClock;
    }
    void Draw() {
        g.DrawRadar();
        g.DrawSidePanel();
    }
    const plat::Surface& panel() const { return g.res.PanelSurface; }

    orvtest::FakeHost host;
    Game g{host, std::string(ORVALIS_BINARY_DIR) + "/"};
};

// Bar i fills x = 26 + 10i .. 34 + 10i between its black outlines (the next bar's outline and the
// black cover both start at 35 + 10i).
TEST_F(SidePanel, SpeedBarsOnePerLevelBluesThenTwoReds) {
    const TColor colors[13] = {0x4E0000, 0x5B0000, 0x680000, 0x750000, 0x820000, 0x8F0000, 0x9C0000,
                               0xA90000, 0xB60000, 0xC30000, 0xD00000, 0x0000D9, 0x0000FF};
    for (int32_t level : {5, 12}) {
        SCOPED_TRACE(level);
        g.s.SpeedLevel = level;
        Draw();
        for (int32_t i = 0; i <= level; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(panel().Pixel(30 + 10 * i, 201), colors[i]);
            EXPECT_EQ(FindColor(panel(), colors[i], 0, 185, 176, 215).left, 26 + 10 * i);
            EXPECT_EQ(FindColor(panel(), colors[i], 0, 185, 176, 215).right, 34 + 10 * i);
            EXPECT_EQ(panel().Pixel(30 + 10 * i, 191), plat::clBlack);  // outline
            EXPECT_EQ(panel().Pixel(30 + 10 * i, 210), plat::clBlack);
        }
        EXPECT_TRUE(AllBlack(panel(), 35 + 10 * level, 185, 176, 215));
    }
}

struct ShieldCase {
    int32_t shield;
    TColor circle;   // colour of the gauge's outline, black when erased
    TColor outline;  // ship outline
    TColor text;     // colour of the shield text
    const char* label;
};

TEST_F(SidePanel, ShieldGaugeColoursFollowTheShield) {
    const ShieldCase cases[] = {
        {100, plat::clLime, plat::clLime, plat::clLime, "Shield 100%  "},
        {81, plat::clLime, plat::clLime, plat::clLime, "Shield 81%  "},
        {80, plat::clYellow, plat::clYellow, plat::clYellow, "Shield 80%  "},
        {41, plat::clYellow, plat::clYellow, plat::clYellow, "Shield 41%  "},
        {40, plat::clRed, plat::clRed, plat::clRed, "Shield 40%  "},
        {1, plat::clRed, plat::clRed, plat::clRed, "Shield 1%  "},
        {0, plat::clBlack, plat::clRed, plat::clBlack, "Shield 0%   "},
        {-9, plat::clBlack, plat::clRed, plat::clBlack, "Shield 0%   "},
        {-10, plat::clBlack, plat::clBlack, plat::clBlack, "Shield 0%   "},
        {-20, plat::clBlack, plat::clBlack, plat::clBlack, "Shield 0%   "},
    };
    for (const ShieldCase& c : cases) {
        SCOPED_TRACE(c.shield);
        g.s.Shield = c.shield;
        Draw();
        // The circle's left and right rims, clear of the ship outline and the text.
        if (c.circle == plat::clBlack) {
            EXPECT_TRUE(AllBlack(panel(), 0, 0, 28, 90));
        } else {
            EXPECT_EQ(FindColor(panel(), c.circle, 0, 0, 28, 90).left, 10);
            EXPECT_EQ(FindColor(panel(), c.circle, 62, 0, 90, 68).right, 79);
        }
        EXPECT_EQ(panel().Pixel(45, 20), c.outline);  // the nose of the ship outline
        EXPECT_EQ(panel().Pixel(30, 65), c.outline);
        EXPECT_EQ(panel().Pixel(45, 40), plat::clBlack);  // black fill inside
        // The text right of the circle, compared with the same text drawn alone.
        const plat::Surface ref = TextReference(70, 70, c.label, 9, c.text);
        EXPECT_TRUE(SameRegion(panel(), ref, 80, 70, 176, 88));
        if (c.text == plat::clBlack) {
            EXPECT_TRUE(AllBlack(panel(), 80, 70, 176, 88));
        }
    }
    // At -20 the whole gauge is gone.
    EXPECT_TRUE(AllBlack(panel(), 0, 0, 176, 95));
}

TEST_F(SidePanel, PointAndMissileCaptionsArePlainDecimals) {
    const struct {
        uint8_t score, missiles;
        const char* point;
        const char* missile;
    } cases[] = {{0, 10, "0", "10"}, {255, 0, "255", "0"}, {7, 3, "7", "3"}};
    for (const auto& c : cases) {
        g.s.Score = c.score;
        g.s.MissileStock = c.missiles;
        Draw();
        EXPECT_EQ(g.view.Panels[1].Caption, c.point);
        EXPECT_EQ(g.view.Panels[2].Caption, c.missile);
    }
}

TEST_F(SidePanel, LabelsAreLimeTextsOnBlack) {
    Draw();
    for (const auto& [y, label] :
         {std::pair{132, "Point  "}, std::pair{152, "Missile  "}, std::pair{172, "Speed"}}) {
        SCOPED_TRACE(label);
        const plat::Surface ref = TextReference(15, y, label, 10, plat::clLime);
        EXPECT_TRUE(SameRegion(panel(), ref, 0, y, 82, y + 16));
    }
}

TEST_F(SidePanel, RankBadgeShowsTitleAndInsigniaOfTheRank) {
    // ImageList2 index at x = 40, 50, 60 by RankIndex (0 = none).
    const int insignia[6][3] = {{0, 0, 49},  {0, 0, 50},   {0, 50, 49},
                                {0, 50, 50}, {50, 50, 49}, {50, 50, 50}};
    for (uint8_t rank = 0; rank < 6; ++rank) {
        SCOPED_TRACE(static_cast<int>(rank));
        g.s.RankIndex = rank;
        Draw();
        plat::Surface ref =
            TextReference(rank == 4 ? 5 : 10, 100, g.RankTitles[rank], 9, plat::clLime);
        for (int i = 0; i < 3; ++i) {
            if (insignia[rank][i] != 0) {
                g.res.ImageList2.Draw(ref, 40 + 10 * i, 112, insignia[rank][i]);
            }
        }
        EXPECT_TRUE(SameRegion(panel(), ref, 0, 100, 176, 112));  // the title
        EXPECT_TRUE(SameRegion(panel(), ref, 30, 112, 90, 128));  // the insignia
    }
}

TEST_F(SidePanel, RadarShowsShipCraftAndTorpedoesInTheirColours) {
    // Radar pixel (rx, ry) is panel pixel (20 + rx, 250 + ry).
    g.s.EnemyTable[orv::SlotBoss] = {1, 900, 300};       // radar (30, 10)
    g.s.EnemyTable[orv::SlotBigShip] = {1, 3000, 1500};  // radar (100, 50)
    g.s.EnemyTable[0] = {1, 600, 3000};                  // FighterA, radar (20, 100)
    g.s.EnemyTable[5] = {1, 1200, 3000};                 // FighterB, radar (40, 100)
    g.s.EnemyTable[6] = {1, 1800, 3000};                 // FighterC, radar (60, 100)
    g.s.EnemyTable[9] = {1, 2400, 3000};                 // Escort, radar (80, 100)
    g.s.EnemyTable[11] = {1, 3000, 3000};                // a turret is not shown
    g.s.EnemyTable[2] = {0, 3600, 3000};                 // a free slot is not shown
    g.s.PhotonTable[1] = {5, 3900, 4500};                // radar (130, 150)
    Draw();

    // The ship: a white ring in the box (rx - 2, ry - 2)-(rx + 2, ry + 2) around radar (75, 150).
    const Box ship = FindColor(panel(), plat::clWhite, 20, 250, 170, 430);
    EXPECT_EQ(ship.left, 20 + 73);
    EXPECT_EQ(ship.right, 20 + 76);
    EXPECT_EQ(ship.top, 250 + 148);
    EXPECT_EQ(ship.bottom, 250 + 151);
    EXPECT_EQ(panel().Pixel(20 + 74, 250 + 149), plat::clBlack);  // black inside

    const Box boss = FindColor(panel(), plat::clAqua, 20, 250, 100, 300);
    EXPECT_EQ(boss.left, 20 + 28);
    EXPECT_EQ(boss.right, 20 + 31);
    EXPECT_EQ(boss.top, 250 + 8);
    EXPECT_EQ(boss.bottom, 250 + 11);

    const Box bigShip = FindColor(panel(), plat::clLime, 20, 250, 170, 430);
    EXPECT_EQ(bigShip.left, 20 + 99);
    EXPECT_EQ(bigShip.right, 20 + 101);
    EXPECT_EQ(bigShip.top, 250 + 49);
    EXPECT_EQ(bigShip.bottom, 250 + 51);

    const Box photon = FindColor(panel(), plat::clAqua, 100, 350, 170, 430);
    EXPECT_EQ(photon.left, 20 + 129);
    EXPECT_EQ(photon.right, 20 + 131);
    EXPECT_EQ(photon.top, 250 + 149);
    EXPECT_EQ(photon.bottom, 250 + 151);

    const struct {
        int rx;
        TColor color;
    } blocks[] = {{20, 0x00FFFF}, {40, 0xFF00FF}, {60, 0x808000}, {80, 0xA885FF}};
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.rx);
        const Box block = FindColor(panel(), b.color, 20, 250, 170, 430);
        EXPECT_EQ(block.left, 20 + b.rx);
        EXPECT_EQ(block.right, 20 + b.rx + 1);
        EXPECT_EQ(block.top, 250 + 100);
        EXPECT_EQ(block.bottom, 250 + 101);
        for (int dx : {0, 1}) {
            for (int dy : {0, 1}) {
                EXPECT_EQ(panel().Pixel(20 + b.rx + dx, 350 + dy), b.color);
            }
        }
    }
    // Turret and free slot: only the grid at radar (100, 100) and (120, 100).
    EXPECT_EQ(panel().Pixel(20 + 100, 350), g.res.RadarGrid.Pixel(100, 100));
    EXPECT_EQ(panel().Pixel(20 + 121, 351), g.res.RadarGrid.Pixel(121, 101));
    // Away from the marks the panel shows the grid itself.
    EXPECT_TRUE(SameRegion(
        panel(),
        [&] {
            plat::Surface grid(176, orv::FieldSize);
            grid.Draw(20, 250, g.res.RadarGrid);
            return grid;
        }(),
        20, 250 + 110, 20 + 120, 250 + 145));
}

struct MeterCase {
    const char* name;
    uint32_t first, second;  // the two readings against LastMeterTick = 100000
    TColor bar;
    int barLeft, barRight;  // inclusive; barRight < barLeft means no bar
};

TEST_F(SidePanel, MeterShowsHowLongTheFrameTook) {
    const MeterCase cases[] = {
        {"150 ms: red from 30 to 110", 100150, 100150, plat::clRed, 30, 109},
        {"120 ms turns red", 100120, 100120, plat::clRed, 30, 89},
        {"119 ms is still navy", 100119, 100119, plat::clNavy, 30, 88},
        {"60 ms", 100060, 100060, plat::clNavy, 30, 49},
        {"fast frames leave no bar", 100015, 100015, plat::clNavy, 0, -1},
        {"the clock behind: no bar", 99700, 99700, plat::clNavy, 0, -1},
        {"the cover takes a fresh reading", 100150, 100090, plat::clRed, 30, 69},
    };
    g.settings.MeterEnabled = 1;
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.name);
        g.LastMeterTick = 100000;
        clockReadings = {c.first, c.second, c.second + 1};
        clockCalls = 0;
        Draw();
        const Box bar = FindColor(panel(), c.bar, 0, 125, 176, 140);
        if (c.barRight < c.barLeft) {
            EXPECT_TRUE(bar.Empty());
        } else {
            EXPECT_EQ(bar.left, c.barLeft);
            EXPECT_EQ(bar.right, c.barRight);
            EXPECT_EQ(bar.top, 130);
            EXPECT_EQ(bar.bottom, 135);
        }
        // The cover starts where a bar of the second reading would end, up to x = 149.
        const int coverLeft = 10 + static_cast<int32_t>(c.second - 100000) * 2 / 3;
        EXPECT_TRUE(AllBlack(panel(), std::max(coverLeft, c.barRight + 1), 130, 150, 136));
        EXPECT_EQ(g.LastMeterTick, c.second + 1);
    }
}

TEST_F(SidePanel, NoMeterWhileItIsOff) {
    g.settings.MeterEnabled = 0;
    g.LastMeterTick = 100000;
    clockReadings = {100150, 100150, 100150};
    Draw();
    EXPECT_TRUE(FindColor(panel(), plat::clRed, 0, 125, 176, 140).Empty());
    EXPECT_TRUE(AllBlack(panel(), 82, 130, 150, 136));
    EXPECT_EQ(g.LastMeterTick, 100000u);
}

TEST_F(SidePanel, MessageLineRunsOnlyWhileAMessageIsPending) {
    g.view.Panels[0].Caption = "untouched";
    g.s.MessagePending = 0;
    g.s.MessageCode = 1;
    Draw();
    EXPECT_EQ(g.view.Panels[0].Caption, "untouched");

    g.s.MessagePending = 1;
    Draw();
    EXPECT_EQ(g.s.MessagePending, 2);
    EXPECT_EQ(g.view.Panels[0].Caption, "警告：作戦エリアから離脱");
}

TEST_F(SidePanel, WithoutDrawingOnlyTheStateMoves) {
    g.settings.MeterEnabled = 1;
    g.s.Score = 12;
    g.s.MissileStock = 4;
    g.s.MessageCode = 3;
    g.s.MessagePending = 5;
    g.LastMeterTick = 100000;
    clockReadings = {100150, 100150, 100150};
    g.res.PanelSurface.SetPixel(5, 5, plat::clWhite);
    g.res.RadarSurface.SetPixel(5, 5, plat::clWhite);
    g.SetDrawingEnabled(false);
    Draw();
    EXPECT_EQ(g.view.Panels[1].Caption, "12");
    EXPECT_EQ(g.view.Panels[2].Caption, "4");
    EXPECT_EQ(g.s.MessagePending, 6);
    EXPECT_EQ(g.view.Panels[0].Caption, "敵：光子魚雷発射");
    EXPECT_EQ(g.LastMeterTick, 100150u);
    EXPECT_EQ(panel().Pixel(5, 5), plat::clWhite);
    EXPECT_EQ(g.res.RadarSurface.Pixel(5, 5), plat::clWhite);
}

TEST_F(SidePanel, RankTitlesInBothLanguages) {
    const std::vector<std::string> japanese = {"准士官", "少尉", "中尉", "大尉", "少佐", "中佐"};
    const std::vector<std::string> english = {"CW.OFFICER",           "ENSIGN",
                                              "LT.JUNIOR GRADE",      "LIEUTENANT",
                                              "LIEUTENANT COMMANDER", "COMMANDER"};
    // Start-up has filled them in the chosen language.
    EXPECT_EQ(g.RankTitles, g.settings.JapaneseRankTitles == 1 ? japanese : english);
    g.settings.JapaneseRankTitles = 1;
    g.FillRankTitles();
    EXPECT_EQ(g.RankTitles, japanese);
    // Switching replaces the six items instead of adding to them.
    g.settings.JapaneseRankTitles = 0;
    g.FillRankTitles();
    EXPECT_EQ(g.RankTitles, english);
}

// The four panels are part of the window picture: navy boxes at their places with their captions
// clipped to them; a hidden panel leaves the picture beneath it alone.
TEST_F(SidePanel, PanelsAreNavyBoxesOnTheWindowPictureWithTheirCaptionsInside) {
    plat::Surface& window = g.res.Window;
    window.BrushColor = plat::clGray;
    window.FillRect({0, 0, window.Width(), window.Height()});
    g.view.Panels[0].Caption = "被弾：シールドパワーダウン";
    g.view.Panels[0].FontColor = plat::clRed;
    g.view.Panels[1].Caption = "1234567";  // wider than its box
    g.view.Panels[2].Visible = false;
    g.view.Panels[3].Caption = "";
    g.DrawPanels();
    auto inside = [](const plat::TRect& r, int x, int y) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    };
    for (size_t i = 0; i < orv::PanelPlaces.size(); ++i) {
        const plat::TRect& r = orv::PanelPlaces[i];
        int navy = 0;
        int ink = 0;
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x) {
                const TColor c = window.Pixel(x, y);
                navy += c == plat::clNavy;
                ink += c != plat::clNavy && c != plat::clGray;
            }
        }
        const int area = r.Width() * r.Height();
        if (i == 2) {
            EXPECT_EQ(navy + ink, 0) << "a hidden panel";
            continue;
        }
        EXPECT_EQ(navy + ink, area) << "Panel" << i + 1;
        EXPECT_EQ(ink > 0, i < 2) << "Panel" << i + 1 << "'s caption";
    }
    for (int y = 0; y < window.Height(); ++y) {
        for (int x = 0; x < window.Width(); ++x) {
            bool inAPanel = false;
            for (size_t i = 0; i < orv::PanelPlaces.size(); ++i) {
                inAPanel = inAPanel || (i != 2 && inside(orv::PanelPlaces[i], x, y));
            }
            if (!inAPanel) {
                ASSERT_EQ(window.Pixel(x, y), plat::clGray) << x << ", " << y;
            }
        }
    }
    // Over a new frame too.
    orv::FixedKeys none;
    g.GameState = orv::StateTitle;
    g.Timer1Timer(none);
    g.DrawPanels();
    EXPECT_EQ(window.Pixel(473, 246), plat::clNavy);
    EXPECT_EQ(window.Pixel(616, 145), plat::clNavy);
}

}  // namespace
