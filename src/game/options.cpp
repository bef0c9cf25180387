// The options dialog from the game's side: it edits a copy of the settings, the interval and the
// bindings, and OK puts the copy in place.
#include "game/game.h"
#include "platform/language.h"

namespace orv {

void Game::ShowOptions() {
    // The game stands still while the dialog is open, also when the title screen opened it
    // from inside a tick.
    SetTimerEnabled(false);
    OptionsDialogState state{settings, Timer1.Interval, bindings};
    state.language = LanguageChoice.empty() ? std::string(plat::AutomaticLanguage) : LanguageChoice;
    state.languages = LanguageOptions();
    const bool accepted = questions.ShowOptionsDialog(state);
    if (accepted) {
        if (state.interval != Timer1.Interval) {
            SetTimerInterval(state.interval);
        }
        settings = state.settings;
        bindings = state.bindings;
        if (state.rankResetRequested) {
            ResetRanking();
        }
        ChooseLanguage(state.language);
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
