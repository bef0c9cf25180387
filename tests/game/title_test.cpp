// The title screen: ranking ranks, the opening delay of the menu keys, the menu cursor, Start,
// the title picture and the star layers behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/surfaces.h"

namespace {

using orvtest::FakeHost;

class TitleTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(g.FormCreate()); }
    // Runs frames until the opening delay is over (the first two frames of a visit).
    void PassOpening() {
        g.s.FireInput = 0;
        g.s.TurnInput = 0;
        g.TitleFrame();
        g.TitleFrame();
    }
    FakeHost host;
    orv::Game g{host, std::string(ORVALIS_BINARY_DIR) + "/"};
};

TEST_F(TitleTest, RankingRowsShowThePromotionRankOfTheirMissionAndPoints) {
    struct Case {
        uint8_t stage, point, rank;
    };
    const Case cases[] = {
        // The built-in ranking.
        {8, 50, 3},
        {6, 40, 2},
        {5, 30, 2},
        {4, 20, 1},
        {3, 10, 1},
        // Rows that meet no rule show the lowest rank, not the rank of the row above.
        {1, 200, 0},
        {12, 3, 0},
        {12, 100, 5},
        {12, 50, 3},
        {3, 200, 1},
        {255, 255, 5},
    };
    g.s.MissionNo = 9;
    g.s.Score = 77;
    g.s.RankIndex = 4;
    for (const Case& c : cases) {
        EXPECT_EQ(g.RankForRow(c.stage, c.point), c.rank)
            << "mission " << int(c.stage) << ", points " << int(c.point);
    }
    // The battle's own values are left alone.
    EXPECT_EQ(g.s.MissionNo, 9);
    EXPECT_EQ(g.s.Score, 77);
    EXPECT_EQ(g.s.RankIndex, 4);
}

TEST_F(TitleTest, FireHeldFromTheOpeningActsOnlyOnTheThirdFrame) {
    struct Case {
        uint8_t choice;
        bool startsGame;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        FakeHost h;
        orv::Game game(h, std::string(ORVALIS_BINARY_DIR) + "/");
        ASSERT_TRUE(game.FormCreate());
        game.s.FireInput = 1;
        for (int frame = 1; frame <= 2; ++frame) {
            game.TitleFrame();
            // The first frame sets Start; the test then picks the item it wants.
            game.s.MenuChoice = c.choice;
            EXPECT_EQ(game.GameState, orv::StateTitle) << "frame " << frame;
            EXPECT_EQ(h.optionsShown, 0) << "frame " << frame;
        }
        game.TitleFrame();
        EXPECT_EQ(game.GameState, c.startsGame ? orv::StateBattle : orv::StateTitle);
        EXPECT_EQ(h.optionsShown, c.startsGame ? 0 : 1);
        EXPECT_EQ(h.splashReleases, 1);
    }
}

TEST_F(TitleTest, LeftAndRightToggleTheMenuEveryFourthFrameOfAHeldKey) {
    for (const uint8_t turn : {uint8_t{1}, uint8_t{3}}) {
        FakeHost h;
        orv::Game game(h, std::string(ORVALIS_BINARY_DIR) + "/");
        ASSERT_TRUE(game.FormCreate());
        game.s.TurnInput = turn;
        std::vector<int> choices;
        for (int frame = 0; frame < 11; ++frame) {
            game.TitleFrame();
            choices.push_back(game.s.MenuChoice);
        }
        // Two frames of opening delay, then a toggle on the first frame the key counts and
        // every fourth frame after it.
        EXPECT_EQ(choices, (std::vector<int>{1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2}))
            << "turn " << int(turn);
    }
}

TEST_F(TitleTest, StartAlwaysBeginsAFreshGameAtMissionOne) {
    PassOpening();
    g.s.MissionNo = 7;
    g.s.Score = 90;
    g.s.RankIndex = 4;
    g.s.FrameCount = 999;
    g.s.ShipX = 100;
    g.s.Shield = -20;
    g.view.Menu.PauseEnabled = false;
    g.s.FireInput = 1;
    g.TitleFrame();
    EXPECT_EQ(g.GameState, orv::StateBattle);
    EXPECT_EQ(g.s.MissionNo, 1);
    EXPECT_EQ(g.s.Score, 0);
    EXPECT_EQ(g.s.RankIndex, 0);
    EXPECT_EQ(g.s.FrameCount, 0);
    EXPECT_EQ(g.s.ShipX, 2250);
    EXPECT_EQ(g.s.ShipY, 4500);
    EXPECT_EQ(g.s.Shield, 100);
    EXPECT_EQ(g.s.MissileStock, 10);
    EXPECT_TRUE(g.view.Menu.PauseEnabled);
    EXPECT_EQ(host.optionsShown, 0);
}

TEST_F(TitleTest, EveryFrameDisablesTheMenuItemsAndClearsTheMessages) {
    g.view.Menu.PauseEnabled = true;
    g.view.Menu.GameOverEnabled = true;
    g.s.MessageCode = 3;
    g.s.MessagePending = 12;
    g.view.Panels[0].Caption = "敵：光子魚雷発射";
    g.view.Panels[1].Caption = "12";
    g.view.Panels[2].Caption = "4";
    g.TitleFrame();
    EXPECT_FALSE(g.view.Menu.PauseEnabled);
    EXPECT_FALSE(g.view.Menu.GameOverEnabled);
    EXPECT_EQ(g.s.MessageCode, 0);
    EXPECT_EQ(g.s.MessagePending, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.view.Panels[i].Caption, "") << "Panel" << i + 1;
    }
}

// Black star layers, so the field shows only what the title draws.
void DarkenStars(orv::Game& g) {
    for (plat::Surface* layer : {&g.res.DenseStarLayer, &g.res.SparseStarLayer}) {
        layer->BrushColor = plat::clBlack;
        layer->FillRect({0, 0, layer->Width(), layer->Height()});
    }
}

TEST_F(TitleTest, TitlePictureAppearsFromTheSecondFrameAfterStartUp) {
    DarkenStars(g);
    plat::Surface expected(orv::FieldSize, orv::FieldSize);
    g.res.ImageList3.Draw(expected, 280, 0, 0);
    // A strip of the picture that no text reaches.
    const auto countPictureMatches = [&] {
        int matches = 0;
        int lit = 0;
        for (int y = 140; y < 450; ++y) {
            for (int x = 360; x < 449; ++x) {
                lit += expected.Pixel(x, y) != plat::clBlack;
                matches += g.res.FieldSurface.Pixel(x, y) == expected.Pixel(x, y) &&
                           expected.Pixel(x, y) != plat::clBlack;
            }
        }
        return std::pair{matches, lit};
    };
    g.TitleFrame();
    EXPECT_EQ(countPictureMatches().first, 0);
    g.TitleFrame();
    const auto [matches, lit] = countPictureMatches();
    EXPECT_GT(lit, 1000);
    EXPECT_EQ(matches, lit);

    // Later visits show it from their first frame on.
    g.s.IntroCountdown = 50;
    DarkenStars(g);
    g.TitleFrame();
    EXPECT_EQ(countPictureMatches().first, countPictureMatches().second);
}

TEST_F(TitleTest, LiteModeShowsOnlyTheDenseStarsBehindTheTitle) {
    // A dark dense layer and a fully lit sparse layer tell the two apart.
    DarkenStars(g);
    g.res.SparseStarLayer.BrushColor = plat::clWhite;
    g.res.SparseStarLayer.FillRect({0, 0, 2 * orv::FieldSize, 2 * orv::FieldSize});
    for (const uint8_t lite : {uint8_t{0}, uint8_t{1}}) {
        g.settings.LiteMode = lite;
        const int32_t denseY = g.s.DenseStarY;
        g.TitleFrame();
        EXPECT_NE(g.s.DenseStarY, denseY);
        const plat::TColor want = lite == 1 ? plat::clBlack : plat::clWhite;
        // The bottom left corner: below the ranking, left of the picture.
        int differences = 0;
        for (int y = 440; y < orv::FieldSize; ++y) {
            for (int x = 0; x < 200; ++x) {
                differences += g.res.FieldSurface.Pixel(x, y) != want;
            }
        }
        EXPECT_EQ(differences, 0) << "lite " << int(lite);
    }
}

// The ranking is drawn once and laid over the following frames: a frame after a change shows the
// changed ranking exactly as a run that had it from the start, in both languages of the titles.
TEST_F(TitleTest, TheRankingLaidOverEachFrameIsTheRankingOfThatFrame) {
    FakeHost otherHost;
    orv::Game other{otherHost, std::string(ORVALIS_BINARY_DIR) + "/"};
    ASSERT_TRUE(other.FormCreate());
    auto change = [](orv::Game& game, uint8_t japanese) {
        game.RankNames[0] = "ACE";
        game.RankTable[2] = {199, 12};
        game.settings.JapaneseRankTitles = japanese;
        game.FillRankTitles();
    };
    for (const uint8_t japanese : {uint8_t{0}, uint8_t{1}}) {
        change(other, japanese);
        for (int i = 0; i < 3; ++i) {
            g.TitleFrame();
            other.TitleFrame();
        }
        EXPECT_FALSE(orvtest::SameSurface(g.res.FieldSurface, other.res.FieldSurface));
        change(g, japanese);
        g.TitleFrame();
        other.TitleFrame();
        EXPECT_TRUE(orvtest::SameSurface(g.res.FieldSurface, other.res.FieldSurface))
            << "Japanese titles " << int(japanese);
        // Laid over, not drawn again each frame: its texts do not overlap one another.
        EXPECT_TRUE(g.res.Ranking.Exact());
    }
}

}  // namespace
