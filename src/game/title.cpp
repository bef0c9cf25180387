// The title screen: the game's name over the star field, the title picture, the five best pilots
// with their ranks, and the Start / Option menu.
#include <array>
#include <charconv>
#include <string>

#include "game/canvas.h"
#include "game/game.h"

namespace orv {

namespace {

constexpr plat::TColor kShadowRed = 0x0000A8;

template <typename Target>
void SetTitleFont(Target& field, int size) {
    field.Font.Size = size;
    field.Font.Height = 0;
}

template <typename Target>
void TextDecimal(Target& field, int x, int y, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    field.TextOut(x, y, std::string_view(digits, static_cast<size_t>(end - digits)));
}

}  // namespace

uint8_t Game::RankForRow(uint8_t stage, uint8_t point) {
    // The promotion rules work on the battle's own variables; borrow them for the row.
    const uint8_t mission = s.MissionNo;
    const uint8_t score = s.Score;
    const uint8_t rank = s.RankIndex;
    s.MissionNo = stage;
    s.Score = point;
    s.RankIndex = 0;
    PromoteRank();
    const uint8_t rowRank = s.RankIndex;
    s.MissionNo = mission;
    s.Score = score;
    s.RankIndex = rank;
    return rowRank;
}

void Game::TitleFrame() {
    // 1
    view.Menu.GameOverEnabled = false;
    plat::Surface& panel = res.PanelSurface;
    PaintBlack(panel, 176, FieldSize);

    // 2: fly straight up through the stars.
    s.StepX = 0;
    s.StepY = -12;
    StarBackground();
    // 3
    s.MessageCode = 0;
    s.MessagePending = 0;
    view.Panels[0].Caption.clear();
    view.Panels[1].Caption.clear();
    view.Panels[2].Caption.clear();

    // 4
    plat::Surface& field = res.FieldSurface;
    field.Brush = plat::BrushStyle::Clear;
    // 5-6
    field.Font.Bold = true;
    field.Font.Italic = true;
    SetTitleFont(field, 40);
    field.Font.Color = kShadowRed;
    field.TextOut(24, 74, "Ｏｒｖａｌｉｓ");
    field.Font.Color = plat::clRed;
    field.TextOut(20, 70, "Ｏｒｖａｌｉｓ");
    field.Font.Italic = false;
    SetTitleFont(field, 10);
    // TRANSLATORS: the credit under the title; the name stays as it is.
    field.TextOut(100, 130, Tr("presented by Tovi.Renkas"));

    // 7: the picture waits one frame after start-up, while the splash is still up.
    if (!(FirstTitleFrame == 1 && s.IntroCountdown > 48)) {
        res.ImageList3.Draw(field, 280, 0, 0);
    }

    // 8: the ranking changes only when a game enters it, the options reset it or its language
    // changes: it is drawn once and laid over the following frames.
    plat::FontSpec font = field.Font;
    font.Size = 0;
    if (field.Brush != plat::BrushStyle::Clear) {
        DrawRanking(field);
    } else {
        if (res.RankingTable != RankTable || res.RankingNames != RankNames ||
            res.RankingTitles != RankTitles || res.RankingFont != font ||
            res.RankingLanguage != TextLanguage) {
            res.RankingTable = RankTable;
            res.RankingNames = RankNames;
            res.RankingTitles = RankTitles;
            res.RankingFont = font;
            res.RankingLanguage = TextLanguage;
            res.Ranking.Reset(field.Width(), field.Height());
            res.Ranking.Font = field.Font;
            DrawRanking(res.Ranking);
        }
        if (res.Ranking.Exact()) {
            res.Ranking.DrawOn(field);
        } else {
            DrawRanking(field);
        }
    }
    SetTitleFont(field, 7);  // as the ranking leaves it

    // 9
    if (s.IntroCountdown == 50) {
        ZoomIn();
    }
    // 10
    if (FirstTitleFrame == 1) {
        s.MenuChoice = 1;
        out.ReleaseSplash();
    }
    FirstTitleFrame = 0;
    // 11
    view.Menu.PauseEnabled = false;

    // 12: keys are ignored for the first two frames of every visit.
    MenuCursorStep(s.IntroCountdown <= 48);

    // 13: the selected item is large and 10 pixels higher.
    if (s.MenuChoice == 1) {
        SetTitleFont(field, 16);
        // TRANSLATORS: the title's two choices: start a game, open the options.
        field.TextOut(110, 170, Tr("Start"));
        SetTitleFont(field, 8);
        field.TextOut(180, 180, Tr("Option"));
    }
    if (s.MenuChoice == 2) {
        SetTitleFont(field, 8);
        field.TextOut(110, 180, Tr("Start"));
        SetTitleFont(field, 16);
        field.TextOut(180, 170, Tr("Option"));
    }

    // 14-15
    if (s.FireInput == 1 && s.MenuChoice == 1 && s.IntroCountdown <= 48) {
        StartNewGame(1);
    }
    if (s.FireInput == 1 && s.MenuChoice == 2 && s.IntroCountdown <= 48) {
        ShowOptions();
    }
    // 16
    if (s.IntroCountdown > 0) {
        --s.IntroCountdown;
    }
    // 17
    CopyToWindow();
}

template <typename Target>
void Game::DrawRanking(Target& target) {
    SetTitleFont(target, 16);
    target.TextOut(110, 245, Tr("Ranking"));
    SetTitleFont(target, 10);
    // TRANSLATORS: the ranking's column heads, over a pilot's name, points and mission.
    target.TextOut(45, 270, Tr("Name"));
    target.TextOut(110, 270, Tr("Point"));
    target.TextOut(160, 270, Tr("Mission"));
    for (int i = 0; i < 5; ++i) {
        const int y = 290 + 30 * i;
        const RankEntry& entry = RankTable[i];
        SetTitleFont(target, 10);
        std::string label = std::to_string(i + 1) + ": ";
        if (static_cast<size_t>(i) < RankNames.size()) {
            label += RankNames[i];
        }
        target.TextOut(30, y, label);
        TextDecimal(target, 120, y, entry.Point);
        TextDecimal(target, 180, y, entry.Stage);

        const uint8_t rank = RankForRow(entry.Stage, entry.Point);
        SetTitleFont(target, 7);
        if (rank < RankTitles.size()) {
            target.TextOut(220, y + 10, RankTitles[rank]);
        }
        for (int k = 0; k < 3; ++k) {
            const int image = RankInsignia[rank][k];
            if (image != 0) {
                res.ImageList2.Draw(target, 220 + 10 * k, y, image);
            }
        }
    }
}

void Game::MenuCursorStep(bool keysLive) {
    // A held key moves the cursor every fourth frame; the first press is taken at once.
    if (s.MenuKeyDelay == 0 && keysLive) {
        if (s.TurnInput == 1) {
            --s.MenuChoice;
            s.MenuKeyDelay = 4;
        }
        if (s.TurnInput == 3) {
            ++s.MenuChoice;
            s.MenuKeyDelay = 4;
        }
        if (s.MenuChoice == 0) {
            s.MenuChoice = 2;
        }
        if (s.MenuChoice > 2) {
            s.MenuChoice = 1;
        }
    }
    if (s.MenuKeyDelay > 0) {
        --s.MenuKeyDelay;
    }
}

void Game::StartNewGame(uint8_t mission) {
    // A practice run (--mission, or a recording made with it) comes here without a title frame:
    // leave the field as the title does, so the mission texts are written over the stars and
    // not on the new surface's white brush.
    res.FieldSurface.Brush = plat::BrushStyle::Clear;
    s.MissionNo = mission;
    s.Score = 0;
    SetupMission();
    s.RankIndex = 0;
    s.FrameCount = 0;
    view.Menu.PauseEnabled = true;
    GameState = StateBattle;
}

}  // namespace orv
