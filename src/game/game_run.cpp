#include "game/game_run.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "game/state_dump.h"
#include "platform/bitmap_file.h"
#include "platform/text.h"

namespace orv {

namespace {

const char* TrueFalse(uint8_t flag) {
    return flag != 0 ? "True" : "False";
}

std::optional<uint8_t> FlagOf(const std::string& text) {
    if (text == "True") {
        return 1;
    }
    if (text == "False") {
        return 0;
    }
    return std::nullopt;
}

// Whole text as a number in [low, high]; "7abc" and "4294967301" are no missions.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
    const auto n = plat::ParseInteger(text, low, high);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// A pilot name between double quotes, so blanks around it survive; \\, \" and \xHH inside.
std::string QuoteName(const std::string& name) {
    return "\"" + plat::Escape(name, '"', false) + "\"";
}

std::optional<std::string> UnquoteName(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return std::nullopt;
    }
    return plat::Unescape(text.substr(1, text.size() - 2), '"');
}

// "50 8 \"AAA\"": points, mission reached and the quoted name of one ranking entry.
bool ParseRankLine(std::string_view text, RankEntry* entry, std::string* name) {
    const size_t first = text.find(' ');
    const size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    const auto point = NumberIn(text.substr(0, first), 0, 255);
    const auto stage = NumberIn(text.substr(first + 1, second - first - 1), 0, 255);
    const auto unquoted = UnquoteName(text.substr(second + 1));
    if (!point || !stage || !unquoted) {
        return false;
    }
    *entry = {static_cast<uint8_t>(*point), static_cast<uint8_t>(*stage)};
    *name = *unquoted;
    return true;
}

}  // namespace

bool RecordedSettings::CarriesSettings() const {
    return sound || lite || sceneSkip || scenesPresent || rankTable;
}

bool ParseRecordedSettings(const DemoScript& script, RecordedSettings* out, std::string* error) {
    RecordedSettings r;
    std::array<RankEntry, 5> table{};
    std::array<std::optional<std::string>, 5> names;
    auto fail = [error](const std::string& why) {
        *error = why;
        return false;
    };
    for (const auto& [key, value] : script.Headers()) {
        std::optional<uint8_t>* flag = key == "sound"    ? &r.sound
                                       : key == "lite"   ? &r.lite
                                       : key == "skip"   ? &r.sceneSkip
                                       : key == "scenes" ? &r.scenesPresent
                                                         : nullptr;
        if (key == "mission") {
            const auto mission = NumberIn(value, 1, 12);
            if (!mission) {
                return fail("bad mission header '" + value.substr(0, 40) +
                            "' (a mission is 1..12)");
            }
            r.mission = *mission;
        } else if (flag != nullptr) {
            *flag = FlagOf(value);
            if (!*flag) {
                return fail("bad " + key + " header (True or False)");
            }
        } else if (key.size() == 5 && key.starts_with("rank") && key[4] >= '0' && key[4] <= '4') {
            const int i = key[4] - '0';
            std::string name;
            if (!ParseRankLine(value, &table[i], &name)) {
                return fail("bad " + key + " header (points, mission and a quoted name)");
            }
            names[i] = name;
        }
    }
    size_t rankLines = 0;
    for (const auto& n : names) {
        rankLines += n.has_value();
    }
    if (rankLines != 0 && rankLines != names.size()) {
        return fail("the ranking header needs all five entries");
    }
    if (rankLines != 0) {
        r.rankTable = table;
        for (const auto& n : names) {
            r.rankNames.push_back(*n);
        }
    }
    *out = std::move(r);
    return true;
}

std::vector<std::pair<std::string, std::string>> RecordingHeader(const Game& game, int mission) {
    std::vector<std::pair<std::string, std::string>> header;
    if (mission != 0) {
        header.emplace_back("mission", std::to_string(mission));
    }
    header.emplace_back("sound", TrueFalse(game.settings.SoundEnabled));
    header.emplace_back("lite", TrueFalse(game.settings.LiteMode));
    header.emplace_back("skip", TrueFalse(game.settings.SceneSkip));
    header.emplace_back("scenes", TrueFalse(game.settings.ScenesPresent));
    for (size_t i = 0; i < game.RankTable.size(); ++i) {
        const std::string name = i < game.RankNames.size() ? game.RankNames[i] : std::string();
        header.emplace_back("rank" + std::to_string(i),
                            std::to_string(game.RankTable[i].Point) + " " +
                                std::to_string(game.RankTable[i].Stage) + " " + QuoteName(name));
    }
    return header;
}

GameRun::GameRun(Host& host, RunOptions options)
    : options_(std::move(options)),
      paths_(ResolvePaths(options_.exePath, options_.settingsPath)),
      out_(host),
      answers_(host, *this),
      unwatched_(host),
      game_(options_.automated ? static_cast<Output&>(unwatched_) : host, answers_, paths_) {
    if (options_.builtInSettings) {
        game_.IniPath.clear();
        game_.PersistSettings = false;
    }
}

bool GameRun::Fail(int status, const std::string& message) {
    out_.Warn(message);
    exitStatus_ = status;
    return false;
}

bool GameRun::Start() {
    RecordedSettings recorded;
    if (!options_.scriptPath.empty()) {
        std::string error;
        auto script = DemoScript::Load(options_.scriptPath, &error);
        if (!script) {
            return Fail(2, error);
        }
        if (!ParseRecordedSettings(*script, &recorded, &error)) {
            return Fail(2, options_.scriptPath + ": " + error);
        }
        // A recording made in a practice mission replays from the same mission.
        if (options_.mission == 0) {
            options_.mission = recorded.mission;
        }
        driver_.SetScript(std::move(*script));
    }
    // The first run of an installed game starts from the shipped settings. A replay that brings
    // its own settings, and the tools' built-in settings, leave the player's files alone.
    if (!options_.builtInSettings && !recorded.CarriesSettings()) {
        if (std::string error; !CopyFirstSettings(paths_, &error)) {
            out_.Warn("cannot start from the default settings: " + error);
        }
    }
    if (!game_.FormCreate()) {
        exitStatus_ = 1;
        return false;
    }
    if (recorded.CarriesSettings()) {
        ApplyRecordedSettings(recorded);
    }
    if (options_.automated) {
        game_.ReportSettingsProblems();  // at once: no window may ever show
    }
    if (options_.mission != 0) {
        // As if Start had been chosen on the title with this mission number.
        game_.StartNewGame(static_cast<uint8_t>(options_.mission));
        game_.FirstTitleFrame = 0;
        game_.out.ReleaseSplash();
    }
    if (!options_.recordPath.empty()) {
        record_.open(options_.recordPath, std::ios::binary | std::ios::trunc);
        if (!record_) {
            return Fail(2, "cannot write " + options_.recordPath + ": " + std::strerror(errno));
        }
        driver_.StartRecording(record_, RecordingHeader(game_, options_.mission));
    }
    return true;
}

void GameRun::ApplyRecordedSettings(const RecordedSettings& recorded) {
    Settings& s = game_.settings;
    s.SoundEnabled = recorded.sound.value_or(s.SoundEnabled);
    s.LiteMode = recorded.lite.value_or(s.LiteMode);
    s.SceneSkip = recorded.sceneSkip.value_or(s.SceneSkip);
    s.ScenesPresent = recorded.scenesPresent.value_or(s.ScenesPresent);
    if (recorded.rankTable) {
        game_.RankTable = *recorded.rankTable;
        game_.RankNames = recorded.rankNames;
    }
    // A replay is not the player's game: what it ranks or changes must not reach their file.
    game_.PersistSettings = false;
}

bool GameRun::Tick(plat::KeySource& liveKeys) {
    driver_.Tick(liveKeys);
    return !(options_.ticks && driver_.Ticks() >= static_cast<uint64_t>(*options_.ticks));
}

void GameRun::LiveRelease(int virtualKey) {
    if (!driver_.HasScript()) {
        driver_.LiveRelease(virtualKey);
    }
}

void GameRun::LiveEvent(Release event) {
    if (!driver_.HasScript()) {
        driver_.LiveEvent(event);
    }
}

uint64_t GameRun::ScriptTicks() const {
    const DemoScript* script = driver_.Script();
    return script != nullptr ? script->TickCount() : 0;
}

std::string GameRun::RunTimedemo() {
    uint64_t ticks = ScriptTicks();
    if (options_.ticks) {
        ticks = std::min<uint64_t>(ticks, static_cast<uint64_t>(*options_.ticks));
    }
    FixedKeys none;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < ticks; ++i) {
        driver_.Tick(none);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[96];
    std::snprintf(line, sizeof line, "%llu ticks in %.1f ms (%.0f ticks/s)",
                  static_cast<unsigned long long>(ticks), ms,
                  ms > 0 ? static_cast<double>(ticks) * 1000.0 / ms : 0.0);
    return line;
}

void GameRun::Close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    driver_.FinishRecording();
    if (record_.is_open()) {
        record_.close();
        if (!record_) {
            Fail(1, "cannot write " + options_.recordPath);
        }
    }
    if (!options_.dumpStatePath.empty()) {
        std::string error;
        if (!plat::ReplaceFileBytes(options_.dumpStatePath, DumpState(), &error)) {
            Fail(1, error);
        }
    }
    game_.FormClose();
}

bool GameRun::MayClose(bool ask) {
    return closed_ || !ask || game_.FormCloseQuery();
}

bool GameRun::FocusLost() {
    if (closed_ || !game_.PausesOnFocusLoss()) {
        return false;
    }
    LiveRelease(VkP);
    return true;
}

std::string GameRun::DumpState() const {
    return DumpStateJson(game_);
}

bool GameRun::Answers::AskQuit() {
    return !run_.Watched() || outer_.AskQuit();
}

std::string GameRun::Answers::AskPilotName(const std::string& caption) {
    std::string name;
    if (const auto scripted = run_.driver_.NextScriptedName(); scripted && !scripted->empty()) {
        name = *scripted;
    } else if (!run_.Watched()) {
        name = DefaultPilotName;  // nobody is there to type, and the recording has no name left
    } else {
        name = outer_.AskPilotName(caption);
    }
    if (!name.empty()) {
        run_.driver_.RecordName(name);
    }
    return name;
}

bool GameRun::Answers::ShowOptionsDialog(OptionsDialogState& state) {
    OptionsAnswer answer;
    if (!run_.TakesLiveInput()) {
        // A script brings its answers; without one the dialog counts as cancelled.
        if (const auto scripted = run_.driver_.NextScriptedOptions()) {
            answer = *scripted;
            answer.state.sceneSkipEnabled = state.sceneSkipEnabled;
        }
    } else {
        answer.state = state;
        answer.ok = outer_.ShowOptionsDialog(answer.state);
    }
    if (answer.ok) {
        state = answer.state;
    }
    run_.driver_.RecordOptions(answer);
    return answer.ok;
}

}  // namespace orv
