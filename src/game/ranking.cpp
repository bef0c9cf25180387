// The five-entry ranking: stored in the settings file, extended by EnterRanking.
#include <array>
#include <cstdio>
#include <string>

#include "game/game.h"
#include "game/settings_values.h"
#include "platform/ini_profile.h"

namespace orv {

namespace {

// Rank values and names are at most eight characters.
constexpr int RankBuffer = 9;

constexpr std::array<RankEntry, 5> BuiltInTable = {{{50, 8}, {40, 6}, {30, 5}, {20, 4}, {10, 3}}};
const std::array<const char*, 5> BuiltInNames = {"AAA", "BBB", "CCC", "DDD", "EEE"};

// The byte cut may split a multi-byte character; drop its incomplete tail.
std::string WithoutBrokenTail(std::string s) {
    size_t start = s.size();
    while (start > 0 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) {
        --start;
    }
    if (start == 0) {
        return s;
    }
    const auto lead = static_cast<unsigned char>(s[start - 1]);
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (s.size() - (start - 1) < need) {
        s.resize(start - 1);
    }
    return s;
}

}  // namespace

void Game::LoadRanking() {
    RankNames.clear();
    bool anyKey = false;
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        const plat::IniValue name =
            plat::ReadProfileString("Rank", "Name" + n, IniPath, RankBuffer);
        RankNames.push_back(name.found ? WithoutBrokenTail(name.value) : std::string());
        anyKey = anyKey || name.found;
        for (const char* word : {"Point", "Stage"}) {
            const std::string key = word + n;
            const plat::IniValue v = plat::ReadProfileString("Rank", key, IniPath, RankBuffer);
            if (!v.found) {
                continue;
            }
            anyKey = true;
            const std::optional<long> number = ParseDecimal(v.value);
            if (!number) {
                ReportBadNumber(IniPath, "Rank", key, v.value);
                continue;
            }
            // Only the low byte is kept: 300 gives 44, -1 gives 255.
            uint8_t& field = word[0] == 'P' ? RankTable[i].Point : RankTable[i].Stage;
            field = static_cast<uint8_t>(static_cast<unsigned long>(*number) & 0xFFu);
        }
    }
    if (!anyKey) {
        // A fresh install shows the built-in pilots rather than five empty rows.
        ResetRanking();
        return;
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

bool Game::WriteRankKeys() {
    CompleteRankNames();
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        if (!plat::WriteProfileString("Rank", "Point" + n, std::to_string(RankTable[i].Point),
                                      IniPath) ||
            !plat::WriteProfileString("Rank", "Stage" + n, std::to_string(RankTable[i].Stage),
                                      IniPath) ||
            !plat::WriteProfileString("Rank", "Name" + n, RankNames[i], IniPath)) {
            return false;
        }
    }
    return true;
}

void Game::SaveRanking() {
    if (!WriteRankKeys()) {
        std::fprintf(stderr, "orvalis: cannot write the ranking to %s\n", IniPath.c_str());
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
    const std::string caption = "Rank In " + std::to_string(RankSlot + 1);
    std::string name;
    do {
        name = host.AskPilotName(caption);
    } while (name.empty());
    SetTimerEnabled(true);
    for (int j = 4; j > RankSlot; --j) {
        RankTable[j] = RankTable[j - 1];
        RankNames[j] = RankNames[j - 1];
    }
    RankTable[RankSlot] = {s.Score, s.MissionNo};
    RankNames[RankSlot] = name;
}

void Game::ResetRanking() {
    RankTable = BuiltInTable;
    RankNames.assign(BuiltInNames.begin(), BuiltInNames.end());
}

}  // namespace orv
