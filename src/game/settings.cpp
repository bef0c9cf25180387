// The settings file: options read once at start-up and written once at close.
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "game/game.h"
#include "game/scene_file.h"
#include "game/settings_values.h"
#include "platform/file_read.h"
#include "platform/ini_profile.h"

namespace orv {

namespace {

// Option values are at most five characters.
constexpr int OptionBuffer = 6;

uint8_t IsTrue(const plat::IniValue& v) {
    // Exactly "True": files written by the game never hold anything else for on.
    return v.value == "True" ? 1 : 0;
}

const char* TrueFalse(uint8_t flag) {
    return flag == 1 ? "True" : "False";
}

}  // namespace

std::optional<long> ParseDecimal(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    if (i == text.size() || text.size() > 12) {
        return std::nullopt;
    }
    long value = 0;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[k] - '0');
    }
    return text[0] == '-' ? -value : value;
}

void ReportBadNumber(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) {
    // A hand-edited file must not stop the game: the value counts as missing.
    std::fprintf(stderr, "orvalis: %s: [%s] %s=\"%s\" is not a number; ignored\n", file.c_str(),
                 section.c_str(), key.c_str(), value.c_str());
}

void Game::ReadSettings() {
    const plat::IniValue interval =
        plat::ReadProfileString("Timer", "Interval", IniPath, OptionBuffer);
    if (interval.found) {
        const std::optional<long> ms = ParseDecimal(interval.value);
        // A negative interval would never tick; it is as unusable as text.
        if (ms && *ms >= 0) {
            SetTimerInterval(static_cast<int>(*ms));
        } else {
            ReportBadNumber(IniPath, "Timer", "Interval", interval.value);
        }
    }
    settings.SoundEnabled =
        IsTrue(plat::ReadProfileString("Sound", "SoundOn", IniPath, OptionBuffer));
    settings.MeterEnabled = IsTrue(plat::ReadProfileString("Meter", "On", IniPath, OptionBuffer));
    // [English] On=True means Japanese titles; older files depend on this pairing.
    settings.JapaneseRankTitles =
        IsTrue(plat::ReadProfileString("English", "On", IniPath, OptionBuffer));
    const plat::IniValue lite = plat::ReadProfileString("Lite", "On", IniPath, OptionBuffer);
    if (lite.found) {
        settings.LiteMode = IsTrue(lite);
    }
}

void Game::CheckSceneFiles() {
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
    if (settings.SceneSkip == 0) {
        const plat::IniValue skip = plat::ReadProfileString("Skip", "On", IniPath, OptionBuffer);
        if (skip.found) {
            settings.SceneSkip = IsTrue(skip);
        }
    }
}

void Game::WriteSettings() {
    if (!PersistSettings) {
        return;
    }
    const std::pair<const char*, const char*> flags[] = {
        {"Sound", "SoundOn"}, {"Meter", "On"}, {"English", "On"}, {"Lite", "On"}, {"Skip", "On"}};
    const uint8_t values[] = {settings.SoundEnabled, settings.MeterEnabled,
                              settings.JapaneseRankTitles, settings.LiteMode, settings.SceneSkip};
    bool ok =
        plat::WriteProfileString("Timer", "Interval", std::to_string(Timer1.Interval), IniPath);
    for (size_t i = 0; ok && i < std::size(flags); ++i) {
        ok = plat::WriteProfileString(flags[i].first, flags[i].second, TrueFalse(values[i]),
                                      IniPath);
    }
    ok = ok && WriteRankKeys();
    if (!ok) {
        // Each write replaces the file whole, so what was stored before is still there.
        std::fprintf(stderr,
                     "orvalis: cannot write the settings file %s; options and ranking "
                     "of this run are not saved\n",
                     IniPath.c_str());
    }
}

}  // namespace orv
