// The options dialog from the game's side: fill it from the settings, apply what OK returns.
#include <algorithm>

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

OptionsDialogState DialogStateOf(const Settings& settings, int intervalMs) {
    OptionsDialogState state;
    state.waitItem = Game::WaitItemOfInterval(intervalMs);
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.dialog != SettingDialog::None) {
            state.*row.control = settings.*row.member == 1;
        }
    }
    state.rankResetRequested = false;
    state.volume = settings.SoundVolume;
    return state;
}

void ApplyDialogState(const OptionsDialogState& state, Settings& settings) {
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.dialog == SettingDialog::Edits) {
            settings.*row.member = state.*row.control ? 1 : 0;
        }
    }
    settings.SoundVolume = static_cast<uint8_t>(std::clamp(state.volume, 0, MaxVolume));
}

void Game::ShowOptions() {
    // The game stands still while the dialog is open, also when the title screen opened it
    // from inside a tick.
    SetTimerEnabled(false);
    OptionsDialogState state = DialogStateOf(settings, Timer1.Interval);
    state.bindings = bindings;
    const bool accepted = questions.ShowOptionsDialog(state);
    if (accepted) {
        // With no speed selected (an interval from the settings file that is none of the five)
        // the current interval stays.
        if (state.waitItem >= 0 && state.waitItem <= 4) {
            SetTimerInterval(20 * state.waitItem + 1);
        }
        ApplyDialogState(state, settings);
        bindings = state.bindings;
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
