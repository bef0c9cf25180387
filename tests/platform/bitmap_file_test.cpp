// Bitmap files: every uncompressed depth reads pixel-exactly, failures name the file, and saving
// writes the same standard 24-bit bytes every time.
#include "platform/bitmap_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "test_files.h"

namespace plat {
namespace {

using plat::testing::ReadBytes;
using plat::testing::ScratchDir;
using plat::testing::WriteBytes;

void Put16(std::string& b, uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
}

void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

uint32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    }
    return v;
}

// A BITMAPINFOHEADER bitmap written byte by byte. value(x, y) is a palette index for depths up
// to 8 and 0xRRGGBB above.
std::string MakeBmp(int bpp, int w, int h, const std::vector<uint32_t>& palette,
                    const std::function<uint32_t(int, int)>& value, bool topDown = false,
                    uint8_t fourthByte = 0) {
    const int rowSize = ((w * bpp + 31) / 32) * 4;
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    std::string b = "BM";
    Put32(b, offset + rowSize * h);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(topDown ? -h : h));
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(bpp));
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(rowSize * h));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<uint32_t>(palette.size()));
    Put32(b, 0);
    for (uint32_t c : palette) {
        Put32(b, c & 0xFFFFFF);  // blue, green, red, reserved
    }
    for (int row = 0; row < h; ++row) {
        const int y = topDown ? row : h - 1 - row;
        std::string line(static_cast<size_t>(rowSize), '\0');
        for (int x = 0; x < w; ++x) {
            const uint32_t v = value(x, y);
            switch (bpp) {
                case 1:
                    line[x / 8] = static_cast<char>(line[x / 8] | (v << (7 - x % 8)));
                    break;
                case 4:
                    line[x / 2] = static_cast<char>(line[x / 2] | (v << (x % 2 == 0 ? 4 : 0)));
                    break;
                case 8:
                    line[x] = static_cast<char>(v);
                    break;
                default:
                    line[x * (bpp / 8)] = static_cast<char>(v & 0xFF);
                    line[x * (bpp / 8) + 1] = static_cast<char>((v >> 8) & 0xFF);
                    line[x * (bpp / 8) + 2] = static_cast<char>((v >> 16) & 0xFF);
                    if (bpp == 32) {
                        line[x * 4 + 3] = static_cast<char>(fourthByte);
                    }
            }
        }
        b += line;
    }
    return b;
}

TColor FromRgb(uint32_t rgb) {
    return ToColor(0xFF000000u | rgb);
}

TEST(BitmapFileTest, ReadsEveryUncompressedDepth) {
    struct Case {
        int bpp;
        bool topDown;
        uint8_t fourthByte;
    };
    const Case cases[] = {{1, false, 0}, {4, false, 0},  {8, false, 0},    {24, false, 0},
                          {24, true, 0}, {32, false, 0}, {32, false, 0x80}};
    ScratchDir dir;
    for (const Case& c : cases) {
        // 5 x 3: the odd width exercises the row padding of every depth.
        const int w = 5;
        const int h = 3;
        std::vector<uint32_t> palette;
        std::function<uint32_t(int, int)> value;
        std::function<uint32_t(int, int)> rgb;
        if (c.bpp <= 8) {
            const int colours = 1 << c.bpp;
            for (int i = 0; i < colours; ++i) {
                palette.push_back(static_cast<uint32_t>(i * 0x0B1D07 + 0x102030) & 0xFFFFFF);
            }
            value = [colours](int x, int y) {
                return static_cast<uint32_t>((x + 3 * y) % colours);
            };
            rgb = [&](int x, int y) { return palette[value(x, y)]; };
        } else {
            value = [](int x, int y) {
                return static_cast<uint32_t>(0x123456 + x * 0x2F0000 + y * 0x31);
            };
            rgb = value;
        }
        const std::string path = dir.File("depth" + std::to_string(c.bpp) + ".bmp");
        WriteBytes(path, MakeBmp(c.bpp, w, h, palette, value, c.topDown, c.fourthByte));
        Surface s;
        std::string error;
        ASSERT_TRUE(LoadBitmapFile(path, 1 << 20, s, &error)) << c.bpp << ": " << error;
        ASSERT_EQ(s.Width(), w);
        ASSERT_EQ(s.Height(), h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(s.Pixel(x, y), FromRgb(rgb(x, y)))
                    << c.bpp << " bit, top-down " << c.topDown << ", at " << x << "," << y;
                EXPECT_EQ(s.Scanline(y)[x] >> 24, 0xFFu) << "opaque";
            }
        }
    }
}

TEST(BitmapFileTest, FailuresNameTheFileAndTheReasonAndLeaveTheSurfaceAlone) {
    ScratchDir dir;
    const std::string valid = MakeBmp(24, 4, 4, {}, [](int, int) { return 0xFFFFFFu; });
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(QString::fromStdString(dir.File("png.bmp")), "PNG"));
    WriteBytes(dir.File("garbage.bmp"), "BM this is not a bitmap at all, really");
    WriteBytes(dir.File("truncated.bmp"), valid.substr(0, 30));
    WriteBytes(dir.File("empty.bmp"), "");
    WriteBytes(dir.File("big.bmp"), valid + std::string(1000, '\0'));
    std::filesystem::create_directory(dir.File("dir.bmp"));
    ASSERT_EQ(::mkfifo(dir.File("fifo.bmp").c_str(), 0600), 0);  // no writer: must not block
    std::filesystem::create_symlink("/dev/zero", dir.File("zero.bmp"));
    // Headers that point past the end of the file: the pixels would be whatever follows.
    std::string offset = valid;
    offset[10] = '\xA0';
    offset[11] = '\x86';
    offset[12] = '\x01';  // 100000
    WriteBytes(dir.File("offset.bmp"), offset);
    std::string tall = valid;
    tall[22] = '\xE8';
    tall[23] = '\x03';  // 1000 rows
    WriteBytes(dir.File("tall.bmp"), tall);
    WriteBytes(dir.File("short.bmp"), valid.substr(0, valid.size() - 1));
    struct Case {
        const char* name;
        std::string reason;  // "" where the decoder's own words are fine
    };
    const Case cases[] = {
        {"missing.bmp", "No such file or directory"},
        {"dir.bmp", "Is a directory"},
        {"fifo.bmp", "not a regular file"},
        {"zero.bmp", "not a regular file"},
        {"big.bmp", "too large"},
        {"png.bmp", ""},
        {"garbage.bmp", ""},
        {"truncated.bmp", ""},
        {"empty.bmp", ""},
        {"offset.bmp", "pixel data offset 100000 lies outside the file (" +
                           std::to_string(valid.size()) + " bytes)"},
        {"tall.bmp", "4 x 1000 pixels do not fit between byte 54 and the end of the file"},
        {"short.bmp", "4 x 4 pixels do not fit between byte 54 and the end of the file"},
    };
    // Only our one line: the library's decoder never gets to print words of its own.
    ::testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        Surface s(7, 7);
        s.SetPixel(1, 1, clRed);
        std::string error;
        EXPECT_FALSE(LoadBitmapFile(path, valid.size() + 100, s, &error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(s.Width(), 7);
        EXPECT_EQ(s.Pixel(1, 1), clRed);
        EXPECT_FALSE(LoadBitmapFile(path, valid.size() + 100, s)) << "no error text wanted";
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(BitmapFileTest, LoadsFromMemory) {
    const std::string bytes = MakeBmp(8, 3, 2, {0x0000FF, 0x00FF00, 0xFF0000},
                                      [](int x, int) { return static_cast<uint32_t>(x); });
    Surface s;
    std::string error;
    ASSERT_TRUE(
        LoadBitmapBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, s, &error))
        << error;
    EXPECT_EQ(s.Pixel(0, 1), FromRgb(0x0000FF));
    EXPECT_EQ(s.Pixel(2, 0), FromRgb(0xFF0000));

    const std::string junk = "BMxxxx";
    EXPECT_FALSE(
        LoadBitmapBytes({reinterpret_cast<const uint8_t*>(junk.data()), junk.size()}, s, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.Width(), 3);
}

Surface TestPicture() {
    Surface s(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            s.SetPixel(x, y, static_cast<TColor>(x * 0x330000 + y * 0x55 + 0x001100));
        }
    }
    return s;
}

TEST(BitmapFileTest, SavesAStandard24BitFileAndReadsItBack) {
    ScratchDir dir;
    const std::string path = dir.File("Image4.bmp");
    const Surface picture = TestPicture();
    std::string error;
    ASSERT_TRUE(SaveBitmapFile(path, picture, &error)) << error;
    const std::string bytes = ReadBytes(path);
    const size_t rowSize = 16;  // 15 bytes of pixels, padded to 4
    ASSERT_EQ(bytes.size(), 54 + rowSize * 3);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Get32(bytes, 2), bytes.size());
    EXPECT_EQ(Get32(bytes, 10), 54u);
    EXPECT_EQ(Get32(bytes, 14), 40u);
    EXPECT_EQ(Get32(bytes, 18), 5u);
    EXPECT_EQ(Get32(bytes, 22), 3u) << "positive height: bottom-up";
    EXPECT_EQ(Get32(bytes, 26), 1u | (24u << 16)) << "1 plane, 24 bits";
    EXPECT_EQ(Get32(bytes, 30), 0u);
    EXPECT_EQ(Get32(bytes, 34), rowSize * 3);
    EXPECT_EQ(Get32(bytes, 38), 2835u);
    EXPECT_EQ(Get32(bytes, 42), 2835u);
    // First stored row is the bottom one, pixels as blue, green, red.
    const uint32_t bottomLeft = picture.Scanline(2)[0];
    EXPECT_EQ(static_cast<uint8_t>(bytes[54]), bottomLeft & 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[55]), (bottomLeft >> 8) & 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[56]), (bottomLeft >> 16) & 0xFF);
    EXPECT_EQ(bytes[54 + 15], '\0') << "padding";

    Surface back;
    ASSERT_TRUE(LoadBitmapFile(path, 1 << 20, back, &error)) << error;
    ASSERT_EQ(back.Width(), 5);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(back.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
        }
    }
    ASSERT_TRUE(SaveBitmapFile(path, picture, &error)) << "overwrite: " << error;
    EXPECT_EQ(ReadBytes(path), bytes) << "the same bytes every time";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left behind";
}

TEST(BitmapFileTest, SaveIntoAMissingFolderFailsCleanly) {
    ScratchDir dir;
    const std::string path = dir.File("Omake/Image1.bmp");
    std::string error;
    EXPECT_FALSE(SaveBitmapFile(path, TestPicture(), &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(BitmapFileTest, SavesPng) {
    ScratchDir dir;
    const std::string path = dir.File("sheet.png");
    const Surface picture = TestPicture();
    std::string error;
    ASSERT_TRUE(SavePngFile(path, picture, &error)) << error;
    QImage image(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 5);
    EXPECT_EQ(ToColor(image.pixel(4, 2)), picture.Pixel(4, 2));
    EXPECT_FALSE(SavePngFile(dir.File("no/such/folder.png"), picture, &error));
    EXPECT_NE(error.find("folder.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace plat
