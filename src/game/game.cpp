#include "game/game.h"

#include "game/canvas.h"

namespace orv {

Game::Game(Output& output, Questions& asked, const GamePaths& paths)
    : IniPath(paths.IniPath),
      out(output),
      questions(asked),
      DataDir(paths.DataDir),
      UserDir(paths.UserDir) {
    LocaleDir = paths.LocaleDir;
    view.Panels[0].FontColor = plat::clWhite;  // the message line is designed white
    res.Window.MeterCopiesIn(true);            // the benchmarks count the way to the screen
}

Game::Game(Host& host, const GamePaths& paths) : Game(host, host, paths) {}

Game::Game(Host& host, const std::string& exeDir)
    : Game(host, PathsBesideExecutable(exeDir + "orvalis")) {
    if (exeDir.empty()) {
        // Not "orvalis.INI" in whatever folder the process runs in: the ranking and the options
        // dialog save at once.
        IniPath.clear();
    }
}

bool Game::FormCreate() {
    // The settings file first, for the player's language: the splash already speaks it. Its
    // values are taken at 8-10, as always.
    LoadSettingsFile();
    ApplyLanguage();
    // 1-2
    out.ShowSplash();
    FirstTitleFrame = 1;
    // 3-5 (4: DataDir came with the paths the game was made with)
    GameState = StateTitle;
    s.IntroCountdown = 50;
    const char* soundFiles[6] = {"", "snd7.wav", "snd8.wav", "snd10.wav", "snd11.wav", "snd9.wav"};
    for (int cue = 1; cue <= 5; ++cue) {
        SoundPaths[cue] = DataDir + soundFiles[cue];
    }
    settings.SoundEnabled = 1;
    s.MenuChoice = 1;
    s.FieldRect = {0, 0, FieldSize, FieldSize};
    // 8-10
    ReadSettings();
    CheckSceneFiles();
    LoadRanking();

    SplashProgress(1);
    res.FieldSurface.SetSize(FieldSize, FieldSize);
    res.DenseStarLayer.SetSize(2 * FieldSize, 2 * FieldSize);
    res.SparseStarLayer.SetSize(2 * FieldSize, 2 * FieldSize);
    res.StarTile.SetSize(FieldSize, FieldSize);
    res.RadarSurface.SetSize(150, 180);
    res.RadarGrid.SetSize(150, 180);
    res.PanelSurface.SetSize(176, FieldSize);
    PaintBlack(res.PanelSurface, 176, FieldSize);

    if (!LoadSprites()) {
        return false;
    }
    FillRankTitles();
    SplashProgress(2);

    BuildStarTile(7);
    for (int x : {0, FieldSize}) {
        for (int y : {0, FieldSize}) {
            res.DenseStarLayer.Draw(x, y, res.StarTile);
        }
    }
    SplashProgress(3);
    BuildStarTile(3);
    for (int x : {0, FieldSize}) {
        for (int y : {0, FieldSize}) {
            res.SparseStarLayer.Draw(x, y, res.StarTile);
        }
    }
    res.StarTile = plat::Surface();
    SplashProgress(4);
    BuildRadarGrid();
    SplashProgress(5);
    return true;
}

void Game::SplashProgress(int position) {
    SplashPosition = position;
    out.SplashProgress(position);
}

void Game::BuildStarTile(int rounds) {
    plat::Surface& tile = res.StarTile;
    PaintBlack(tile, FieldSize, FieldSize);
    for (int i = 0; i < rounds; ++i) {
        for (plat::TColor c : {plat::clWhite, plat::clWhite, plat::TColor{0x00FFFF}}) {
            // The vertical coordinate is drawn first.
            const int32_t y = rng.Next(FieldSize);
            const int32_t x = rng.Next(FieldSize);
            tile.SetPixel(x, y, c);
        }
    }
}

void Game::BuildRadarGrid() {
    plat::Surface& g = res.RadarGrid;
    PaintBlack(g, 150, 180);
    g.PenColor = plat::clRed;
    for (int i = 0; i < 18; ++i) {
        g.MoveTo(4, 14 + 9 * i);
        g.LineTo(146, 14 + 9 * i);
    }
    for (int i = 0; i < 14; ++i) {
        g.MoveTo(10 + 10 * i, 6);
        g.LineTo(10 + 10 * i, 176);
    }
}

bool Game::FormCloseQuery() {
    SetTimerEnabled(false);
    const bool yes = questions.AskQuit();
    SetTimerEnabled(true);
    return yes;
}

void Game::FormClose() {
    out.StopSound();
    WriteSettings();  // a failure is only a warning: the window is going away
}

void Game::SetTimerEnabled(bool enabled) {
    Timer1.Enabled = enabled;
    out.TimerChanged();
}

void Game::SetTimerInterval(int ms) {
    Timer1.Interval = ms;
    out.TimerChanged();
}

}  // namespace orv
