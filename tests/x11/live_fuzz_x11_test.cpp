// A person at the keyboard, at random: the game's real window on the shared Xvfb with openbox,
// keys held and let go through XTEST with the server's auto-repeat on, the focus taken by another
// program and given back, the window minimised, maximised and restored, the close button, the
// pop-up menu's Pause and give-up, and every dialog answered, while the game records. The
// recording is then replayed headless by the executable and must end in the state the live game
// ended in. Seeded: the same seed makes the same person (the ticks at which things land still
// follow the machine's pace). ORVALIS_LIVE_FUZZ_SEEDS ("1-40" or "3,7,9") and
// ORVALIS_LIVE_FUZZ_TICKS run a longer set (make soak).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "support/x_server.h"
#include "ui/fonts.h"
#include "ui/form1.h"
#include "x11/other_client.h"
#include "x11/screen.h"
#include "x11/wait_with_events.h"

namespace {

using orvtest::WaitWithEvents;
using Clock = std::chrono::steady_clock;

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The keys a player uses, as X names them (keypad ones as they come with NumLock off).
const std::vector<std::string> GameKeys = {
    "Left",     "Right", "Up", "Down",   "KP_End",   "KP_Down", "KP_Next", "KP_Left", "KP_Begin",
    "KP_Right", "m",     "x",  "Return", "KP_Enter", "n",       "z",       "a",       "s"};

// What the main thread tells the person about the dialogs, and what the person asks of the menu.
enum Modal { NoDialog, NameDialog, OptionsDialog, QuitDialog, OtherDialog };
enum MenuAsk { NoMenu, MenuGameOver, MenuPause };

struct Shared {
    std::atomic<int> modal{NoDialog};
    std::atomic<int> menu{NoMenu};
    std::atomic<int> score{0};
    std::atomic<bool> stop{false};
    std::atomic<int> nameDialogsWithFocusLoss{0};
};

// The person. In the fixed case it fires until it scores, gives up through the menu and lets
// another program take the focus while the name dialog is up.
class Person {
  public:
    // Made before the game's window gets the focus: the other program's window takes the focus
    // when it appears.
    Person(Shared& shared, unsigned seed, bool fixedCase)
        : shared_(shared),
          rng_(seed),
          fixedCase_(fixedCase),
          display_(orvtest::TestDisplay()),
          keyboard_(display_),
          other_(display_) {}

    void Run(unsigned long gameWindow) {
        window_ = gameWindow;
        if (fixedCase_) {
            FixedCase();
        }
        while (!shared_.stop) {
            if (shared_.modal != NoDialog) {
                AnswerDialog();
                continue;
            }
            Step();
        }
        LetGoOfEverything();
    }

  private:
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    void Toggle(const std::string& key) {
        if (held_.count(key)) {
            keyboard_.Release(key);
            held_.erase(key);
        } else {
            keyboard_.Press(key);
            held_.insert(key);
        }
    }
    void LetGoOfEverything() {
        for (const std::string& key : held_) {
            keyboard_.Release(key);
        }
        held_.clear();
    }
    void GiveTheFocusAwayAndBack() {
        orvtest::RequestActivate(display_, other_.Window());
        Sleep(Uniform(50, 400));
        orvtest::RequestActivate(display_, window_);
    }
    void MinimiseAndRestore() {
        orvtest::RequestMinimize(display_, window_);
        Sleep(Uniform(100, 500));
        orvtest::RequestActivate(display_, window_);
    }

    void Step() {
        const int r = Uniform(0, 99);
        if (r < 55) {
            Toggle(GameKeys[Uniform(0, static_cast<int>(GameKeys.size()) - 1)]);
        } else if (r < 63) {
            keyboard_.Tap("p");
        } else if (r < 66) {
            keyboard_.Tap("o");
        } else if (r < 68) {
            keyboard_.Tap("Delete");
        } else if (r < 75) {
            GiveTheFocusAwayAndBack();
        } else if (r < 80) {
            MinimiseAndRestore();
        } else if (r < 85) {
            maximised_ = !maximised_;
            orvtest::RequestMaximized(display_, window_, maximised_);
        } else if (r < 87) {
            orvtest::RequestClose(display_, window_);  // the quit question, answered No
        } else if (r < 90) {
            shared_.menu = MenuGameOver;
        } else if (r < 93) {
            shared_.menu = MenuPause;
        }
        Sleep(Uniform(10, 200));
    }

    void AnswerDialog() {
        const int modal = shared_.modal;
        // Things that happen to a dialog that waits: the focus goes elsewhere, the window family
        // is minimised; keys held from the game (they must not answer it).
        const int r = Uniform(0, 99);
        if (r < 25) {
            GiveTheFocusAwayAndBack();
            if (modal == NameDialog) {
                ++shared_.nameDialogsWithFocusLoss;
            }
        } else if (r < 40) {
            MinimiseAndRestore();
        }
        Sleep(Uniform(50, 300));
        LetGoOfEverything();
        orvtest::RequestActivate(display_,
                                 window_);  // the window manager gives the dialog the focus
        Sleep(150);
        switch (modal) {
            case NameDialog:
                for (int i = Uniform(1, 4); i > 0; --i) {
                    keyboard_.Tap(std::string(1, static_cast<char>('a' + Uniform(0, 25))));
                }
                keyboard_.Tap("Return");
                break;
            case OptionsDialog:
                keyboard_.Tap(Uniform(0, 1) ? "Return" : "Escape");
                break;
            case QuitDialog:
                keyboard_.Tap("Escape");  // No
                break;
            default:
                keyboard_.Tap("Return");
                break;
        }
        // Asked again only if the dialog is still there after a while.
        for (int waited = 0; waited < 1000 && shared_.modal == modal && !shared_.stop;
             waited += 20) {
            Sleep(20);
        }
    }

    void FixedCase() {
        // Fire and turn until something is hit, then give up: the ranking asks for a name.
        for (const char* key : {"x", "Left"}) {
            keyboard_.Press(key);
            held_.insert(key);
        }
        for (int waited = 0; waited < 120000 && shared_.score == 0 && !shared_.stop; waited += 50) {
            Sleep(50);
        }
        LetGoOfEverything();
        shared_.menu = MenuGameOver;
        for (int waited = 0; waited < 20000 && shared_.modal != NameDialog && !shared_.stop;
             waited += 20) {
            Sleep(20);
        }
        if (shared_.modal != NameDialog) {
            return;
        }
        Sleep(300);
        orvtest::RequestActivate(display_, other_.Window());
        ++shared_.nameDialogsWithFocusLoss;
        Sleep(500);
    }

    Shared& shared_;
    std::mt19937 rng_;
    unsigned long window_ = 0;
    bool fixedCase_;
    std::string display_;
    orvtest::FakeKeyboard keyboard_;
    orvtest::OtherClientWindow other_;
    std::set<std::string> held_;
    bool maximised_ = false;
};

struct Outcome {
    std::string dir;
    long ticks = 0;
    bool finished = false;
    int nameDialogsWithFocusLoss = 0;
};

// One live game of `ticks` ticks driven by the person of this seed; its recording and end state
// are left in the folder `dir`.
Outcome PlayLive(const std::string& dir, unsigned seed, long ticks, int mission, bool fixedCase) {
    Outcome outcome;
    outcome.dir = dir;
    // A ranking anyone enters with one hit, so the name dialog comes up in short games.
    {
        std::ofstream ini(outcome.dir + "orvalis.INI", std::ios::binary);
        ini << "[Rank]\r\n";
        for (int i = 0; i < 5; ++i) {
            ini << "Point" << i << "=0\r\nStage" << i << "=1\r\nName" << i << "=NOBODY\r\n";
        }
    }
    orvui::Options options;
    options.run.mission = mission;
    options.run.settingsPath = outcome.dir + "orvalis.INI";
    options.run.recordPath = outcome.dir + "live.txt";
    options.run.dumpStatePath = outcome.dir + "live.json";
    options.run.ticks = ticks;
    Shared shared;
    Person person(shared, seed, fixedCase);
    orvui::TForm1 form(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
    form.SetDisplayMode = [](int32_t, int32_t) { return true; };  // Xvfb has one mode anyway
    EXPECT_TRUE(form.Create());
    form.show();
    const std::string& display = orvtest::TestDisplay();
    unsigned long window = 0;
    EXPECT_TRUE(WaitWithEvents([&] {
        window = orvtest::FindClientWindow(display, getpid(), "Orvalis");
        return window != 0;
    })) << "the window manager never managed the game's window";
    EXPECT_TRUE(WaitWithEvents([&] {
        orvtest::RequestActivate(display, window);
        return form.isActiveWindow();
    })) << "the game's window never got the focus";

    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        shared.score = form.GameObject().s.Score;
        QWidget* modal = QApplication::activeModalWidget();
        int kind = NoDialog;
        if (modal != nullptr && modal != &form) {
            const QString title = modal->windowTitle();
            kind = title == "NameEntry"                ? NameDialog
                   : title == "Option"                 ? OptionsDialog
                   : title == "アプリケーションの終了" ? QuitDialog
                                                       : OtherDialog;
        }
        shared.modal = kind;
        // The pop-up menu's items, as a click on them (the menu itself cannot open over a dialog).
        const int ask = shared.menu.exchange(NoMenu);
        if (kind == NoDialog && !form.Run().Closed()) {
            if (ask == MenuGameOver && form.GameOver1->isEnabled()) {
                form.GameOver1->trigger();
            } else if (ask == MenuPause && form.Pause1->isEnabled()) {
                form.Pause1->trigger();
            }
        }
    });
    watch.start();
    std::thread thread([&] { person.Run(window); });
    // At the game's pace with room for the dialogs; a game that never gets there is ended.
    const int budgetMs = static_cast<int>(ticks) * 150 + 60000;
    outcome.finished = WaitWithEvents([&] { return form.Run().Closed(); }, budgetMs);
    shared.stop = true;
    thread.join();
    watch.stop();
    if (!outcome.finished) {
        form.Terminate();
        WaitWithEvents([&] { return form.Run().Closed(); }, 10000);
    }
    outcome.ticks = static_cast<long>(form.Run().Ticks());
    outcome.nameDialogsWithFocusLoss = shared.nameDialogsWithFocusLoss;
    return outcome;
}

// Replays the recording headless with the executable; its end state.
std::string Replay(const Outcome& live) {
    const std::string command =
        "QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy '" + std::string(ORVALIS_BINARY_DIR) +
        "/orvalis' --settings '" + live.dir + "replay.INI' --play '" + live.dir +
        "live.txt' --ticks " + std::to_string(live.ticks) + " --dump-state '" + live.dir +
        "replay.json' > '" + live.dir + "replay.log' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Read(live.dir + "replay.log");
    return Read(live.dir + "replay.json");
}

// The first line on which two state dumps differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1; sa || sb; ++line) {
        la.clear();
        lb.clear();
        std::getline(sa, la);
        std::getline(sb, lb);
        if (la != lb) {
            return "line " + std::to_string(line) + ": live " + la + " / replay " + lb;
        }
    }
    return "none";
}

// The failures the running test has had so far (a long run plays many seeds in one test).
int FailureCount() {
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i) {
        failures += result->GetTestPartResult(i).failed() ? 1 : 0;
    }
    return failures;
}

void PlayAndReplay(unsigned seed, long ticks, bool fixedCase = false) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    // Odd seeds start on the title (menus, options, story scenes); even ones in a battle.
    const int mission = fixedCase ? 1 : (seed % 2 == 1 ? 0 : static_cast<int>(seed / 2 % 12) + 1);
    // A failure keeps the recording and both end states under $TMPDIR, and says where.
    orvtest::TempFolder folder("live-fuzz");
    ASSERT_FALSE(folder.Path().empty()) << "no folder under $TMPDIR";
    const struct KeepOnFailure {
        orvtest::TempFolder& folder;
        unsigned seed;
        int failuresBefore = FailureCount();
        ~KeepOnFailure() {
            if (FailureCount() > failuresBefore) {
                folder.Keep();
                std::printf("seed %u: the recording and both end states are kept in %s\n", seed,
                            folder.Path().c_str());
            }
        }
    } keep{folder, seed};
    const Outcome live = PlayLive(folder.Path(), seed, ticks, mission, fixedCase);
    ASSERT_TRUE(live.finished) << "seed " << seed << ": the live game never reached tick " << ticks
                               << " (it stopped at " << live.ticks << ")";
    if (fixedCase) {
        EXPECT_GE(live.nameDialogsWithFocusLoss, 1)
            << "the name dialog never came up, or never lost the focus";
    }
    // What the person got up to, for whoever reads the log.
    const std::string recording = Read(live.dir + "live.txt");
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = recording.find(what); at != std::string::npos;
             at = recording.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    std::printf(
        "seed %u: %ld ticks, %zu names, %zu options answers, %zu during lines, "
        "%zu P, %zu Minimize\n",
        seed, live.ticks, count("# name:"), count("# options:"), count("# during:"), count("\nP"),
        count("Minimize"));
    const std::string liveState = Read(live.dir + "live.json");
    ASSERT_FALSE(liveState.empty());
    const std::string replayed = Replay(live);
    EXPECT_EQ(replayed, liveState)
        << "seed " << seed << ": the replay of " << live.dir
        << "live.txt ends elsewhere; first difference: " << FirstDifference(liveState, replayed);
}

class LiveGameFuzz : public ::testing::TestWithParam<unsigned> {};

TEST_P(LiveGameFuzz, TheRecordingReplaysToTheLiveGamesEnd) {
    PlayAndReplay(GetParam(), 1500);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LiveGameFuzz, ::testing::Values(1u, 2u, 3u));

// The focus taken by another program while the name dialog is up (it once paused the battle in
// the recording a tick late).
TEST(LiveGameFuzzFixed, FocusLostWhileTheNameDialogIsUp) {
    PlayAndReplay(101, 1200, true);
}

// The long set, for make soak: ORVALIS_LIVE_FUZZ_SEEDS="1-40", ORVALIS_LIVE_FUZZ_TICKS=5000.
TEST(LiveGameFuzzLong, SeedsFromTheEnvironment) {
    const char* seeds = std::getenv("ORVALIS_LIVE_FUZZ_SEEDS");
    if (seeds == nullptr || *seeds == '\0') {
        GTEST_SKIP() << "ORVALIS_LIVE_FUZZ_SEEDS is not set (make soak sets it)";
    }
    const char* ticksText = std::getenv("ORVALIS_LIVE_FUZZ_TICKS");
    const long ticks = ticksText != nullptr ? std::atol(ticksText) : 4000;
    std::vector<unsigned> list;
    std::stringstream in(seeds);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t dash = item.find('-');
        const unsigned first = static_cast<unsigned>(std::stoul(item.substr(0, dash)));
        const unsigned last = dash == std::string::npos
                                  ? first
                                  : static_cast<unsigned>(std::stoul(item.substr(dash + 1)));
        for (unsigned s = first; s <= last; ++s) {
            list.push_back(s);
        }
    }
    for (const unsigned seed : list) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayAndReplay(seed, ticks > 0 ? ticks : 4000);
    }
}

}  // namespace
