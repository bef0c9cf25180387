// The options dialog from the game's side: fill it from the settings, apply what OK returns.
#include "game/game.h"

namespace orv {

int Game::WaitItemOfInterval(int intervalMs) {
    for (int item = 0; item <= 4; ++item) {
        if (intervalMs == 20 * item + 1) {
            return item;
        }
    }
    return -1;
}

void Game::ShowOptions() {
    // The game stands still while the dialog is open, also when the title screen opened it
    // from inside a tick.
    SetTimerEnabled(false);
    OptionsDialogState state;
    state.waitItem = WaitItemOfInterval(Timer1.Interval);
    state.sound = settings.SoundEnabled == 1;
    state.meter = settings.MeterEnabled == 1;
    state.japaneseRankTitles = settings.JapaneseRankTitles == 1;
    state.lite = settings.LiteMode == 1;
    state.sceneSkip = settings.SceneSkip == 1;
    state.sceneSkipEnabled = settings.ScenesPresent == 1;
    state.rankResetRequested = false;
    const bool accepted = questions.ShowOptionsDialog(state);
    if (accepted) {
        // With no speed selected (an interval from the settings file that is none of the five)
        // the current interval stays.
        if (state.waitItem >= 0 && state.waitItem <= 4) {
            SetTimerInterval(20 * state.waitItem + 1);
        }
        settings.SoundEnabled = state.sound ? 1 : 0;
        settings.MeterEnabled = state.meter ? 1 : 0;
        settings.JapaneseRankTitles = state.japaneseRankTitles ? 1 : 0;
        settings.LiteMode = state.lite ? 1 : 0;
        settings.SceneSkip = state.sceneSkip ? 1 : 0;
        if (state.rankResetRequested) {
            ResetRanking();
        }
    }
    // Refilled whatever the answer: the side panel and the title read the list directly.
    FillRankTitles();
    if (accepted) {
        // Saved at once, so the choice survives a crash or a logout.
        SaveSettingsNow();
    }
    SetTimerEnabled(true);
}

}  // namespace orv
