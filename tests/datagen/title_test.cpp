// The title picture: the file the loader expects, and a cut-out the game can mask cleanly with
// the colour of its pixel (1, 1).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "datagen/datagen.h"

namespace {

class TitlePictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("kotomiOP.bmp");
        ASSERT_TRUE(datagen::WriteTitlePicture(dir_.path().toStdString()));
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "kotomiOP.bmp not written";
        bytes_ = file.readAll();
        ASSERT_TRUE(image_.loadFromData(bytes_, "BMP"));
        image_ = image_.convertToFormat(QImage::Format_RGB32);
        key_ = image_.pixel(1, 1);
    }

    bool IsKey(int x, int y) const { return image_.pixel(x, y) == key_; }

    QTemporaryDir dir_;
    QString path_;
    QByteArray bytes_;
    QImage image_;
    QRgb key_ = 0;
};

uint32_t ReadLe(const QByteArray& bytes, int offset, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    }
    return value;
}

TEST_F(TitlePictureTest, IsA24BitBitmapOfTheTitleSlotSize) {
    ASSERT_GE(bytes_.size(), 54);
    EXPECT_EQ(bytes_.left(2), QByteArray("BM"));
    EXPECT_EQ(ReadLe(bytes_, 2, 4), static_cast<uint32_t>(bytes_.size()));
    EXPECT_EQ(ReadLe(bytes_, 18, 4), 169u);
    EXPECT_EQ(ReadLe(bytes_, 22, 4), 450u);
    EXPECT_EQ(ReadLe(bytes_, 28, 2), 24u);
    EXPECT_EQ(ReadLe(bytes_, 30, 4), 0u) << "uncompressed";
    EXPECT_EQ(image_.size(), QSize(169, 450));
}

// A pixel that is almost, but not exactly, the key would survive the mask as a visible speck
// of background colour around the figure.
TEST_F(TitlePictureTest, NoPixelIsCloseToTheKeyWithoutBeingIt) {
    constexpr int Tolerance = 48;
    int nearMisses = 0;
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            const QRgb c = image_.pixel(x, y);
            if (c == key_) {
                continue;
            }
            if (std::abs(qRed(c) - qRed(key_)) <= Tolerance &&
                std::abs(qGreen(c) - qGreen(key_)) <= Tolerance &&
                std::abs(qBlue(c) - qBlue(key_)) <= Tolerance) {
                ++nearMisses;
                ADD_FAILURE() << "near-key pixel at " << x << "," << y;
                if (nearMisses > 5) {
                    return;
                }
            }
        }
    }
}

// Antialiasing against the key leaves edge pixels that are a mix of the key and the figure:
// after masking they show as a tinted halo around her over the black star field.
bool IsBlendOf(QRgb p, QRgb inner, QRgb key) {
    const double kr = qRed(key) - qRed(inner);
    const double kg = qGreen(key) - qGreen(inner);
    const double kb = qBlue(key) - qBlue(inner);
    const double len2 = kr * kr + kg * kg + kb * kb;
    if (len2 < 60.0 * 60.0) {
        return false;  // too close to the key to tell
    }
    // Where does the edge pixel sit on the line from the inner pixel to the key?
    const double pr = qRed(p) - qRed(inner);
    const double pg = qGreen(p) - qGreen(inner);
    const double pb = qBlue(p) - qBlue(inner);
    const double t = (pr * kr + pg * kg + pb * kb) / len2;
    const double er = pr - t * kr;
    const double eg = pg - t * kg;
    const double eb = pb - t * kb;
    return t > 0.15 && t < 0.85 && er * er + eg * eg + eb * eb < 20.0 * 20.0;
}

TEST_F(TitlePictureTest, EdgePixelsAreNotBlendedWithTheKey) {
    const int w = image_.width();
    const int h = image_.height();
    int edgePixels = 0;
    int blended = 0;
    const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 2; y < h - 2; ++y) {
        for (int x = 2; x < w - 2; ++x) {
            if (IsKey(x, y)) {
                continue;
            }
            for (const QPoint& d : steps) {
                if (!IsKey(x + d.x(), y + d.y())) {
                    continue;
                }
                ++edgePixels;
                const QRgb p = image_.pixel(x, y);
                for (int depth = 1; depth <= 2; ++depth) {
                    const int ix = x - depth * d.x();
                    const int iy = y - depth * d.y();
                    if (!IsKey(ix, iy) && IsBlendOf(p, image_.pixel(ix, iy), key_)) {
                        ++blended;
                        break;
                    }
                }
                break;
            }
        }
    }
    ASSERT_GT(edgePixels, 100);
    EXPECT_LT(blended, edgePixels / 50)
        << blended << " of " << edgePixels << " edge pixels are blends with the key";
}

TEST_F(TitlePictureTest, FrameAroundTheFigureIsKeyColour) {
    // The corners lie outside any sensible portrait figure; if they are not key colour the
    // background was not filled or the key pixel landed inside the figure.
    for (const QPoint& p : {QPoint(0, 0), QPoint(168, 0), QPoint(0, 449), QPoint(168, 449)}) {
        EXPECT_TRUE(IsKey(p.x(), p.y())) << p.x() << "," << p.y();
    }
}

TEST_F(TitlePictureTest, FigureCoversASensibleShareAndHeight) {
    int figure = 0;
    int top = image_.height();
    int bottom = -1;
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            if (!IsKey(x, y)) {
                ++figure;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    const double share = static_cast<double>(figure) / (image_.width() * image_.height());
    EXPECT_GT(share, 0.2);
    EXPECT_LT(share, 0.8);
    // A portrait that uses the tall format, not a small picture in the middle.
    EXPECT_GT(bottom - top, 300);
}

// The cut-out is done by thresholding coverage; it must not leave lone figure pixels or
// pin-holes of key colour that would flicker as specks over the star field.
TEST_F(TitlePictureTest, CutOutHasNoLoneSpecks) {
    const int w = image_.width();
    const int h = image_.height();
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            const bool key = IsKey(x, y);
            const bool sameNeighbour = IsKey(x - 1, y) == key || IsKey(x + 1, y) == key ||
                                       IsKey(x, y - 1) == key || IsKey(x, y + 1) == key;
            EXPECT_TRUE(sameNeighbour) << (key ? "key" : "figure") << " speck at " << x << "," << y;
        }
    }
}

TEST_F(TitlePictureTest, FigureIsColouredNotFlat) {
    // A drawing mistake that paints one colour over everything shows up as very few colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            colours.insert(image_.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 200);
}

}  // namespace
