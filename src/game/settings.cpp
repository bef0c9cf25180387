// The settings file: options read once at start-up, the whole file written back in one step at
// close and whenever something the player would hate to lose has changed.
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

// Option values are at most five characters.
constexpr int OptionBuffer = 6;
// A control's value: two key codes and a pad control's name.
constexpr int ControlsBuffer = 64;

void ReadSwitch(const plat::IniFile& file, const SwitchSetting& row, Settings& settings) {
    const plat::IniValue v = file.Get(row.section, row.key, OptionBuffer);
    if (v.found || row.read == SettingRead::MissingIsOff) {
        // Exactly "True": files written by the game never hold anything else for on.
        settings.*row.member = v.value == TrueText ? 1 : 0;
    }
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

void Game::ReadSettings() {
    SettingsFileRead = true;
    std::string error;
    if (!SettingsFile.Load(IniPath, &error)) {
        SettingsProblems.push_back("It cannot be read (" + error +
                                   "): the built-in settings are used, and this run's options "
                                   "and ranking cannot be saved to it.");
    }
    const NumberSetting& timer = IntervalSetting;
    const plat::IniValue interval = SettingsFile.Get(timer.section, timer.key, OptionBuffer);
    if (interval.found) {
        const std::optional<long> ms = ParseDecimal(interval.value);
        // A hand-edited file must not stop the game: a bad value counts as missing.
        if (!ms) {
            SettingsProblems.push_back(
                BadValueMessage(timer.section, timer.key, interval.value, "is not a number"));
        } else if (*ms < 0) {
            SettingsProblems.push_back(
                BadValueMessage(timer.section, timer.key, interval.value,
                                "is out of range (milliseconds, 1 or more)"));
        } else if (*ms == 0) {
            // The timer would never fire again: the game would stand still for good.
            SettingsProblems.push_back(
                BadValueMessage(timer.section, timer.key, interval.value, "would stop the game"));
        } else {
            SetTimerInterval(static_cast<int>(*ms));
        }
    }
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.read == SettingRead::MissingIsOff || row.read == SettingRead::IfFound) {
            ReadSwitch(SettingsFile, row, settings);
        }
    }
    ReadVolumeAndControls();
}

void Game::ReadVolumeAndControls() {
    const NumberSetting& volume = VolumeSetting;
    const plat::IniValue level = SettingsFile.Get(volume.section, volume.key, OptionBuffer);
    if (level.found) {
        if (const auto n = plat::ParseInteger(level.value, 0, MaxVolume)) {
            settings.SoundVolume = static_cast<uint8_t>(*n);
        } else {
            SettingsProblems.push_back(BadValueMessage(volume.section, volume.key, level.value,
                                                       "is not a volume (0 to 100)"));
        }
    }
    for (int a = 0; a < ActionCount; ++a) {
        const ActionInfo& info = InfoOf(static_cast<Action>(a));
        const plat::IniValue v = SettingsFile.Get(ControlsSection, info.name, ControlsBuffer);
        if (!v.found) {
            continue;
        }
        const std::optional<ActionBinding> binding = ParseBinding(v.value);
        if (!binding) {
            SettingsProblems.push_back(
                BadValueMessage(ControlsSection, info.name, v.value,
                                "is not two key codes (8 to 255, or -) and a pad control"));
            continue;
        }
        // A key or control bound twice would do only its first action: keep the later one
        // from taking it, so the file's first word counts.
        ActionBinding taken = *binding;
        for (KeyCode& k : taken.keys) {
            if (const auto other = ActionOfKey(bindings, k); other && *other != info.action) {
                k = 0;
            }
        }
        if (taken.pad) {
            if (const auto other = ActionOfPad(bindings, *taken.pad);
                other && *other != info.action) {
                taken.pad.reset();
            }
        }
        bindings[info.action] = taken;
    }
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
            ReadSwitch(SettingsFile, row, settings);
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
        file.Set(IntervalSetting.section, IntervalSetting.key, std::to_string(Timer1.Interval),
                 nullptr);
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
            if (row.write == SettingWrite::WhereSetOrChanged &&
                (settings.*row.member != defaults.*row.member ||
                 file.Get(row.section, row.key, OptionBuffer).found)) {
                file.Set(row.section, row.key, TrueFalse(settings.*row.member), nullptr);
            }
        }
        const NumberSetting& volume = VolumeSetting;
        if (settings.SoundVolume != defaults.SoundVolume ||
            file.Get(volume.section, volume.key, OptionBuffer).found) {
            file.Set(volume.section, volume.key, std::to_string(settings.SoundVolume), nullptr);
        }
        const Bindings defaultBindings = DefaultBindings();
        for (int a = 0; a < ActionCount; ++a) {
            const ActionInfo& info = InfoOf(static_cast<Action>(a));
            if (bindings[info.action] != defaultBindings[info.action] ||
                file.Get(ControlsSection, info.name, ControlsBuffer).found) {
                file.Set(ControlsSection, info.name, FormatBinding(bindings[info.action]), nullptr);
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
