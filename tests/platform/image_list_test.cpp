// Sprites: exactly the mask colour is transparent, wrong-sized files take one index, the
// dimmed style halves every drawn pixel.
#include "platform/image_list.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

constexpr TColor kTarget = 0x405060;

Surface Filled(int w, int h, TColor c) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.SetPixel(x, y, c);
        }
    }
    return s;
}

TEST(ImageListTest, ExactlyTheMaskColourIsTransparent) {
    struct Case {
        TColor mask;
        TColor pixel;
        bool transparent;
    };
    const Case cases[] = {
        {clWhite, clWhite, true},   {clWhite, 0xFFFFFE, false},  {clWhite, 0xFEFFFF, false},
        {clBlack, clBlack, true},   {clBlack, 0x010000, false},  {clBlack, clWhite, false},
        {0x800000, 0x800000, true}, {0x800000, 0x000080, false},
    };
    for (const Case& c : cases) {
        ImageList list(2, 1);
        Surface bmp(2, 1);
        bmp.SetPixel(0, 0, c.pixel);
        bmp.SetPixel(1, 0, c.mask);
        ASSERT_EQ(list.AddMasked(bmp, c.mask), 0);
        EXPECT_EQ(list.IsTransparent(0, 0, 0), c.transparent)
            << std::hex << "mask " << c.mask << " pixel " << c.pixel;
        EXPECT_TRUE(list.IsTransparent(0, 1, 0));
        if (!c.transparent) {
            EXPECT_EQ(list.PixelColor(0, 0, 0), c.pixel);
        }
        Surface target = Filled(2, 1, kTarget);
        list.Draw(target, 0, 0, 0);
        EXPECT_EQ(target.Pixel(0, 0), c.transparent ? kTarget : c.pixel);
        EXPECT_EQ(target.Pixel(1, 0), kTarget);
    }
}

TEST(ImageListTest, IndicesFollowTheOrderOfAdding) {
    ImageList list(1, 1);
    EXPECT_EQ(list.AddMasked(Filled(1, 1, clRed), clBlack), 0);
    EXPECT_EQ(list.AddMasked(Filled(1, 1, clLime), clBlack), 1);
    EXPECT_EQ(list.AddMasked(Filled(1, 1, clRed), clBlack), 2) << "the same picture again";
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PixelColor(1, 0, 0), clLime);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.AddMasked(Filled(1, 1, clBlue), clBlack), 0);
    EXPECT_EQ(list.PixelColor(0, 0, 0), clBlue);
}

TEST(ImageListTest, WrongSizedBitmapIsCroppedOrPaddedIntoOneIndex) {
    ImageList list(4, 3);
    Surface big = Filled(6, 5, clRed);
    big.SetPixel(3, 2, clLime);  // inside the kept corner
    big.SetPixel(4, 0, clBlue);  // cut off
    list.AddMasked(big, clBlack);
    list.AddMasked(Filled(2, 2, clLime), clBlack);
    list.AddMasked(Filled(4, 3, clBlue), clBlack);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PixelColor(0, 0, 0), clRed);
    EXPECT_EQ(list.PixelColor(0, 3, 2), clLime);
    EXPECT_FALSE(list.IsTransparent(0, 3, 0));
    EXPECT_EQ(list.PixelColor(0, 3, 0), clRed);
    EXPECT_FALSE(list.IsTransparent(1, 1, 1));
    EXPECT_TRUE(list.IsTransparent(1, 2, 0)) << "padding is transparent";
    EXPECT_TRUE(list.IsTransparent(1, 0, 2));
    EXPECT_EQ(list.PixelColor(2, 3, 2), clBlue) << "later images are not shifted";
}

TEST(ImageListTest, DimmedStyleHalvesEveryDrawnPixel) {
    ImageList list(3, 1, DrawingStyle::Dimmed);
    Surface bmp(3, 1);
    bmp.SetPixel(0, 0, clWhite);
    bmp.SetPixel(1, 0, 0x0180FF);  // red FF, green 80, blue 01
    bmp.SetPixel(2, 0, clBlack);   // the mask
    list.AddMasked(bmp, clBlack);
    Surface target = Filled(3, 1, kTarget);
    list.Draw(target, 0, 0, 0);
    EXPECT_EQ(target.Pixel(0, 0), 0x7F7F7Fu);
    EXPECT_EQ(target.Pixel(1, 0), 0x00407Fu);
    EXPECT_EQ(target.Pixel(2, 0), kTarget);
    EXPECT_EQ(list.PixelColor(0, 0, 0), clWhite) << "the stored picture stays full strength";
}

TEST(ImageListTest, DrawClipsAndIgnoresIndicesOutOfRange) {
    ImageList list(4, 4);
    list.AddMasked(Filled(4, 4, clRed), clBlack);
    Surface target = Filled(6, 6, kTarget);
    list.Draw(target, -2, -3, 0);
    list.Draw(target, 4, 5, 0);
    list.Draw(target, 1, 1, 1);
    list.Draw(target, 1, 1, -1);
    list.Draw(target, 100, -100, 0);
    int red = 0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            red += target.Pixel(x, y) == clRed ? 1 : 0;
        }
    }
    EXPECT_EQ(red, 4) << "two pixels from each clipped corner";
    EXPECT_EQ(target.Pixel(1, 0), clRed);
    EXPECT_EQ(target.Pixel(2, 0), kTarget);
    EXPECT_EQ(target.Pixel(5, 5), clRed);
    EXPECT_EQ(target.Pixel(3, 3), kTarget);
}

}  // namespace
}  // namespace plat
