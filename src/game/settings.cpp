// The settings file: options read once at start-up, the whole file written back in one step at
// close and whenever something the player would hate to lose has changed.
#include <array>
#include <climits>
#include <string>

#include "game/game.h"
#include "game/scene_file.h"
#include "game/settings_values.h"
#include "platform/file_read.h"
#include "platform/text.h"
#include "platform/user_files.h"

namespace orv {

namespace {

// Values are read whole, so a report names what the file really holds and a long number is
// judged as it stands, not by its first characters.
constexpr int ValueBuffer = 64;
// A control's value: two key codes and a pad control's name.
constexpr int ControlsBuffer = 64;

void ReadSwitch(const plat::IniFile& file, const SwitchSetting& row, Settings& settings,
                std::vector<std::string>& problems) {
    const plat::IniValue v = file.Get(row.section, row.key, ValueBuffer);
    if (row.write == SettingWrite::WhereSetOrChanged && v.found) {
        // Our own keys hold nothing but what the game writes: anything else is damage, which
        // counts as missing rather than as off.
        if (const auto flag = ParseTrueFalse(v.value)) {
            settings.*row.member = *flag;
        } else {
            problems.push_back(
                BadValueMessage(row.section, row.key, v.value, "is neither True nor False"));
        }
        return;
    }
    if (v.found || row.read == SettingRead::MissingIsOff) {
        // Exactly "True": files written by the game never hold anything else for on.
        settings.*row.member = v.value == TrueText ? 1 : 0;
    }
}

// The number a row's key holds, if the file has a good one; a bad one is reported.
std::optional<int> ReadNumber(const plat::IniFile& file, const NumberSetting& row,
                              std::vector<std::string>& problems) {
    const plat::IniValue v = file.Get(row.section, row.key, ValueBuffer);
    if (!v.found) {
        return std::nullopt;
    }
    const std::optional<long> n = ParseDecimal(v.value);
    if (!n) {
        problems.push_back(BadValueMessage(row.section, row.key, v.value, "is not a number"));
        return std::nullopt;
    }
    if (*n < row.min || *n > row.max) {
        problems.push_back(BadValueMessage(row.section, row.key, v.value,
                                           "is out of range (" + std::to_string(row.min) + " to " +
                                               std::to_string(row.max) + " " + row.unit + ")"));
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

// Whether the file's text for a number may stay as it is: it reads as the value, or it is a
// bad one (reported at start-up) and the value is still what was used instead.
bool KeepNumberText(const plat::IniFile& file, const NumberSetting& row, int value,
                    int valueAsRead) {
    const plat::IniValue v = file.Get(row.section, row.key, ValueBuffer);
    if (!v.found) {
        return false;
    }
    std::vector<std::string> ignored;
    const std::optional<int> n = ReadNumber(file, row, ignored);
    return n ? *n == value : value == valueAsRead;
}

}  // namespace

std::optional<long> ParseDecimal(const std::string& text) {
    const auto n = plat::ParseInteger(text, LONG_MIN, LONG_MAX, plat::PlusSign::Allowed);
    return n ? std::optional<long>(static_cast<long>(*n)) : std::nullopt;
}

std::string BadValueMessage(const std::string& section, const std::string& key,
                            const std::string& value, const std::string& why) {
    std::string shown = value;
    for (char& c : shown) {
        // Whatever the file holds, it must not steer the terminal.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return "[" + section + "] " + key + "=\"" + shown + "\" " + why + "; it is ignored.";
}

void Game::LoadSettingsFile() {
    SettingsFileLoaded = true;
    std::string error;
    if (!SettingsFile.Load(IniPath, &error)) {
        SettingsProblems.push_back("It cannot be read (" + error +
                                   "): the built-in settings are used, and this run's options "
                                   "and ranking cannot be saved to it.");
    }
    ReadLanguage();
}

void Game::ReadSettings() {
    SettingsFileRead = true;
    // The copy start-up read for the language serves once; any later call reads afresh.
    if (!SettingsFileLoaded) {
        LoadSettingsFile();
    }
    SettingsFileLoaded = false;
    if (const auto ms = ReadNumber(SettingsFile, IntervalSetting, SettingsProblems)) {
        SetTimerInterval(*ms);
    }
    IntervalAsRead = Timer1.Interval;
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.read == SettingRead::MissingIsOff || row.read == SettingRead::IfFound) {
            ReadSwitch(SettingsFile, row, settings, SettingsProblems);
        }
    }
    ReadVolumeAndControls();
}

void Game::ReadVolumeAndControls() {
    if (const auto level = ReadNumber(SettingsFile, VolumeSetting, SettingsProblems)) {
        settings.SoundVolume = static_cast<uint8_t>(*level);
    }
    VolumeAsRead = settings.SoundVolume;
    // The bindings are one set: read every line first, then settle them together.
    std::array<std::optional<ActionBinding>, ActionCount> lines;
    for (int a = 0; a < ActionCount; ++a) {
        const ActionInfo& info = InfoOf(static_cast<Action>(a));
        const plat::IniValue v = SettingsFile.Get(ControlsSection, info.name, ControlsBuffer);
        if (!v.found) {
            continue;
        }
        lines[static_cast<size_t>(a)] = ParseBinding(v.value);
        if (!lines[static_cast<size_t>(a)]) {
            SettingsProblems.push_back(
                BadValueMessage(ControlsSection, info.name, v.value,
                                "is not two key codes (8 to 255, or -) and a pad control"));
        }
    }
    std::vector<std::string> clashes;
    bindings = BindingsFromLines(lines, &clashes);
    for (const std::string& clash : clashes) {
        SettingsProblems.push_back("[" + std::string(ControlsSection) + "] " + clash);
    }
    BindingsAsRead = bindings;
}

void Game::CheckSceneFiles() {
    if (!SettingsFileRead) {
        ReadSettings();
    }
    settings.ScenesPresent = 1;
    for (int n = 1; n <= 6; ++n) {
        // Present means readable as a picture would be read: a folder, a FIFO or a device in its
        // place counts as missing.
        const std::string path = DataDir + "VC" + std::to_string(n) + ".kbe";
        if (!plat::CanReadRegularFile(path, MaxScenePictureBytes)) {
            settings.SceneSkip = 1;
            settings.ScenesPresent = 0;
        }
    }
    // Without every picture the stored choice does not matter: scenes stay skipped.
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.read == SettingRead::IfFoundAfterScenes && settings.*row.member == 0) {
            ReadSwitch(SettingsFile, row, settings, SettingsProblems);
        }
    }
}

void Game::ShowErrorPaused(const std::string& message) {
    // The box is modal: no tick may run inside it.
    const bool running = Timer1.Enabled;
    if (running) {
        SetTimerEnabled(false);
    }
    out.ShowError(message);
    if (running) {
        SetTimerEnabled(true);
    }
}

void Game::ReportSettingsProblems() {
    if (SettingsProblems.empty()) {
        return;
    }
    std::string message = "The settings file " + IniPath + ":";
    for (const std::string& problem : SettingsProblems) {
        message += "\n" + problem;
    }
    SettingsProblems.clear();
    ShowErrorPaused(message);
}

bool Game::WriteSettings(std::string* reason) {
    if (!PersistSettings || IniPath.empty()) {
        return true;  // a replay with its own settings, or a run without a settings file
    }
    // The player's settings folder is made when first needed; one that cannot be made is the
    // reason the write fails.
    std::string folderError;
    if (const size_t slash = IniPath.find_last_of('/'); slash != std::string::npos && slash > 0) {
        plat::MakeFolders(IniPath.substr(0, slash), &folderError);
    }
    // Read afresh: whatever else the file holds now is kept as it is.
    plat::IniFile file;
    std::string error;
    bool ok = file.Load(IniPath, &error);
    if (ok) {
        // A bad interval, reported at start-up, keeps its text while the game still runs at
        // the default it got instead.
        if (!KeepNumberText(file, IntervalSetting, Timer1.Interval, IntervalAsRead)) {
            file.Set(IntervalSetting.section, IntervalSetting.key, std::to_string(Timer1.Interval),
                     nullptr);
        }
        for (const SwitchSetting& row : SwitchSettings) {
            if (row.write == SettingWrite::Always) {
                file.Set(row.section, row.key, TrueFalse(settings.*row.member), nullptr);
            }
        }
        SetRankKeys(file);
        // Our own keys are written only where the player put them, or when they differ from
        // their default: a file from the original stays byte for byte as it was, and would get
        // their sections at its end.
        const Settings defaults;
        for (const SwitchSetting& row : SwitchSettings) {
            if (row.write != SettingWrite::WhereSetOrChanged) {
                continue;
            }
            const plat::IniValue v = file.Get(row.section, row.key, ValueBuffer);
            const std::optional<uint8_t> written = v.found ? ParseTrueFalse(v.value) : std::nullopt;
            const uint8_t now = settings.*row.member;
            // Damage reported at start-up stays as the player left it while the switch keeps
            // the default it got instead.
            const bool keep = written ? *written == now : now == defaults.*row.member;
            if (!keep) {
                file.Set(row.section, row.key, TrueFalse(now), nullptr);
            }
        }
        if (LanguageChoiceChanged) {
            file.Set(LanguageSetting.section, LanguageSetting.key, LanguageChoice, nullptr);
        }
        const bool volumeSet =
            file.Get(VolumeSetting.section, VolumeSetting.key, ValueBuffer).found;
        if (volumeSet ? !KeepNumberText(file, VolumeSetting, settings.SoundVolume, VolumeAsRead)
                      : settings.SoundVolume != defaults.SoundVolume) {
            file.Set(VolumeSetting.section, VolumeSetting.key, std::to_string(settings.SoundVolume),
                     nullptr);
        }
        // A line that already reads as the binding keeps the player's text; so does a damaged
        // one (reported at start-up) while its action is still as it was read.
        const Bindings defaultBindings = DefaultBindings();
        for (int a = 0; a < ActionCount; ++a) {
            const ActionInfo& info = InfoOf(static_cast<Action>(a));
            const ActionBinding& now = bindings[info.action];
            const plat::IniValue line = file.Get(ControlsSection, info.name, ControlsBuffer);
            const std::optional<ActionBinding> written =
                line.found ? ParseBinding(line.value) : std::nullopt;
            const bool keep = written      ? *written == now
                              : line.found ? now == BindingsAsRead[info.action]
                                           : now == defaultBindings[info.action];
            if (!keep) {
                file.Set(ControlsSection, info.name, FormatBinding(now), nullptr);
            }
        }
        ok = file.Save(IniPath, &error);
    }
    if (!ok && !folderError.empty()) {
        error = folderError;
    }
    if (!ok) {
        // The file was never half-written: what was stored before is all still there.
        out.Warn("cannot write the settings file " + IniPath + " (" + error +
                 "); options and ranking of this run are not saved");
        if (reason != nullptr) {
            *reason = error;
        }
    }
    return ok;
}

void Game::SaveSettingsNow() {
    std::string reason;
    if (WriteSettings(&reason) || SettingsWriteFailureShown) {
        return;
    }
    // Saving right away is there so that nothing earned is lost: the player must know when it
    // was not saved, once.
    SettingsWriteFailureShown = true;
    ShowErrorPaused("The settings file " + IniPath + " cannot be written (" + reason +
                    "), so this run's options and ranking are not saved.");
}

}  // namespace orv
