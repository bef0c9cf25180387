#pragma once
// Every setting once: where the settings file keeps it, and what the state dump, a recording's
// header and a recorded options answer call it. The readers and writers of all of these walk the
// table, and the options dialog edits a copy of the settings through it (its controls name the
// rows they edit: game/dialogs.h), so a new switch is one row here, a member of Settings (its
// default) and its control in the dialog's description. The rows are the switches, the numbers
// (the interval, the volume) and the bindings (one per action of the binding table, controls.h).

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/controls.h"

namespace orv {

// How the settings file and a recording's header spell a switch. The file reads exactly "True"
// as on and anything else as off; a header must hold one of the two.
constexpr std::string_view TrueText = "True";
constexpr std::string_view FalseText = "False";

// "True" when the flag is 1, else "False", as the game has always written it.
std::string_view TrueFalse(uint8_t flag);
// A header's "True" or "False"; nullopt for any other text.
std::optional<uint8_t> ParseTrueFalse(std::string_view text);

// How a recorded options answer spells a switch: "1" or "0" ("sound=1"); nullopt for any other
// number or text.
std::string_view OneZero(bool on);
std::optional<bool> ParseOneZero(std::string_view text);

// What reading the settings file does with a switch.
enum class SettingRead : uint8_t {
    None,          // not in the file: found out at start-up
    MissingIsOff,  // "True" is on; anything else, a missing key too, is off
    IfFound,       // as above, but a missing or empty key leaves the value as it is
    // As IfFound, read after the story pictures were looked for and only while the switch is
    // still off: without every picture the scenes stay skipped.
    IfFoundAfterScenes,
};

// What writing it does.
enum class SettingWrite : uint8_t {
    None,
    Always,  // the original's keys, in table order, ahead of the ranking
    // A key of our own: written after the ranking, and only where the player put it or when
    // it differs from its default, so a file from the original stays byte for byte.
    WhereSetOrChanged,
};

// The switches with their built-in values (the defaults a missing settings file leaves).
struct Settings {
    bool operator==(const Settings&) const = default;
    uint8_t SoundEnabled = 0;
    uint8_t MeterEnabled = 0;
    uint8_t JapaneseRankTitles = 0;
    uint8_t LiteMode = 0;
    uint8_t SceneSkip = 0;
    uint8_t ScenesPresent = 0;
    // Losing the window's focus pauses a battle ([FocusPause] On, a key of our own; on unless
    // the file says otherwise).
    uint8_t PauseOnFocusLoss = 1;
    // The sound effects' volume, 0..100 ([Volume] Effects, ours; written only once it differs
    // from full or where the player put it).
    uint8_t SoundVolume = 100;
    // A hit on the ship shakes the pad ([Pad] Rumble, ours; on unless the file says otherwise).
    uint8_t PadRumble = 1;
};

struct SwitchSetting {
    uint8_t Settings::*member;
    const char* name;     // the member's name: the state dump's key; nullptr: not dumped
    const char* section;  // settings file
    const char* key;
    SettingRead read;
    SettingWrite write;
    const char* headerKey;  // recording header; nullptr: it does not change a game's path
    const char* answerKey;  // recorded options answer; nullptr: not answered in the dialog
    int answerSince;        // the recording format whose answers first hold it
};

// In the order the file, the dump, the header and the answers have always listed them.
inline constexpr SwitchSetting SwitchSettings[] = {
    {&Settings::SoundEnabled, "SoundEnabled", "Sound", "SoundOn", SettingRead::MissingIsOff,
     SettingWrite::Always, "sound", "sound", 1},
    {&Settings::MeterEnabled, "MeterEnabled", "Meter", "On", SettingRead::MissingIsOff,
     SettingWrite::Always, nullptr, "meter", 1},
    // [English] On=True means Japanese titles; files written by the game depend on this pairing.
    {&Settings::JapaneseRankTitles, "JapaneseRankTitles", "English", "On",
     SettingRead::MissingIsOff, SettingWrite::Always, nullptr, "japanese", 1},
    {&Settings::LiteMode, "LiteMode", "Lite", "On", SettingRead::IfFound, SettingWrite::Always,
     "lite", "lite", 1},
    {&Settings::SceneSkip, "SceneSkip", "Skip", "On", SettingRead::IfFoundAfterScenes,
     SettingWrite::Always, "skip", "skip", 1},
    // Found out at start-up; the dialog's scene skip is enabled only with every picture there.
    {&Settings::ScenesPresent, "ScenesPresent", nullptr, nullptr, SettingRead::None,
     SettingWrite::None, "scenes", nullptr, 0},
    // Ours: losing the window's focus pauses a battle.
    {&Settings::PauseOnFocusLoss, nullptr, "FocusPause", "On", SettingRead::IfFound,
     SettingWrite::WhereSetOrChanged, nullptr, nullptr, 0},
    // Ours: a hit on the ship shakes the pad.
    {&Settings::PadRumble, nullptr, "Pad", "Rumble", SettingRead::IfFound,
     SettingWrite::WhereSetOrChanged, nullptr, "rumble", 3},
};
constexpr size_t SwitchCount = std::size(SwitchSettings);

// The numbers among the settings. Each has one range: a value outside it, or one that is no
// number, is reported and the default kept.
struct NumberSetting {
    const char* name;  // the state dump's key
    const char* section;
    const char* key;
    const char* answerKey;
    int min;
    int max;
    int defaultValue;
    const char* unit;  // how the report names the range: "1 to 1000 milliseconds"
    int answerSince;   // the recording format whose options answers hold it
};
// The tick interval, kept by Timer1 itself. The dialog shows it as a "Wait" item (20 x item + 1
// ms), a recorded answer as "wait=item". The file may hold what the dialog offers and what a
// player would type by hand, up to a tick a second: beyond that the game only looks frozen, and
// 0 would stop it for good.
inline constexpr NumberSetting IntervalSetting = {
    "Interval", "Timer", "Interval", "wait", 1, 1000, 20, "milliseconds", 1};
constexpr int WaitItemCount = 5;
constexpr int IntervalOfWaitItem(int item) {
    return 20 * item + 1;
}
// The item of an interval; -1 for one that is none of them.
constexpr int WaitItemOf(int intervalMs) {
    for (int item = 0; item < WaitItemCount; ++item) {
        if (intervalMs == IntervalOfWaitItem(item)) {
            return item;
        }
    }
    return -1;
}

// The sound effects' volume, 0..100.
inline constexpr NumberSetting VolumeSetting = {
    nullptr, "Volume", "Effects", "volume", 0, 100, 100, "percent", 3};
constexpr int MaxVolume = VolumeSetting.max;

// The bindings: a row for each action of the binding table, [Controls] under the action's name
// ("87 113 DpadLeft"); a recorded answer holds it under the same name with commas for blanks.
inline constexpr int BindingsAnswerSince = 3;

// The language of the player's texts ([Language] Texts, ours): "auto", "ja" or a catalogue's
// language; written only once the player chose one in the options dialog. Never part of a
// recording: no text steers the game.
struct TextSetting {
    const char* section;
    const char* key;
};
inline constexpr TextSetting LanguageSetting = {"Language", "Texts"};

// The options answer's word for the ranking reset: an action, not a setting.
constexpr const char* ResetAnswerKey = "reset";
constexpr int ResetAnswerSince = 1;

// A language the options dialog offers for the texts: the choice's value ("auto", "ja" or a
// catalogue's language) and the name it is offered under.
struct LanguageOption {
    std::string code;
    std::string name;
    bool operator==(const LanguageOption&) const = default;
};

// What the options dialog edits: a copy of the settings, the interval and the bindings, and
// whether OK resets the ranking; and the language of the texts with the languages offered,
// which no recording holds (the texts steer nothing).
struct OptionsDialogState {
    Settings settings;
    int interval = 20;  // Timer1's, in ms
    Bindings bindings = DefaultBindings();
    bool rankResetRequested = false;
    std::string language = "auto";
    std::vector<LanguageOption> languages{};  // {}: a state written in braces may leave it out
    bool operator==(const OptionsDialogState&) const = default;
};

}  // namespace orv
