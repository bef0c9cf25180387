// Story scenes (disguised pictures, pans, captions, leaving a scene) and the completion record.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/game.h"
#include "game/scene_file.h"
#include "platform/bitmap_file.h"
#include "support/fake_host.h"
#include "support/locked_folder.h"
#include "support/surfaces.h"

namespace {

namespace fs = std::filesystem;

using orvtest::DataFolderCopy;
using orvtest::FakeHost;

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        g.DataDir = data.DataDir();
        g.res.FieldSurface.SetSize(orv::FieldSize, orv::FieldSize);
    }

    void EnterScene(uint8_t missionNo) {
        g.s.MissionNo = missionNo;
        g.SceneFrame = 0;
        g.GameState = orv::StateScene;
    }

    // Runs scene frames until the scene is left; the number of frames it took.
    int FramesToLeave(uint8_t fire, int limit = 1000) {
        g.s.FireInput = fire;
        int frames = 0;
        while (g.GameState == orv::StateScene && frames < limit) {
            g.PlayScene();
            ++frames;
        }
        return frames;
    }

    fs::path Root() const { return data.Root(); }

    DataFolderCopy data;
    FakeHost host;
    orv::Game g{host, data.Root()};
};

TEST_F(Scenes, PictureFileKeepsItsMarkerAndBonusCopyMatchesIt) {
    const fs::path file = fs::path(data.DataDir()) / "VC4.kbe";
    const std::vector<uint8_t> before = ReadBytes(file);
    ASSERT_GT(before.size(), 54u);
    EXPECT_EQ(before[0], orv::SceneFileMarker);
    EXPECT_EQ(before[1], 'M');

    EnterScene(2);
    g.PlayScene();
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(g.Timer1.Enabled);
    EXPECT_GT(g.res.SceneBitmap.Width(), 0);

    // Only the first byte is disguised.
    std::vector<uint8_t> restored = before;
    restored[0] = 'B';
    plat::Surface plain;
    ASSERT_TRUE(plat::LoadBitmapBytes(restored, plain));
    EXPECT_TRUE(orvtest::SameSurface(plain, g.res.SceneBitmap));

    // The bonus folder is created and holds a plain copy; a second show rewrites it unchanged.
    const fs::path copy = Root() / "Omake" / "Image4.bmp";
    plat::Surface bonus;
    ASSERT_TRUE(plat::LoadBitmapFile(copy.string(), 16 << 20, bonus));
    EXPECT_TRUE(orvtest::SameSurface(bonus, plain));
    const std::vector<uint8_t> firstCopy = ReadBytes(copy);
    fs::remove(copy);
    EnterScene(2);
    g.PlayScene();
    EXPECT_EQ(ReadBytes(copy), firstCopy);
}

TEST_F(Scenes, FireHurriesMissionScenesAndThenLeavesThem) {
    struct Case {
        uint8_t missionNo;
        int frames;  // fire held from the first frame: 11 scene frames per tick
    };
    for (const Case c : {Case{2, 43}, Case{5, 46}, Case{8, 37}, Case{11, 42}}) {
        EnterScene(c.missionNo);
        EXPECT_EQ(FramesToLeave(1), c.frames) << int(c.missionNo);
        EXPECT_EQ(g.GameState, orv::StateBattle);
        EXPECT_EQ(g.SceneFrame, 0);
        EXPECT_EQ(g.res.FieldSurface.Width(), orv::FieldSize);
        EXPECT_EQ(g.res.FieldSurface.Height(), orv::FieldSize);
        EXPECT_TRUE(g.view.Panels[0].Visible && g.view.Panels[1].Visible &&
                    g.view.Panels[2].Visible);
        EXPECT_FALSE(g.view.Panels[3].Visible);  // until the next combat frame
    }
}

TEST_F(Scenes, EndingCannotBeHurriedAndLeavesForTheTitle) {
    EnterScene(1);
    g.s.FireInput = 1;
    for (int frame = 1; frame < 750; ++frame) {
        g.PlayScene();
        ASSERT_EQ(g.GameState, orv::StateScene) << frame;
        ASSERT_EQ(g.SceneFrame, frame);
        if (frame == 299) {
            EXPECT_FALSE(fs::exists(Root() / "Omake" / "Image6.bmp"));
        }
        if (frame == 300) {
            // The switch to the second picture shows one black frame.
            EXPECT_TRUE(fs::exists(Root() / "Omake" / "Image6.bmp"));
            plat::Surface left(629, orv::FieldSize);
            orvtest::Clear(left);
            plat::Surface shown(629, orv::FieldSize);
            shown.Draw(0, 0, g.res.Window);
            EXPECT_TRUE(orvtest::SameSurface(shown, left));
        }
    }
    g.PlayScene();
    EXPECT_EQ(g.GameState, orv::StateTitle);
    EXPECT_EQ(g.SceneFrame, 0);
}

TEST_F(Scenes, PansShowTheListedPartOfTheirPicture) {
    struct Case {
        uint8_t missionNo;
        int via;      // a frame run before, whose source rectangle a finished pan keeps
        int frame;    // the frame checked
        int windowX;  // where the picture's column srcX lands
        int width;
        int srcX;
        int srcY;
        int rows;  // rows compared: the captions cover the picture from row 400
    };
    const Case cases[] = {
        {8, 1, 1, 0, 632, 345, 0, 453},     {8, 345, 345, 0, 632, 1, 0, 400},
        {8, 345, 346, 0, 632, 1, 0, 400},   {8, 345, 420, 0, 632, 1, 0, 453},
        {11, 1, 1, 20, 600, 0, 959, 453},   {11, 478, 478, 20, 600, 0, 5, 453},
        {11, 478, 520, 20, 600, 0, 5, 453},
    };
    for (const Case& c : cases) {
        EnterScene(c.missionNo);
        g.s.FireInput = 0;
        g.PlayScene();  // the first frame loads the picture
        for (int frame : {c.via, c.frame}) {
            if (frame > 1) {
                g.SceneFrame = frame - 1;
                g.PlayScene();
            }
        }
        ASSERT_EQ(g.SceneFrame, c.frame);
        const plat::Surface& picture = g.res.SceneBitmap;
        const plat::Surface& window = g.res.Window;
        bool same = true;
        for (int y = 0; y < c.rows && same; ++y) {
            for (int x = 0; x < c.width && same; ++x) {
                same = window.Pixel(c.windowX + x, y) == picture.Pixel(c.srcX + x, c.srcY + y);
                if (!same) {
                    ADD_FAILURE() << "mission " << int(c.missionNo) << " frame " << c.frame
                                  << " differs at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Scenes, MissingPictureShowsCaptionsOnBlackAndTheGameGoesOn) {
    fs::remove(fs::path(data.DataDir()) / "VC1.kbe");
    EnterScene(5);
    g.s.FireInput = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        g.PlayScene();
    }
    EXPECT_TRUE(g.Timer1.Enabled);
    EXPECT_EQ(g.res.SceneBitmap.Width(), 0);
    EXPECT_FALSE(fs::exists(Root() / "Omake" / "Image1.bmp"));
    // The caption of frame 30 is there, and nothing else.
    int caption = 0;
    int elsewhere = 0;
    const plat::Surface& window = g.res.Window;
    for (int y = 0; y < orv::FieldSize; ++y) {
        for (int x = 0; x < 632; ++x) {
            if (window.Pixel(x, y) != plat::clBlack) {
                (y >= 400 && y < 430 && x >= 80 ? caption : elsewhere) += 1;
            }
        }
    }
    EXPECT_GT(caption, 50);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(FramesToLeave(1), 43);  // 30 + 11 * 43 >= 500
    EXPECT_EQ(g.GameState, orv::StateBattle);
}

// What may stand in the data folder in place of a story picture. Each plays its scene on black
// with the captions, says why in one line, and the game goes on to close normally.
TEST_F(Scenes, APictureThatCannotBeReadPlaysTheSceneOnBlackAndTheRunGoesOn) {
    const fs::path file = fs::path(data.DataDir()) / "VC4.kbe";
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        const char* reason;  // "" where the decoder's own words are fine
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
        // No writer: a blocking open would hang the game here.
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a huge file",
         [](const fs::path& p) {
             std::ofstream(p) << "K";
             fs::resize_file(p, orv::MaxScenePictureBytes + 1);  // sparse: no disk used
         },
         "too large"},
        {"an empty file", [](const fs::path& p) { std::ofstream{p}; }, ""},
        {"one byte", [](const fs::path& p) { std::ofstream(p) << "K"; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        c.make(file);
        g.res.SceneBitmap = plat::Surface(5, 5);
        EnterScene(2);
        g.s.FireInput = 0;
        host.warnings.clear();
        for (int frame = 1; frame <= 30; ++frame) {
            g.PlayScene();
        }
        EXPECT_TRUE(g.Timer1.Enabled);
        EXPECT_EQ(g.res.SceneBitmap.Width(), 0);
        ASSERT_EQ(host.warnings.size(), 1u);
        const std::string& err = host.warnings[0];
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // Black but for the caption of frame 30.
        int elsewhere = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 632; ++x) {
                elsewhere += g.res.Window.Pixel(x, y) != plat::clBlack;
            }
        }
        EXPECT_EQ(elsewhere, 0);
        EXPECT_EQ(FramesToLeave(1), 40);  // 30 + 11 * 40 >= 470
        EXPECT_EQ(g.GameState, orv::StateBattle);
    }
    EXPECT_FALSE(fs::exists(Root() / "Omake" / "Image4.bmp"));
    g.IniPath = data.Root() + "orvalis.INI";
    g.FormClose();
    EXPECT_TRUE(fs::is_regular_file(g.IniPath));
}

TEST_F(Scenes, ABonusCopyThatCannotBeWrittenSaysWhyOnce) {
    orvtest::LockedFolder lock(Root());
    if (lock.Writable()) {
        GTEST_SKIP() << "cannot make a folder read-only here";
    }
    // What the system says when the bonus folder is made there.
    const std::string folder = data.Root() + "Omake";
    ASSERT_NE(::mkdir(folder.c_str(), 0777), 0);
    const std::string reason = std::strerror(errno);

    host.warnings.clear();
    for (uint8_t missionNo : {2, 5}) {
        EnterScene(missionNo);
        g.s.FireInput = 1;
        FramesToLeave(1);
    }
    EXPECT_GT(g.res.SceneBitmap.Width(), 0);
    EXPECT_TRUE(g.Timer1.Enabled);
    ASSERT_EQ(host.warnings.size(), 1u) << "reported once";
    const std::string& err = host.warnings[0];
    EXPECT_NE(err.find("bonus picture"), std::string::npos) << err;
    EXPECT_NE(err.find(folder + ": " + reason), std::string::npos) << err;
}

// An Omake folder that is a link: one within the player's folder is followed; one that leads
// elsewhere gets nothing written there, and the player is told once.
TEST_F(Scenes, ABonusFolderLinkedElsewhereGetsNothing) {
    const fs::path elsewhere = fs::path(data.Root()).parent_path().parent_path() /
                               (fs::path(data.Root()).parent_path().filename().string() + "-out");
    fs::create_directories(elsewhere);
    fs::create_directories(Root() / "kept");
    struct Case {
        fs::path target;
        bool written;
    };
    for (const Case& c : {Case{Root() / "kept", true}, Case{elsewhere, false}}) {
        SCOPED_TRACE(c.target.string());
        fs::remove(Root() / "Omake");
        fs::create_directory_symlink(c.target, Root() / "Omake");
        host.warnings.clear();
        g.BonusCopyFailureReported = false;
        EnterScene(5);  // the first picture
        g.s.FireInput = 1;
        FramesToLeave(1);
        EXPECT_EQ(fs::exists(c.target / "Image1.bmp"), c.written);
        EXPECT_TRUE(fs::is_symlink(Root() / "Omake")) << "the player's link stays";
        if (!c.written) {
            ASSERT_EQ(host.warnings.size(), 1u);
            EXPECT_NE(host.warnings[0].find("leads out of"), std::string::npos) << host.warnings[0];
        }
    }
    fs::remove_all(elsewhere);
}

// ---- Completion record

plat::Surface ReadRecord(const fs::path& file) {
    std::vector<uint8_t> bytes = ReadBytes(file);
    plat::Surface record;
    if (bytes.empty() || bytes[0] != orv::SceneFileMarker) {
        ADD_FAILURE() << file << " is missing or not disguised";
        return record;
    }
    bytes[0] = 'B';
    EXPECT_TRUE(plat::LoadBitmapBytes(bytes, record));
    return record;
}

TEST_F(Scenes, CompletionRecordIsADisguisedPictureOfTheFrameCount) {
    const fs::path file = Root() / "time.tim";
    g.s.FrameCount = 1234;
    g.WriteCompletionRecord();
    const plat::Surface first = ReadRecord(file);
    ASSERT_EQ(first.Width(), 100);
    ASSERT_EQ(first.Height(), 50);
    // Dark text at (5, 4) on a white picture.
    int ink = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (first.Pixel(x, y) != plat::clWhite) {
                ++ink;
                EXPECT_GE(x, 5);
                EXPECT_GE(y, 4);
            }
        }
    }
    EXPECT_GT(ink, 10);

    // A second win overwrites it.
    g.s.FrameCount = 77;
    g.WriteCompletionRecord();
    EXPECT_FALSE(orvtest::SameSurface(ReadRecord(file), first));
}

TEST_F(Scenes, CompletionRecordStopsAtTheFrameCountCap) {
    const fs::path file = Root() / "time.tim";
    g.s.FrameCount = 65534;
    g.WriteCompletionRecord();
    const plat::Surface capped = ReadRecord(file);

    g.s.FrameCount = 65533;
    for (int i = 0; i < 5; ++i) {
        g.FrameCounterStep();
    }
    EXPECT_EQ(g.s.FrameCount, 65534);
    g.WriteCompletionRecord();
    EXPECT_TRUE(orvtest::SameSurface(ReadRecord(file), capped));
}

TEST_F(Scenes, CompletionRecordThatCannotBeWrittenLeavesNothingBehind) {
    std::ofstream(Root() / "blocker") << "a file where the player's folder would go";
    orv::Game lost{host, data.Root() + "blocker/orvalis/"};
    lost.s.FrameCount = 5;
    host.warnings.clear();
    lost.WriteCompletionRecord();
    ASSERT_EQ(host.warnings.size(), 1u);
    const std::string& err = host.warnings[0];
    EXPECT_NE(err.find("completion record not written"), std::string::npos) << err;
    // The folder that could not be made is named, not the file.
    EXPECT_NE(err.find("cannot create folder " + data.Root() +
                       "blocker: a file of that name is in the way"),
              std::string::npos)
        << err;
    for (const auto& entry : fs::directory_iterator(Root())) {
        EXPECT_TRUE(entry.path().filename() == "Data" || entry.path().filename() == "blocker")
            << entry.path();
    }
}

TEST_F(Scenes, ThePlayersFoldersAreMadeWhenFirstNeeded) {
    // As in the XDG data folder of a new player: neither orvalis/ nor Omake/ exists yet.
    orv::Game fresh{host, data.Root() + "share/orvalis/"};
    fresh.DataDir = data.DataDir();
    fresh.WriteCompletionRecord();
    EXPECT_TRUE(fs::is_regular_file(Root() / "share/orvalis/time.tim"));
    EXPECT_EQ(fs::status(Root() / "share/orvalis").permissions() & fs::perms::all,
              fs::perms::owner_all);
    fresh.LoadScenePicture(4);
    EXPECT_TRUE(fs::is_regular_file(Root() / "share/orvalis/Omake/Image4.bmp"));
}

}  // namespace
