// The two mailboxes: sound cues with their hold-off, and the message line with its timer.
#include <gtest/gtest.h>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orvtest::FakeHost;

class MailboxTest : public ::testing::Test {
  protected:
    MailboxTest() {
        g.DataDir = "/data/";
        const char* files[6] = {"", "snd7.wav", "snd8.wav", "snd10.wav", "snd11.wav", "snd9.wav"};
        for (int cue = 1; cue <= 5; ++cue) {
            g.SoundPaths[cue] = g.DataDir + files[cue];
        }
    }
    // One frame's worth of the sound step with the cue raised before it.
    std::string Frame(uint8_t cue) {
        host.sounds.clear();
        g.s.SoundCue = cue;
        g.PlaySoundCue();
        EXPECT_EQ(g.s.SoundCue, 0);
        return host.sounds.empty() ? "" : host.sounds.back().substr(6);
    }
    FakeHost host;
    orv::Game g{host, ""};
};

TEST_F(MailboxTest, EachCuePlaysItsFileAndSetsItsHoldOff) {
    struct Case {
        uint8_t cue;
        const char* file;
        uint8_t hold;
    };
    for (const Case& c : {Case{1, "snd7.wav", 0}, Case{2, "snd8.wav", 10}, Case{3, "snd10.wav", 40},
                          Case{4, "snd11.wav", 5}, Case{5, "snd9.wav", 40}}) {
        g.s.SoundHold = 0;
        EXPECT_EQ(Frame(c.cue), c.file);
        EXPECT_EQ(g.s.SoundHold, c.hold);
    }
}

TEST_F(MailboxTest, LaserSoundWaitsOutTheHoldOffOthersCutIn) {
    EXPECT_EQ(Frame(2), "snd8.wav");  // explosion: hold-off 10
    int silentLaserFrames = 0;
    while (Frame(1).empty()) {
        ++silentLaserFrames;
    }
    EXPECT_EQ(silentLaserFrames, 9);  // the tenth frame after the explosion plays again
    EXPECT_EQ(Frame(1), "snd7.wav");  // and then every frame the cue is raised

    EXPECT_EQ(Frame(3), "snd10.wav");
    EXPECT_EQ(Frame(3), "");           // torpedo warning held off for 40 frames
    EXPECT_EQ(Frame(4), "snd11.wav");  // a hit cuts in regardless
    EXPECT_EQ(Frame(0), "");
}

TEST_F(MailboxTest, MessageShowsThirtyEightFramesThenEmpties) {
    g.s.MessageCode = 3;
    g.s.MessagePending = 1;
    int shown = 0;
    for (int call = 1; call <= 45 && g.s.MessagePending != 0; ++call) {
        g.ShowMessageLine();
        if (g.view.Panels[0].Caption == "敵：光子魚雷発射") {
            ++shown;
        }
    }
    EXPECT_EQ(shown, 38);
    EXPECT_EQ(g.view.Panels[0].Caption, "");
    EXPECT_EQ(g.s.MessageCode, 0);
    EXPECT_EQ(g.view.Panels[0].FontColor, plat::clRed);  // stays red for the rest of the run
}

TEST_F(MailboxTest, HitMessageFollowsTheShield) {
    struct Case {
        int32_t shield;
        const char* text;
    };
    for (const Case& c :
         {Case{80, "被弾：シールドパワーダウン"}, Case{1, "被弾：シールドパワーダウン"},
          Case{0, "被弾：シールド消失"}, Case{-10, "被弾：シールド消失"}, Case{-20, ""}}) {
        g.view.Panels[0].Caption = "old";
        g.s.Shield = c.shield;
        g.s.MessageCode = 2;
        g.s.MessagePending = 1;
        g.ShowMessageLine();
        EXPECT_EQ(g.view.Panels[0].Caption, c.text) << c.shield;
    }
}

TEST_F(MailboxTest, AreaWarningStaysWhileOutsideAndThirtySevenFramesAfter) {
    g.s.ShipX = 100;  // outside the operation area
    g.s.ShipY = 2000;
    g.s.SpeedLevel = 5;
    g.s.Heading = 12;
    int framesShownAfter = -1;
    for (int frame = 0; frame < 200; ++frame) {
        g.OperationAreaStep();
        if (g.s.MessagePending != 0) {
            g.ShowMessageLine();
        }
        const bool shown = g.view.Panels[0].Caption == "警告：作戦エリアから離脱";
        if (frame < 20) {
            g.s.ShipX = 100;
            EXPECT_TRUE(shown) << frame;
        } else {
            g.s.ShipX = 1000;  // back inside
            if (shown) {
                ++framesShownAfter;
            }
        }
    }
    EXPECT_EQ(framesShownAfter, 37);
}

}  // namespace
