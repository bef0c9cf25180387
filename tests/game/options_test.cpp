// The options dialog from the game's side: what it is shown, what OK and Cancel do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orv::OptionsDialogState;
using orvtest::DialogState;
using orvtest::FakeHost;

TEST(WaitItem, OnlyTheFiveDialogIntervalsHaveAnItem) {
    struct Case {
        int interval, item;
    };
    const Case cases[] = {{1, 0},   {21, 1}, {41, 2},  {61, 3},   {81, 4},
                          {20, -1}, {0, -1}, {42, -1}, {101, -1}, {-19, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(orv::WaitItemOf(c.interval), c.item) << c.interval << " ms";
    }
}

class OptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.settings = {1, 0, 0, 0, 1, 1};  // sound on, scene skip on, scenes present
        g.FillRankTitles();
        g.RankTable = {{{99, 12}, {88, 11}, {77, 10}, {66, 9}, {55, 8}}};
    }
    FakeHost host;
    orv::Game g{host, ""};
};

// The dialog edits a copy of the game's settings, its interval and its keys.
TEST_F(OptionsTest, DialogOpensWithTheCurrentSettings) {
    struct Case {
        int interval;
        orv::Settings settings;
    };
    const Case cases[] = {
        {41, {1, 0, 0, 0, 1, 1}},
        {20, {0, 1, 1, 1, 0, 1}},
        {81, {1, 1, 0, 1, 1, 0}},
    };
    orv::BindKey(g.bindings, orv::Action::Lasers, 0, 59);
    for (const Case& c : cases) {
        g.Timer1.Interval = c.interval;
        g.settings = c.settings;
        g.ShowOptions();
        const OptionsDialogState& seen = host.optionsSeen;
        EXPECT_EQ(seen.interval, c.interval);
        EXPECT_EQ(seen.settings, c.settings) << c.interval;
        EXPECT_EQ(seen.bindings, g.bindings) << c.interval;
        EXPECT_FALSE(seen.rankResetRequested) << c.interval;
    }
}

TEST_F(OptionsTest, OkAppliesEverySettingAtOnce) {
    g.Timer1.Interval = 41;
    host.optionsAnswer = DialogState(1, true, false, true, true, false);
    g.ShowOptions();
    EXPECT_EQ(g.Timer1.Interval, 21);
    EXPECT_EQ(g.settings.SoundEnabled, 1);
    EXPECT_EQ(g.settings.MeterEnabled, 0);
    EXPECT_EQ(g.settings.JapaneseRankTitles, 1);
    EXPECT_EQ(g.settings.LiteMode, 1);
    EXPECT_EQ(g.settings.SceneSkip, 0);
    // Japanese titles for the side panel and the title screen without waiting for anything.
    ASSERT_EQ(g.RankTitles.size(), 6u);
    EXPECT_EQ(g.RankTitles[0], "准士官");
    EXPECT_EQ(g.RankTitles[5], "中佐");
    // The ranking stays unless its reset was armed.
    EXPECT_EQ(g.RankTable[0].Point, 99);
}

TEST_F(OptionsTest, AnArmedResetRestoresTheBuiltInRankingOnOk) {
    g.RankNames = {"A", "B", "C", "D", "E"};
    host.optionsAnswer = DialogState(1, true, false, false, false, true, true, true);
    g.ShowOptions();
    EXPECT_EQ(g.RankNames, (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD", "EEE"}));
    EXPECT_EQ(g.RankTable[0].Point, 50);
    EXPECT_EQ(g.RankTable[4].Stage, 3);
}

TEST_F(OptionsTest, OkWithoutASpeedKeepsTheInterval) {
    g.Timer1.Interval = 20;
    host.optionsAnswer = DialogState(-1, false, true, false, false, false);
    g.ShowOptions();
    EXPECT_EQ(g.Timer1.Interval, 20);
    EXPECT_EQ(g.settings.MeterEnabled, 1);
    EXPECT_EQ(g.settings.SoundEnabled, 0);
}

TEST_F(OptionsTest, CancelDiscardsEverythingButStillRefillsTheTitles) {
    g.Timer1.Interval = 61;
    g.RankTitles = {"stale"};
    host.optionsAnswer.reset();
    g.ShowOptions();
    EXPECT_EQ(host.optionsShown, 1);
    EXPECT_EQ(g.Timer1.Interval, 61);
    EXPECT_EQ(g.settings.SoundEnabled, 1);
    EXPECT_EQ(g.settings.SceneSkip, 1);
    EXPECT_EQ(g.settings.JapaneseRankTitles, 0);
    EXPECT_EQ(g.RankTable[0].Point, 99);  // even an armed reset is dropped by Cancel
    ASSERT_EQ(g.RankTitles.size(), 6u);
    EXPECT_EQ(g.RankTitles[0], "CW.OFFICER");
}

TEST_F(OptionsTest, TheGameStandsStillWhileTheDialogIsOpen) {
    struct WatchingHost : FakeHost {
        orv::Game* game = nullptr;
        std::vector<bool> timerSeen;
        bool ShowOptionsDialog(OptionsDialogState& state) override {
            timerSeen.push_back(game->Timer1.Enabled);
            return FakeHost::ShowOptionsDialog(state);
        }
    } watching;
    orv::Game game(watching, "");
    watching.game = &game;
    watching.optionsAnswer = DialogState(4, true, false, false, false, false);
    game.GameState = orv::StateBattle;
    game.s.FrameCount = 321;
    game.ShowOptions();
    EXPECT_EQ(watching.timerSeen, std::vector<bool>{false});
    EXPECT_TRUE(game.Timer1.Enabled);
    EXPECT_EQ(game.Timer1.Interval, 81);
    EXPECT_GE(watching.timerChanges, 2);
    // The battle carries on from the same frame.
    EXPECT_EQ(game.GameState, orv::StateBattle);
    EXPECT_EQ(game.s.FrameCount, 321);
}

}  // namespace
