#pragma once
// Demo scripts and recordings: the whole file format lives here. One line per tick listing the
// keys held during it.
//   Left Right Up Down KP1..KP6 M X Enter N Z A S  keys held during the tick
//   P O Delete GameOver Minimize                commands delivered before the tick, in this
//                                               order: pause, options, cursor (the released
//                                               keys), the menu's give-up, the window minimised
//   *N at the end of a line                     the line N times (a line of only *N: N idle ticks)
//   # ...                                       comment; a line holding only a comment is no tick
//   # name: TEXT                                a pilot name typed during the recording, anywhere;
//                                               names are handed out in order (TEXT kept as is)
//   # options: cancel | wait=N sound=B ...      how the options dialog was closed, anywhere; the
//                                               answers are handed out in order like the names
//   # during: P Minimize                        commands that came while the dialog of the next
//                                               name or options answer was open; delivered in
//                                               this order just before that answer
//   (empty line)                                a tick with nothing held
// After the script ends, ticks go on with nothing held.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/command.h"
#include "game/host.h"
#include "game/sim_state.h"
#include "platform/key_latch.h"

namespace orv {

class Game;

// Held keys of one tick: bit k = plat::Key k.
using KeyBits = uint32_t;
static_assert(plat::KeyCount <= 32);

// The input of one tick.
struct TickInput {
    KeyBits held = 0;
    CommandSet commands = 0;  // delivered before the tick, in CommandWords order
    bool operator==(const TickInput&) const = default;
};

// How a recorded options dialog was closed: with OK and these values, or cancelled. given has a
// bit for each key the answer holds (an answer of an older format holds fewer); the others stay
// as the dialog was filled.
struct OptionsAnswer {
    bool ok = false;
    OptionsDialogState state;
    uint32_t given = 0;
    bool operator==(const OptionsAnswer&) const = default;
};

// "cancel", or "wait=1 sound=1 meter=0 japanese=0 lite=1 skip=0 reset=0 rumble=1 volume=100
// TurnLeft=87,113,DpadLeft ...": one word per key of the settings table a recorded answer holds,
// those of the oldest format first.
std::string FormatOptionsAnswer(const OptionsAnswer& answer);
// An answer in a recording of this format: exactly the keys of that format, each once.
std::optional<OptionsAnswer> ParseOptionsAnswer(std::string_view text, int format);
// The answer of a dialog closed with these values (or cancelled), every key given.
OptionsAnswer AnswerOf(bool ok, const OptionsDialogState& state);
// What the answer holds put into the dialog's values.
void ApplyOptionsAnswer(const OptionsAnswer& answer, OptionsDialogState& state);

struct ScriptLine {
    TickInput input;
    uint32_t repeat = 1;
};

class DemoScript {
  public:
    // On a syntax error returns nullopt and puts "name:line: reason" into *error.
    static std::optional<DemoScript> Parse(std::string_view text, std::string_view name,
                                           std::string* error);
    static std::optional<DemoScript> Load(const std::string& path, std::string* error);

    // The next tick's input; nothing held once the script has ended.
    TickInput Next();
    bool Ended() const { return line_ >= lines_.size(); }
    uint64_t TickCount() const;
    const std::vector<ScriptLine>& Lines() const { return lines_; }
    // Comment lines of the form "# key: value" before the first tick, for recorded settings.
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers_; }
    // The recording format its header names, the oldest without one.
    int Format() const;
    // The next recorded pilot name, in script order; nullopt when all are used. during gets
    // the events recorded while its dialog was open.
    std::optional<std::string> NextName(std::vector<Command>* during = nullptr);
    // The next recorded options answer, in script order; nullopt when all are used.
    std::optional<OptionsAnswer> NextOptionsAnswer(std::vector<Command>* during = nullptr);
    bool HasDuringLines() const { return hasDuringLines_; }

  private:
    std::vector<ScriptLine> lines_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::vector<std::string> names_;
    std::vector<std::vector<Command>> namesDuring_;
    size_t nextName_ = 0;
    std::vector<OptionsAnswer> options_;
    std::vector<std::vector<Command>> optionsDuring_;
    size_t nextOptions_ = 0;
    size_t line_ = 0;
    uint32_t used_ = 0;
    bool hasDuringLines_ = false;
};

// One script line for an input, without the newline ("Left M", "P Up", "").
std::string FormatTickInput(const TickInput& input);
// The events of a "# during:" line, without the newline ("P Minimize").
std::string FormatDialogEvents(const std::vector<Command>& commands);

// The layout of a recording, written into its header ("# format: 3"). Format 2 added the
// "# during:" lines, which a format-1 reader would skip as comments and so replay another game:
// such a reader refuses format 2 instead. Format 1 is format 2 without them and is read as it
// is. Format 3 added the options answers' keys for the pad's shake, the volume and the bindings
// (see each key's answerSince in the settings table). A later format cannot be read.
constexpr int RecordingFormatVersion = 3;
constexpr int DuringLinesFormatVersion = 2;
constexpr int OldestReadableFormatVersion = 1;
// An answer's key is read from the format that introduced it on.
constexpr bool AnswerKeysKnownToTheFormat() {
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.answerKey != nullptr && row.answerSince > RecordingFormatVersion) {
            return false;
        }
    }
    return IntervalSetting.answerSince <= RecordingFormatVersion &&
           VolumeSetting.answerSince <= RecordingFormatVersion &&
           BindingsAnswerSince <= RecordingFormatVersion && ResetAnswerSince <= RecordingFormatVersion;
}
static_assert(AnswerKeysKnownToTheFormat(), "an answer key newer than the recording format");
// What the game makes of a recording's keys, written into its header ("# behaviour: 1"). Raise
// it by hand, in the change itself, whenever that change makes an existing recording play
// differently (a rule, a random draw, the order of work in a tick): a recording of another
// behaviour version is then refused instead of replaying into a different game, and `make demos`
// records the shipped demos afresh. Recording never changes it.
constexpr int BehaviourVersion = 1;

// What a recording's header holds: its versions and every setting that changes the game's path,
// so a replay takes the same path whatever settings file the replaying machine has.
struct RecordedSettings {
    // Both or neither: a script without them (an older recording, a hand-written script) plays
    // as it always did.
    std::optional<int> format;
    std::optional<int> behaviour;
    int mission = 0;  // 0: the recording starts on the title
    // By SwitchSettings row: the switches with a header key, where the header has them.
    std::array<std::optional<uint8_t>, SwitchCount> switches;
    std::optional<std::array<RankEntry, 5>> rankTable;
    std::vector<std::string> rankNames;  // five names along with rankTable

    // Any setting besides the mission: the recording brings its own settings.
    bool CarriesSettings() const;
    // The recorded switches replace those of settings; the others stay.
    void ApplyTo(Settings& settings) const;
};

// Reads the header lines of a script; false with a one-line reason for a damaged one or one of
// another format or behaviour version.
bool ParseRecordedSettings(const DemoScript& script, RecordedSettings* out, std::string* error);
// The header lines that describe a game about to be recorded ("key", "value").
std::vector<std::pair<std::string, std::string>> RecordingHeader(const Game& game, int mission);
// The lines a recording starts with: what the file is, its versions, then the header lines.
std::string RecordingStart(const std::vector<std::pair<std::string, std::string>>& header);
// The comment lines that hold a typed pilot name and how the options dialog was closed.
std::string NameLine(const std::string& name);
std::string OptionsLine(const OptionsAnswer& answer);

// Answers the game's key queries from one tick's input.
class FixedKeys final : public plat::KeySource {
  public:
    explicit FixedKeys(KeyBits held = 0) : held_(held) {}
    void Set(KeyBits held) { held_ = held; }
    bool KeyState(plat::Key k) override { return (held_ >> static_cast<int>(k)) & 1u; }

  private:
    KeyBits held_;
};

}  // namespace orv
