// Every catalogue the build made, measured where its texts are drawn: each translated text, in
// the font it is drawn in, ends inside its place (the message line, the side panel, the story
// pictures, the overlays, the title screen). Measured with the platform's text rasteriser, the
// one that draws them; the story is played and its pictures read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/catalogue.h"
#include "platform/language.h"
#include "platform/surface.h"
#include "support/fake_host.h"

namespace {

// The font as the game sets it: points, or a pixel height.
plat::FontSpec Points(int points, bool bold) {
    plat::FontSpec f;
    f.Size = points;
    f.Bold = bold;
    return f;
}
plat::FontSpec Pixels(int height, bool bold = false) {
    plat::FontSpec f;
    f.Height = height;
    f.Bold = bold;
    return f;
}

struct Place {
    const char* what;
    const char* text;  // as designed
    plat::FontSpec font;
    int x;
    int right;                        // where the place ends: the text must end at or before it
    std::vector<std::string> values;  // for a pattern: the widest values it is given
};

// The places besides the story's captions; right edges are the next thing drawn beside the
// text, or the edge of its surface.
std::vector<Place> Places() {
    constexpr int Field = 453;  // the play field
    constexpr int Panel = 176;  // the side panel
    // The message line (Panel1, 143 pixels): the browser's rasteriser may draw Latin letters a
    // few pixels wider than the desktop's; they must not be cut off there either.
    constexpr int Line = 143 - 6;
    constexpr int Picture = 280;  // the title picture's left edge: it covers what lies beyond
    return {
        {"message line", "警告：作戦エリアから離脱", Pixels(12), 0, Line, {}},
        {"message line", "被弾：シールド消失", Pixels(12), 0, Line, {}},
        {"message line", "被弾：シールドパワーダウン", Pixels(12), 0, Line, {}},
        {"message line", "敵：光子魚雷発射", Pixels(12), 0, Line, {}},
        {"side panel, before the points", "Point", Points(10, false), 15, 82, {}},
        {"side panel, before the missiles", "Missile", Points(10, false), 15, 82, {}},
        {"side panel", "Speed", Points(10, false), 15, Panel, {}},
        {"side panel, shield gauge", "Shield", Points(9, false), 70, Panel - 40, {}},
        {"side panel, rank", "CW.OFFICER", Points(9, false), 10, Panel, {}},
        {"side panel, rank", "ENSIGN", Points(9, false), 10, Panel, {}},
        {"side panel, rank", "LT.JUNIOR GRADE", Points(9, false), 10, Panel, {}},
        {"side panel, rank", "LIEUTENANT", Points(9, false), 10, Panel, {}},
        {"side panel, rank", "LIEUTENANT COMMANDER", Points(9, false), 5, Panel, {}},
        {"side panel, rank", "COMMANDER", Points(9, false), 10, Panel, {}},
        {"mission intro, before Go!", "Mission %d", Points(20, true), 150, 290, {"11"}},
        {"mission intro, before Go!", "Final Mission", Points(20, true), 155, 320, {}},
        {"mission intro", "Go!", Points(20, true), 320, Field, {}},
        {"game over", "Game Over", Points(20, true), 140, Field, {}},
        {"game over", "Continue ?", Points(18, true), 150, Field, {}},
        {"game over, before No", "Yes", Points(16, true), 170, 220, {}},
        {"game over", "No", Points(16, true), 220, Field, {}},
        {"mission complete", "Mission %d Complete !!", Points(20, true), 110, Field, {"11"}},
        {"last mission", "Congratulations On Your Job!!", Points(20, true), 60, Field, {}},
        {"last mission", "All Mission Complete !!", Points(20, true), 110, Field, {}},
        {"pause", "Pause", Points(20, true), 205, Field, {}},
        {"title", "presented by Tovi.Renkas", Points(10, true), 100, Picture, {}},
        {"title", "Ranking", Points(16, true), 110, Picture, {}},
        {"title, ranking column", "Name", Points(10, true), 45, 110, {}},
        {"title, ranking column", "Point", Points(10, true), 110, 160, {}},
        {"title, ranking column", "Mission", Points(10, true), 160, 220, {}},
        {"title, before Option", "Start", Points(16, true), 110, 180, {}},
        {"title", "Option", Points(16, true), 180, Picture, {}},
        {"name entry caption", "Rank In %d", Pixels(16), 0, 105, {"5"}},
        {"splash", "少々お待ちください", Pixels(27, true), 0, 273, {}},
    };
}

// The catalogues the build made, each as the game loads it (English under what it lacks).
struct Language {
    std::string name;
    plat::Catalogue texts;
};
std::vector<Language> BuiltLanguages() {
    const std::string dir = std::string(ORVALIS_BINARY_DIR) + "/locale/";
    std::vector<Language> languages;
    plat::Catalogue english;
    std::string error;
    if (!english.LoadFile(plat::CataloguePath(dir, plat::FallbackLanguage), &error)) {
        ADD_FAILURE() << error;
    }
    for (const std::string& name : plat::CataloguesIn(dir)) {
        Language l{name, english};
        plat::Catalogue own;
        if (!own.LoadFile(plat::CataloguePath(dir, name), &error)) {
            ADD_FAILURE() << error;
        }
        l.texts.Overlay(own);
        languages.push_back(std::move(l));
    }
    return languages;
}

int Width(const plat::FontSpec& font, std::string_view text) {
    plat::Surface s(8, 8);
    s.Font = font;
    return s.TextWidth(text);
}

const bool Verbose = std::getenv("ORVALIS_SHOW_WIDTHS") != nullptr;

TEST(TextsFit, EveryCatalogueWasBuiltEnglishIncluded) {
    const std::vector<Language> languages = BuiltLanguages();
    ASSERT_FALSE(languages.empty());
    bool english = false;
    for (const Language& l : languages) {
        english = english || l.name == plat::FallbackLanguage;
        EXPECT_GT(l.texts.Size(), 50u) << l.name;
    }
    EXPECT_TRUE(english);
}

TEST(TextsFit, EveryTextEndsInsideItsPlace) {
    for (const Language& l : BuiltLanguages()) {
        for (const Place& p : Places()) {
            std::string text(l.texts.Find(p.text));
            if (!p.values.empty()) {
                text = plat::FormatText(text, {p.values[0]});
            }
            const int right = p.x + Width(p.font, text);
            if (Verbose) {
                std::printf("%s\t%s\t%d..%d of %d\t%s\n", l.name.c_str(), p.what, p.x, right,
                            p.right, text.c_str());
            }
            EXPECT_LE(right, p.right) << l.name << ", " << p.what << ": \"" << text << "\" ends at "
                                      << right << ", past " << p.right;
        }
    }
}

// Where the scene's picture ends on the 632-pixel field, as PlayScene places it: a caption
// stays on the picture.
int PictureRight(const orv::Game& g) {
    const int w = g.res.SceneBitmap.Width();
    switch (g.s.MissionNo) {
        case 2:
            return 25 + w;
        case 5:
            return w;
        case 8:
            return 632;  // the pan fills the field
        case 11:
            return 620;
        default:
            return (g.SceneFrame < 300 ? 20 : 45) + w;  // the ending's two pictures
    }
}

// The story in every language, played as the game plays it: at the first frame of each caption
// its translation stands where the Japanese line starts (the scene's table fixes only that),
// whole, in the caption's font, and ends on the picture, 4 pixels clear of its edge.
TEST(TextsFit, EveryStoryCaptionShowsWholeOnThePicture) {
    for (const Language& l : BuiltLanguages()) {
        orvtest::FakeHost host;
        orv::GamePaths paths;
        paths.DataDir = std::string(ORVALIS_BINARY_DIR) + "/Data/";
        paths.LocaleDir = std::string(ORVALIS_BINARY_DIR) + "/locale/";
        orv::Game g(host, paths);
        g.WantedLanguages = {l.name};
        ASSERT_TRUE(g.FormCreate());
        ASSERT_EQ(g.TextLanguage, l.name);
        const auto captions = orv::SceneCaptions();
        for (const uint8_t mission : {2, 5, 8, 11, 1}) {
            g.GameState = orv::StateScene;
            g.s.MissionNo = mission;
            g.s.FireInput = 0;
            g.SceneFrame = 0;
            for (const orv::SceneCaption& c : captions) {
                if (c.missionNo != mission) {
                    continue;
                }
                while (g.SceneFrame < c.first) {
                    g.PlayScene();
                }
                const std::string_view text = g.Tr(c.text);
                const std::string where =
                    l.name + ", scene before mission " + std::to_string(mission) + " at frame " +
                    std::to_string(c.first) + ": \"" + std::string(text) + "\"";
                plat::Surface cell(1, 1);
                cell.Font.Set(plat::clWhite, mission == 1 ? 17 : 18, true);
                const int w = cell.TextWidth(text);
                int h = cell.TextHeight(text);
                // A second line of the same frame covers the bottom of the first one's cell.
                for (const orv::SceneCaption& other : captions) {
                    if (other.missionNo == mission && other.first == c.first && other.y > c.y) {
                        h = std::min(h, other.y - c.y);
                    }
                }
                if (Verbose) {
                    std::printf("%s\t%d..%d of %d\n", where.c_str(), c.x, c.x + w,
                                PictureRight(g) - 4);
                }
                EXPECT_LE(c.x + w, PictureRight(g) - 4) << where;
                if (l.name == plat::FallbackLanguage) {
                    EXPECT_NE(text, c.text) << where << ": not in English";
                }
                cell.SetSize(w, h);
                cell.BrushColor = plat::clBlack;
                cell.TextOut(0, 0, text);
                int differing = 0;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        differing += g.res.Window.Pixel(c.x + x, c.y + y) != cell.Pixel(x, y);
                    }
                }
                EXPECT_EQ(differing, 0) << where << ": not what the picture shows";
            }
        }
    }
}

}  // namespace
