#include "game/game_run.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "game/state_dump.h"
#include "platform/bitmap_file.h"

namespace orv {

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
    recorded.ApplyTo(game_.settings);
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
