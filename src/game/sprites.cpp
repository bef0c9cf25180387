// Loads every sprite once, in a fixed order: the order fixes the indices the drawing code uses.
#include <string>

#include "game/game.h"
#include "platform/bitmap_file.h"

namespace orv {

namespace {

// The largest sprite, the 169 x 450 title picture, is about 300 KB even at 32 bits a pixel;
// anything far larger is not one of ours.
constexpr size_t MaxSpriteFileBytes = size_t{4} << 20;

// Heading h (and h + 8) of the shot pictures uses this file number.
constexpr int ShotFileOrder[8] = {1, 5, 3, 8, 2, 7, 4, 6};

class SpriteLoader {
  public:
    SpriteLoader(const std::string& dataDir, Output& host) : dataDir_(dataDir), host_(host) {}

    // Loads one file into the list; false after reporting the failure.
    bool Add(plat::ImageList& list, const std::string& name, plat::TColor mask) {
        std::string error;
        if (!plat::LoadBitmapFile(dataDir_ + name, MaxSpriteFileBytes, scratch_, &error)) {
            host_.ShowError(error.empty() ? "Cannot load " + dataDir_ + name : error);
            return false;
        }
        list.AddMasked(scratch_, mask);
        return true;
    }

    bool AddSeries(plat::ImageList& list, const std::string& base, int count, plat::TColor mask) {
        for (int n = 1; n <= count; ++n) {
            if (!Add(list, base + std::to_string(n) + ".bmp", mask)) {
                return false;
            }
        }
        return true;
    }

    bool AddShotFiles(plat::ImageList& list, const std::string& base) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int n : ShotFileOrder) {
                if (!Add(list, base + std::to_string(n) + ".bmp", plat::clWhite)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The title picture is masked by the colour of its own pixel (1, 1).
    bool AddSelfMasked(plat::ImageList& list, const std::string& name) {
        std::string error;
        if (!plat::LoadBitmapFile(dataDir_ + name, MaxSpriteFileBytes, scratch_, &error)) {
            host_.ShowError(error.empty() ? "Cannot load " + dataDir_ + name : error);
            return false;
        }
        list.AddMasked(scratch_, scratch_.Pixel(1, 1));
        return true;
    }

  private:
    const std::string& dataDir_;
    Output& host_;
    plat::Surface scratch_;
};

}  // namespace

bool Game::LoadSprites() {
    using plat::clBlack;
    using plat::clWhite;
    SpriteLoader load(DataDir, out);
    Resources& r = res;

    if (!load.AddSeries(r.ImageList1, "main", 16, clBlack) ||
        !load.AddSeries(r.ImageList1, "romu", 16, clWhite) ||
        !load.AddSeries(r.ImageList1, "cal", 16, clWhite) ||
        !load.AddSeries(r.ImageList1, "hayate", 16, clBlack)) {
        return false;
    }
    if (!load.AddSeries(r.ImageList7, "ro", 16, clBlack) ||
        !load.AddSeries(r.ImageList7, "blue", 16, clWhite) ||
        !load.AddSeries(r.ImageList7, "hou", 16, clBlack)) {
        return false;
    }
    if (!load.AddSeries(r.ImageList8, "mis", 16, clWhite)) {
        return false;
    }
    if (!load.AddShotFiles(r.ImageList2, "laser")) {
        return false;
    }
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "baku" + std::to_string(n) + ".bmp";
        if (!load.Add(r.ImageList2, name, clWhite) || !load.Add(r.ImageList2, name, clWhite)) {
            return false;
        }
    }
    if (!load.AddShotFiles(r.ImageList2, "lr")) {
        return false;
    }
    for (const char* name :
         {"PH1.bmp", "PH2.bmp", "PH2.bmp", "PH3.bmp", "PH3.bmp", "PH2.bmp", "PH2.bmp", "PH1.bmp"}) {
        if (!load.Add(r.ImageList2, name, clWhite)) {
            return false;
        }
    }
    for (const char* name : {"site.bmp", "insi1.bmp", "insi2.bmp"}) {
        if (!load.Add(r.ImageList2, name, clBlack)) {
            return false;
        }
    }
    if (!load.AddSeries(r.ImageList5, "kemu", 8, clBlack) ||
        !load.AddSeries(r.ImageList5, "kemu", 8, clBlack)) {
        return false;
    }
    return load.Add(r.ImageList4, "sld.bmp", clBlack) &&
           load.Add(r.ImageList6, "nusai.bmp", clWhite) &&
           load.AddSelfMasked(r.ImageList3, "kotomiOP.bmp");
}

void Game::SetDrawingEnabled(bool on) {
    for (plat::Surface* surface :
         {&res.FieldSurface, &res.PanelSurface, &res.RadarSurface, &res.RadarGrid,
          &res.DenseStarLayer, &res.SparseStarLayer, &res.StarTile, &res.Window}) {
        surface->SetDrawing(on);
    }
}

void Game::DrawAtWorld(const plat::ImageList& list, int index, int32_t x, int32_t y) {
    list.Draw(res.FieldSurface, x - s.ShipX + ViewOffset, y - s.ShipY + ViewOffset, index);
}

}  // namespace orv
