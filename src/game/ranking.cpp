// The five-entry ranking: stored in the settings file, extended by EnterRanking.
#include <array>
#include <climits>
#include <string>
#include <string_view>

#include "game/dialogs.h"
#include "game/game.h"
#include "game/settings_values.h"
#include "platform/cp932.h"

namespace orv {

namespace {

// The ranking's section of the settings file and its keys (Name0, Point0, Stage0, ... Stage4).
constexpr const char* RankSection = "Rank";
constexpr const char* NameKey = "Name";
constexpr const char* PointKey = "Point";
constexpr const char* StageKey = "Stage";

// Rank values and names are at most eight bytes.
constexpr int RankBuffer = 9;
constexpr size_t NameBytes = RankBuffer - 1;

constexpr std::array<RankEntry, 5> BuiltInTable = {{{50, 8}, {40, 6}, {30, 5}, {20, 4}, {10, 3}}};
const std::array<const char*, 5> BuiltInNames = {"AAA", "BBB", "CCC", "DDD", "EEE"};

// A line break in a name would end its line in the settings file and start a new one there.
std::string WithoutControls(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
        }
    }
    return out;
}

// A name from the settings file: its bytes are CP932.
std::string NameFromFile(std::string_view bytes) {
    return WithoutControls(plat::Cp932ToUtf8(bytes));
}

}  // namespace

std::string NameAsTyped(std::string_view typed) {
    return NameFromFile(plat::Utf8ToCp932(WithoutControls(typed)));
}

void Game::LoadRanking() {
    if (!SettingsFileRead) {
        ReadSettings();
    }
    RankNames.clear();
    // Without a stored ranking every entry is empty (0 points, mission 0); only the names are
    // filled in below.
    RankTable = {};
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        const plat::IniValue name = SettingsFile.Get(RankSection, NameKey + n, RankBuffer);
        if (name.found) {
            // The byte cut may split a double-byte character: drop its lead byte.
            const std::string_view bytes(name.value);
            const std::string text =
                NameFromFile(bytes.substr(0, plat::Cp932CharBoundary(bytes, NameBytes)));
            // Names found are appended: a missing Name0 lets Name1 take the first place.
            if (!text.empty()) {
                RankNames.push_back(text);
            }
        }
        for (const char* word : {PointKey, StageKey}) {
            const std::string key = word + n;
            const plat::IniValue v = SettingsFile.Get(RankSection, key, RankBuffer);
            if (!v.found) {
                continue;
            }
            const std::optional<long> number = ParseDecimal(v.value);
            if (!number) {
                SettingsProblems.push_back(
                    BadValueMessage(RankSection, key, v.value, "is not a number"));
                continue;
            }
            // Only the low byte is kept: 300 gives 44, -1 gives 255.
            uint8_t& field = word == PointKey ? RankTable[i].Point : RankTable[i].Stage;
            field = static_cast<uint8_t>(static_cast<unsigned long>(*number) & 0xFFu);
        }
    }
    CompleteRankNames();
}

void Game::CompleteRankNames() {
    RankNames.resize(5);
    for (size_t i = 0; i < 5; ++i) {
        if (RankNames[i].empty()) {
            RankNames[i] = BuiltInNames[i];
        }
    }
}

void Game::SetRankKeys(plat::IniFile& file) {
    CompleteRankNames();
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        file.Set(RankSection, PointKey + n, std::to_string(RankTable[i].Point), nullptr);
        file.Set(RankSection, StageKey + n, std::to_string(RankTable[i].Stage), nullptr);
        // A name that reads as the one stored keeps its bytes: CP932 has characters with two
        // codes, and a name read from a longer value is written back as read.
        const plat::IniValue stored = file.Get(RankSection, NameKey + n, INT_MAX);
        // The stored bytes are kept where they give the same name, unless they hold a
        // control byte (a NUL, say) that the file cannot take back: then the clean name.
        const bool storedIsClean = WithoutControls(stored.value).size() == stored.value.size();
        const std::string bytes =
            stored.found && storedIsClean && NameFromFile(stored.value) == RankNames[i]
                ? stored.value
                : plat::Utf8ToCp932(RankNames[i]);
        std::string error;
        if (!file.Set(RankSection, NameKey + n, bytes, &error)) {
            out.Warn("the name of ranking entry " + std::to_string(i + 1) + " is not saved: it " +
                     error);
        }
    }
}

void Game::EnterRanking() {
    uint8_t RankSlot = 5;
    for (int i = 4; i >= 0; --i) {
        // Strictly below: an equal score goes under the older entry.
        if (RankTable[i].Point < s.Score) {
            RankSlot = static_cast<uint8_t>(i);
        }
    }
    if (RankSlot == 5) {
        return;
    }
    CompleteRankNames();
    // No tick may run inside the dialog's message loop.
    SetTimerEnabled(false);
    const std::string caption =
        plat::FormatText(Tr(RankCaption), {std::to_string(RankSlot + 1)});
    std::string name;
    do {
        name = NameAsTyped(questions.AskPilotName(caption));
    } while (name.empty());
    SetTimerEnabled(true);
    for (int j = 4; j > RankSlot; --j) {
        RankTable[j] = RankTable[j - 1];
        RankNames[j] = RankNames[j - 1];
    }
    RankTable[RankSlot] = {s.Score, s.MissionNo};
    RankNames[RankSlot] = name;
    // Saved at once: a crash or a logout must not cost the player this entry.
    SaveSettingsNow();
}

void Game::ResetRanking() {
    RankTable = BuiltInTable;
    RankNames.assign(BuiltInNames.begin(), BuiltInNames.end());
}

}  // namespace orv
