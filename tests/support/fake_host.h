#pragma once
// A host that records what the game asks of the window, for tests.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/host.h"
#include "support/temp_folder.h"

namespace orvtest {

// The options dialog's values as its first page lists them: the Wait item (-1: an interval that
// is none of them), the five switches, whether every story picture is there (the scene skip is
// enabled), the ranking reset.
inline orv::OptionsDialogState DialogState(int waitItem, bool sound, bool meter, bool japanese,
                                           bool lite, bool skip, bool scenesPresent = true,
                                           bool reset = false) {
    orv::OptionsDialogState s;
    s.interval = waitItem >= 0 ? orv::IntervalOfWaitItem(waitItem) : 20;
    s.settings.SoundEnabled = sound ? 1 : 0;
    s.settings.MeterEnabled = meter ? 1 : 0;
    s.settings.JapaneseRankTitles = japanese ? 1 : 0;
    s.settings.LiteMode = lite ? 1 : 0;
    s.settings.SceneSkip = skip ? 1 : 0;
    s.settings.ScenesPresent = scenesPresent ? 1 : 0;
    s.rankResetRequested = reset;
    return s;
}

class FakeHost : public orv::Host {
  public:
    void Present(bool immediate) override { immediate ? ++immediatePresents : ++presents; }
    void HoldPicture(int ms) override { holds.push_back(ms); }
    void TimerChanged() override { ++timerChanges; }
    void PlaySound(const std::string& path) override { sounds.push_back(path); }
    void StopSound() override { ++stops; }
    void Rumble() override { ++rumbles; }
    void ShowSplash() override { ++splashShows; }
    void SplashProgress(int position) override { progress.push_back(position); }
    void ReleaseSplash() override { ++splashReleases; }
    void ShowError(const std::string& message) override {
        errors.push_back(message);
        if (onError) {
            onError();
        }
    }
    void Warn(const std::string& message) override { warnings.push_back(message); }
    void TextsChanged() override { ++textsChanges; }
    bool AskQuit() override {
        ++quitQuestions;
        return quitAnswer;
    }

    std::string AskPilotName(const std::string& caption) override {
        captions.push_back(caption);
        if (names.empty()) {
            return orv::DefaultPilotName;
        }
        std::string n = names.front();
        names.erase(names.begin());
        return n;
    }
    bool ShowOptionsDialog(orv::OptionsDialogState& state) override {
        ++optionsShown;
        optionsSeen = state;
        if (optionsAnswer) {
            state = *optionsAnswer;
            return true;
        }
        return false;
    }

    std::vector<std::string> names;     // answers of the name dialog, in order
    std::vector<std::string> captions;  // captions it was shown with
    int optionsShown = 0;
    orv::OptionsDialogState optionsSeen;
    std::optional<orv::OptionsDialogState> optionsAnswer;  // OK with these values; else Cancel
    int presents = 0;
    int immediatePresents = 0;
    int timerChanges = 0;
    int stops = 0;
    int rumbles = 0;
    int splashShows = 0;
    int splashReleases = 0;
    int textsChanges = 0;
    int quitQuestions = 0;
    bool quitAnswer = true;
    std::vector<std::string> sounds;
    std::vector<int> progress;
    std::vector<int> holds;  // milliseconds of each HoldPicture
    std::vector<std::string> errors;
    std::vector<std::string> warnings;  // lines the program would print on stderr
    std::function<void()> onError;      // runs while the error box would be up
};

// A copy of the generated Data folder in a fresh folder under $TMPDIR, laid out as
// <root>/Data/..., so a test can damage it freely. Removed on destruction.
class DataFolderCopy {
  public:
    DataFolderCopy();
    std::string Root() const { return root_.Path(); }  // with a trailing slash
    std::string DataDir() const { return root_.Path() + "Data/"; }

  private:
    TempFolder root_;
};

}  // namespace orvtest
