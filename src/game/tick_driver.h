#pragma once
// The one path every tick takes, whether the keys come from the keyboard, from a demo script or
// from a timed demo run: deliver the commands, sample the keys, run the frame, and optionally
// record the tick in the demo-script format so that playing the recording repeats the game.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/demo_script.h"

namespace orv {

class Game;

class TickDriver {
  public:
    explicit TickDriver(Game& game) : game_(game) {}

    void SetScript(DemoScript script) { script_ = std::move(script); }
    bool HasScript() const { return script_.has_value(); }
    const DemoScript* Script() const { return script_ ? &*script_ : nullptr; }
    // Records every following tick into out; header lines (for example "mission: 3") first.
    void StartRecording(std::ostream& out,
                        const std::vector<std::pair<std::string, std::string>>& headers);

    // A command from the window (a released key, the pad, the menu, the window minimised):
    // handled at once and recorded with the next tick. A replay delivers a tick's commands in one
    // fixed order, one of each: a command that would break that order (or come twice) waits
    // until the tick has run and counts for the one after.
    void Live(Command command);
    // A dialog a person answers is open, inside a tick or between two: commands meanwhile are
    // handled at once and recorded with the dialog's answer, where a replay delivers them.
    void BeginDialog() { ++dialogDepth_; }
    void EndDialog() { --dialogDepth_; }
    // A replayed answer's commands, as they came while its dialog was open.
    void DeliverDuring(const std::vector<Command>& commands);
    // One tick. Without a script the keys come from liveKeys.
    void Tick(plat::KeySource& liveKeys);
    // Writes what the recorder still holds.
    void FinishRecording();
    // A pilot name typed during this tick: recorded as "# name: TEXT" so a replay can answer
    // the name dialog the same way.
    void RecordName(const std::string& name);
    // The script's next recorded name, if it has one left.
    std::optional<std::string> NextScriptedName(std::vector<Command>* during = nullptr);
    // How the options dialog was closed during this tick, recorded like a name.
    void RecordOptions(const OptionsAnswer& answer);
    std::optional<OptionsAnswer> NextScriptedOptions(std::vector<Command>* during = nullptr);
    uint64_t Ticks() const { return ticks_; }

  private:
    // Passes the queries on and remembers which keys answered "held".
    class RecordingKeys final : public plat::KeySource {
      public:
        plat::KeySource* inner = nullptr;
        KeyBits held = 0;
        bool KeyState(plat::Key k) override {
            const bool down = inner->KeyState(k);
            if (down) {
                held |= KeyBits{1} << static_cast<int>(k);
            }
            return down;
        }
    };

    void Deliver(CommandSet commands);
    void RecordComment(const std::string& line);  // a whole comment line, see NameLine
    void Record(const TickInput& in);

    Game& game_;
    std::optional<DemoScript> script_;
    FixedKeys scriptKeys_;
    RecordingKeys recordingKeys_;
    CommandSet pendingCommands_ = 0;
    std::vector<Command> deferred_;  // to be handled after the next tick, in this order
    std::vector<Command> during_;    // came while a dialog was open, for its answer
    int dialogDepth_ = 0;
    std::ostream* out_ = nullptr;
    std::optional<TickInput> lastLine_;
    uint32_t lastCount_ = 0;
    uint64_t ticks_ = 0;
};

}  // namespace orv
