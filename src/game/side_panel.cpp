// The side panel next to the play field: shield gauge, rank badge, points and missiles, speed
// bars, message line, radar of the whole world and the execution-speed meter. Redrawn from
// scratch every combat frame.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "game/canvas.h"
#include "game/game.h"
#include "platform/clock.h"
#include "platform/rounding.h"

namespace orv {

namespace {

using plat::TColor;

constexpr TColor kPink = 0xA885FF;

// World to radar pixel: the 4500 x 5400 world fills the 150 x 180 radar.
int32_t Radar(int32_t v) {
    return plat::RoundEven(v / 30.0);
}

// Kind colours of the 2 x 2 fighter and escort blocks, by slot 0..9.
constexpr std::array<TColor, 10> kRadarBlockColors = {
    plat::clYellow,  plat::clYellow, plat::clYellow, plat::clYellow, plat::clFuchsia,
    plat::clFuchsia, plat::clTeal,   plat::clTeal,   kPink,          kPink,
};

// Eleven blues from dark to bright, then two reds for the top speeds.
TColor SpeedBarColor(int32_t bar) {
    if (bar <= 10) {
        return static_cast<TColor>((bar + 6) * 13) << 16;
    }
    return bar == 11 ? TColor{0x0000D9} : plat::clRed;
}

}  // namespace

const std::array<std::array<int, 3>, 6> RankInsignia = {{
    {0, 0, 49},
    {0, 0, 50},
    {0, 50, 49},
    {0, 50, 50},
    {50, 50, 49},
    {50, 50, 50},
}};

namespace {

// The Japanese titles are the player's choice of titles ("階級日本語表記"), kept as they are in
// every language; the others are the titles in the language of the texts.
constexpr std::array<const char*, 6> kTitlesJapanese = {"准士官", "少尉", "中尉",
                                                        "大尉",   "少佐", "中佐"};
constexpr std::array<const char*, 6> kTitlesEnglish = {
    // TRANSLATORS: the six rank titles, lowest first, in capitals as on a uniform. The side
    // panel shows them in 12-pixel type from x 10 (the fifth from x 5) on a 176-pixel panel.
    N_("CW.OFFICER"),           N_("ENSIGN"),    N_("LT.JUNIOR GRADE"), N_("LIEUTENANT"),
    N_("LIEUTENANT COMMANDER"), N_("COMMANDER"),
};

// Rewrites a caption in place: the string keeps its buffer, so steady frames allocate nothing.
void SetDecimalCaption(std::string& caption, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    caption.assign(digits, end);
}

// How long the last frame took, as a bar: navy while the game keeps up, red from 120 ms on.
void ExecutionSpeedMeter(Game& g) {
    const auto now = [&g] {
        return g.TickSource != nullptr ? g.TickSource() : plat::TickCountMs();
    };
    // Both differences wrap like the 32-bit tick counter they come from.
    const auto meterX = [&g](uint32_t tick) {
        const auto d = static_cast<int32_t>(tick - g.LastMeterTick);
        return 10 + static_cast<int32_t>(static_cast<uint32_t>(d) * 2u) / 3;
    };
    plat::Surface& panel = g.res.PanelSurface;
    const uint32_t first = now();
    const bool slow = static_cast<int32_t>(first - g.LastMeterTick) >= 120;
    panel.PenColor = panel.BrushColor = slow ? plat::clRed : plat::clNavy;
    panel.Rectangle(30, 130, meterX(first), 136);
    // A fresh reading: the black cover starts where the bar of this moment would end.
    panel.PenColor = panel.BrushColor = plat::clBlack;
    panel.Rectangle(150, 130, meterX(now()), 136);
    g.LastMeterTick = now();
}

}  // namespace

const std::array<plat::TRect, 4> PanelPlaces = {{
    {473, 246, 616, 264},
    {535, 152, 555, 166},
    {535, 172, 555, 186},
    {572, 129, 617, 146},
}};

void Game::DrawPanels() {
    plat::Surface& window = res.Window;
    const plat::BrushStyle brush = window.Brush;
    const TColor brushColor = window.BrushColor;
    const plat::FontSpec font = window.Font;
    window.Brush = plat::BrushStyle::Solid;
    window.BrushColor = plat::clNavy;
    window.Font = plat::FontSpec{};
    window.Font.Height = 12;
    for (size_t i = 0; i < PanelPlaces.size(); ++i) {
        const PanelView& panel = view.Panels[i];
        if (!panel.Visible) {
            continue;
        }
        const plat::TRect& r = PanelPlaces[i];
        window.Font.Color = panel.FontColor;
        const int x = i == 0 ? r.Left : r.Left + (r.Width() - window.TextWidth(panel.Caption)) / 2;
        const int y = r.Top + (r.Height() - window.TextHeight(panel.Caption)) / 2;
        window.TextRect(r, x, y, panel.Caption);
    }
    window.Brush = brush;
    window.BrushColor = brushColor;
    window.Font = font;
}

void Game::FillRankTitles() {
    RankTitles.clear();
    for (size_t i = 0; i < kTitlesEnglish.size(); ++i) {
        RankTitles.emplace_back(settings.JapaneseRankTitles == 1 ? kTitlesJapanese[i]
                                                                 : Tr(kTitlesEnglish[i]));
    }
}

void Game::DrawRadar() {
    plat::Surface& radar = res.RadarSurface;
    radar.Draw(0, 0, res.RadarGrid);
    radar.Brush = plat::BrushStyle::Solid;
    radar.BrushColor = plat::clBlack;

    radar.PenColor = plat::clWhite;
    const int32_t shipX = Radar(s.ShipX);
    const int32_t shipY = Radar(s.ShipY);
    radar.Ellipse(shipX - 2, shipY - 2, shipX + 2, shipY + 2);

    const EnemyRecord& boss = s.EnemyTable[SlotBoss];
    if (boss.Active != 0) {
        radar.PenColor = plat::clAqua;
        const int32_t x = Radar(boss.X);
        const int32_t y = Radar(boss.Y);
        radar.Ellipse(x - 2, y - 2, x + 2, y + 2);
    }

    radar.PenColor = plat::clLime;
    const EnemyRecord& bigShip = s.EnemyTable[SlotBigShip];
    if (bigShip.Active != 0) {
        const int32_t x = Radar(bigShip.X);
        const int32_t y = Radar(bigShip.Y);
        radar.Ellipse(x - 1, y - 1, x + 2, y + 2);
    }

    for (int slot = SlotFighterA0; slot < SlotBoss; ++slot) {
        const EnemyRecord& craft = s.EnemyTable[slot];
        if (craft.Active == 0) {
            continue;
        }
        const TColor color = kRadarBlockColors[slot];
        const int32_t x = Radar(craft.X);
        const int32_t y = Radar(craft.Y);
        radar.SetPixel(x, y, color);
        radar.SetPixel(x + 1, y + 1, color);
        radar.SetPixel(x + 1, y, color);
        radar.SetPixel(x, y + 1, color);
    }

    radar.PenColor = plat::clAqua;
    for (const PhotonRecord& photon : s.PhotonTable) {
        if (photon.Life == 0) {
            continue;
        }
        const int32_t x = Radar(photon.X);
        const int32_t y = Radar(photon.Y);
        radar.Ellipse(x - 1, y - 1, x + 2, y + 2);
    }
}

void Game::DrawRankBadge() {
    plat::Surface& panel = res.PanelSurface;
    panel.Font.Set(plat::clLime, 9, false);
    const uint8_t rank = s.RankIndex;
    if (rank < RankTitles.size()) {
        // The longest title starts further left so it stays on the panel.
        panel.TextOut(rank == 4 ? 5 : 10, 100, RankTitles[rank]);
    }
    if (rank < RankInsignia.size()) {
        for (int i = 0; i < 3; ++i) {
            const int image = RankInsignia[rank][i];
            if (image != 0) {
                res.ImageList2.Draw(panel, 40 + 10 * i, 112, image);
            }
        }
    }
}

void Game::DrawSidePanel() {
    plat::Surface& panel = res.PanelSurface;
    PaintBlack(panel, 176, FieldSize);
    panel.Draw(20, 250, res.RadarSurface);
    if (s.MessagePending != 0) {
        ShowMessageLine();
    }

    DrawRankBadge();

    // Bars overlap by two columns; the black block then trims the last bar to 10 columns.
    panel.PenColor = plat::clBlack;
    for (int32_t i = 0; i <= s.SpeedLevel; ++i) {
        panel.BrushColor = SpeedBarColor(i);
        panel.Rectangle(25 + 10 * i, 191, 37 + 10 * i, 211);
    }
    panel.BrushColor = plat::clBlack;
    panel.Rectangle(35 + 10 * s.SpeedLevel, 191, 176, 211);

    // TRANSLATORS: the side panel's labels, in 13-pixel type from x 15; the points and the
    // missiles left show from x 82, the speed bars below "Speed" from x 25.
    panel.Font.Set(plat::clLime, 10, false);
    panel.TextOut(15, 132, Tr("Point"));
    SetDecimalCaption(view.Panels[1].Caption, s.Score);
    panel.TextOut(15, 152, Tr("Missile"));
    SetDecimalCaption(view.Panels[2].Caption, s.MissileStock);

    panel.TextOut(15, 172, Tr("Speed"));

    // Shield gauge: the circle's colour tells the state; an empty shield erases it but
    // keeps the ship outline red until the ship is lost.
    TColor gauge = plat::clBlack;
    TColor outline = plat::clBlack;
    TColor text = plat::clBlack;
    if (s.Shield > 80) {
        gauge = outline = text = plat::clLime;
    } else if (s.Shield > 40) {
        gauge = outline = text = plat::clYellow;
    } else if (s.Shield > 0) {
        gauge = outline = text = plat::clRed;
    } else if (s.Shield > -10) {
        outline = plat::clRed;
    }
    panel.BrushColor = plat::clBlack;
    panel.PenColor = gauge;
    panel.Ellipse(10, 10, 80, 80);

    static constexpr std::array<plat::TPoint, 5> kShipOutline = {
        {{45, 20}, {30, 65}, {45, 55}, {60, 65}, {45, 20}}};
    panel.PenColor = outline;
    panel.Polygon(kShipOutline);

    panel.Font.Set(text, 9, false);
    // TRANSLATORS: the shield gauge's label, followed by its strength in percent.
    std::string_view word = Tr("Shield");
    if (word.size() > 32) {
        word = "Shield";
    }
    char label[48];
    char* end = std::copy(word.begin(), word.end(), label);
    *end++ = ' ';
    if (s.Shield > 0) {
        end = std::to_chars(end, label + sizeof label - 4, s.Shield).ptr;
        *end++ = '%';
        *end++ = ' ';
        *end++ = ' ';
    } else {
        // Black on black: the text is there but shows nothing.
        for (char c : {'0', '%', ' ', ' ', ' '}) {
            *end++ = c;
        }
    }
    panel.TextOut(70, 70, std::string_view(label, static_cast<size_t>(end - label)));

    if (settings.MeterEnabled == 1) {
        ExecutionSpeedMeter(*this);
    }
}

}  // namespace orv
