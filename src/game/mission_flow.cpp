// The end of a mission: the game-over screen with its continue countdown, and the
// mission-complete banner that moves on to the next mission, a story scene or the ending.
#include <array>
#include <cstdio>

#include "game/game.h"

namespace orv {

namespace {

// Red bold overlay text; the brush is left as it is (clear after the title, black after a scene).
void OverlayFont(plat::Surface& f, int points) {
    f.Font.Set(plat::clRed, points, true);
}

// Last OutroCounter value that shows each digit, from 10 down to 1; 0 from 210 on. The steps are
// not all 20 wide: they follow the rounding of the countdown as it always looked.
constexpr std::array<uint8_t, 10> DigitLastCounter = {30, 50, 70, 89, 110, 129, 150, 169, 190, 209};

}  // namespace

int Game::CountdownDigit(uint8_t outroCounter) {
    for (size_t i = 0; i < DigitLastCounter.size(); ++i) {
        if (outroCounter <= DigitLastCounter[i]) {
            return 10 - static_cast<int>(i);
        }
    }
    return 0;
}

void Game::GameOverStep() {
    if (s.Shield > -10) {
        return;
    }
    ++s.OutroCounter;
    if (s.OutroCounter > 20) {
        plat::Surface& f = res.FieldSurface;
        OverlayFont(f, 20);
        f.TextOut(140, 200, Tr("Game Over"));
        OverlayFont(f, 18);
        // TRANSLATORS: after the ship is lost: play the mission again? Yes/No follow.
        f.TextOut(150, 260, Tr("Continue ?"));
        char digit[4];
        std::snprintf(digit, sizeof digit, "%d", CountdownDigit(s.OutroCounter));
        f.TextOut(200, 340, digit);

        MenuCursorStep(true);

        // The chosen word is large and raised by ten pixels.
        const bool yes = s.MenuChoice == 1;
        OverlayFont(f, yes ? 16 : 8);
        f.TextOut(170, yes ? 310 : 320, Tr("Yes"));
        OverlayFont(f, yes ? 8 : 16);
        f.TextOut(220, yes ? 320 : 310, Tr("No"));

        if (s.MissileInput == 1) {
            s.OutroCounter += 10;  // at most 230: the counter never gets past 220 below
        }
        if (s.FireInput == 1 && s.MenuChoice == 2) {
            s.OutroCounter = 220;
        }
        if (s.FireInput == 1 && s.MenuChoice == 1) {
            // Continue: the game so far goes into the ranking, the mission starts over.
            EnterRanking();
            s.MissionKills = 0;
            s.Score = 0;
            s.RankIndex = 0;
            SetupMission();
            GameState = StateBattle;
            s.ControlPhase = 0;
            s.OutroCounter = 0;
        }
    }
    if (s.OutroCounter >= 220) {
        EnterRanking();
        s.MissionKills = 0;
        s.Score = 0;
        s.RankIndex = 0;
        s.MissionNo = 1;
        SetupMission();
        GameState = StateTitle;
        s.ControlPhase = 0;
        s.OutroCounter = 0;
    }
}

void Game::MissionCompleteStep() {
    // Only a real mission has a quota (mission 0 would be complete with no kills at all).
    if (s.MissionNo < 1 || s.MissionNo > 12) {
        return;
    }
    if (s.MissionKills < KillsNeeded[s.MissionNo] || s.Shield <= -10) {
        return;
    }
    ++s.OutroCounter;
    const bool final = s.MissionNo == 12;
    if (s.OutroCounter > 20) {
        plat::Surface& f = res.FieldSurface;
        OverlayFont(f, 20);
        if (final) {
            // TRANSLATORS: the last mission won, in two lines.
            f.TextOut(60, 270, Tr("Congratulations On Your Job!!"));
            f.TextOut(110, 300, Tr("All Mission Complete !!"));
        } else {
            f.TextOut(
                110, 250,
                plat::FormatText(Tr("Mission %d Complete !!"), {std::to_string(s.MissionNo)}));
        }
    }
    if (s.OutroCounter == 80 && !final) {
        s.MissionKills = 0;
        ++s.MissionNo;
        const uint8_t next = s.MissionNo;
        if ((next == 2 || next == 5 || next == 8 || next == 11) && settings.SceneSkip == 0) {
            GameState = StateScene;
            SceneFrame = 0;
        }
        PromoteRank();
        s.ControlPhase = 0;
        s.OutroCounter = 0;
        SetupMission();
    }
    if (s.OutroCounter == 120 && final) {
        // The game is won: the ending plays whatever SceneSkip says (MissionNo 1 in a scene).
        EnterRanking();
        s.MissionKills = 0;
        GameState = StateScene;
        s.MissionNo = 1;
        s.ControlPhase = 0;
        WriteCompletionRecord();
        s.OutroCounter = 0;
        SetupMission();
    }
}

}  // namespace orv
