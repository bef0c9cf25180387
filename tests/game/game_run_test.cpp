// A run of the game: recordings carry what steers the game, and the dialogs are answered from them.
#include "game/game_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

using orv::OptionsAnswer;
using orvtest::FakeHost;

orv::RunOptions Options(const std::string& script = "", const std::string& record = "") {
    orv::RunOptions o;
    o.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    o.builtInSettings = true;
    o.scriptPath = script;
    o.recordPath = record;
    o.automated = !script.empty();
    return o;
}

TEST(OptionsAnswer, RoundTripsAndRefusesDamagedAnswers) {
    orv::OptionsDialogState state = orvtest::DialogState(2, true, false, true, true, false);
    state.rankResetRequested = true;
    state.settings.SoundVolume = 40;
    orv::BindKey(state.bindings, orv::Action::Lasers, 0, 59);
    for (const OptionsAnswer& a : {orv::AnswerOf(false, state), orv::AnswerOf(true, state)}) {
        const std::string text = orv::FormatOptionsAnswer(a);
        const auto back = orv::ParseOptionsAnswer(text, orv::RecordingFormatVersion);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(orv::FormatOptionsAnswer(*back), text);
        EXPECT_EQ(back->given, a.given);
        orv::OptionsDialogState applied;
        applied.settings.ScenesPresent = 1;  // found out at start-up, never answered
        orv::ApplyOptionsAnswer(*back, applied);
        EXPECT_EQ(applied == state, a.ok) << text;
    }
    // The keys of the oldest format first, as they have always been written.
    EXPECT_TRUE(orv::FormatOptionsAnswer(orv::AnswerOf(true, state))
                    .starts_with("wait=2 sound=1 meter=0 japanese=1 lite=1 skip=0 reset=1 "
                                 "rumble=1 volume=40 TurnLeft=87,113,DpadLeft "))
        << orv::FormatOptionsAnswer(orv::AnswerOf(true, state));

    const std::string older = "wait=2 sound=1 meter=0 japanese=1 lite=1 skip=0 reset=1";
    struct Case {
        std::string text;
        int format;
        bool good;
    };
    const Case cases[] = {
        {older, 1, true},
        {older, 2, true},
        {older, 3, false},  // the pad's shake, the volume and the keys are missing
        {orv::FormatOptionsAnswer(orv::AnswerOf(true, state)), 2, false},  // keys of a later format
        {"cancel", 1, true},
        {"", 2, false},
        {"wait=5 sound=1 meter=0 japanese=1 lite=1 skip=0 reset=1", 2, false},
        {"wait=2 sound=2 meter=0 japanese=1 lite=1 skip=0 reset=1", 2, false},
        {"wait=2 sound=1 meter=0 japanese=1 lite=1 skip=0", 2, false},
        {older + " extra=1", 2, false},
        {"Cancel", 2, false},
        // One key seven times, or one key twice and another missing: as many words, still no
        // answer.
        {"sound=1 sound=1 sound=1 sound=1 sound=1 sound=1 sound=1", 2, false},
        {"wait=2 wait=2 meter=0 japanese=1 lite=1 skip=0 reset=1", 2, false},
        {"wait=2 sound=1 sound=0 japanese=1 lite=1 skip=0 reset=1", 2, false},
        {older + " rumble=1 volume=101", 3, false},
        {"Lasers=59,53 " + older, 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orv::ParseOptionsAnswer(c.text, c.format).has_value(), c.good)
            << c.text << " in format " << c.format;
    }
}

// One recording of each format with an options answer replays: an answer holds the keys of its
// format, and what it does not hold stays as the player replaying it has it.
TEST(OptionsAnswer, ARecordingOfEachFormatReplaysItsAnswer) {
    for (int format = 1; format <= orv::RecordingFormatVersion; ++format) {
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string fixture = std::string(ORVALIS_SOURCE_DIR) +
                                    "/tests/game/recordings/options_format" +
                                    std::to_string(format) + ".txt";
        FakeHost nobody;
        orv::GameRun replay(nobody, Options(fixture));
        ASSERT_TRUE(replay.Start()) << (nobody.warnings.empty() ? "" : nobody.warnings[0]);
        orv::Game& g = replay.game();
        g.settings.PadRumble = 1;
        g.settings.SoundVolume = 60;
        orv::BindKey(g.bindings, orv::Action::Missiles, 0, 65);
        orv::FixedKeys none;
        for (uint64_t t = replay.ScriptTicks(); t > 0; --t) {
            replay.Tick(none);
        }
        EXPECT_EQ(nobody.optionsShown, 0);
        EXPECT_EQ(g.Timer1.Interval, 41);
        EXPECT_EQ(g.settings.SoundEnabled, 1);
        EXPECT_EQ(g.settings.MeterEnabled, 0);
        EXPECT_EQ(g.settings.JapaneseRankTitles, 1);
        EXPECT_EQ(g.settings.LiteMode, 1);
        const bool keys = format >= orv::BindingsAnswerSince;
        EXPECT_EQ(g.settings.PadRumble, keys ? 0 : 1);
        EXPECT_EQ(g.settings.SoundVolume, keys ? 40 : 60);
        EXPECT_EQ(g.bindings[orv::Action::Lasers].keys[0], keys ? 59u : 58u);
        EXPECT_EQ(g.bindings[orv::Action::Missiles].keys[0], keys ? 57u : 65u);
    }
}

TEST(RecordedSettings, DamagedHeadersAreRefusedWithAReason) {
    const char* bad[] = {
        "# mission: 0\n",
        "# mission: 13\n",
        "# mission: 7abc\n",
        "# mission: 4294967301\n",
        "# lite: true\n",  // exactly True or False, as in the settings file
        "# format: 1\n",   // the versions come together
        "# format: one\n# behaviour: 1\n",
        "# format: 4\n# behaviour: 1\n",  // a layout this game cannot read
        "# format: 0\n# behaviour: 1\n",
        "# rank0: 50 8 \"AAA\"\n",  // the ranking comes whole
        "# rank0: 50 8 AAA\n# rank1: 1 1 \"B\"\n# rank2: 1 1 \"C\"\n# rank3: 1 1 \"D\"\n"
        "# rank4: 1 1 \"E\"\n",    // names are quoted
        "# rank0: 256 8 \"A\"\n",  // a byte
        // A key given twice: which would count is anybody's guess.
        "# format: 3\n# format: 2\n# behaviour: 1\n",
        "# format: 2\n# behaviour: 1\n# behaviour: 1\n",
        "# mission: 3\n# mission: 3\n",
        "# lite: True\n# lite: False\n",
        // Format 1 has no "# during:" lines: a file that claims it and holds one is damaged.
        "# format: 1\n# behaviour: 1\nO\n# during: Minimize\n# options: cancel\n",
    };
    for (const char* text : bad) {
        std::string error;
        auto script = orv::DemoScript::Parse(std::string(text) + "M\n", "demo", &error);
        ASSERT_TRUE(script) << error;
        orv::RecordedSettings recorded;
        EXPECT_FALSE(orv::ParseRecordedSettings(*script, &recorded, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// Format 1 is format 2 without the "# during:" lines, and 2 is 3 with fewer keys in the options
// answers: all three are read.
TEST(RecordedSettings, EveryFormatUpToTheCurrentOneIsRead) {
    for (const char* text : {"# format: 1\n# behaviour: 1\n", "# format: 2\n# behaviour: 1\n",
                             "# format: 3\n# behaviour: 1\n"}) {
        std::string error;
        auto script = orv::DemoScript::Parse(std::string(text) + "M\n", "demo", &error);
        ASSERT_TRUE(script) << error;
        orv::RecordedSettings recorded;
        EXPECT_TRUE(orv::ParseRecordedSettings(*script, &recorded, &error)) << text << error;
    }
}

TEST(RecordedSettings, NamesWithQuotesBlanksAndControlBytesSurviveTheHeader) {
    FakeHost host;
    orv::Game game(host, "/nonexistent/");
    game.RankNames = {" A ", "say \"hi\"", "back\\slash", "tab\there", "ＡＣＥ"};
    std::ostringstream text;
    for (const auto& [key, value] : orv::RecordingHeader(game, 4)) {
        text << "# " << key << ": " << value << "\n";
    }
    std::string error;
    auto script = orv::DemoScript::Parse(text.str() + "M\n", "rec", &error);
    ASSERT_TRUE(script) << error;
    orv::RecordedSettings recorded;
    ASSERT_TRUE(orv::ParseRecordedSettings(*script, &recorded, &error)) << error;
    EXPECT_EQ(recorded.mission, 4);
    EXPECT_EQ(recorded.rankNames, game.RankNames);
    EXPECT_TRUE(recorded.CarriesSettings());
}

// A person's answers to the options dialog are recorded, so the recording replays the same game
// where nobody answers anything.
// A recording carries the versions it was made with; one of another behaviour version would
// replay into a different game, so the run refuses it with one line naming both versions.
TEST(GameRun, ARecordingOfAnotherBehaviourVersionIsRefused) {
    const orvtest::TempFolder folder("run");
    const std::string& dir = folder.Path();
    {
        FakeHost person;
        orv::GameRun run(person, Options("", dir + "r.txt"));
        ASSERT_TRUE(run.Start());
        orv::FixedKeys none;
        run.Tick(none);
        run.Close();
    }
    std::string recording;
    {
        std::ifstream in(dir + "r.txt");
        std::stringstream s;
        s << in.rdbuf();
        recording = s.str();
    }
    const std::string current = "# behaviour: " + std::to_string(orv::BehaviourVersion) + "\n";
    const size_t at = recording.find(current);
    ASSERT_NE(at, std::string::npos) << recording;
    const std::string format = "# format: " + std::to_string(orv::RecordingFormatVersion) + "\n";
    ASSERT_EQ(recording.find(format), at - format.size());

    const int other = orv::BehaviourVersion + 1;
    std::ofstream(dir + "other.txt") << recording.substr(0, at) << "# behaviour: " << other << "\n"
                                     << recording.substr(at + current.size());
    FakeHost nobody;
    orv::GameRun replay(nobody, Options(dir + "other.txt"));
    EXPECT_FALSE(replay.Start());
    EXPECT_EQ(replay.ExitStatus(), 2);
    ASSERT_EQ(nobody.warnings.size(), 1u);
    const std::string& line = nobody.warnings[0];
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("behaviour version " + std::to_string(other)), std::string::npos) << line;
    EXPECT_NE(line.find("behaviour version " + std::to_string(orv::BehaviourVersion)),
              std::string::npos)
        << line;

    // Without versions (an older recording, a hand-written script) it plays as before.
    std::ofstream(dir + "old.txt")
        << recording.substr(0, at - format.size()) << recording.substr(at + current.size());
    FakeHost again;
    orv::GameRun old(again, Options(dir + "old.txt"));
    EXPECT_TRUE(old.Start());
}

TEST(GameRun, OptionsAnsweredByAPersonAreRecordedAndReplayed) {
    const orvtest::TempFolder folder("run");
    const std::string& dir = folder.Path();
    std::string recorded;
    {
        FakeHost person;
        person.optionsAnswer = orvtest::DialogState(2, true, false, true, true, true);
        person.optionsAnswer->settings.PadRumble = 0;
        person.optionsAnswer->settings.SoundVolume = 40;
        orv::GameRun run(person, Options("", dir + "r.txt"));
        ASSERT_TRUE(run.Start());
        orv::FixedKeys none;
        for (int t = 0; t < 5; ++t) {
            if (t == 3) {
                run.Live(orv::Command::Options);
            }
            run.Tick(none);
        }
        EXPECT_EQ(person.optionsShown, 1);
        EXPECT_EQ(run.game().settings.LiteMode, 1);
        run.Close();
        recorded = run.DumpState();
    }
    const std::string recording = [&] {
        std::ifstream in(dir + "r.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    EXPECT_NE(recording.find("# options: wait=2 sound=1 meter=0 japanese=1 lite=1 skip=1 reset=0"),
              std::string::npos)
        << recording;

    FakeHost nobody;  // would answer Cancel if it were asked
    orv::GameRun replay(nobody, Options(dir + "r.txt"));
    ASSERT_TRUE(replay.Start());
    orv::FixedKeys none;
    for (uint64_t t = replay.ScriptTicks(); t > 0; --t) {
        replay.Tick(none);
    }
    EXPECT_EQ(nobody.optionsShown, 0);
    EXPECT_EQ(replay.game().settings.PadRumble, 0);
    EXPECT_EQ(replay.game().settings.SoundVolume, 40);
    EXPECT_EQ(replay.DumpState(), recorded);
}

// Giving up from the menu and minimising the window reach the game through the run, so a
// recording holds them and its replay takes the same path.
TEST(GameRun, GivingUpAndMinimisingAreRecordedAndReplayed) {
    const orvtest::TempFolder folder("run");
    const std::string& dir = folder.Path();
    std::string recorded;
    {
        FakeHost person;
        orv::RunOptions options = Options("", dir + "r.txt");
        options.mission = 3;
        orv::GameRun run(person, options);
        ASSERT_TRUE(run.Start());
        orv::FixedKeys none;
        for (int t = 0; t < 150; ++t) {
            if (t == 60) {
                run.Live(orv::Command::Minimize);
                EXPECT_EQ(run.game().GameState, orv::StatePaused);
            }
            if (t == 70) {
                run.Live(orv::Command::Pause);
            }
            if (t == 100) {
                run.Live(orv::Command::GiveUp);
                EXPECT_EQ(run.game().s.Shield, -20);
            }
            run.Tick(none);
        }
        run.Close();
        recorded = run.DumpState();
    }
    std::ifstream in(dir + "r.txt");
    std::stringstream recording;
    recording << in.rdbuf();
    EXPECT_NE(recording.str().find("\nMinimize\n"), std::string::npos) << recording.str();
    EXPECT_NE(recording.str().find("\nGameOver\n"), std::string::npos) << recording.str();

    FakeHost nobody;
    orv::GameRun replay(nobody, Options(dir + "r.txt"));
    ASSERT_TRUE(replay.Start());
    orv::FixedKeys none;
    for (uint64_t t = replay.ScriptTicks(); t > 0; --t) {
        replay.Tick(none);
    }
    EXPECT_EQ(replay.DumpState(), recorded);
}

TEST(GameRun, AnAutomatedRunWithoutAScriptAnswersEveryDialogItself) {
    FakeHost host;
    host.names = {"SHOULD NOT BE ASKED"};
    host.optionsAnswer = orv::OptionsDialogState{};
    host.quitAnswer = false;
    orv::RunOptions options = Options();
    options.automated = true;
    orv::GameRun run(host, options);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(host.splashShows, 1);
    orv::Game& g = run.game();
    g.s.Score = 200;
    g.s.MissionNo = 3;
    g.EnterRanking();
    EXPECT_EQ(g.RankNames[0], orv::DefaultPilotName);
    g.ShowOptions();
    EXPECT_EQ(host.optionsShown, 0);
    EXPECT_TRUE(host.captions.empty());
    // An error waits for no reader: its line goes out, no box.
    g.ShowErrorPaused("the disk is on fire");
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.warnings, std::vector<std::string>{"the disk is on fire"});
    EXPECT_TRUE(run.MayClose(true));
    EXPECT_EQ(host.quitQuestions, 0);
}

// Who decides whether the window closes: the quit question only when a person asked to close.
TEST(GameRun, TheQuitQuestionIsAskedOnlyWhenAPersonAskedToClose) {
    struct Case {
        bool watched;
        bool ask;
        bool answer;
        bool closes;
        int questions;
    };
    const Case cases[] = {
        {true, true, true, true, 1},
        {true, true, false, false, 1},
        {true, false, false, true, 0},  // the tick limit, a termination request
        {false, true, false, true, 0},  // nobody at the keyboard
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.quitAnswer = c.answer;
        orv::RunOptions options = Options();
        options.automated = !c.watched;
        orv::GameRun run(host, options);
        ASSERT_TRUE(run.Start());
        EXPECT_EQ(run.MayClose(c.ask), c.closes) << c.watched << c.ask << c.answer;
        EXPECT_EQ(host.quitQuestions, c.questions) << c.watched << c.ask << c.answer;
        EXPECT_TRUE(run.game().Timer1.Enabled) << "the clock runs again after the question";
        run.Close();
        EXPECT_TRUE(run.MayClose(true)) << "a closed run stays closed";
    }
}

// Losing the focus pauses a battle the way P does, so a recording holds it; elsewhere, or with
// the pause turned off, nothing happens.
TEST(GameRun, LosingTheFocusPausesABattleAsTheKeyP) {
    const orvtest::TempFolder folder("run");
    const std::string& dir = folder.Path();
    FakeHost host;
    orv::RunOptions options = Options("", dir + "r.txt");
    options.mission = 2;
    orv::GameRun run(host, options);
    ASSERT_TRUE(run.Start());
    orv::FixedKeys none;
    run.Tick(none);
    run.game().settings.PauseOnFocusLoss = 0;
    EXPECT_FALSE(run.FocusLost());
    EXPECT_EQ(run.game().GameState, orv::StateBattle);
    run.game().settings.PauseOnFocusLoss = 1;
    EXPECT_TRUE(run.FocusLost());
    EXPECT_EQ(run.game().GameState, orv::StatePaused);
    EXPECT_FALSE(run.FocusLost()) << "a paused battle stays paused";
    run.Tick(none);
    run.Close();
    EXPECT_FALSE(run.FocusLost());
    std::ifstream in(dir + "r.txt");
    std::stringstream recording;
    recording << in.rdbuf();
    EXPECT_NE(recording.str().find("\nP\n"), std::string::npos) << recording.str();
}

// A person whose window loses the focus or is minimised while a dialog is up: the run hears of it
// inside the dialog, as the window tells it.
class Fidgety : public FakeHost {
  public:
    std::function<void()> whileAsked;
    std::string AskPilotName(const std::string& caption) override {
        if (whileAsked) {
            whileAsked();
        }
        return FakeHost::AskPilotName(caption);
    }
    bool ShowOptionsDialog(orv::OptionsDialogState& state) override {
        if (whileAsked) {
            whileAsked();
        }
        return FakeHost::ShowOptionsDialog(state);
    }
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays a recording where nobody answers anything, with the same score put in at the same tick
// as the live game had it, and gives its end state.
std::string Replayed(const std::string& path, int scoreTick) {
    FakeHost nobody;
    orv::GameRun replay(nobody, Options(path));
    EXPECT_TRUE(replay.Start());
    orv::FixedKeys none;
    for (uint64_t t = 0; t < replay.ScriptTicks(); ++t) {
        if (static_cast<int>(t) == scoreTick) {
            replay.game().s.Score = 200;
        }
        replay.Tick(none);
    }
    EXPECT_EQ(nobody.captions.size(), 0u);
    EXPECT_EQ(nobody.optionsShown, 0);
    return replay.DumpState();
}

// The focus lost while the name dialog is up, inside the tick of the continue that opened it:
// the pause it causes is filed with the dialog's answer, so the replay pauses at the same moment
// and ends in the same state. (It used to be filed under the next tick.)
TEST(GameRun, FocusLostWhileTheNameDialogIsUpReplaysToTheSameEnd) {
    const orvtest::TempFolder folder("run");
    const std::string& dir = folder.Path();
    std::string live;
    {
        Fidgety person;
        person.names = {"ACE"};
        orv::RunOptions options = Options("", dir + "r.txt");
        options.mission = 2;
        orv::GameRun run(person, options);
        person.whileAsked = [&] {
            if (run.game().PausesOnFocusLoss()) {
                run.Live(orv::Command::Pause);  // what the window does on a focus loss
            }
        };
        ASSERT_TRUE(run.Start());
        orv::FixedKeys none;
        orv::FixedKeys fire(orv::KeyBits{1} << static_cast<int>(plat::Key::M));
        for (int t = 0; t < 1500 && person.captions.empty(); ++t) {
            if (t == 5) {
                run.game().s.Score = 200;  // enough for the ranking
            }
            if (t == 20) {
                run.Live(orv::Command::GiveUp);
            }
            run.Tick(t < 40 ? none : fire);
        }
        ASSERT_EQ(person.captions.size(), 1u) << "the name dialog never opened";
        for (int t = 0; t < 30; ++t) {
            run.Tick(none);
        }
        run.Close();
        live = run.DumpState();
    }
    const std::string recording = ReadAll(dir + "r.txt");
    EXPECT_NE(recording.find("# during: P\n# name: ACE\n"), std::string::npos) << recording;
    EXPECT_EQ(Replayed(dir + "r.txt", 5), live);
}

// Between two ticks, events that a replay would deliver in another order (or once instead of
// twice) wait for the next tick; inside the options dialog they keep the order they came in.
TEST(GameRun, EventsInAnyOrderAndTwiceBetweenTicksReplayToTheSameEnd) {
    const orvtest::TempFolder folder("run");
    const std::string& dir = folder.Path();
    std::string live;
    {
        Fidgety person;
        orv::RunOptions options = Options("", dir + "r.txt");
        options.mission = 3;
        orv::GameRun run(person, options);
        person.whileAsked = [&] {
            run.Live(orv::Command::Minimize);
            run.Live(orv::Command::Pause);
        };
        ASSERT_TRUE(run.Start());
        orv::FixedKeys none;
        for (int t = 0; t < 120; ++t) {
            if (t == 30) {
                run.Live(orv::Command::Minimize);  // pauses
                run.Live(orv::Command::Pause);     // and on again, in this order
            }
            if (t == 50) {
                run.Live(orv::Command::Pause);
                run.Live(orv::Command::Pause);  // twice before a tick: paused and on again
            }
            if (t == 70) {
                run.Live(orv::Command::Options);  // the dialog: minimised, then P
            }
            run.Tick(none);
            if (t == 31 || t == 52) {
                EXPECT_EQ(run.game().GameState, orv::StateBattle) << "tick " << t;
            }
        }
        EXPECT_EQ(person.optionsShown, 1);
        EXPECT_EQ(run.game().GameState, orv::StateBattle);
        run.Close();
        live = run.DumpState();
    }
    EXPECT_NE(ReadAll(dir + "r.txt").find("# during: Minimize P\n# options: cancel"),
              std::string::npos)
        << ReadAll(dir + "r.txt");
    EXPECT_EQ(Replayed(dir + "r.txt", -1), live);
}

// A recording made while a recording plays keeps the events that came while a dialog was open,
// so playing it reaches the same state as playing the first.
TEST(GameRun, ARecordingOfAReplayKeepsItsDialogEvents) {
    const orvtest::TempFolder folder("run");
    const std::string& dir = folder.Path();
    std::ofstream(dir + "dur.txt") << "*5\nO\n# during: Minimize\n# options: cancel\nUp M *50\n";
    const auto play = [&dir](const std::string& script, const std::string& record) {
        FakeHost nobody;
        orv::RunOptions options = Options(dir + script, record.empty() ? "" : dir + record);
        options.mission = 1;
        orv::GameRun run(nobody, options);
        EXPECT_TRUE(run.Start());
        orv::FixedKeys none;
        for (int t = 0; t < 60; ++t) {
            run.Tick(none);
        }
        run.Close();
        return run.DumpState();
    };
    const std::string first = play("dur.txt", "r.txt");
    EXPECT_NE(ReadAll(dir + "r.txt").find("# during: Minimize\n# options: cancel\n"),
              std::string::npos)
        << ReadAll(dir + "r.txt");
    EXPECT_EQ(play("r.txt", ""), first);
}

}  // namespace
