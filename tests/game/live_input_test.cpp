// A person at the keyboard as the game hears it, whichever front end forwards the keys: a key
// let go of while a dialog is open is let go of in the game, a key held over a dialog's opening
// or closing does nothing until it is let go, and the ticks keep their pace on any screen.
#include "game/live_input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "game/game_run.h"
#include "support/fake_host.h"

namespace {

using orv::KeyCode;
using orvtest::FakeHost;

// Key codes of the default bindings' keys (the X server's).
constexpr KeyCode Return = 36, Left = 113, Right = 114, Up = 111, M = 58, O = 32, P = 33;

// A person who does something with the keys while a dialog is up.
class Person : public FakeHost {
  public:
    std::function<void()> whileAsked;
    std::string AskPilotName(const std::string& caption) override {
        Asked();
        return FakeHost::AskPilotName(caption);
    }
    bool ShowOptionsDialog(orv::OptionsDialogState& state) override {
        Asked();
        return FakeHost::ShowOptionsDialog(state);
    }

  private:
    void Asked() {
        if (whileAsked) {
            whileAsked();
        }
    }
};

orv::RunOptions LiveOptions(int mission = 0) {
    orv::RunOptions o;
    o.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    o.builtInSettings = true;
    o.mission = mission;
    return o;
}

class LiveInputTest : public ::testing::Test {
  protected:
    void Begin(int mission = 0) {
        run_.emplace(person, LiveOptions(mission));
        ASSERT_TRUE(run_->Start());
    }
    orv::GameRun& Run() { return *run_; }
    orv::LiveInput& Input() { return run_->Input(); }
    orv::Game& Game() { return run_->game(); }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Input().Deliver();
            Input().Tick();
        }
    }
    void Tap(KeyCode code) {
        Input().KeyDown(code);
        Input().KeyUp(code);
        Input().Deliver();
    }
    // The title with its menu on Option, keys taken.
    void OnTitlesOption() {
        Begin();
        Tick(5);
        Input().KeyDown(Right);
        Tick();
        Input().KeyUp(Right);
        Tick(5);
        ASSERT_EQ(Game().s.MenuChoice, 2);
    }

    Person person;

  private:
    std::optional<orv::GameRun> run_;
};

// Option chosen on the title with Enter held: the dialog opens once. Enter let go of inside the
// dialog, or held on after it and let go of later, never opens it again; a fresh press does.
TEST_F(LiveInputTest, EnterHeldOnTheTitlesOptionOpensTheDialogOnce) {
    for (const bool letGoInside : {true, false}) {
        SCOPED_TRACE(letGoInside ? "let go inside the dialog" : "let go after it");
        OnTitlesOption();
        person.whileAsked = [&] {
            if (letGoInside) {
                Input().KeyUp(Return);
            }
        };
        Input().KeyDown(Return);
        Tick(20);
        EXPECT_EQ(person.optionsShown, 1);
        if (!letGoInside) {
            Input().KeyUp(Return);
            Tick(20);
            EXPECT_EQ(person.optionsShown, 1) << "its release is no press";
        }
        EXPECT_EQ(Game().GameState, orv::StateTitle);
        Input().KeyDown(Return);
        Tick();
        Input().KeyUp(Return);
        Tick(5);
        EXPECT_EQ(person.optionsShown, 2) << "a fresh press opens it again";
        person.optionsShown = 0;
    }
}

// In a battle: Left held, O pressed and let go (the dialog opens), Left let go of while the
// dialog is up, Cancel: the ship no longer turns. Left held on past the dialog turns nothing
// until pressed again.
TEST_F(LiveInputTest, AKeyLetGoOfWhileTheOptionsAreOpenIsLetGoOfInTheGame) {
    for (const bool letGoInside : {true, false}) {
        SCOPED_TRACE(letGoInside ? "let go inside the dialog" : "held on after it");
        Begin(1);
        person.optionsShown = 0;
        person.whileAsked = [&] {
            if (letGoInside) {
                Input().KeyUp(Left);
            }
        };
        Input().KeyDown(Left);
        Tick();
        ASSERT_EQ(Game().s.TurnInput, 1);
        Tap(O);
        ASSERT_EQ(person.optionsShown, 1);
        Tick(3);
        EXPECT_EQ(Game().s.TurnInput, 0);
        if (!letGoInside) {
            Input().KeyUp(Left);
            Tick();
            EXPECT_EQ(Game().s.TurnInput, 0);
        }
        Input().KeyDown(Left);
        Tick();
        EXPECT_EQ(Game().s.TurnInput, 1) << "pressed again, it turns";
        Input().KeyUp(Left);
    }
}

// M and Up held until the ship is lost; the name entry opens, and they are let go of there or
// held on after it: the next mission starts with no fire and no throttle.
TEST_F(LiveInputTest, KeysHeldIntoTheNameEntryDoNotFireInTheNextMission) {
    for (const bool letGoInside : {true, false}) {
        SCOPED_TRACE(letGoInside ? "let go inside the dialog" : "held on after it");
        Begin(2);
        person.names = {"ACE"};
        person.captions.clear();
        person.whileAsked = [&] {
            if (letGoInside) {
                Input().KeyUp(M);
                Input().KeyUp(Up);
            }
        };
        Game().s.Score = 200;  // enough for the ranking
        Input().KeyDown(M);
        Input().KeyDown(Up);
        Tick(10);
        Input().Give(orv::Command::GiveUp);
        for (int t = 0; t < 1500 && person.captions.empty(); ++t) {
            Tick();
        }
        ASSERT_EQ(person.captions.size(), 1u) << "the name entry never opened";
        int battleTicks = 0;
        for (int t = 0; t < 1500 && battleTicks < 50; ++t) {
            Tick();
            if (Game().GameState == orv::StateBattle) {
                ++battleTicks;
                ASSERT_EQ(Game().s.FireInput, 0) << t;
                ASSERT_EQ(Game().s.ThrottleInput, 0) << t;
            }
        }
        EXPECT_EQ(battleTicks, 50) << "no battle after the name entry";
        Input().KeyUp(M);
        Input().KeyUp(Up);
    }
}

// The rules for keys around a dialog or the menu, one event sequence each.
TEST_F(LiveInputTest, KeysHeldOverAnOpeningOrClosingActOnlyAfterTheirRelease) {
    Begin(1);
    orv::LiveInput& in = Input();

    // P held as the menu opens and let go of after it closed: no pause.
    in.KeyDown(P);
    in.ModalOpened();
    EXPECT_FALSE(in.Fresh(P));
    in.ModalClosed();
    in.KeyUp(P);
    Tick();
    EXPECT_EQ(Game().GameState, orv::StateBattle);

    // P pressed inside the menu and let go of after it: its press was the menu's.
    in.ModalOpened();
    EXPECT_TRUE(in.KeyDown(P)) << "a dialog may act on a fresh press";
    EXPECT_TRUE(in.Fresh(P));
    in.ModalClosed();
    EXPECT_FALSE(in.Fresh(P));
    in.KeyUp(P);
    Tick();
    EXPECT_EQ(Game().GameState, orv::StateBattle);

    // Up pressed inside and held on: no throttle until pressed again.
    in.ModalOpened();
    in.KeyDown(Up);
    in.ModalClosed();
    Tick();
    EXPECT_EQ(Game().s.ThrottleInput, 0);
    EXPECT_FALSE(in.KeyDown(Up)) << "a press the platform repeats without a release";
    Tick();
    EXPECT_EQ(Game().s.ThrottleInput, 0);
    in.KeyUp(Up);
    EXPECT_TRUE(in.KeyDown(Up));
    Tick();
    EXPECT_EQ(Game().s.ThrottleInput, 5);
    in.KeyUp(Up);

    // Counted: the menu over an error box closes, the box is still up.
    in.ModalOpened();
    in.ModalOpened();
    in.ModalClosed();
    EXPECT_TRUE(in.Modal());
    in.KeyDown(Left);
    Tick();
    EXPECT_EQ(Game().s.TurnInput, 0) << "the box's key";
    in.ModalClosed();
    EXPECT_FALSE(in.Modal());
    in.KeyUp(Left);

    // Auto-repeat is no press; a key the bindings do not use does nothing.
    EXPECT_FALSE(in.KeyDown(Left, true));
    Tick();
    EXPECT_EQ(Game().s.TurnInput, 0);
    EXPECT_FALSE(in.Bound(10));
    EXPECT_TRUE(in.Bound(Left));
    EXPECT_TRUE(in.Bound(P));
    in.KeyDown(10);
    in.KeyUp(10);
    Tick();
    EXPECT_EQ(Game().GameState, orv::StateBattle);

    // A key holds the game key it was pressed for, even when rebound meanwhile.
    in.KeyDown(Left);
    orv::BindKey(Game().bindings, orv::Action::TurnRight, 1, Left);
    Tick();
    EXPECT_EQ(Game().s.TurnInput, 1);
    in.KeyUp(Left);
    Tick();
    EXPECT_EQ(Game().s.TurnInput, 0);
}

// Focus lost: everything let go of, the battle paused once, and a key let go of meanwhile (never
// reported) gives no command on its late release.
TEST_F(LiveInputTest, FocusLostLetsGoOfEverythingAndPausesOnce) {
    Begin(1);
    orv::LiveInput& in = Input();
    in.KeyDown(Left);
    in.KeyDown(O);
    Tick();
    in.FocusLost();
    in.FocusLost();  // the page hears of it twice: blurred and hidden
    EXPECT_TRUE(in.Deliver());
    EXPECT_EQ(Game().GameState, orv::StatePaused);
    in.FocusGained();
    in.KeyUp(O);
    in.Deliver();
    EXPECT_EQ(person.optionsShown, 0);
    Tick();
    Tap(P);
    EXPECT_EQ(Game().GameState, orv::StateBattle);
    Tick();
    EXPECT_EQ(Game().s.TurnInput, 0);
}

// Commands are queued where they come from and reach the game only through Deliver, from the
// front end's main loop (the browser's events come while the game waits in a dialog).
TEST_F(LiveInputTest, CommandsWaitForDeliver) {
    Begin(1);
    orv::LiveInput& in = Input();
    in.KeyDown(P);
    in.KeyUp(P);
    EXPECT_EQ(Game().GameState, orv::StateBattle);
    EXPECT_TRUE(in.Deliver());
    EXPECT_EQ(Game().GameState, orv::StatePaused);
    EXPECT_FALSE(in.Deliver()) << "once";
    in.Give(orv::Command::Pause);
    Run().Close();
    EXPECT_FALSE(in.Deliver()) << "a closed run hears nothing";
}

TEST(FramePacer, KeepsFiftyTicksASecondOnAnyScreen) {
    struct Case {
        const char* name;
        double frameMs;
        int period;
        int expected;  // ticks in 10 s
    };
    const Case cases[] = {
        {"60 Hz screen", 1000.0 / 60, 20, 500},
        {"144 Hz screen", 1000.0 / 144, 20, 500},
        {"50 Hz screen", 20.0, 20, 500},
        {"30 Hz screen", 1000.0 / 30, 20, 500},
        {"fastest speed, 60 Hz", 1000.0 / 60, 10, 1000},
        {"slowest speed", 1000.0 / 60, 81, 123},
    };
    for (const Case& c : cases) {
        orv::FramePacer pacer;
        int ticks = 0;
        for (double now = 1000; now < 11000 - 1e-6; now += c.frameMs) {
            ticks += pacer.TicksDue(now, c.period, true);
        }
        EXPECT_NEAR(ticks, c.expected, 2) << c.name;
    }
}

TEST(FramePacer, ATimerWakeOnTheGridRunsOneTickEvenWhenItsFirstWakeWasLate) {
    orv::FramePacer pacer;
    EXPECT_EQ(pacer.TicksDue(1007, 20, true), 1);  // 7 ms late: the grid is set from here
    for (int k = 1; k < 50; ++k) {
        EXPECT_EQ(pacer.TicksDue(1000 + 20 * k + (k % 3), 20, true), 1) << k;
    }
}

TEST(FramePacer, AFrontEndThatSleepsUntilTheNextTickRunsOneTickPerWake) {
    // The browser's loop: sleep until Next(), at most 20 ms; its timers fire late by up to
    // 4 ms, now and then early by 1 ms.
    for (const int period : {10, 20, 81}) {
        orv::FramePacer pacer;
        int ticks = 0;
        int wakes = 0;
        double now = 1000;
        for (int k = 0; now < 11000; ++k) {
            ticks += pacer.TicksDue(now, period, true);
            ++wakes;
            const double wait = std::clamp(pacer.Next() - now, 0.0, 20.0);
            now += wait + (k % 7 == 0 ? -1.0 : k % 4);
        }
        EXPECT_NEAR(ticks, 10000 / period, 2) << period;
        // A wake per tick; a slow pace wakes every 20 ms to answer the keys and the menu.
        EXPECT_LE(wakes, std::max(ticks, 10000 / 20) + 2) << period;
    }
}

TEST(FramePacer, ShortStallsAreCaughtUpLongOnesAreNot) {
    orv::FramePacer pacer;
    EXPECT_EQ(pacer.TicksDue(0, 20, true), 1);
    EXPECT_EQ(pacer.TicksDue(20 + 60, 20, true), 4) << "three periods late";
    EXPECT_EQ(pacer.TicksDue(100, 20, true), 1);
    EXPECT_EQ(pacer.TicksDue(100 + 500, 20, true), 1) << "half a second: from now on";
    EXPECT_EQ(pacer.TicksDue(620, 20, true), 1);
    EXPECT_EQ(pacer.TicksDue(640, 20, false), 0) << "stopped";
    EXPECT_EQ(pacer.TicksDue(650, 20, true), 1) << "started again from now";
    EXPECT_EQ(pacer.TicksDue(655, 20, true), 0);
    EXPECT_EQ(pacer.TicksDue(665, 20, true), 1) << "half a period early is on time";
}

TEST(FramePacer, HoldsThatFollowEachOtherKeepAStep) {
    orv::FramePacer pacer;
    EXPECT_EQ(pacer.HoldUntil(100, 30), 130);
    EXPECT_EQ(pacer.HoldUntil(135, 30), 160) << "the drawing between counts";
    EXPECT_EQ(pacer.HoldUntil(400, 30), 430) << "a hold long after starts afresh";
}

}  // namespace
