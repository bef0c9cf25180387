// The generated sprite files: names, sizes and masks as the loader expects them, clean mask
// edges, and craft pictures that are one shape turned through the sixteen headings.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "datagen/datagen.h"

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

struct Expected {
    std::string name;
    int width;
    int height;
    QRgb mask;
};

struct CraftKind {
    std::string base;
    QRgb mask;
};

const std::vector<CraftKind>& CraftKinds() {
    static const std::vector<CraftKind> kinds = {
        {"main", kBlack}, {"romu", kWhite}, {"cal", kWhite}, {"hayate", kBlack},
        {"ro", kBlack},   {"blue", kWhite}, {"hou", kBlack}, {"mis", kWhite},
    };
    return kinds;
}

std::vector<Expected> ExpectedFiles() {
    std::vector<Expected> files;
    auto numbered = [&](const std::string& base, int count, QRgb mask) {
        for (int n = 1; n <= count; ++n) {
            files.push_back({base + std::to_string(n) + ".bmp", 16, 16, mask});
        }
    };
    for (const CraftKind& kind : CraftKinds()) {
        numbered(kind.base, 16, kind.mask);
    }
    numbered("laser", 8, kWhite);
    numbered("lr", 8, kWhite);
    numbered("baku", 4, kWhite);
    numbered("PH", 3, kWhite);
    numbered("kemu", 8, kBlack);
    files.push_back({"site.bmp", 16, 16, kBlack});
    files.push_back({"insi1.bmp", 16, 16, kBlack});
    files.push_back({"insi2.bmp", 16, 16, kBlack});
    files.push_back({"sld.bmp", 16, 16, kBlack});
    files.push_back({"nusai.bmp", 48, 96, kWhite});
    return files;
}

double Distance(QRgb a, QRgb b) {
    const double dr = qRed(a) - qRed(b);
    const double dg = qGreen(a) - qGreen(b);
    const double db = qBlue(a) - qBlue(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

bool SameRgb(QRgb a, QRgb b) {
    return (a & 0xFFFFFFu) == (b & 0xFFFFFFu);
}

// Opaque pixels as the image lists see them: anything but the exact mask colour.
using Opaque = std::vector<std::vector<bool>>;

Opaque OpaqueOf(const QImage& image, QRgb mask) {
    Opaque opaque(static_cast<size_t>(image.height()),
                  std::vector<bool>(static_cast<size_t>(image.width())));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            opaque[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                !SameRgb(image.pixel(x, y), mask);
        }
    }
    return opaque;
}

int CountOpaque(const Opaque& opaque) {
    int count = 0;
    for (const auto& row : opaque) {
        count += static_cast<int>(std::count(row.begin(), row.end(), true));
    }
    return count;
}

// A 16 x 16 set turned a quarter clockwise: pixel (x, y) goes to (15 - y, x).
Opaque TurnedClockwise(const Opaque& in) {
    Opaque out(16, std::vector<bool>(16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            out[static_cast<size_t>(x)][static_cast<size_t>(15 - y)] =
                in[static_cast<size_t>(y)][static_cast<size_t>(x)];
        }
    }
    return out;
}

int CountDifferences(const Opaque& a, const Opaque& b) {
    int count = 0;
    for (size_t y = 0; y < a.size(); ++y) {
        for (size_t x = 0; x < a[y].size(); ++x) {
            count += a[y][x] != b[y][x] ? 1 : 0;
        }
    }
    return count;
}

// Heading h points along the angle h x pi/8 - pi/2 (0 = up, clockwise on the screen).
double HeadingAngle(int heading) {
    return heading * std::numbers::pi / 8.0 - std::numbers::pi / 2.0;
}

class SpritesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        written_ = datagen::WriteSprites(dir_->path().toStdString());
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override { ASSERT_TRUE(written_); }

    static QString PathOf(const std::string& name) {
        return dir_->filePath(QString::fromStdString(name));
    }
    static QImage Load(const std::string& name) {
        QImage image(PathOf(name));
        return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
    }
    static QImage Craft(const std::string& base, int heading) {
        return Load(base + std::to_string(heading + 1) + ".bmp");
    }

    static std::unique_ptr<QTemporaryDir> dir_;
    static bool written_;
};

std::unique_ptr<QTemporaryDir> SpritesTest::dir_;
bool SpritesTest::written_ = false;

TEST_F(SpritesTest, EveryFileHasItsExactNameSizeAndIsA24BitBitmap) {
    for (const Expected& e : ExpectedFiles()) {
        SCOPED_TRACE(e.name);
        QFile file(PathOf(e.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(30);
        ASSERT_EQ(header.size(), 30);
        EXPECT_EQ(header.left(2), QByteArray("BM"));
        EXPECT_EQ(static_cast<uint8_t>(header[28]), 24);  // bits per pixel
        const QImage image = Load(e.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), e.width);
        EXPECT_EQ(image.height(), e.height);
        // Something must be drawn, and the mask colour must frame it.
        const int opaque = CountOpaque(OpaqueOf(image, e.mask));
        EXPECT_GE(opaque, 6);
        EXPECT_LT(opaque, e.width * e.height);
    }
}

TEST_F(SpritesTest, NoVisiblePixelComesCloseToTheMaskColour) {
    // A near-black pixel in a black-masked sprite reads as a hole, a near-white one in a
    // white-masked sprite as a halo; only the exact mask colour is transparent.
    for (const Expected& e : ExpectedFiles()) {
        SCOPED_TRACE(e.name);
        const QImage image = Load(e.name);
        ASSERT_FALSE(image.isNull());
        int fringe = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (!SameRgb(p, e.mask) && Distance(p, e.mask) < 60.0) {
                    ++fringe;
                }
            }
        }
        EXPECT_EQ(fringe, 0);
    }
}

TEST_F(SpritesTest, DimmedSmokeStaysVisible) {
    // The smoke list halves every pixel towards black when it draws.
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "kemu" + std::to_string(n) + ".bmp";
        SCOPED_TRACE(name);
        const QImage image = Load(name);
        ASSERT_FALSE(image.isNull());
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb p = image.pixel(x, y);
                if (!SameRgb(p, kBlack)) {
                    const QRgb dimmed = qRgb(qRed(p) / 2, qGreen(p) / 2, qBlue(p) / 2);
                    EXPECT_GE(Distance(dimmed, kBlack), 60.0) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(SpritesTest, EachCraftIsOneShapeTurnedThroughTheHeadings) {
    for (const CraftKind& kind : CraftKinds()) {
        for (int h = 0; h < 16; ++h) {
            SCOPED_TRACE(kind.base + " heading " + std::to_string(h));
            const QImage from = Craft(kind.base, h);
            const QImage to = Craft(kind.base, (h + 4) % 16);
            ASSERT_FALSE(from.isNull());
            ASSERT_FALSE(to.isNull());
            const Opaque turned = TurnedClockwise(OpaqueOf(from, kind.mask));
            EXPECT_LE(CountDifferences(turned, OpaqueOf(to, kind.mask)), 3);
        }
    }
}

TEST_F(SpritesTest, EachCraftReachesFurthestTowardsItsHeading) {
    // The nose sticks out further ahead than anything does behind: heading 0 points up, and
    // the numbering runs clockwise.
    for (const CraftKind& kind : CraftKinds()) {
        for (int h = 0; h < 16; ++h) {
            SCOPED_TRACE(kind.base + " heading " + std::to_string(h));
            const Opaque opaque = OpaqueOf(Craft(kind.base, h), kind.mask);
            const double dx = std::cos(HeadingAngle(h));
            const double dy = std::sin(HeadingAngle(h));
            double ahead = -100.0;
            double behind = -100.0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    if (opaque[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                        const double along = (x + 0.5 - 8.0) * dx + (y + 0.5 - 8.0) * dy;
                        ahead = std::max(ahead, along);
                        behind = std::max(behind, -along);
                    }
                }
            }
            EXPECT_GT(ahead, behind + 0.4);
        }
    }
}

TEST_F(SpritesTest, CraftFacingUpIsMirrorSymmetric) {
    // A craft turned about the wrong point would lean to one side.
    for (const CraftKind& kind : CraftKinds()) {
        SCOPED_TRACE(kind.base);
        const Opaque opaque = OpaqueOf(Craft(kind.base, 0), kind.mask);
        Opaque mirrored = opaque;
        for (auto& row : mirrored) {
            std::reverse(row.begin(), row.end());
        }
        EXPECT_EQ(CountDifferences(opaque, mirrored), 0);
    }
}

// Mask-coloured pixels that cannot be reached from the border: holes through which the star
// field would show.
int EnclosedHoles(const QImage& image, QRgb mask) {
    const Opaque opaque = OpaqueOf(image, mask);
    const int w = image.width();
    const int h = image.height();
    std::vector<bool> outside(static_cast<size_t>(w * h));
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) &&
                !opaque[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                stack.emplace_back(x, y);
            }
        }
    }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x < 0 || y < 0 || x >= w || y >= h ||
            opaque[static_cast<size_t>(y)][static_cast<size_t>(x)] ||
            outside[static_cast<size_t>(y * w + x)]) {
            continue;
        }
        outside[static_cast<size_t>(y * w + x)] = true;
        stack.emplace_back(x + 1, y);
        stack.emplace_back(x - 1, y);
        stack.emplace_back(x, y + 1);
        stack.emplace_back(x, y - 1);
    }
    int holes = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!opaque[static_cast<size_t>(y)][static_cast<size_t>(x)] &&
                !outside[static_cast<size_t>(y * w + x)]) {
                ++holes;
            }
        }
    }
    return holes;
}

TEST_F(SpritesTest, HullsHaveNoHoles) {
    for (const CraftKind& kind : CraftKinds()) {
        for (int h = 0; h < 16; ++h) {
            SCOPED_TRACE(kind.base + " heading " + std::to_string(h));
            EXPECT_EQ(EnclosedHoles(Craft(kind.base, h), kind.mask), 0);
        }
    }
    EXPECT_EQ(EnclosedHoles(Load("nusai.bmp"), kWhite), 0);
}

TEST_F(SpritesTest, BigShipHullIsUnderBothTurretPlaces) {
    const QImage ship = Load("nusai.bmp");
    ASSERT_FALSE(ship.isNull());
    for (int top : {32, 48}) {
        for (int y = top; y < top + 16; ++y) {
            for (int x = 16; x < 32; ++x) {
                EXPECT_FALSE(SameRgb(ship.pixel(x, y), kWhite)) << x << "," << y;
            }
        }
    }
}

// Direction of the long axis of the opaque pixels, in radians modulo pi.
double StreakAxis(const Opaque& opaque, double* centreX, double* centreY) {
    double n = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (opaque[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                n += 1.0;
                sx += x + 0.5;
                sy += y + 0.5;
            }
        }
    }
    *centreX = sx / n;
    *centreY = sy / n;
    double xx = 0.0;
    double yy = 0.0;
    double xy = 0.0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (opaque[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                const double dx = x + 0.5 - *centreX;
                const double dy = y + 0.5 - *centreY;
                xx += dx * dx;
                yy += dy * dy;
                xy += dx * dy;
            }
        }
    }
    return 0.5 * std::atan2(2.0 * xy, xx - yy);
}

double LineAngleDifference(double a, double b) {
    double d = std::fmod(std::abs(a - b), std::numbers::pi);
    return std::min(d, std::numbers::pi - d);
}

TEST_F(SpritesTest, ShotsAndSmokeLieAlongTheirHeading) {
    struct Case {
        std::string base;
        QRgb mask;
        std::vector<int> fileOfHeading;  // file number for headings 0..7
    };
    const std::vector<Case> cases = {
        {"laser", kWhite, {1, 5, 3, 8, 2, 7, 4, 6}},
        {"lr", kWhite, {1, 5, 3, 8, 2, 7, 4, 6}},
        {"kemu", kBlack, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        for (int h = 0; h < 8; ++h) {
            const std::string name =
                c.base + std::to_string(c.fileOfHeading[static_cast<size_t>(h)]) + ".bmp";
            SCOPED_TRACE(name);
            const QImage image = Load(name);
            ASSERT_FALSE(image.isNull());
            double cx = 0.0;
            double cy = 0.0;
            const double axis = StreakAxis(OpaqueOf(image, c.mask), &cx, &cy);
            EXPECT_LT(LineAngleDifference(axis, HeadingAngle(h)), 12.0 * std::numbers::pi / 180.0);
            // Through the sprite centre, where the hit point is.
            EXPECT_NEAR(cx, 8.0, 1.5);
            EXPECT_NEAR(cy, 8.0, 1.5);
        }
    }
}

QRgb MeanColour(const QImage& image, QRgb mask) {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double n = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (!SameRgb(p, mask)) {
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
                n += 1.0;
            }
        }
    }
    return n == 0.0
               ? mask
               : qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

TEST_F(SpritesTest, EnemyShotsLookUnlikeThePlayersLaser) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const QRgb enemy = MeanColour(Load("laser" + std::to_string(n) + ".bmp"), kWhite);
        const QRgb player = MeanColour(Load("lr" + std::to_string(n) + ".bmp"), kWhite);
        EXPECT_GT(Distance(enemy, player), 150.0);
    }
}

double Reach(const Opaque& opaque) {
    double reach = 0.0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (opaque[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                reach = std::max(reach, std::hypot(x + 0.5 - 8.0, y + 0.5 - 8.0));
            }
        }
    }
    return reach;
}

double Brightness(QRgb c) {
    return (qRed(c) + qGreen(c) + qBlue(c)) / 3.0;
}

TEST_F(SpritesTest, ExplosionGrowsAndFades) {
    std::vector<double> reach;
    std::vector<double> brightness;
    for (int n = 1; n <= 4; ++n) {
        const QImage image = Load("baku" + std::to_string(n) + ".bmp");
        ASSERT_FALSE(image.isNull());
        reach.push_back(Reach(OpaqueOf(image, kWhite)));
        brightness.push_back(Brightness(MeanColour(image, kWhite)));
    }
    for (size_t i = 1; i < reach.size(); ++i) {
        EXPECT_GT(reach[i], reach[i - 1]) << "baku" << i + 1;
        EXPECT_LT(brightness[i], brightness[i - 1]) << "baku" << i + 1;
    }
}

TEST_F(SpritesTest, PhotonPulsesGrowInSizeAndBrightness) {
    int previousCount = 0;
    double previousBrightness = 0.0;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QImage image = Load("PH" + std::to_string(n) + ".bmp");
        ASSERT_FALSE(image.isNull());
        const int count = CountOpaque(OpaqueOf(image, kWhite));
        EXPECT_GT(count, previousCount);
        previousCount = count;
        // The brightest pixel marks the pulse's core.
        double brightest = 0.0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (!SameRgb(image.pixel(x, y), kWhite)) {
                    brightest = std::max(brightest, Brightness(image.pixel(x, y)));
                }
            }
        }
        EXPECT_GT(brightest, previousBrightness);
        previousBrightness = brightest;
    }
}

TEST_F(SpritesTest, InsigniaFitTheirTenPixelPitchAboveTheTitleText) {
    // The panel draws up to three of them 10 px apart; wider stripes would run together. The
    // title screen writes the rank title from 10 px below their top edge.
    int halfCount = 0;
    int fullCount = 0;
    for (const std::string name : {"insi1.bmp", "insi2.bmp"}) {
        SCOPED_TRACE(name);
        const Opaque opaque = OpaqueOf(Load(name), kBlack);
        int left = 16;
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (opaque[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        EXPECT_LE(right - left + 1, 9);
        EXPECT_LE(bottom, 8) << "a row free above the text";
        (name == std::string("insi1.bmp") ? halfCount : fullCount) = CountOpaque(opaque);
    }
    EXPECT_LT(halfCount, fullCount);
}

}  // namespace
