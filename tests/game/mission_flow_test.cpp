// The mission intro, the game-over screen with its continue countdown, and the mission-complete
// banner with what follows it.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/surfaces.h"

namespace {

namespace fs = std::filesystem;

using orvtest::DataFolderCopy;
using orvtest::FakeHost;

// Each test puts a game into an exact state by writing its fields, then calls one step method
// frame by frame and checks the counters and the state it leads to. The game-over screen and the
// mission-complete banner both count in OutroCounter, so tests that enter them halfway set it
// first. StartMission does not reset that counter, the score or the kills; a test that depends on
// them sets them itself.
class MissionFlow : public ::testing::Test {
  protected:
    // MissionIntro draws into this surface and the tests read its pixels, so it needs its full
    // size before any step runs.
    void SetUp() override { g.res.FieldSurface.SetSize(orv::FieldSize, orv::FieldSize); }

    void StartMission(uint8_t mission) {
        // SetupMission reads MissionNo to choose what to place, so the number must be written
        // first.
        g.s.MissionNo = mission;
        g.SetupMission();
        g.GameState = orv::StateBattle;
    }

    // The ship is lost with the counter at 20: the next frame shows the continue screen.
    void ShowContinueScreen() {
        g.s.Shield = -10;
        // GameOverStep raises this to 21, the first frame on which fire is accepted.
        g.s.OutroCounter = 20;
        g.s.MenuChoice = 1;
        // With no delay left, a turn key already held acts on the very first frame.
        g.s.MenuKeyDelay = 0;
    }

    // The host is declared before the game because members are built in this order and the game
    // takes the host in its constructor.
    FakeHost host;
    orv::Game g{host, ""};
};

// Bounding box of the red pixels of a surface.
plat::TRect RedBox(const plat::Surface& f) {
    // The box starts inside out, so the first red pixel sets all four sides. With no red at all it
    // stays that way: Left equals the width and Right is -1, which fails the upper limits in the
    // tests. Right and Bottom are inclusive.
    plat::TRect box{f.Width(), f.Height(), -1, -1};
    for (int y = 0; y < f.Height(); ++y) {
        for (int x = 0; x < f.Width(); ++x) {
            if (f.Pixel(x, y) == plat::clRed) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x);
                box.Bottom = std::max(box.Bottom, y);
            }
        }
    }
    return box;
}

// The title and "Go!" are both red, so one frame cannot tell where each begins. The test draws a
// frame with the title alone, then one with both, and blacks out the title's pixels in the second
// before measuring.
TEST_F(MissionFlow, FinalMissionTitleAndGoStandFurtherRight) {
    struct Case {
        uint8_t mission;
        int titleX;
        int goX;
    };
    for (const Case c : {Case{5, 150, 290}, Case{12, 155, 320}}) {
        StartMission(c.mission);
        g.res.FieldSurface.Brush = plat::BrushStyle::Clear;  // as after the title screen
        // Countdown 41 -> 40: the title alone; 40 -> 39: "Go!" joins it.
        orvtest::Clear(g.res.FieldSurface);
        g.s.IntroCountdown = 41;
        g.MissionIntro();
        const plat::TRect title = RedBox(g.res.FieldSurface);
        // The limits are four pixels apart because the first red pixel of a text may lie a little
        // to the right of the position it is drawn at.
        EXPECT_GE(title.Left, c.titleX) << int(c.mission);
        EXPECT_LE(title.Left, c.titleX + 4) << int(c.mission);
        EXPECT_GE(title.Top, 250) << int(c.mission);
        EXPECT_LE(title.Top, 262) << int(c.mission);

        // This copy must be taken before the surface is cleared for the second frame.
        plat::Surface titleOnly(orv::FieldSize, orv::FieldSize);
        titleOnly.Draw(0, 0, g.res.FieldSurface);
        orvtest::Clear(g.res.FieldSurface);
        g.s.IntroCountdown = 40;
        g.MissionIntro();
        plat::Surface& f = g.res.FieldSurface;
        // Whatever is red now and was not before is "Go!".
        for (int y = 0; y < f.Height(); ++y) {
            for (int x = 0; x < f.Width(); ++x) {
                if (titleOnly.Pixel(x, y) == plat::clRed) {
                    f.SetPixel(x, y, plat::clBlack);
                }
            }
        }
        const plat::TRect go = RedBox(f);
        EXPECT_GE(go.Left, c.goX) << int(c.mission);
        EXPECT_LE(go.Left, c.goX + 4) << int(c.mission);
    }
}

// A second game, freshly set up for the same mission, supplies the expected enemy table and
// shield, so the test does not repeat the placement numbers.
TEST_F(MissionFlow, ContinueRestartsTheSameMissionWithNoPoints) {
    orv::Game fresh{host, ""};
    fresh.s.MissionNo = 7;
    fresh.SetupMission();

    StartMission(7);
    g.s.FrameCount = 900;
    g.s.Score = 5;
    g.s.RankIndex = 2;
    g.s.MissionKills = 3;
    g.s.MissileStock = 1;
    // Slots 0 and 10 are both live in mission 7. Moving one and emptying the other shows whether
    // the continue really places the craft again.
    g.s.EnemyTable[0].X = 12;
    g.s.EnemyTable[10].Active = 0;
    ShowContinueScreen();
    g.s.FireInput = 1;
    g.GameOverStep();

    EXPECT_EQ(g.GameState, orv::StateBattle);
    EXPECT_EQ(g.s.MissionNo, 7);
    // SetupMission leaves score, rank, kills and the outro counter alone, so these zeros have to
    // come from the continue itself.
    EXPECT_EQ(g.s.Score, 0);
    EXPECT_EQ(g.s.RankIndex, 0);
    EXPECT_EQ(g.s.MissionKills, 0);
    EXPECT_EQ(g.s.MissileStock, 10);
    EXPECT_EQ(g.s.Shield, fresh.s.Shield);
    EXPECT_EQ(g.s.IntroCountdown, 50);
    EXPECT_EQ(g.s.OutroCounter, 0);
    EXPECT_EQ(g.s.FrameCount, 900);  // a continue does not reset the clock
    for (int slot = 0; slot < orv::EnemySlots; ++slot) {
        EXPECT_EQ(g.s.EnemyTable[slot].Active, fresh.s.EnemyTable[slot].Active) << slot;
        EXPECT_EQ(g.s.EnemyTable[slot].X, fresh.s.EnemyTable[slot].X) << slot;
        EXPECT_EQ(g.s.EnemyTable[slot].Y, fresh.s.EnemyTable[slot].Y) << slot;
    }
}

TEST_F(MissionFlow, FireIsIgnoredDuringTheFirstTwentyFramesOfGameOver) {
    StartMission(3);
    g.s.Shield = -20;
    g.s.FireInput = 1;
    // With No chosen, an accepted fire leaves the battle state and is seen at once; with Yes the
    // state would still be StateBattle.
    g.s.MenuChoice = 2;
    for (int frame = 1; frame <= 20; ++frame) {
        g.GameOverStep();
        ASSERT_EQ(g.GameState, orv::StateBattle) << frame;
        ASSERT_EQ(g.s.OutroCounter, frame);
    }
    g.GameOverStep();
    EXPECT_EQ(g.GameState, orv::StateTitle);
}

TEST_F(MissionFlow, GameOverReachesTheTitleAfterItsCountdown) {
    struct Case {
        const char* name;
        uint8_t missile;
        uint8_t fireOnNo;
        int frames;  // from the loss of the ship to the title
    };
    // The counter gains 1 a frame and the title comes at 220. With the missile key held it gains
    // 11 a frame after the first 20: 18 such frames give 20 + 198 = 218, still short, and the 19th
    // gives 229. Fire on No is taken on frame 21, the first that listens.
    const Case cases[] = {
        {"countdown runs out", 0, 0, 220},
        {"missile key held: eleven times faster", 1, 0, 20 + 19},
        {"fire on No: at once", 0, 1, 21},
    };
    for (const Case& c : cases) {
        StartMission(6);
        g.s.Score = 9;
        g.s.Shield = -10;
        g.s.OutroCounter = 0;
        g.s.MenuChoice = c.fireOnNo ? 2 : 1;
        g.s.MissileInput = c.missile;
        g.s.FireInput = c.fireOnNo;
        int frames = 0;
        // The limit of 300 ends the loop if the title is never reached, so the test fails instead
        // of hanging.
        while (g.GameState == orv::StateBattle && frames < 300) {
            g.GameOverStep();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.name;
        EXPECT_EQ(g.GameState, orv::StateTitle) << c.name;
        EXPECT_EQ(g.s.MissionNo, 1) << c.name;
        EXPECT_EQ(g.s.Score, 0) << c.name;
        EXPECT_EQ(g.s.OutroCounter, 0) << c.name;
        EXPECT_EQ(g.s.IntroCountdown, 50) << c.name;
    }
}

// Starting on Yes (1), the choice flips on frames 0, 4 and 8 while the key stays down. Both turn
// keys flip it the same way; neither stands for a fixed answer.
TEST_F(MissionFlow, HeldTurnKeyAlternatesYesAndNoEveryFourthFrame) {
    // Frame by frame from the first continue frame on; the first press is taken at once.
    const uint8_t expected[] = {2, 2, 2, 2, 1, 1, 1, 1, 2, 2};
    for (uint8_t key : {1, 3}) {
        StartMission(2);
        ShowContinueScreen();
        g.s.TurnInput = key;
        for (size_t frame = 0; frame < std::size(expected); ++frame) {
            g.GameOverStep();
            EXPECT_EQ(g.s.MenuChoice, expected[frame]) << "key " << int(key) << " frame " << frame;
        }
    }
}

TEST_F(MissionFlow, CountdownDigitFollowsTheListedRanges) {
    struct Range {
        int first;
        int last;
        int digit;
    };
    // The ranges are not equally long: 7 lasts 19 counts (71 to 89) and 6 lasts 21 (90 to 110).
    // Dividing by twenty would therefore miss some edges, so each counter value from 21 to 220 is
    // checked.
    const Range ranges[] = {{21, 30, 10},  {31, 50, 9},   {51, 70, 8},   {71, 89, 7},
                            {90, 110, 6},  {111, 129, 5}, {130, 150, 4}, {151, 169, 3},
                            {170, 190, 2}, {191, 209, 1}, {210, 220, 0}};
    for (const Range& r : ranges) {
        for (int counter = r.first; counter <= r.last; ++counter) {
            EXPECT_EQ(orv::Game::CountdownDigit(static_cast<uint8_t>(counter)), r.digit) << counter;
        }
    }
}

// Fifty banner frames bring the shared counter to 50 and the game-over step makes it 51. The last
// banner step must add nothing, although the kill quota is still met.
TEST_F(MissionFlow, ShipLostDuringTheBannerKeepsTheCounter) {
    StartMission(3);
    g.s.MissionKills = orv::KillsNeeded[3];
    for (int i = 0; i < 50; ++i) {
        g.MissionCompleteStep();
    }
    g.s.Shield = -10;
    g.GameOverStep();
    g.MissionCompleteStep();  // a lost ship completes nothing
    EXPECT_EQ(g.s.OutroCounter, 51);
    EXPECT_EQ(g.s.MissionNo, 3);
}

TEST_F(MissionFlow, CompletedMissionLeadsToItsSceneOrStraightToTheNextIntro) {
    struct Case {
        uint8_t mission;
        uint8_t sceneSkip;
        uint8_t stateAfter;
    };
    const Case cases[] = {
        {1, 0, orv::StateScene},  {4, 0, orv::StateScene},   {4, 1, orv::StateBattle},
        {7, 0, orv::StateScene},  {10, 0, orv::StateScene},  {10, 1, orv::StateBattle},
        {2, 0, orv::StateBattle}, {11, 0, orv::StateBattle},
    };
    for (const Case& c : cases) {
        StartMission(c.mission);
        g.settings.SceneSkip = c.sceneSkip;
        // A value other than 0 shows that entering a scene rewinds it to its first frame.
        g.SceneFrame = 99;
        g.s.MissionKills = orv::KillsNeeded[c.mission];
        // The banner lasts 80 frames: 79 steps must leave the mission number as it is, and the
        // 80th moves on.
        for (int frame = 1; frame < 80; ++frame) {
            g.MissionCompleteStep();
        }
        ASSERT_EQ(g.s.MissionNo, c.mission);
        g.MissionCompleteStep();
        EXPECT_EQ(g.s.MissionNo, c.mission + 1) << int(c.mission);
        EXPECT_EQ(g.GameState, c.stateAfter) << int(c.mission) << " skip " << int(c.sceneSkip);
        if (c.stateAfter == orv::StateScene) {
            EXPECT_EQ(g.SceneFrame, 0);
        }
        EXPECT_EQ(g.s.MissionKills, 0);
        EXPECT_EQ(g.s.OutroCounter, 0);
        EXPECT_EQ(g.s.IntroCountdown, 50);  // the new mission's intro is next in combat
    }
}

TEST_F(MissionFlow, WinningMissionTwelveWritesTheRecordOnceAndPlaysTheEnding) {
    // Winning writes a file below the game's root folder, so this game runs on its own copy of the
    // data.
    DataFolderCopy data;
    orv::Game won{host, data.Root()};
    won.DataDir = data.DataDir();
    won.res.FieldSurface.SetSize(orv::FieldSize, orv::FieldSize);
    // SceneSkip is set on purpose: it skips the scenes between missions but must not skip the
    // ending.
    won.settings.SceneSkip = 1;
    won.s.MissionNo = 12;
    won.SetupMission();
    won.GameState = orv::StateBattle;
    won.s.MissionKills = orv::KillsNeeded[12];
    const fs::path record = fs::path(data.Root()) / "time.tim";
    // The last mission's banner runs 120 frames, not 80. The record may appear only with the 120th
    // step, so its absence is checked after each earlier one.
    for (int frame = 1; frame < 120; ++frame) {
        won.MissionCompleteStep();
        ASSERT_FALSE(fs::exists(record)) << frame;
    }
    ASSERT_EQ(won.GameState, orv::StateBattle);
    won.MissionCompleteStep();
    EXPECT_TRUE(fs::exists(record));
    EXPECT_EQ(won.GameState, orv::StateScene);
    EXPECT_EQ(won.s.MissionNo, 1);
    EXPECT_EQ(won.s.OutroCounter, 0);
    EXPECT_EQ(won.s.MissionKills, 0);

    // With the file deleted, a second write would bring it back. The win reset the kills and the
    // mission number, so 300 further steps find no quota met.
    fs::remove(record);
    for (int frame = 0; frame < 300; ++frame) {
        won.MissionCompleteStep();
    }
    EXPECT_FALSE(fs::exists(record));
    // The ending's first frame loads its first picture in spite of SceneSkip.
    won.PlayScene();
    EXPECT_TRUE(fs::exists(fs::path(data.Root()) / "Omake" / "Image5.bmp"));
}

}  // namespace
