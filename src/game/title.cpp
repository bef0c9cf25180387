// The title screen: for now the scrolling star field, where the fire key starts a game.
#include "game/game.h"

namespace orv {

void Game::TitleFrame() {
    Menu.GameOverEnabled = false;
    plat::Surface& panel = res.PanelSurface;
    panel.PenColor = plat::clBlack;
    panel.BrushColor = plat::clBlack;
    panel.Brush = plat::BrushStyle::Solid;
    panel.Rectangle(0, 0, 176, FieldSize);

    // Fly straight up through the stars.
    s.StepX = 0;
    s.StepY = -12;
    StarBackground();
    s.MessageCode = 0;
    s.MessagePending = 0;
    Panels[0].Caption.clear();
    Panels[1].Caption.clear();
    Panels[2].Caption.clear();
    res.FieldSurface.Brush = plat::BrushStyle::Clear;

    if (s.IntroCountdown == 50) {
        ZoomIn();
    }
    if (FirstTitleFrame == 1) {
        s.MenuChoice = 1;
        host.ReleaseSplash();
    }
    FirstTitleFrame = 0;
    Menu.PauseEnabled = false;

    // Keys are ignored for the first two frames of every visit.
    if (s.FireInput == 1 && s.MenuChoice == 1 && s.IntroCountdown <= 48) {
        StartNewGame();
    }
    if (s.IntroCountdown > 0) {
        --s.IntroCountdown;
    }
    CopyToWindow();
}

void Game::StartNewGame(uint8_t mission) {
    s.MissionNo = mission;
    s.Score = 0;
    SetupMission();
    s.RankIndex = 0;
    s.FrameCount = 0;
    Menu.PauseEnabled = true;
    GameState = StateBattle;
}

}  // namespace orv
