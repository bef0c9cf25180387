// The story pictures: disguised 24-bit bitmaps of the sizes the scenes read, with a calm, dark
// band wherever the captions are drawn over them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "datagen/datagen.h"
#include "game/scene_file.h"

namespace {

// Picture-space rectangles that sit under the caption band (scene y 395..445) while captions show.
struct PictureCase {
    const char* name;
    int width;
    int height;
    std::vector<QRect> captionAreas;
};

constexpr int kBandTop = 395;
constexpr int kBandBottom = 445;
// White captions stay readable over a band this dark on average (luminance 0..255).
constexpr double kMaxBandLuminance = 60.0;

QRect BandAt(int pictureTop, int width) {
    return QRect(0, kBandTop - pictureTop, width, kBandBottom - kBandTop + 1);
}

// The tall picture pans upward two rows per frame; each caption range sees the band at a
// different height, so every captioned frame contributes its own area.
std::vector<QRect> TallPanCaptionAreas() {
    std::vector<QRect> areas;
    const int ranges[][2] = {{30, 99}, {130, 199}, {230, 299}, {330, 399}};
    for (const auto& range : ranges) {
        for (int frame = range[0]; frame <= range[1]; ++frame) {
            areas.push_back(BandAt(-(961 - 2 * frame), 600));
        }
    }
    return areas;
}

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<PictureCase>& Cases() {
    static const std::vector<PictureCase> cases = {
        {"VC1.kbe", 632, 453, {BandAt(0, 632)}},
        // The wide beach pans over columns 0..976 with the band on the same rows throughout.
        {"VC2.kbe", 977, 453, {BandAt(0, 977)}},
        {"VC3.kbe", 600, 1412, TallPanCaptionAreas()},
        {"VC4.kbe", 582, 453, {BandAt(0, 582)}},
        {"VC5.kbe", 592, 451, {BandAt(2, 592)}},
        {"VC6.kbe", 587, 453, {BandAt(0, 587)}},
    };
    return cases;
}

double MeanLuminance(const QImage& image, const QRect& area) {
    const QRect clipped = area.intersected(image.rect());
    double sum = 0.0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            sum += 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
        }
    }
    return sum / (static_cast<double>(clipped.width()) * clipped.height());
}

class ScenesTest : public ::testing::TestWithParam<PictureCase> {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        written_ = datagen::WriteScenes(dir_->path().toStdString());
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static QByteArray ReadFile(const char* name) {
        QFile file(dir_->filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return file.readAll();
    }

    // The picture as the game sees it once the first byte is put back.
    static QImage Restored(const char* name) {
        QByteArray bytes = ReadFile(name);
        if (bytes.isEmpty()) {
            return {};
        }
        bytes[0] = 'B';
        QImage image;
        image.loadFromData(bytes, "BMP");
        return image;
    }

    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline bool written_ = false;
};

uint32_t ReadLe32(const QByteArray& bytes, int offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    }
    return value;
}

TEST_P(ScenesTest, FileIsADisguised24BitBitmap) {
    ASSERT_TRUE(written_);
    const PictureCase& c = GetParam();
    const QByteArray bytes = ReadFile(c.name);
    ASSERT_GE(bytes.size(), 54) << c.name << " is missing or truncated";
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), orv::SceneFileMarker);
    // Only the first byte is disguised: the rest of the header is a plain bitmap's.
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(ReadLe32(bytes, 2), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(static_cast<int32_t>(ReadLe32(bytes, 18)), c.width);
    EXPECT_EQ(static_cast<int32_t>(ReadLe32(bytes, 22)), c.height);
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);
}

TEST_P(ScenesTest, MarkedFileDoesNotOpenAsAPicture) {
    const QByteArray bytes = ReadFile(GetParam().name);
    ASSERT_FALSE(bytes.isEmpty());
    QImage image;
    EXPECT_FALSE(image.loadFromData(bytes, "BMP"));
}

TEST_P(ScenesTest, RestoredFileLoadsWithTheExpectedSize) {
    const PictureCase& c = GetParam();
    const QImage image = Restored(c.name);
    ASSERT_FALSE(image.isNull()) << c.name;
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
}

TEST_P(ScenesTest, CaptionBandIsDark) {
    const PictureCase& c = GetParam();
    const QImage image = Restored(c.name);
    ASSERT_FALSE(image.isNull());
    for (const QRect& area : c.captionAreas) {
        ASSERT_TRUE(image.rect().contains(area)) << c.name;
        EXPECT_LT(MeanLuminance(image, area), kMaxBandLuminance)
            << c.name << " rows " << area.top() << ".." << area.bottom();
    }
}

// A blank or flat picture would pass every other check; a drawn one has many shades above the band.
TEST_P(ScenesTest, PictureIsDrawnAboveTheBand) {
    const PictureCase& c = GetParam();
    const QImage image = Restored(c.name);
    ASSERT_FALSE(image.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < 380; y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 2000) << c.name;
    EXPECT_GT(MeanLuminance(image, QRect(0, 0, image.width(), 380)), 40.0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(AllPictures, ScenesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name).substr(0, 3);
                         });

}  // namespace
