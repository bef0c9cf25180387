#pragma once
// Everything that must reach the screen or the player goes through these interfaces; the Qt
// window implements them and tests fake them.

#include <string>

#include "game/settings_table.h"

namespace orv {

// The name a ranking entry gets when nobody is there to type one.
inline constexpr const char* DefaultPilotName = "PILOT";

// What the game sends out and never waits on a person for: the picture, the sound, the splash,
// errors and warnings.
class Output {
  public:
    virtual ~Output() = default;

    // The window picture, the panels, the menu or the cursor changed. immediate: show it now,
    // inside a blocking step (the zoom), instead of at the next paint.
    virtual void Present(bool immediate) = 0;
    // Keeps the picture just presented on the screen for about ms milliseconds, counted from the
    // previous hold when the holds follow each other: the pace of a blocking step (the zoom).
    virtual void HoldPicture(int ms) = 0;
    // Timer1's enabled flag or interval changed.
    virtual void TimerChanged() = 0;
    virtual void PlaySound(const std::string& wavPath) = 0;
    virtual void StopSound() = 0;
    // The ship was hit: a short shake of the pad, where the pad can.
    virtual void Rumble() = 0;
    // The splash window: shown (and painted at once) as start-up begins, its progress bar, and
    // its release at the first title frame.
    virtual void ShowSplash() = 0;
    virtual void SplashProgress(int position) = 0;
    virtual void ReleaseSplash() = 0;
    // The platform's standard error box, its message also given as a warning.
    virtual void ShowError(const std::string& message) = 0;
    // One line for whoever runs the program (stderr): something went wrong that needs no box.
    virtual void Warn(const std::string& message) = 0;
    // The player's texts changed language: texts the window keeps itself follow.
    virtual void TextsChanged() {}
};

// What the game asks the person at the keyboard; a run nobody watches answers these itself.
class Questions {
  public:
    virtual ~Questions() = default;

    // "終了しますか？" with Yes/No; true for Yes.
    virtual bool AskQuit() = 0;
    // The name-entry dialog with its caption ("Rank In 2"): the text typed when it closed.
    virtual std::string AskPilotName(const std::string& caption) = 0;
    // The options dialog, filled from state and, on OK, written back to it; true for OK.
    virtual bool ShowOptionsDialog(OptionsDialogState& state) = 0;
};

// Both sides, as a window or a test host implements them.
class Host : public Output, public Questions {};

}  // namespace orv
