#pragma once
// One run of the game, however it is driven: the main window, the autopilot, the benchmarks and
// the regression tests all go through here. A run owns the Game and its tick driver, performs the
// start-up sequence, plays or records demo scripts together with the settings that steer the
// game, answers the dialogs from the script when nobody is at the keyboard, and writes the run's
// outputs at the close.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/demo_script.h"
#include "game/game.h"
#include "game/live_input.h"
#include "game/tick_driver.h"
#include "platform/atomic_file.h"

namespace orv {

struct RunOptions {
    std::string exePath;        // names the settings file and locates the Data folder
    std::string settingsPath;   // this settings file instead of the player's own
    std::string scriptPath;     // keys from this demo script (--play, --timedemo)
    std::string recordPath;     // every tick written in the demo-script format
    std::string dumpStatePath;  // the game state as JSON, written at the close
    int mission = 0;            // start straight in the battle of this mission (1..12)
    std::optional<long> ticks;  // end after this many ticks
    bool automated = false;     // nobody at the keyboard: no dialog waits for a person
    // The built-in settings, whatever a player saved: no settings file is read or written
    // (demos made or replayed by tools).
    bool builtInSettings = false;
    // The script plays as fast as the machine allows (a timedemo, the browser's replay): one
    // longer than ReplayTickCap is refused.
    bool timedemo = false;
    // The languages the player's environment asks for (plat::WantedLanguages); none: the texts
    // as designed, whatever the process's locale.
    std::vector<std::string> languages;
};

// The most ticks a replay at full speed plays: an hour of play at the usual pace, about a minute
// here and a few in a slow browser. A script far longer (a typo such as "M *4294967295") would
// hold the machine for hours.
constexpr uint64_t ReplayTickCap = 180'000;

// A count of ticks as --ticks and the browser's ticks take it: digits only, 0 or more.
std::optional<long> ParseTickCount(std::string_view text);

class GameRun {
  public:
    GameRun(Host& host, RunOptions options);
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Everything before the first tick: the script and its header, the recording, the start-up
    // sequence, a practice mission. False when the run cannot go on: the reason has been
    // reported and ExitStatus() says how the program ends.
    bool Start();
    // One tick; keys come from liveKeys unless a script plays. False once the tick limit is
    // reached: the caller then closes as after a confirmed quit.
    bool Tick(plat::KeySource& liveKeys);
    // The person at the keyboard and the pad: what the front ends forward their events to. Its
    // Tick runs this run's ticks with the live keys.
    LiveInput& Input() { return input_; }
    // A command from the window (a released key, the pad, the menu, the window minimised);
    // ignored while a script plays (it brings its own).
    void Live(Command command);
    // Every tick of the script (at most the tick limit) as fast as the machine allows, or until
    // stop says so; returns the line "N ticks in T ms (F ticks/s)" for the ticks played.
    std::string RunTimedemo(const std::function<bool()>& stop = [] { return false; });
    // Whether the run may close now. ask: the player asked (the close button, End), so the quit
    // question decides; false for a close that must happen (the tick limit, a termination
    // request).
    bool MayClose(bool ask);
    // The normal close, after the question if one was asked: the recording and the state dump
    // are written, then the game closes (sound off, settings written).
    void Close();
    bool Closed() const { return closed_; }
    // The program lost the focus to another one: a running battle pauses, recorded as the P
    // release it stands for, unless the player turned that off. True when it paused.
    bool FocusLost();

    bool PlaysScript() const { return driver_.HasScript(); }
    // Someone watches the window: its clock waits until the window is on the screen.
    bool Watched() const { return !options_.automated; }
    // A person plays: the keyboard and a game controller steer the game.
    bool TakesLiveInput() const { return Watched() && !PlaysScript(); }
    uint64_t ScriptTicks() const;
    uint64_t Ticks() const { return driver_.Ticks(); }
    int ExitStatus() const { return exitStatus_; }
    Game& game() { return game_; }
    const Game& game() const { return game_; }
    std::string DumpState() const;

  private:
    // The questions: a script answers them, nobody at the keyboard gets the defaults, and what
    // a person answers is recorded.
    class Answers final : public Questions {
      public:
        Answers(Questions& outer, GameRun& run) : outer_(outer), run_(run) {}
        bool AskQuit() override;
        std::string AskPilotName(const std::string& caption) override;
        bool ShowOptionsDialog(OptionsDialogState& state) override;

      private:
        Questions& outer_;
        GameRun& run_;
    };

    // What goes out. In a run nobody watches no box waits for a reader (the error is still
    // warned of) and blocking steps keep no pace; in a watched one the error box is a dialog
    // for the keys, as the questions are.
    class Outgoing final : public Output {
      public:
        Outgoing(Output& outer, GameRun& run) : outer_(outer), run_(run) {}
        void Present(bool immediate) override { outer_.Present(immediate); }
        void HoldPicture(int ms) override {
            if (run_.Watched()) {
                outer_.HoldPicture(ms);
            }
        }
        void TimerChanged() override { outer_.TimerChanged(); }
        void PlaySound(const std::string& path) override { outer_.PlaySound(path); }
        void StopSound() override { outer_.StopSound(); }
        void Rumble() override { outer_.Rumble(); }
        void ShowSplash() override { outer_.ShowSplash(); }
        void SplashProgress(int position) override { outer_.SplashProgress(position); }
        void ReleaseSplash() override { outer_.ReleaseSplash(); }
        void ShowError(const std::string& message) override;
        void Warn(const std::string& message) override { outer_.Warn(message); }
        void TextsChanged() override { outer_.TextsChanged(); }

      private:
        Output& outer_;
        GameRun& run_;
    };

    bool Fail(int status, const std::string& message);
    uint64_t TimedemoTicks() const;
    void ApplyRecordedSettings(const RecordedSettings& recorded);

    RunOptions options_;
    GamePaths paths_;
    Output& out_;
    Answers answers_;
    Outgoing outgoing_;
    Game game_;
    TickDriver driver_{game_};
    LiveInput input_{*this};
    plat::OutputFile record_;
    int exitStatus_ = 0;
    bool closed_ = false;
};

}  // namespace orv
