// One timer tick: sample the keys into the input bytes, then run one frame of the current state.
#include "game/game.h"

namespace orv {

using plat::Key;

void Game::Timer1Timer(plat::KeySource& keys) {
    SampleKeys(keys);
    RunStateFrame();
    out.Present(false);
}

void Game::SampleKeys(plat::KeySource& keys) {
    s.FireInput = 0;
    s.TurnInput = 0;
    s.ThrottleInput = 0;
    s.MissileInput = 0;
    s.TrimInput = 0;
    // Alternatives are queried left to right and stop at the first one held: a query also
    // consumes that key's "pressed since the last query" flag, so the order matters.
    if (keys.KeyState(Key::M) || keys.KeyState(Key::X) || keys.KeyState(Key::Enter)) {
        s.FireInput = 1;
    }
    if (keys.KeyState(Key::KP1) || keys.KeyState(Key::Left)) {
        s.TurnInput = 1;
    }
    if (keys.KeyState(Key::KP3) || keys.KeyState(Key::Right)) {
        s.TurnInput = 3;
    }
    if (keys.KeyState(Key::KP5) || keys.KeyState(Key::Up)) {
        s.ThrottleInput = 5;
    }
    if (keys.KeyState(Key::KP2) || keys.KeyState(Key::Down)) {
        s.ThrottleInput = 2;
    }
    if (keys.KeyState(Key::N) || keys.KeyState(Key::Z)) {
        s.MissileInput = 1;
    }
    // A and S are our own: keypad-less keyboards trim with them.
    if (keys.KeyState(Key::KP4) || keys.KeyState(Key::A)) {
        s.TrimInput = 4;
    }
    if (keys.KeyState(Key::KP6) || keys.KeyState(Key::S)) {
        s.TrimInput = 6;
    }
}

void Game::RunStateFrame() {
    switch (GameState) {
        case StateTitle:
            TitleFrame();
            break;
        case StateBattle:
            CombatFrame();
            break;
        case StateScene:
            PlayScene();
            break;
        case StatePaused:
            PauseFrame();
            break;
        default:
            break;
    }
}

void Game::TogglePause() {
    if (GameState == StateBattle) {
        view.Menu.PauseChecked = true;
        GameState = StatePaused;
    } else if (GameState == StatePaused) {
        view.Menu.PauseChecked = false;
        GameState = StateBattle;
    }
}

void Game::PauseFrame() {
    plat::Surface& f = res.FieldSurface;
    f.Font.Set(plat::clRed, 20, true);
    f.TextOut(205, 170, Tr("Pause"));
    res.Window.Draw(0, 0, f);
}

void Game::AppMinimize() {
    if (GameState == StateBattle) {
        TogglePause();
    }
}

bool Game::PausesOnFocusLoss() const {
    return settings.PauseOnFocusLoss == 1 && GameState == StateBattle;
}

void Game::Perform(Command command) {
    switch (command) {
        case Command::Pause:
            TogglePause();
            break;
        case Command::Options:
            ShowOptions();
            break;
        case Command::Cursor:
            view.CursorHidden = !view.CursorHidden;
            break;
        case Command::GiveUp:
            GameOver1Click();
            return;
        case Command::Minimize:
            AppMinimize();
            return;
        case Command::Count:
            return;
    }
    out.Present(false);
}

void Game::GameOver1Click() {
    s.Shield = -20;
    s.SoundCue = 2;
    SpawnExplosion(s.ShipX, s.ShipY);
}

}  // namespace orv
