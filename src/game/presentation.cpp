// Presentation steps of the combat frame and the scenes; they arrive with the side panel,
// sound cues, mission flow and story scenes.
#include <cstdio>

#include "game/game.h"

namespace orv {

void Game::PlaySoundCue() {}
void Game::DrawRadar() {}
void Game::DrawSidePanel() {}
void Game::MissionIntro() {
    if (s.IntroCountdown > 0) {
        --s.IntroCountdown;
        plat::Surface& f = res.FieldSurface;
        f.Font.Color = plat::clRed;
        f.Font.Bold = true;
        f.Font.Italic = false;
        f.Font.Height = 0;
        f.Font.Size = 20;
        const bool final = s.MissionNo == 12;
        if (final) {
            f.TextOut(155, 250, "Final Mission");
        } else {
            char title[16];
            std::snprintf(title, sizeof title, "Mission %d", s.MissionNo);
            f.TextOut(150, 250, title);
        }
        if (s.IntroCountdown < 40) {
            f.TextOut(final ? 320 : 290, 250, "Go!");
        }
    }
    if (s.IntroCountdown == 48) {
        ZoomIn();
    }
}
void Game::GameOverStep() {}
void Game::MissionCompleteStep() {}
void Game::ZoomIn() {
    // Blocking: the game clock stands still while the field grows out of the centre.
    SetTimerEnabled(false);
    const int steps = settings.LiteMode ? 16 : 32;
    const int grow = settings.LiteMode ? 14 : 7;
    for (int i = 0; i < steps; ++i) {
        res.Window.StretchDraw({225 - grow * i, 225 - grow * i, 225 + grow * i, 225 + grow * i},
                               res.FieldSurface);
        host.Present(true);
    }
    SetTimerEnabled(true);
}
void Game::PlayScene() {}
void Game::ShowOptions() {}

void Game::PlaySoundFile(const char* name) {
    host.PlaySound(DataDir + name);
}

}  // namespace orv
