// Presentation steps of the combat frame and the scenes; they arrive with the side panel,
// sound cues, mission flow and story scenes.
#include <string>

#include "game/game.h"

namespace orv {

void Game::PlaySoundCue() {
    if (s.SoundHold > 0) {
        --s.SoundHold;
    }
    // The two frequent cues (laser, torpedo launch) wait for the hold-off; the others cut in.
    switch (s.SoundCue) {
        case 1:
            if (s.SoundHold == 0) {
                out.PlaySound(SoundPaths[1]);
            }
            break;
        case 2:
            out.PlaySound(SoundPaths[2]);
            s.SoundHold = 10;
            break;
        case 3:
            if (s.SoundHold == 0) {
                out.PlaySound(SoundPaths[3]);
                s.SoundHold = 40;
            }
            break;
        case 4:
            out.PlaySound(SoundPaths[4]);
            s.SoundHold = 5;
            break;
        case 5:
            out.PlaySound(SoundPaths[5]);
            s.SoundHold = 40;
            break;
        default:
            break;
    }
    s.SoundCue = 0;
}

void Game::ShowMessageLine() {
    ++s.MessagePending;
    if (s.MessagePending == 40) {
        s.MessagePending = 0;
        s.MessageCode = 0;
    }
    CaptionMessageLine();
}

void Game::CaptionMessageLine() {
    PanelView& line = view.Panels[0];
    switch (s.MessageCode) {
        case 0:
            line.Caption.clear();
            break;
        case 1:
            line.FontColor = plat::clRed;
            // TRANSLATORS: the message line (143 pixels) while the ship is outside the
            // operation area: the only warning the player gets.
            line.Caption = Tr("警告：作戦エリアから離脱");
            break;
        case 2:
            // Tested in this order, so below -10 the line ends up empty.
            line.FontColor = plat::clRed;
            if (s.Shield <= 0) {
                // TRANSLATORS: the ship is hit and its shield is gone.
                line.Caption = Tr("被弾：シールド消失");
            }
            if (s.Shield > 0) {
                // TRANSLATORS: the ship is hit and its shield weakens.
                line.Caption = Tr("被弾：シールドパワーダウン");
            }
            if (s.Shield < -10) {
                line.Caption.clear();
            }
            break;
        case 3:
            line.FontColor = plat::clRed;
            line.Caption = Tr("敵：光子魚雷発射");
            break;
        default:
            break;
    }
}
void Game::MissionIntro() {
    if (s.IntroCountdown > 0) {
        --s.IntroCountdown;
        plat::Surface& f = res.FieldSurface;
        f.Font.Set(plat::clRed, 20, true);
        const bool final = s.MissionNo == 12;
        if (final) {
            f.TextOut(155, 250, Tr("Final Mission"));
        } else {
            f.TextOut(150, 250, plat::FormatText(Tr("Mission %d"), {std::to_string(s.MissionNo)}));
        }
        if (s.IntroCountdown < 40) {
            f.TextOut(final ? 320 : 290, 250, Tr("Go!"));
        }
    }
    if (s.IntroCountdown == 48) {
        ZoomIn();
    }
}
void Game::ZoomIn() {
    // Blocking: the game clock stands still while the field grows out of the centre. The steps
    // once followed each other as fast as the machine drew them; today that is a blink nobody
    // sees, so each step is held for a moment (by the window only, when someone watches).
    SetTimerEnabled(false);
    const int steps = settings.LiteMode ? 16 : 32;
    const int grow = settings.LiteMode ? 14 : 7;
    for (int i = 0; i < steps; ++i) {
        res.Window.StretchDraw({225 - grow * i, 225 - grow * i, 225 + grow * i, 225 + grow * i},
                               res.FieldSurface);
        out.Present(true);
        out.HoldPicture(ZoomStepMs);
    }
    SetTimerEnabled(true);
}

}  // namespace orv
