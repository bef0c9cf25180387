#include "game/game_run.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "game/state_dump.h"
#include "platform/bitmap_file.h"
#include "platform/text.h"

namespace orv {

std::optional<long> ParseTickCount(std::string_view text) {
    const auto n = plat::ParseInteger(text, 0, LONG_MAX);
    return n ? std::optional<long>(static_cast<long>(*n)) : std::nullopt;
}

GameRun::GameRun(Host& host, RunOptions options)
    : options_(std::move(options)),
      paths_(ResolvePaths(options_.exePath, options_.settingsPath)),
      out_(host),
      answers_(host, *this),
      outgoing_(host, *this),
      game_(outgoing_, answers_, paths_) {
    game_.WantedLanguages = options_.languages;
    if (options_.builtInSettings) {
        game_.IniPath.clear();
        game_.PersistSettings = false;
    }
    if (paths_.InMemory && options_.settingsPath.empty()) {
        game_.PersistSettings = false;  // IniPath is where the settings came from, not ours
    }
}

bool GameRun::Fail(int status, const std::string& message) {
    out_.Warn(message);
    exitStatus_ = status;
    return false;
}

bool GameRun::Start() {
    if (paths_.InMemory && !options_.builtInSettings) {
        out_.Warn(std::string("no home folder ($HOME is unset or not absolute, and the user "
                              "database names none): this run's ") +
                  (options_.settingsPath.empty()
                       ? "settings, ranking, bonus pictures and completion record are"
                       : "bonus pictures and completion record are") +
                  " not saved");
    }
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
        if (options_.timedemo && TimedemoTicks() > ReplayTickCap) {
            return Fail(2, options_.scriptPath + ": " + std::to_string(TimedemoTicks()) +
                               " ticks; a replay at full speed plays at most " +
                               std::to_string(ReplayTickCap) + " (an hour of play)");
        }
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
        std::string error;
        if (!record_.Open(options_.recordPath, &error)) {
            return Fail(2, "cannot write " + options_.recordPath + ": " + error);
        }
        driver_.StartRecording(record_.Stream(), RecordingHeader(game_, options_.mission));
    }
    return true;
}

void GameRun::ApplyRecordedSettings(const RecordedSettings& recorded) {
    recorded.ApplyTo(game_.settings);
    if (recorded.rankTable) {
        game_.RankTable = *recorded.rankTable;
        game_.RankNames.clear();
        for (const std::string& name : recorded.rankNames) {
            game_.RankNames.push_back(NameAsTyped(name));
        }
        game_.CompleteRankNames();  // a name that cleans to nothing
    }
    // A replay is not the player's game: what it ranks, changes or completes must not reach
    // their files.
    game_.PersistSettings = false;
    game_.UserDir.clear();
}

bool GameRun::Tick(plat::KeySource& liveKeys) {
    driver_.Tick(liveKeys);
    return !(options_.ticks && driver_.Ticks() >= static_cast<uint64_t>(*options_.ticks));
}

void GameRun::Live(Command command) {
    if (!driver_.HasScript()) {
        driver_.Live(command);
    }
}

uint64_t GameRun::ScriptTicks() const {
    const DemoScript* script = driver_.Script();
    return script != nullptr ? script->TickCount() : 0;
}

uint64_t GameRun::TimedemoTicks() const {
    uint64_t ticks = ScriptTicks();
    if (options_.ticks) {
        ticks = std::min<uint64_t>(ticks, static_cast<uint64_t>(*options_.ticks));
    }
    return ticks;
}

std::string GameRun::RunTimedemo(const std::function<bool()>& stop) {
    const uint64_t planned = TimedemoTicks();
    FixedKeys none;
    const auto start = std::chrono::steady_clock::now();
    uint64_t ticks = 0;
    for (; ticks < planned; ++ticks) {
        // Looked at every 256 ticks: a fraction of a millisecond.
        if ((ticks & 0xFF) == 0 && stop()) {
            break;
        }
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
    if (record_.IsOpen()) {
        std::string error;
        if (!record_.Commit(&error)) {
            Fail(1, "cannot write " + options_.recordPath + ": " + error);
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
    Live(Command::Pause);
    return true;
}

std::string GameRun::DumpState() const {
    return DumpStateJson(game_);
}

void GameRun::Outgoing::ShowError(const std::string& message) {
    if (!run_.Watched()) {
        outer_.Warn(message);
        return;
    }
    LiveInput::ModalScope box(run_.input_);
    outer_.ShowError(message);
}

bool GameRun::Answers::AskQuit() {
    if (!run_.Watched()) {
        return true;
    }
    LiveInput::ModalScope dialog(run_.input_);
    return outer_.AskQuit();
}

std::string GameRun::Answers::AskPilotName(const std::string& caption) {
    std::string name;
    std::vector<Command> during;
    if (const auto scripted = run_.driver_.NextScriptedName(&during);
        scripted && !scripted->empty()) {
        run_.driver_.DeliverDuring(during);
        name = *scripted;
    } else if (!run_.Watched()) {
        name = DefaultPilotName;  // nobody is there to type, and the recording has no name left
    } else {
        LiveInput::ModalScope dialog(run_.input_);
        run_.driver_.BeginDialog();
        name = outer_.AskPilotName(caption);
        run_.driver_.EndDialog();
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
        std::vector<Command> during;
        if (const auto scripted = run_.driver_.NextScriptedOptions(&during)) {
            run_.driver_.DeliverDuring(during);
            // What an answer does not hold (one of an older format) stays as the dialog was
            // filled.
            OptionsDialogState answered = state;
            ApplyOptionsAnswer(*scripted, answered);
            answer = AnswerOf(scripted->ok, answered);
        }
    } else {
        OptionsDialogState answered = state;
        bool ok = false;
        {
            LiveInput::ModalScope dialog(run_.input_);
            run_.driver_.BeginDialog();
            ok = outer_.ShowOptionsDialog(answered);
            run_.driver_.EndDialog();
        }
        answer = AnswerOf(ok, answered);
    }
    if (answer.ok) {
        state = answer.state;
    }
    run_.driver_.RecordOptions(answer);
    return answer.ok;
}

}  // namespace orv
