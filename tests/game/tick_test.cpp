// The tick: key sampling into the input bytes, states, pause, released keys, give-up, quit.
#include <gtest/gtest.h>

#include <set>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orvtest::FakeHost;
using plat::Key;

// Keys held now; records the order of the queries.
class HeldKeys : public plat::KeySource {
  public:
    explicit HeldKeys(std::set<Key> held) : held_(std::move(held)) {}
    bool KeyState(Key k) override {
        // Noted before the answer is known, so the list also holds keys that were asked for and
        // found up.
        queries.push_back(k);
        return held_.count(k) > 0;
    }
    std::vector<Key> queries;

  private:
    std::set<Key> held_;
};

// The field order is the column order of the case table below, and the defaulted comparison needs
// all five to match.
struct Inputs {
    int fire, turn, throttle, missile, trim;
    bool operator==(const Inputs&) const = default;
};

// Takes one sample and gathers the five input bytes it left in the game state, in the field order
// of Inputs.
Inputs Sample(orv::Game& g, plat::KeySource& keys) {
    g.SampleKeys(keys);
    return {g.s.FireInput, g.s.TurnInput, g.s.ThrottleInput, g.s.MissileInput, g.s.TrimInput};
}

TEST(KeySampling, HeldKeysGiveTheirInputBytes) {
    struct Case {
        std::set<Key> held;
        Inputs expected;
    };
    // Columns are fire, turn, throttle, missile, trim. The last row holds one key of each group
    // and expects 1, 1, 5, 1, 4, so no group blocks another.
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0}},
        {{Key::M}, {1, 0, 0, 0, 0}},
        {{Key::X}, {1, 0, 0, 0, 0}},
        {{Key::Enter}, {1, 0, 0, 0, 0}},
        {{Key::Left}, {0, 1, 0, 0, 0}},
        {{Key::KP1}, {0, 1, 0, 0, 0}},
        {{Key::Right}, {0, 3, 0, 0, 0}},
        {{Key::Left, Key::Right}, {0, 3, 0, 0, 0}},  // right wins
        {{Key::KP1, Key::KP3}, {0, 3, 0, 0, 0}},
        {{Key::Up}, {0, 0, 5, 0, 0}},
        {{Key::KP5}, {0, 0, 5, 0, 0}},
        {{Key::Up, Key::Down}, {0, 0, 2, 0, 0}},  // slower wins
        {{Key::KP2}, {0, 0, 2, 0, 0}},
        {{Key::N}, {0, 0, 0, 1, 0}},
        {{Key::Z}, {0, 0, 0, 1, 0}},
        {{Key::KP4}, {0, 0, 0, 0, 4}},
        {{Key::KP6}, {0, 0, 0, 0, 6}},
        {{Key::KP4, Key::KP6}, {0, 0, 0, 0, 6}},  // trim right wins
        {{Key::A}, {0, 0, 0, 0, 4}},              // trim on the main keyboard
        {{Key::S}, {0, 0, 0, 0, 6}},
        {{Key::A, Key::S}, {0, 0, 0, 0, 6}},
        {{Key::KP4, Key::S}, {0, 0, 0, 0, 6}},
        {{Key::M, Key::Left, Key::Up, Key::N, Key::KP4}, {1, 1, 5, 1, 4}},
    };
    FakeHost host;
    // One game serves all the rows, so a sample must also clear what the row before left: after
    // the Enter row has set fire to 1, the Left row expects it back at 0.
    orv::Game g(host, "");
    for (const Case& c : cases) {
        HeldKeys keys(c.held);
        EXPECT_EQ(Sample(g, keys), c.expected) << "case with " << c.held.size() << " keys";
    }
}

TEST(KeySampling, AlternativesStopAtTheFirstKeyHeld) {
    FakeHost host;
    orv::Game g(host, "");
    HeldKeys keys({Key::M, Key::KP1, Key::KP5, Key::N});
    g.SampleKeys(keys);
    // M, KP5 and N are held and end their groups, so X, Enter, Up and Z are never asked. KP1 ends
    // the left keys, yet KP3 and Right are still asked, which is how right can win over left.
    // Nothing held answers for trim, so all four of its keys are asked.
    EXPECT_EQ(keys.queries,
              (std::vector<Key>{Key::M, Key::KP1, Key::KP3, Key::Right, Key::KP5, Key::KP2,
                                Key::Down, Key::N, Key::KP4, Key::A, Key::KP6, Key::S}));
}

TEST(KeySampling, TapBetweenTicksIsSeenOnce) {
    FakeHost host;
    orv::Game g(host, "");
    plat::KeyLatch latch;
    latch.Press(Key::X);
    latch.Release(Key::X);
    // The press is remembered past its release until a query takes it, so the first sample reads 1
    // and the second 0.
    EXPECT_EQ(Sample(g, latch).fire, 1);
    EXPECT_EQ(Sample(g, latch).fire, 0);

    // A held key is seen on every tick.
    latch.Press(Key::Left);
    EXPECT_EQ(Sample(g, latch).turn, 1);
    EXPECT_EQ(Sample(g, latch).turn, 1);
    latch.Release(Key::Left);
    EXPECT_EQ(Sample(g, latch).turn, 0);
}

TEST(KeySampling, AnUnqueriedTapWaitsForTheNextTick) {
    // M and X tapped together: M ends the fire query, so X's tap is still pending next tick.
    FakeHost host;
    orv::Game g(host, "");
    plat::KeyLatch latch;
    latch.Press(Key::M);
    latch.Press(Key::X);
    latch.Release(Key::M);
    latch.Release(Key::X);
    EXPECT_EQ(Sample(g, latch).fire, 1);
    // The first sample was answered by M and never reached X. Now M is used up, the query goes on
    // to X and finds its waiting tap; the third sample finds neither.
    EXPECT_EQ(Sample(g, latch).fire, 1);
    EXPECT_EQ(Sample(g, latch).fire, 0);
}

// The host is declared before the game because members are built in that order and the game is
// constructed with it. FormCreate is not called here, so each test sets the state it needs by
// hand.
class ShellTest : public ::testing::Test {
  protected:
    FakeHost host;
    orv::Game g{host, ""};
};

TEST_F(ShellTest, PauseTogglesOnlyInBattleAndCarriesTheCheckMark) {
    g.GameState = orv::StateTitle;
    g.Perform(orv::Command::Pause);
    EXPECT_EQ(g.GameState, orv::StateTitle);
    g.GameState = orv::StateScene;
    g.Perform(orv::Command::Pause);
    EXPECT_EQ(g.GameState, orv::StateScene);
    EXPECT_FALSE(g.view.Menu.PauseChecked);

    g.GameState = orv::StateBattle;
    g.Perform(orv::Command::Pause);
    EXPECT_EQ(g.GameState, orv::StatePaused);
    EXPECT_TRUE(g.view.Menu.PauseChecked);
    g.Perform(orv::Command::Pause);
    EXPECT_EQ(g.GameState, orv::StateBattle);
    EXPECT_FALSE(g.view.Menu.PauseChecked);
}

TEST_F(ShellTest, MinimisingPausesABattleOnly) {
    g.GameState = orv::StateBattle;
    g.AppMinimize();
    EXPECT_EQ(g.GameState, orv::StatePaused);
    // Pausing by the command is a toggle, so a minimise that simply repeated it would resume the
    // battle here.
    g.AppMinimize();  // already paused: no second toggle
    EXPECT_EQ(g.GameState, orv::StatePaused);
    g.GameState = orv::StateTitle;
    g.AppMinimize();
    EXPECT_EQ(g.GameState, orv::StateTitle);
}

TEST_F(ShellTest, DeleteTogglesTheCursor) {
    EXPECT_FALSE(g.view.CursorHidden);
    g.Perform(orv::Command::Cursor);
    EXPECT_TRUE(g.view.CursorHidden);
    g.Perform(orv::Command::Cursor);
    EXPECT_FALSE(g.view.CursorHidden);
}

TEST_F(ShellTest, GiveUpDestroysTheShipEvenWithEveryExplosionSlotBusy) {
    g.s.ShipX = 1000;
    g.s.ShipY = 2000;
    g.s.Shield = 60;
    g.GameOver1Click();
    // Set outright, not subtracted: 60 here and 100 further down both end at -20.
    EXPECT_EQ(g.s.Shield, -20);
    EXPECT_EQ(g.s.SoundCue, 2);
    EXPECT_EQ(g.s.ExplosionTable[0].Frame, 1);
    EXPECT_EQ(g.s.ExplosionTable[0].X, 1000);
    EXPECT_EQ(g.s.ExplosionTable[0].Y, 2000);

    // Fills the whole table with explosions at frame 5, so the second give-up finds no free slot.
    for (auto& e : g.s.ExplosionTable) {
        e = {5, 1, 2};
    }
    g.s.Shield = 100;
    // Cleared so that the 2 expected below can only come from the second give-up.
    g.s.SoundCue = 0;
    g.GameOver1Click();
    EXPECT_EQ(g.s.Shield, -20);
    EXPECT_EQ(g.s.SoundCue, 2);
    for (const auto& e : g.s.ExplosionTable) {
        // A running explosion is not overwritten to make room; the ship is destroyed without one.
        EXPECT_EQ(e.Frame, 5);
    }
}

TEST_F(ShellTest, QuitQuestionStopsTheTimerWhileItIsOpen) {
    // Starts as true, so the false expected below also proves that the question was asked.
    bool timerDuringQuestion = true;
    // Looks at the timer from inside the question, the only moment at which it should be stopped.
    // The host must exist before its game, so the pointers are filled in after both are built.
    struct AskingHost : FakeHost {
        orv::Game* game = nullptr;
        bool* seen = nullptr;
        bool AskQuit() override {
            *seen = game->Timer1.Enabled;
            return false;
        }
    } asking;
    orv::Game game(asking, "");
    asking.game = &game;
    asking.seen = &timerDuringQuestion;
    // The host's refusal becomes the result, and the timer has to run again or the game would
    // stand still after a "no".
    EXPECT_FALSE(game.FormCloseQuery());
    EXPECT_FALSE(timerDuringQuestion);
    EXPECT_TRUE(game.Timer1.Enabled);

    host.quitAnswer = true;
    EXPECT_TRUE(g.FormCloseQuery());
    EXPECT_TRUE(g.Timer1.Enabled);
}

TEST_F(ShellTest, AStateOutsideTheKnownOnesRunsNothing) {
    // Matches none of the states, so the tick has no frame to run and must leave the number as it
    // is.
    g.GameState = 7;
    HeldKeys keys({Key::M});
    g.Timer1Timer(keys);
    EXPECT_EQ(g.GameState, 7);
    EXPECT_EQ(g.s.FireInput, 1);  // keys are sampled in every state
}

TEST(TitleScreen, FireIsIgnoredForTheFirstTwoFramesThenStartsABattle) {
    FakeHost host;
    orv::Game g(host, std::string(ORVALIS_BINARY_DIR) + "/");
    ASSERT_TRUE(g.FormCreate());
    // Reports M as held on every query, unlike a latched tap, so the third tick starts the battle
    // without a new press.
    HeldKeys fire({Key::M});
    g.Timer1Timer(fire);
    EXPECT_EQ(g.GameState, orv::StateTitle);
    EXPECT_EQ(host.splashReleases, 1);
    g.Timer1Timer(fire);
    EXPECT_EQ(g.GameState, orv::StateTitle);
    g.Timer1Timer(fire);
    EXPECT_EQ(g.GameState, orv::StateBattle);
    // Still 1 after three ticks: the splash goes on the first title frame and is not released
    // again.
    EXPECT_EQ(host.splashReleases, 1);
    EXPECT_TRUE(g.view.Menu.PauseEnabled);
    EXPECT_EQ(g.s.MissionNo, 1);
    EXPECT_EQ(g.s.ShipX, 2250);
    EXPECT_EQ(g.s.ShipY, 4500);
    EXPECT_EQ(g.s.Shield, 100);
    EXPECT_EQ(g.s.FrameCount, 0);
}

TEST(TitleScreen, StarsScrollDownTheScreen) {
    FakeHost host;
    orv::Game g(host, std::string(ORVALIS_BINARY_DIR) + "/");
    ASSERT_TRUE(g.FormCreate());
    HeldKeys none({});
    g.Timer1Timer(none);
    // Read after a first tick, so the comparison below covers exactly one step of each layer.
    const int32_t dense = g.s.DenseStarY;
    const int32_t sparse = g.s.SparseStarY;
    g.Timer1Timer(none);
    // Positions run from 1 to 453 and wrap. The dense layer moves by 10 a frame: 20 becomes 10,
    // while 5 becomes 447 % 453 + 1 = 448. Adding 453 first keeps the remainder from going
    // negative. The sparse layer does the same in steps of 7.
    EXPECT_EQ((dense - 10 + 453 - 1) % 453 + 1, g.s.DenseStarY);
    EXPECT_EQ((sparse - 7 + 453 - 1) % 453 + 1, g.s.SparseStarY);
}

}  // namespace
