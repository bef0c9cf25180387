// Start-up: surfaces, sprites, star layers, radar grid and the splash progress.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/game.h"
#include "platform/bitmap_file.h"
#include "support/fake_host.h"

namespace {

using orvtest::DataFolderCopy;
using orvtest::FakeHost;

std::string BuiltExeDir() {
    return std::string(ORVALIS_BINARY_DIR) + "/";
}

// Records what start-up has built at each splash step.
class ProgressHost : public FakeHost {
  public:
    std::function<void(int)> onProgress;
    void SplashProgress(int position) override {
        FakeHost::SplashProgress(position);
        if (onProgress) {
            onProgress(position);
        }
    }
};

int CountNonBlack(const plat::Surface& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += s.Pixel(x, y) != plat::clBlack;
        }
    }
    return n;
}

TEST(StartUp, ProgressBarReachesEachPointAfterItsStep) {
    ProgressHost host;
    orv::Game game(host, BuiltExeDir());
    game.IniPath = "/nonexistent/orvalis.INI";
    std::vector<std::string> seen;
    host.onProgress = [&](int p) {
        const auto& r = game.res;
        std::string what = std::to_string(p) + ":";
        what += r.FieldSurface.Width() == 453 ? "surfaces " : "";
        what += r.ImageList3.Count() == 1 ? "sprites " : "";
        what += CountNonBlack(r.DenseStarLayer, 0, 0, 453, 453) > 0 ? "dense " : "";
        what += CountNonBlack(r.SparseStarLayer, 0, 0, 453, 453) > 0 ? "sparse " : "";
        what += r.RadarGrid.Pixel(4, 14) == plat::clRed ? "radar" : "";
        seen.push_back(what);
    };
    ASSERT_TRUE(game.FormCreate());
    EXPECT_EQ(host.progress, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"1:", "2:surfaces sprites ", "3:surfaces sprites dense ",
                                        "4:surfaces sprites dense sparse ",
                                        "5:surfaces sprites dense sparse radar"}));
    EXPECT_EQ(game.GameState, orv::StateTitle);
    EXPECT_EQ(game.s.IntroCountdown, 50);
    EXPECT_EQ(game.s.MenuChoice, 1);
    EXPECT_EQ(game.FirstTitleFrame, 1);
    EXPECT_EQ(game.settings.SoundEnabled, 0);  // no settings file: sound off
    EXPECT_EQ(game.s.FieldRect, (plat::TRect{0, 0, 453, 453}));
    EXPECT_TRUE(host.errors.empty());
}

TEST(StartUp, StarLayersRepeatTheirTileAndAreTheSameOnEveryRun) {
    FakeHost hostA;
    FakeHost hostB;
    orv::Game a(hostA, BuiltExeDir());
    orv::Game b(hostB, BuiltExeDir());
    ASSERT_TRUE(a.FormCreate());
    ASSERT_TRUE(b.FormCreate());

    struct Layer {
        const plat::Surface* surface;
        int maxStars;
    };
    for (const auto& [layer, maxStars] :
         {Layer{&a.res.DenseStarLayer, 21}, Layer{&a.res.SparseStarLayer, 9}}) {
        ASSERT_EQ(layer->Width(), 906);
        ASSERT_EQ(layer->Height(), 906);
        const int stars = CountNonBlack(*layer, 0, 0, 453, 453);
        EXPECT_LE(stars, maxStars);
        EXPECT_GE(stars, maxStars - 3);  // a pixel may land on an earlier one, rarely
        for (int y = 0; y < 453; ++y) {
            for (int x = 0; x < 453; ++x) {
                const plat::TColor c = layer->Pixel(x, y);
                ASSERT_TRUE(c == plat::clBlack || c == plat::clWhite || c == 0x00FFFF);
                ASSERT_EQ(c, layer->Pixel(x + 453, y));
                ASSERT_EQ(c, layer->Pixel(x, y + 453));
                ASSERT_EQ(c, layer->Pixel(x + 453, y + 453));
            }
        }
    }
    EXPECT_TRUE(std::equal(a.res.DenseStarLayer.Bits(), a.res.DenseStarLayer.Bits() + 906 * 906,
                           b.res.DenseStarLayer.Bits()));
    EXPECT_TRUE(std::equal(a.res.SparseStarLayer.Bits(), a.res.SparseStarLayer.Bits() + 906 * 906,
                           b.res.SparseStarLayer.Bits()));
    // The two layers are different fields.
    EXPECT_FALSE(std::equal(a.res.DenseStarLayer.Bits(), a.res.DenseStarLayer.Bits() + 906 * 906,
                            a.res.SparseStarLayer.Bits()));
}

TEST(StartUp, RadarGridLinesLeaveTheirEndPointsOut) {
    FakeHost host;
    orv::Game game(host, BuiltExeDir());
    ASSERT_TRUE(game.FormCreate());
    const plat::Surface& g = game.res.RadarGrid;
    struct Case {
        int x, y;
        plat::TColor expected;
    };
    for (const Case& c :
         {Case{4, 14, plat::clRed}, Case{145, 14, plat::clRed}, Case{146, 14, plat::clBlack},
          Case{3, 14, plat::clBlack}, Case{4, 167, plat::clRed}, Case{5, 168, plat::clBlack},
          Case{10, 6, plat::clRed}, Case{140, 175, plat::clRed}, Case{140, 176, plat::clBlack},
          Case{11, 7, plat::clBlack}, Case{0, 0, plat::clBlack}, Case{149, 179, plat::clBlack}}) {
        EXPECT_EQ(g.Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(Sprites, ListsHoldTheirImageCounts) {
    FakeHost host;
    orv::Game game(host, BuiltExeDir());
    ASSERT_TRUE(game.FormCreate());
    const auto& r = game.res;
    const int counts[8] = {r.ImageList1.Count(), r.ImageList2.Count(), r.ImageList3.Count(),
                           r.ImageList4.Count(), r.ImageList5.Count(), r.ImageList6.Count(),
                           r.ImageList7.Count(), r.ImageList8.Count()};
    EXPECT_EQ(std::vector<int>(counts, counts + 8),
              (std::vector<int>{64, 51, 1, 1, 16, 1, 48, 16}));
}

// Writes a 16 x 16 bitmap: all mask colour but a white pixel at (8, 8).
void WriteProbe(const std::string& path, QColor background) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(background);
    img.setPixelColor(8, 8, Qt::white);
    img.setPixelColor(3, 3, QColor(10, 10, 10));
    ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP"));
}

TEST(Sprites, MaskColourDecidesWhichPixelsAreTransparent) {
    DataFolderCopy data;
    WriteProbe(data.DataDir() + "main1.bmp", Qt::black);
    WriteProbe(data.DataDir() + "romu1.bmp", Qt::black);
    // The title picture: pixel (1, 1) dark blue, its corner something else.
    QImage title(169, 450, QImage::Format_RGB32);
    title.fill(QColor(0, 0, 100));
    title.setPixelColor(0, 0, Qt::green);
    title.setPixelColor(50, 50, Qt::white);
    ASSERT_TRUE(title.save(QString::fromStdString(data.DataDir() + "kotomiOP.bmp"), "BMP"));

    FakeHost host;
    orv::Game game(host, data.Root());
    ASSERT_TRUE(game.FormCreate());
    const auto& l1 = game.res.ImageList1;
    // main (black mask): white stays, black goes, near-black stays.
    EXPECT_FALSE(l1.IsTransparent(0, 8, 8));
    EXPECT_TRUE(l1.IsTransparent(0, 0, 0));
    EXPECT_FALSE(l1.IsTransparent(0, 3, 3));
    // romu (white mask): white goes, black stays.
    EXPECT_TRUE(l1.IsTransparent(16, 8, 8));
    EXPECT_FALSE(l1.IsTransparent(16, 0, 0));
    const auto& l3 = game.res.ImageList3;
    EXPECT_TRUE(l3.IsTransparent(0, 1, 1));
    EXPECT_TRUE(l3.IsTransparent(0, 100, 300));
    EXPECT_FALSE(l3.IsTransparent(0, 0, 0));
    EXPECT_FALSE(l3.IsTransparent(0, 50, 50));
}

TEST(Sprites, MissingFileStopsLoadingThereAndNamesIt) {
    DataFolderCopy data;
    std::filesystem::remove(data.DataDir() + "hou7.bmp");
    FakeHost host;
    orv::Game game(host, data.Root());
    EXPECT_FALSE(game.FormCreate());
    EXPECT_EQ(game.res.ImageList1.Count(), 64);
    EXPECT_EQ(game.res.ImageList7.Count(), 38);
    EXPECT_EQ(game.res.ImageList8.Count(), 0);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("hou7.bmp"), std::string::npos) << host.errors[0];
    EXPECT_EQ(host.progress, std::vector<int>{1});
}

TEST(Sprites, WhatIsNoRegularFileIsReportedWithItsReason) {
    struct Case {
        const char* what;
        void (*make)(const std::string&);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "Is a directory"},
        // No writer: a blocking open would hang start-up.
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        DataFolderCopy data;
        const std::string file = data.DataDir() + "hou7.bmp";
        std::filesystem::remove(file);
        c.make(file);
        FakeHost host;
        orv::Game game(host, data.Root());
        EXPECT_FALSE(game.FormCreate()) << c.what;
        EXPECT_EQ(game.res.ImageList7.Count(), 38) << c.what;
        ASSERT_EQ(host.errors.size(), 1u) << c.what;
        EXPECT_NE(host.errors[0].find(file + ": " + c.reason), std::string::npos) << host.errors[0];
    }
}

TEST(Sprites, UnreadableFileIsReportedLikeAMissingOne) {
    DataFolderCopy data;
    {
        std::ofstream broken(data.DataDir() + "sld.bmp", std::ios::trunc);
        broken << "not a bitmap";
    }
    FakeHost host;
    orv::Game game(host, data.Root());
    EXPECT_FALSE(game.FormCreate());
    EXPECT_EQ(game.res.ImageList5.Count(), 16);
    EXPECT_EQ(game.res.ImageList4.Count(), 0);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("sld.bmp"), std::string::npos) << host.errors[0];
}

}  // namespace
