// Canvas semantics the game's pictures depend on: GDI-style box bounds, lines without end
// points, OR copies, closed symmetric ellipses, even-odd polygons and text cells.
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace plat {
namespace {

// Differs from clRed, clLime, clBlack and clWhite, so an untouched pixel can be told apart from
// pen, brush, cleared and outside pixels. Its three bytes also differ from each other, so swapped
// channels would show.
constexpr TColor kBackground = 0x203040;

// Fills pixel by pixel through SetPixel and leaves pen, brush, font and copy mode as the
// constructor set them, so a test that depends on one of these must set it itself.
Surface MakeSurface(int w, int h, TColor fill = kBackground) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.SetPixel(x, y, fill);
        }
    }
    return s;
}

// '.' background, '#' pen (red), 'o' brush (lime), '?' anything else.
std::vector<std::string> Picture(const Surface& s) {
    // One string per row, top row first, so rows[y][x] is the pixel (x, y) and an expected picture
    // can be typed as it looks.
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            const TColor c = s.Pixel(x, y);
            row += c == kBackground ? '.' : c == clRed ? '#' : c == clLime ? 'o' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Sets the two colours Picture prints as '#' and 'o'. OutlineLeaks also takes clRed as the
// outline, so shapes checked with either helper need these colours.
void UsePenAndBrush(Surface& s, BrushStyle style = BrushStyle::Solid) {
    s.PenColor = clRed;
    s.BrushColor = clLime;
    s.Brush = style;
}

// Starts inverted: left and top lie above any coordinate the tests use and right and bottom below,
// so the first changed pixel replaces all four through min and max.
struct Bounds {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;  // inclusive
    int bottom = -1;
    // Testing right alone is enough, because columns start at 0 and the first changed pixel lifts
    // right from -1 to at least 0. The other fields mean nothing while this is true.
    bool Empty() const { return right < 0; }
};

// Smallest box around the pixels that differ from the given background. A pixel painted in exactly
// that colour counts as unchanged. Right and bottom are inclusive, so a shape drawn from 2 to an
// exclusive 7 reports left 2 and right 6.
Bounds ChangedBounds(const Surface& s, TColor background = kBackground) {
    Bounds b;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.Pixel(x, y) != background) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    }
    return b;
}

// ----- Pixels and colours ---------------------------------------------------------------------

TEST(SurfacePixels, ColoursAreBgrOutsidePixelWordsInside) {
    Surface s(2, 1);
    s.SetPixel(0, 0, 0x00332211);  // red 0x11, green 0x22, blue 0x33
    // The stored word is opaque alpha, then red, green, blue, while a TColor has red in its lowest
    // byte. Pixel must swap red and blue back and drop the alpha, which is why the next line
    // expects 0x332211 and not 0xFF332211.
    EXPECT_EQ(s.Bits()[0], 0xFF112233u);
    EXPECT_EQ(s.Pixel(0, 0), 0x332211u);
    EXPECT_EQ(s.Bits()[1], 0xFF000000u) << "new pixels are opaque black";
}

TEST(SurfacePixels, OutsideReadsBlackAndWritesNothing) {
    Surface s = MakeSurface(3, 3, clWhite);
    // Each point lies one step beyond one side of the 3x3 surface. An unchecked row-by-row index
    // would turn (3, 0) into pixel 3, which is (0, 1), so a stray write would land inside and show
    // in the final bounds check.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, -1}, {0, 3}}) {
        s.SetPixel(x, y, clRed);
        // The surface is white and the attempted write red, so black can come from neither a
        // neighbouring pixel nor the write itself.
        EXPECT_EQ(s.Pixel(x, y), clBlack) << x << "," << y;
    }
    EXPECT_TRUE(ChangedBounds(s, clWhite).Empty());
}

TEST(SurfacePixels, SetSizeKeepsOverlapAndBlackensNewArea) {
    Surface s = MakeSurface(3, 2, clWhite);
    // Marks the last pixel of the old 3x2 surface. In row order it is pixel 5 at width 3 but pixel
    // 7 at width 5, so growing has to move whole rows and not just extend the storage.
    s.SetPixel(2, 1, clRed);
    s.SetSize(5, 4);
    EXPECT_EQ(s.Width(), 5);
    EXPECT_EQ(s.Height(), 4);
    EXPECT_EQ(s.Pixel(0, 0), clWhite);
    EXPECT_EQ(s.Pixel(2, 1), clRed);
    EXPECT_EQ(s.Pixel(3, 0), clBlack);
    EXPECT_EQ(s.Pixel(0, 3), clBlack);
    s.SetSize(2, 1);
    EXPECT_EQ(s.Pixel(1, 0), clWhite);
    EXPECT_EQ(s.Pixel(2, 0), clBlack) << "outside after shrinking";
}

// ----- Rectangles -----------------------------------------------------------------------------

struct RectCase {
    // One drawing on a 7x6 surface. The corners go to Rectangle as they stand, reversed or off the
    // surface included, and expected holds six rows in Picture's characters.
    const char* name;
    int x1, y1, x2, y2;
    BrushStyle brush;
    std::vector<std::string> expected;
};

TEST(SurfaceRectangle, CoversBoxWithoutRightAndBottomEdge) {
    // Right and bottom are exclusive: 1,1 to 6,5 covers columns 1 to 5 and rows 1 to 4. In the
    // case clipped at every edge, the outline would lie in columns -2 and 8 and rows -1 and 7, all
    // off the surface, so only brush shows. With 3,3 as the far corner, the right and bottom
    // outline fall in column 2 and row 2 and stay visible.
    const std::vector<RectCase> cases = {
        {"5x4 filled",
         1,
         1,
         6,
         5,
         BrushStyle::Solid,
         {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
        {"reversed corners",
         6,
         5,
         1,
         1,
         BrushStyle::Solid,
         {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
        {"clear brush",
         1,
         1,
         6,
         5,
         BrushStyle::Clear,
         {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {"1x1 is one pen pixel",
         2,
         2,
         3,
         3,
         BrushStyle::Solid,
         {".......", ".......", "..#....", ".......", ".......", "......."}},
        {"2x2 is all outline",
         2,
         2,
         4,
         4,
         BrushStyle::Solid,
         {".......", ".......", "..##...", "..##...", ".......", "......."}},
        {"zero width",
         2,
         1,
         2,
         5,
         BrushStyle::Solid,
         {".......", ".......", ".......", ".......", ".......", "......."}},
        {"zero height",
         1,
         3,
         6,
         3,
         BrushStyle::Solid,
         {".......", ".......", ".......", ".......", ".......", "......."}},
        {"clipped at every edge",
         -2,
         -1,
         9,
         8,
         BrushStyle::Solid,
         {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo"}},
        {"clipped at top-left only",
         -3,
         -3,
         3,
         3,
         BrushStyle::Solid,
         {"oo#....", "oo#....", "###....", ".......", ".......", "......."}},
    };
    for (const RectCase& c : cases) {
        Surface s = MakeSurface(7, 6);
        UsePenAndBrush(s, c.brush);
        s.Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Picture(s), c.expected) << c.name;
    }
}

TEST(SurfaceRectangle, FillRectUsesBrushColourOnlyAndIgnoresClearStyle) {
    Surface s = MakeSurface(5, 4);
    UsePenAndBrush(s, BrushStyle::Clear);
    // Sorted, the corners are 1,1 and 4,3, which gives columns 1 to 3 and rows 1 and 2. No '#' may
    // appear, since the pen takes no part, and the clear style set above must not stop the fill.
    s.FillRect({4, 3, 1, 1});  // reversed corners
    EXPECT_EQ(Picture(s), (std::vector<std::string>{".....", ".ooo.", ".ooo.", "....."}));
}

// A surface painted whole in one colour is not painted again while unchanged: whatever changed
// it in between, or another colour, must still be painted over.
TEST(SurfaceRectangle, PaintingAWholeSurfaceAgainCoversEveryChange) {
    Surface s = MakeSurface(5, 4);
    // Pen and brush get the same colour, so outline and inside together leave the whole 5x4
    // surface in one colour.
    const auto paintWhole = [&s](TColor c) {
        s.PenColor = c;
        s.BrushColor = c;
        s.Brush = BrushStyle::Solid;
        s.Rectangle(0, 0, 5, 4);
    };
    const auto paintedOnly = [&s](TColor c) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                if (s.Pixel(x, y) != c) {
                    return false;
                }
            }
        }
        return true;
    };
    paintWhole(clBlack);
    // The second call meets a surface that is already wholly black, the state in which a repeat
    // can be skipped. Each later step returns to such a state before it makes its change.
    paintWhole(clBlack);
    EXPECT_TRUE(paintedOnly(clBlack));
    s.SetPixel(2, 2, clRed);
    paintWhole(clBlack);
    EXPECT_TRUE(paintedOnly(clBlack)) << "after SetPixel";
    paintWhole(clBlack);
    // This write goes through a raw pointer, past any drawing method, so the next paint must not
    // take the surface for still black. The word is opaque green in stored order, not a TColor.
    s.Scanline(3)[4] = 0xFF00FF00u;
    paintWhole(clBlack);
    EXPECT_TRUE(paintedOnly(clBlack)) << "after a write through Scanline";
    paintWhole(clNavy);
    EXPECT_TRUE(paintedOnly(clNavy)) << "another colour";
    // Same size as the target, so drawing it at 0,0 replaces every navy pixel with red and the
    // next navy paint has the whole surface to cover.
    Surface copy = MakeSurface(5, 4, clRed);
    s.Draw(0, 0, copy);
    paintWhole(clNavy);
    EXPECT_TRUE(paintedOnly(clNavy)) << "after a copy onto it";
}

// ----- Lines ----------------------------------------------------------------------------------

TEST(SurfaceLine, EndPointIsNotSetAndPenMovesThere) {
    Surface s = MakeSurface(8, 4);
    s.PenColor = clRed;
    s.MoveTo(1, 1);
    s.LineTo(6, 1);
    // No MoveTo comes before this line: it starts where the first one ended. The first sets
    // columns 1 to 5 of row 1, this one sets rows 1 and 2 of column 6.
    s.LineTo(6, 3);
    EXPECT_EQ(Picture(s),
              (std::vector<std::string>{"........", ".######.", "......#.", "........"}))
        << "(6, 1) comes from the second line's start; (6, 3) is never set";
}

TEST(SurfaceLine, ZeroLengthDrawsNothing) {
    Surface s = MakeSurface(4, 4);
    s.PenColor = clRed;
    s.MoveTo(2, 2);
    // Start and end are the same pixel, and the end is left out, so the start is not drawn either.
    s.LineTo(2, 2);
    EXPECT_TRUE(ChangedBounds(s).Empty());
}

TEST(SurfaceLine, RadarGridLinesCoverStartToEndMinusOne) {
    Surface s = MakeSurface(150, 180);
    s.PenColor = clRed;
    s.MoveTo(4, 14);
    // Sets columns 4 to 145, which is 146 - 4 = 142 pixels. The vertical line below follows the
    // same rule with rows 6 to 175.
    s.LineTo(146, 14);
    s.MoveTo(10, 6);
    s.LineTo(10, 176);
    EXPECT_EQ(s.Pixel(4, 14), clRed);
    EXPECT_EQ(s.Pixel(145, 14), clRed);
    EXPECT_EQ(s.Pixel(146, 14), kBackground);
    EXPECT_EQ(s.Pixel(10, 6), clRed);
    EXPECT_EQ(s.Pixel(10, 175), clRed);
    EXPECT_EQ(s.Pixel(10, 176), kBackground);
}

// Every pixel of a line lies on the nearest pixel to the ideal line along the minor axis, one
// pixel per major-axis step, in every octant.
TEST(SurfaceLine, SlopedLinesStayOnTheIdealLineInAllOctants) {
    // Offsets from the centre, one for each octant: 17 and 5 in both orders with every pair of
    // signs. They reach from 3 to 37 on a 41x41 surface, so clipping plays no part here.
    const std::array<std::pair<int, int>, 8> ends = {
        {{17, 5}, {5, 17}, {-5, 17}, {-17, 5}, {-17, -5}, {-5, -17}, {5, -17}, {17, -5}}};
    for (const auto& [ex, ey] : ends) {
        Surface s = MakeSurface(41, 41);
        s.PenColor = clRed;
        s.MoveTo(20, 20);
        s.LineTo(20 + ex, 20 + ey);
        int count = 0;
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                if (s.Pixel(x, y) != clRed) {
                    continue;
                }
                ++count;
                // Distance along the minor axis from the ideal line.
                const double t =
                    std::abs(ex) >= std::abs(ey) ? double(x - 20) / ex : double(y - 20) / ey;
                // Signed distance from the ideal line across its long direction. For the end (17,
                // 5), pixel (30, 23) has t = 10/17, the ideal offset is 2.94 and the pixel's is 3,
                // so off is about 0.06.
                const double off =
                    std::abs(ex) >= std::abs(ey) ? (y - 20) - t * ey : (x - 20) - t * ex;
                // Half a pixel is the most that rounding to the nearest pixel can give. The tiny
                // extra absorbs floating-point error in t.
                EXPECT_LE(std::abs(off), 0.5 + 1e-9) << ex << "," << ey << " at " << x << "," << y;
                EXPECT_GE(t, 0.0);
                // The start has t = 0 and the left-out end has t = 1, so this range check also
                // proves that the line stops one pixel short.
                EXPECT_LT(t, 1.0) << "end point set";
            }
        }
        // Each step along the long axis has just one pixel near enough to pass the distance check,
        // so 17 passing pixels mean one for each step, with no gaps or doubled pixels.
        EXPECT_EQ(count, std::max(std::abs(ex), std::abs(ey))) << ex << "," << ey;
        EXPECT_EQ(s.Pixel(20, 20), clRed) << "start point set";
    }
}

TEST(SurfaceLine, FarOffEndPointsAreClipped) {
    Surface s = MakeSurface(10, 10);
    s.PenColor = clRed;
    s.MoveTo(-2000000000, 4);
    // The two ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the difference
    // needs a wider type. Clipping must also come before the walk, or the loop would step through
    // billions of unseen pixels.
    s.LineTo(2000000000, 4);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(s.Pixel(x, 4), clRed) << x;
    }
    s.MoveTo(50, -50);  // entirely outside
    // Crosses rows 0 to 9, but at columns of 50 and more, beyond the right side of the 10x10
    // surface. If clipping moved it to the edge, the bounds below would grow past row 4.
    s.LineTo(60, 100);
    const Bounds b = ChangedBounds(s);
    EXPECT_EQ(b.top, 4);
    EXPECT_EQ(b.bottom, 4);
}

// ----- Ellipses -------------------------------------------------------------------------------

TEST(SurfaceEllipse, SmallRadarCirclesHaveTheirShape) {
    struct Case {
        int size;
        std::vector<std::string> expected;
    };
    // The box starts at 2,2 on a surface four pixels larger, which leaves a two-pixel margin on
    // every side where overdrawing would show. Sizes 1 and 2 are all pen; size 3 is the first with
    // room for a brush pixel.
    const std::vector<Case> cases = {
        {1, {".....", ".....", "..#..", ".....", "....."}},
        {2, {"......", "......", "..##..", "..##..", "......", "......"}},
        {3, {".......", ".......", "...#...", "..#o#..", "...#...", ".......", "......."}},
        {4,
         {"........", "........", "...##...", "..#oo#..", "..#oo#..", "...##...", "........",
          "........"}},
    };
    for (const Case& c : cases) {
        Surface s = MakeSurface(c.size + 4, c.size + 4);
        UsePenAndBrush(s);
        s.Ellipse(2, 2, 2 + c.size, 2 + c.size);
        EXPECT_EQ(Picture(s), c.expected) << c.size << "x" << c.size;
    }
}

// Fills the outside from the border without crossing pen pixels; true when it reached a pixel
// that is neither pen nor background (the brush), i.e. the outline has a gap.
bool OutlineLeaks(const Surface& s) {
    const int w = s.Width();
    const int h = s.Height();
    // One flag per pixel, indexed y * w + x. It keeps a pixel from being visited again, without
    // which the walk between neighbours would never end.
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    std::vector<std::pair<int, int>> todo;
    // Every border pixel is a starting point. Corners are pushed twice, which seen makes harmless.
    // The shape needs a margin around it, since a brush pixel on the border would be reported as a
    // gap at once.
    for (int x = 0; x < w; ++x) {
        todo.push_back({x, 0});
        todo.push_back({x, h - 1});
    }
    for (int y = 0; y < h; ++y) {
        todo.push_back({0, y});
        todo.push_back({w - 1, y});
    }
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        // The range tests must stay ahead of the seen lookup: neighbours are pushed unchecked, and
        // only the short-circuit keeps an outside position from indexing the vector.
        if (x < 0 || y < 0 || x >= w || y >= h || seen[y * w + x] || s.Pixel(x, y) == clRed) {
            continue;
        }
        seen[y * w + x] = 1;
        if (s.Pixel(x, y) != kBackground) {
            return true;
        }
        // Only the four direct neighbours are followed, so an outline whose pixels touch just at
        // their corners still counts as closed. The 4x4 circle relies on this: its pen pixels (3,
        // 2) and (2, 3) meet only diagonally.
        todo.push_back({x + 1, y});
        todo.push_back({x - 1, y});
        todo.push_back({x, y + 1});
        todo.push_back({x, y - 1});
    }
    return false;
}

TEST(SurfaceEllipse, StaysInItsBoxTouchesAllSidesIsSymmetricAndClosed) {
    for (int w = 1; w <= 24; ++w) {
        for (int h = 1; h <= 24; ++h) {
            Surface s = MakeSurface(w + 4, h + 4);
            UsePenAndBrush(s);
            s.Ellipse(2, 2, 2 + w, 2 + h);
            const Bounds b = ChangedBounds(s);
            // Stops the test when nothing was drawn, since the bounds would then hold only their
            // starting values and say nothing about the box.
            ASSERT_FALSE(b.Empty()) << w << "x" << h;
            EXPECT_EQ(b.left, 2) << w << "x" << h;
            EXPECT_EQ(b.top, 2) << w << "x" << h;
            // The box ends before 2 + w, so the last column that may be touched is 1 + w. Equality
            // on all four sides checks both that the shape stays inside and that it reaches each
            // side.
            EXPECT_EQ(b.right, 1 + w) << w << "x" << h;
            EXPECT_EQ(b.bottom, 1 + h) << w << "x" << h;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const TColor c = s.Pixel(2 + x, 2 + y);
                    // Within the box, column x mirrors to w - 1 - x, and the offset of 2 makes
                    // that 1 + w - x. For w = 5, x = 0 pairs surface columns 2 and 6, and x = 2
                    // pairs the middle column 4 with itself.
                    ASSERT_EQ(c, s.Pixel(1 + w - x, 2 + y)) << w << "x" << h << " mirror x";
                    ASSERT_EQ(c, s.Pixel(2 + x, 1 + h - y)) << w << "x" << h << " mirror y";
                }
            }
            EXPECT_FALSE(OutlineLeaks(s)) << w << "x" << h;
        }
    }
}

TEST(SurfaceEllipse, ShieldCircleIsRoundAndClearBrushKeepsInside) {
    Surface s = MakeSurface(90, 90);
    UsePenAndBrush(s, BrushStyle::Clear);
    s.Ellipse(10, 10, 80, 80);
    // Centre (44.5, 44.5), radius 34.5 between the outermost pixel centres.
    int pen = 0;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 90; ++x) {
            if (s.Pixel(x, y) == clRed) {
                ++pen;
                const double r = std::hypot(x - 44.5, y - 44.5);
                // Pixels can only sit on whole coordinates, so their distance from the centre
                // varies around the ideal radius. The tolerance allows for that but catches flat
                // sides or bulges.
                EXPECT_NEAR(r, 34.5, 0.75) << x << "," << y;
            } else {
                // Covers the inside as well as the outside: with a clear brush the pen is the only
                // thing that may change a pixel.
                EXPECT_EQ(s.Pixel(x, y), kBackground);
            }
        }
    }
    // A thin outline: about the circumference, not a thick band.
    EXPECT_GT(pen, 180);
    // The circumference is about 2 * 3.14 * 34.5 = 217. A thin outline takes fewer pixels, because
    // one diagonal step covers about 1.4 of length, while a band two pixels wide would come to
    // over 400.
    EXPECT_LT(pen, 230);
    EXPECT_FALSE(OutlineLeaks(s));
}

TEST(SurfaceEllipse, ReversedCornersAndZeroSizes) {
    Surface a = MakeSurface(12, 12);
    Surface b = MakeSurface(12, 12);
    UsePenAndBrush(a);
    UsePenAndBrush(b);
    a.Ellipse(2, 3, 9, 11);
    b.Ellipse(9, 11, 2, 3);
    EXPECT_EQ(Picture(a), Picture(b));
    Surface c = MakeSurface(12, 12);
    UsePenAndBrush(c);
    // Zero width, then zero height on the next line. Neither may leave even a line of pen pixels,
    // although both boxes have length in the other direction.
    c.Ellipse(2, 3, 2, 11);
    c.Ellipse(2, 3, 9, 3);
    EXPECT_TRUE(ChangedBounds(c).Empty());
}

TEST(SurfaceEllipse, ClippedAtTheEdges) {
    Surface s = MakeSurface(10, 10);
    UsePenAndBrush(s);
    // Covers pixels -5 to 4, so its centre is at -0.5 and (0, 0) lies well inside. The second box
    // has its centre at 10.5, off the surface, yet (9, 9) is still inside it. The corner (9, 0) is
    // outside both.
    s.Ellipse(-5, -5, 5, 5);
    s.Ellipse(6, 6, 16, 16);
    EXPECT_EQ(s.Pixel(0, 0), clLime) << "inside the first, cut by the corner";
    EXPECT_EQ(s.Pixel(9, 9), clLime);
    EXPECT_EQ(s.Pixel(9, 0), kBackground);
}

// ----- Polygons -------------------------------------------------------------------------------

TEST(SurfacePolygon, ShipOutlineHasPenEdgesAndBrushInside) {
    // An arrowhead with its nose at the top and a notch at (45, 55) cut into the bottom, so the
    // filling has to cope with a concave outline.
    const std::array<TPoint, 4> ship = {{{45, 20}, {30, 65}, {45, 55}, {60, 65}}};
    Surface s = MakeSurface(90, 90);
    UsePenAndBrush(s);
    s.Polygon(ship);
    for (const TPoint& p : ship) {
        EXPECT_EQ(s.Pixel(p.X, p.Y), clRed) << "corner " << p.X << "," << p.Y;
    }
    EXPECT_EQ(s.Pixel(45, 40), clLime) << "inside";
    // Row 60 crosses the edges at about x = 31.7, 37.5, 52.5 and 58.3. The brush fills between the
    // first two and the last two, and 45 falls in the gap between the legs.
    EXPECT_EQ(s.Pixel(45, 60), kBackground) << "in the notch below (45, 55)";
    EXPECT_EQ(s.Pixel(30, 30), kBackground);
    const Bounds b = ChangedBounds(s);
    EXPECT_EQ(b.left, 30);
    // Polygon corners are pixels that get drawn, so right is 60 and bottom 65 themselves.
    // Rectangle and Ellipse would stop one short of those numbers.
    EXPECT_EQ(b.right, 60);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.bottom, 65);
    EXPECT_FALSE(OutlineLeaks(s));

    Surface clear = MakeSurface(90, 90);
    UsePenAndBrush(clear, BrushStyle::Clear);
    clear.Polygon(ship);
    EXPECT_EQ(clear.Pixel(45, 40), kBackground);
    EXPECT_EQ(clear.Pixel(45, 20), clRed);
}

TEST(SurfacePolygon, SquareOutlineIncludesEveryCorner) {
    const std::array<TPoint, 4> square = {{{1, 1}, {5, 1}, {5, 4}, {1, 4}}};
    Surface s = MakeSurface(7, 6);
    UsePenAndBrush(s);
    // Gives the same picture as Rectangle(1, 1, 6, 5): the polygon's far corner (5, 4) is
    // included, while Rectangle needs one more in each direction.
    s.Polygon(square);
    EXPECT_EQ(Picture(s), (std::vector<std::string>{".......", ".#####.", ".#ooo#.", ".#ooo#.",
                                                    ".#####.", "......."}));
}

TEST(SurfacePolygon, SelfIntersectingStarUsesEvenOddRule) {
    // Pentagram: the centre pentagon is crossed twice and stays unfilled.
    const std::array<TPoint, 5> star = {{{20, 2}, {32, 38}, {1, 15}, {39, 15}, {8, 38}}};
    Surface s = MakeSurface(41, 41);
    UsePenAndBrush(s);
    s.Polygon(star);
    // Row 22 crosses the star's edges at about x = 10.4, 13.3, 26.7 and 29.6. Two of them lie left
    // of 20, an even count, so the centre is outside. The two points checked below have one
    // crossing to their left and are filled.
    EXPECT_EQ(s.Pixel(20, 22), kBackground) << "centre";
    EXPECT_EQ(s.Pixel(20, 10), clLime) << "top point";
    EXPECT_EQ(s.Pixel(8, 16), clLime) << "left point";
}

// ----- Copies ---------------------------------------------------------------------------------

Surface Gradient(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Multiplication binds before the xor: a grey level is repeated in all three bytes,
            // then the column is mixed into the blue byte. Pixel (1, 0) becomes 0x070707 ^
            // 0x010000 = 0x060707. Neighbours differ, so a copy that is off by one pixel shows.
            s.SetPixel(x, y, static_cast<TColor>((x * 7 + y * 13) & 0xFF) * 0x010101u ^ (x << 16));
        }
    }
    return s;
}

TEST(SurfaceCopy, SrcCopyReplacesWithAnyWindowOfTheSource) {
    const Surface layer = Gradient(40, 40);
    Surface field = MakeSurface(20, 20);
    field.Mode = CopyMode::SrcCopy;
    // Both rectangles are 20x20, so nothing is scaled and destination (0, 0) reads source (7, 11).
    field.CopyRect({0, 0, 20, 20}, layer, {7, 11, 27, 31});
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(field.Pixel(x, y), layer.Pixel(x + 7, y + 11)) << x << "," << y;
        }
    }
}

TEST(SurfaceCopy, SrcPaintIsTheBitwiseOrOfPixelWords) {
    Surface dst(2, 2);
    Surface src(2, 2);
    // Paired with b, these cover black under white, bits shared between both sides, halves that
    // complete each other, and one channel added to another. The second pair gives 0x123456 |
    // 0x654321 = 0x777777.
    const std::array<TColor, 4> a = {0x000000, 0x123456, 0xF0F0F0, 0x0000FF};
    const std::array<TColor, 4> b = {0xFFFFFF, 0x654321, 0x0F0F0F, 0x00FFFF};
    for (int i = 0; i < 4; ++i) {
        dst.SetPixel(i % 2, i / 2, a[i]);
        src.SetPixel(i % 2, i / 2, b[i]);
    }
    dst.Mode = CopyMode::SrcPaint;
    dst.CopyRect({0, 0, 2, 2}, src, {0, 0, 2, 2});
    for (int i = 0; i < 4; ++i) {
        // OR works on each bit alone, so it makes no difference that the stored words hold red and
        // blue in the other order than TColor does.
        EXPECT_EQ(dst.Pixel(i % 2, i / 2), a[i] | b[i]) << i;
    }
}

TEST(SurfaceCopy, ClipsOnBothSurfacesWithBlackOutsideTheSource) {
    const Surface src = MakeSurface(4, 4, clWhite);
    Surface copy = MakeSurface(6, 6);
    copy.CopyRect({-1, -1, 5, 5}, src, {-2, -2, 4, 4});
    // Destination (x, y) samples source (x - 1, y - 1): rows and columns -1 of it are black.
    EXPECT_EQ(copy.Pixel(0, 0), clBlack);
    EXPECT_EQ(copy.Pixel(1, 1), clWhite);
    EXPECT_EQ(copy.Pixel(4, 4), clWhite);
    EXPECT_EQ(copy.Pixel(0, 3), clBlack);
    EXPECT_EQ(copy.Pixel(5, 5), kBackground) << "outside the destination rectangle";

    Surface ored = MakeSurface(6, 6);
    ored.Mode = CopyMode::SrcPaint;
    // Destination (x, y) reads source (x + 2, y + 2). (1, 1) gets the last source pixel (3, 3),
    // and (2, 2) would need (4, 4), one past the 4x4 source.
    ored.CopyRect({0, 0, 6, 6}, src, {2, 2, 8, 8});
    EXPECT_EQ(ored.Pixel(1, 1), clWhite);
    EXPECT_EQ(ored.Pixel(2, 2), kBackground) << "black outside the source ORs as nothing";
}

TEST(SurfaceCopy, StretchIsNearestNeighbour) {
    Surface src(2, 2);
    src.SetPixel(0, 0, clRed);
    src.SetPixel(1, 0, clLime);
    src.SetPixel(0, 1, clBlue);
    src.SetPixel(1, 1, clWhite);
    Surface big = MakeSurface(6, 4);
    // Four columns and rows are filled from two, so each source pixel covers a 2x2 block: columns
    // 1 and 2 come from source column 0, columns 3 and 4 from column 1. Picture shows blue and
    // white alike as '?', hence the direct checks that follow.
    big.CopyRect({1, 0, 5, 4}, src, {0, 0, 2, 2});
    const std::vector<std::string> expected = {".##oo.", ".##oo.", ".????.", ".????."};
    EXPECT_EQ(Picture(big), expected);
    EXPECT_EQ(big.Pixel(1, 3), clBlue);
    EXPECT_EQ(big.Pixel(4, 3), clWhite);

    Surface small = MakeSurface(1, 1);
    // One pixel stands for nine. Sampling at its middle gives 0.5 * 9 = 4.5, which is column and
    // row 4; sampling at its corner would give 0.
    small.CopyRect({0, 0, 1, 1}, Gradient(9, 9), {0, 0, 9, 9});
    EXPECT_EQ(small.Pixel(0, 0), Gradient(9, 9).Pixel(4, 4)) << "the centre sample";
}

TEST(SurfaceCopy, DrawAndStretchDrawIgnoreTheCopyMode) {
    // This colour shares no bit with the 0x100000 it is drawn over. If the SrcPaint mode were
    // applied, the result would be 0x100010 and not a plain replacement.
    const Surface src = MakeSurface(2, 2, 0x000010);
    Surface s = MakeSurface(6, 6, 0x100000);
    s.Mode = CopyMode::SrcPaint;
    s.Draw(3, 3, src);
    EXPECT_EQ(s.Pixel(3, 3), 0x000010u);
    EXPECT_EQ(s.Pixel(5, 5), 0x100000u);
    s.StretchDraw({0, 0, 3, 3}, src);
    EXPECT_EQ(s.Pixel(0, 0), 0x000010u);
    EXPECT_EQ(s.Pixel(2, 2), 0x000010u);
    EXPECT_EQ(s.Pixel(3, 2), 0x100000u);
    // The mode the caller chose must still be set afterwards, so a later CopyRect goes on ORing.
    EXPECT_EQ(s.Mode, CopyMode::SrcPaint);
}

TEST(SurfaceCopy, EmptyOrReversedRectanglesCopyNothing) {
    const Surface src = MakeSurface(4, 4, clWhite);
    Surface s = MakeSurface(4, 4);
    s.CopyRect({0, 0, 0, 4}, src, {0, 0, 4, 4});
    s.CopyRect({0, 0, 4, 4}, src, {0, 0, 4, 0});
    // Unlike Rectangle and FillRect, CopyRect does not sort reversed corners: such a rectangle is
    // empty. The two calls above have a destination without width and a source without height.
    s.CopyRect({4, 4, 0, 0}, src, {0, 0, 4, 4});
    EXPECT_TRUE(ChangedBounds(s).Empty());
}

// A mostly black layer is drawn from its lit pixels once it has been drawn from unchanged: every
// copy, the first ones and the later ones, clipped or not, must give what a plain copy gives, and
// a change to the layer must show in the next copy.
TEST(SurfaceCopy, ALayerDrawnFromAgainAndAgainGivesThePlainCopyAndItsChanges) {
    // Four lit pixels on black, among them one in the top-left corner, one in the last column and
    // one in the last row, so a lit pixel lost at an edge shows up.
    Surface sparse(30, 30);
    sparse.SetPixel(0, 0, clWhite);
    sparse.SetPixel(29, 5, 0x00FFFF);
    sparse.SetPixel(12, 29, clRed);
    sparse.SetPixel(7, 7, clLime);
    Surface dense = Gradient(30, 30);
    // All windows are 20x20 like the destination, so nothing is scaled. The first two lie inside
    // the 30x30 layer, the third hangs over its left and bottom sides and the fourth over its top
    // and right.
    const std::array<TRect, 4> windows = {
        {{0, 0, 20, 20}, {10, 10, 30, 30}, {-3, 25, 17, 45}, {15, -5, 35, 15}}};
    const TRect to{-2, 3, 18, 23};  // clipped on the destination's left and bottom
    auto expectPlainCopies = [&](const Surface& layer, const char* when) {
        for (const TRect& from : windows) {
            for (const CopyMode mode : {CopyMode::SrcCopy, CopyMode::SrcPaint}) {
                // Repeats the same copy without touching the layer in between, so the later rounds
                // can take the faster path. The destination is made anew each time, so no round
                // sees what another one drew.
                for (int round = 0; round < 3; ++round) {
                    const Surface before = Gradient(20, 20);
                    Surface field = Gradient(20, 20);
                    field.Mode = mode;
                    field.CopyRect(to, layer, from);
                    for (int y = 0; y < 20; ++y) {
                        for (int x = 0; x < 20; ++x) {
                            // Undoes the shift between the rectangles. For the window starting at
                            // 10, destination column 0 reads 0 + 2 + 10 = 12, since the rectangle
                            // begins two columns off the surface.
                            const int sx = x - to.Left + from.Left;
                            const int sy = y - to.Top + from.Top;
                            const bool inside = sx >= 0 && sy >= 0 && sx < 30 && sy < 30;
                            const uint32_t pixel = inside ? layer.Scanline(sy)[sx] : 0xFF000000u;
                            uint32_t want = before.Scanline(y)[x];
                            if (y >= to.Top && y < to.Bottom && x >= to.Left && x < to.Right) {
                                // want still holds the old destination word here, so SrcPaint ORs
                                // onto it. Pixels outside the rectangle skip this branch and must
                                // keep their old word.
                                want = mode == CopyMode::SrcCopy ? pixel : want | pixel;
                            }
                            ASSERT_EQ(field.Scanline(y)[x], want)
                                << when << ": " << x << "," << y << " from " << from.Left << ","
                                << from.Top << " mode " << static_cast<int>(mode) << " round "
                                << round;
                        }
                    }
                }
            }
        }
    };
    // The order of changes matters: each check runs the layer through repeated copies, so the next
    // change always hits a layer that has already been drawn from several times.
    for (Surface* layer : {&sparse, &dense}) {
        expectPlainCopies(*layer, "as made");
        layer->SetPixel(3, 4, clYellow);
        expectPlainCopies(*layer, "after SetPixel");
        layer->Scanline(8)[9] = 0xFF808080u;
        expectPlainCopies(*layer, "after a write through Scanline");
        layer->BrushColor = clBlack;
        // Leaves no lit pixel at all. Anything remembered from before the fill would bring old
        // pixels back into the copy, and the dense layer becomes a fully black one.
        layer->FillRect({0, 0, 30, 30});
        expectPlainCopies(*layer, "darkened");
    }
}

// ----- Text -----------------------------------------------------------------------------------

TEST(FontSpecTest, PixelHeightFromPointsAt96DpiOrExplicitHeight) {
    struct Case {
        int size;
        int height;
        int pixels;
    };
    // With height 0 the result is size * 96 / 72, rounded to nearest: 10 gives 13.33 and so 13, 20
    // gives 26.67 and so 27. A height other than 0 is taken as pixels and the size is ignored, as
    // in the last two rows.
    for (const Case& c : std::vector<Case>{{7, 0, 9},
                                           {9, 0, 12},
                                           {10, 0, 13},
                                           {16, 0, 21},
                                           {18, 0, 24},
                                           {20, 0, 27},
                                           {40, 0, 53},
                                           {9, 27, 27},
                                           {20, 12, 12}}) {
        FontSpec f;
        f.Size = c.size;
        f.Height = c.height;
        EXPECT_EQ(f.PixelHeight(), c.pixels) << c.size << "pt, height " << c.height;
    }
}

// A ready surface for text: 20 points is 27 pixels high. The navy brush colour shows only with a
// solid brush, so with BrushStyle::Clear all that changes is the glyphs.
Surface TextSurface(BrushStyle brush) {
    Surface s = MakeSurface(200, 80);
    s.Font.Size = 20;
    s.Font.Bold = true;
    s.Font.Color = clWhite;
    s.Brush = brush;
    s.BrushColor = clNavy;
    return s;
}

TEST(SurfaceText, GlyphsStartAtTheCellTopLeft) {
    Surface s = TextSurface(BrushStyle::Clear);
    s.TextOut(20, 30, "Pause");
    const int width = s.TextWidth("Pause");
    const int height = s.TextHeight("Pause");
    EXPECT_GT(width, 40);
    // A range and not one number, because the height of a text cell comes from the font's own
    // metrics and may exceed the 27 pixels asked for.
    EXPECT_GE(height, 27);
    EXPECT_LE(height, 34);
    const Bounds b = ChangedBounds(s);
    ASSERT_FALSE(b.Empty());
    // One pixel left of the start is allowed, as a smoothed edge may reach slightly beyond the
    // cell. The right side below gets the same kind of slack.
    EXPECT_GE(b.left, 19);
    EXPECT_LE(b.left, 24);
    EXPECT_GE(b.top, 30);
    EXPECT_LE(b.top, 36) << "capital tops sit near the cell top";
    EXPECT_LE(b.right, 20 + width + 1);
    EXPECT_LT(b.bottom, 30 + height);
    // Solid strokes take exactly the font colour.
    bool exact = false;
    for (int y = b.top; y <= b.bottom; ++y) {
        for (int x = b.left; x <= b.right; ++x) {
            // One fully covered pixel is enough. Pixels on glyph edges are mixed with the
            // background, so they cannot all be expected to match the font colour.
            exact = exact || s.Pixel(x, y) == clWhite;
        }
    }
    EXPECT_TRUE(exact);
}

TEST(SurfaceText, SolidBrushFillsTheCellClearBrushOnlyTheGlyphs) {
    Surface solid = TextSurface(BrushStyle::Solid);
    solid.TextOut(10, 20, "Go!");
    const int w = solid.TextWidth("Go!");
    const int h = solid.TextHeight("Go!");
    EXPECT_EQ(solid.Pixel(10, 20), clNavy) << "cell corner";
    // Last pixel of the cell. TextWidth and TextHeight must agree with the area TextOut fills, and
    // the next two checks make sure that the fill stops there.
    EXPECT_EQ(solid.Pixel(10 + w - 1, 20 + h - 1), clNavy);
    EXPECT_EQ(solid.Pixel(10 + w, 20), kBackground) << "right of the cell";
    EXPECT_EQ(solid.Pixel(10, 20 + h), kBackground) << "below the cell";
    EXPECT_EQ(solid.Pixel(9, 20), kBackground);
    const Bounds b = ChangedBounds(solid);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 20);

    Surface clear = TextSurface(BrushStyle::Clear);
    clear.TextOut(10, 20, "Go!");
    EXPECT_EQ(clear.Pixel(10, 20), kBackground);
    EXPECT_EQ(clear.Pixel(10 + w - 1, 20 + h - 1), kBackground);
}

TEST(SurfaceText, RepeatedDrawsAndOtherColoursMatch) {
    Surface a = TextSurface(BrushStyle::Clear);
    Surface b = TextSurface(BrushStyle::Clear);
    a.TextOut(5, 5, "Mission 3");
    b.TextOut(5, 5, "Mission 3");
    b.TextOut(5, 5, "Mission 3");  // cached: same glyphs, same place; white on white stays white
    // Only the outlines are compared: a second draw blends the smoothed edge pixels again, so
    // their values may differ between the two surfaces while the ink stays in the same place.
    const Bounds ba = ChangedBounds(a);
    const Bounds bb = ChangedBounds(b);
    EXPECT_EQ(ba.left, bb.left);
    EXPECT_EQ(ba.top, bb.top);
    EXPECT_EQ(ba.right, bb.right);
    EXPECT_EQ(ba.bottom, bb.bottom);

    Surface red = TextSurface(BrushStyle::Clear);
    red.Font.Color = clRed;
    red.TextOut(5, 5, "Mission 3");
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            // Only fully covered pixels reach the pure font colour, so both surfaces must have
            // them in the same places. Partly covered ones are mixtures and count as false on both
            // sides.
            ASSERT_EQ(a.Pixel(x, y) == clWhite, red.Pixel(x, y) == clRed) << x << "," << y;
        }
    }
}

TEST(SurfaceText, FontSpecChangesTheRendering) {
    Surface s = TextSurface(BrushStyle::Clear);
    const int bold = s.TextWidth("Missile");
    s.Font.Bold = false;
    const int regular = s.TextWidth("Missile");
    s.Font.Size = 10;
    const int small = s.TextWidth("Missile");
    // Equality is allowed because a bold face need not be wider. The smaller size on the next line
    // must be strictly narrower.
    EXPECT_GE(bold, regular);
    EXPECT_LT(small, regular);
    EXPECT_LT(s.TextHeight("Missile"), 20);
    EXPECT_EQ(s.TextWidth(""), 0);
    EXPECT_LT(s.TextWidth("Point"), s.TextWidth("Point  ")) << "trailing blanks count";
}

TEST(SurfaceText, JapaneseUsesAProportionalGothic) {
    Surface s = TextSurface(BrushStyle::Clear);
    s.Font.Bold = false;
    s.Font.Size = 20;  // 27 px
    // Nine characters. At 27 pixels a full square each would come to 243, so the limits of 144 and
    // 252 accept narrower proportional glyphs but reject missing or oversized ones.
    const int wide = s.TextWidth("少々お待ちください");
    EXPECT_GT(wide, 9 * 16);
    EXPECT_LE(wide, 9 * 28);
    EXPECT_LT(s.TextWidth("iiii"), s.TextWidth("MMMM")) << "proportional Latin";
    s.TextOut(0, 0, "少々");
    EXPECT_FALSE(ChangedBounds(s).Empty());
}

TEST(SurfaceText, ClippedTextAndManyStringsAreSafe) {
    Surface s = TextSurface(BrushStyle::Solid);
    s.TextOut(-30, -10, "          Congratulations");  // blanks first: only the cell at (0, 0)
    // Only the cell's first 20 columns and 10 rows fit on the 200x80 surface. The leading blanks
    // keep ink out of that part, so the last pixel shows the plain brush colour.
    s.TextOut(180, 70, "          Congratulations");
    EXPECT_EQ(s.Pixel(0, 0), clNavy);
    EXPECT_EQ(s.Pixel(199, 79), clNavy);
    // More distinct strings than the cache holds, then the first again.
    s.Font.Size = 9;
    const int first = s.TextWidth("0");
    for (int i = 0; i < 600; ++i) {
        s.TextOut(0, 0, std::to_string(i));
    }
    // After 600 other strings the first may have to be measured and rendered again, and its width
    // must come out the same.
    EXPECT_EQ(s.TextWidth("0"), first);
}

TEST(SurfaceText, TextRectFillsItsBoxAndClipsTheTextToIt) {
    Surface s = TextSurface(BrushStyle::Solid);
    const TRect box{20, 10, 60, 40};
    // The text starts at column 10, left of the box, so its beginning is cut off as well as its
    // end. The bounds below must match the box exactly, with 59 and 39 as the last pixels inside.
    s.TextRect(box, 10, 12, "Congratulations");
    const Bounds changed = ChangedBounds(s);
    EXPECT_EQ(changed.left, 20);
    EXPECT_EQ(changed.top, 10);
    EXPECT_EQ(changed.right, 59);
    EXPECT_EQ(changed.bottom, 39);
    int ink = 0;
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x) {
            // The comparison adds 0 or 1, so ink counts every pixel the text altered, the mixed
            // edge pixels included.
            ink += s.Pixel(x, y) != clNavy;
        }
    }
    EXPECT_GT(ink, 20) << "the text shows inside the box";
    // Inside the box it is the text drawn unclipped.
    Surface whole = TextSurface(BrushStyle::Solid);
    whole.BrushColor = clNavy;
    // Rebuilds the expected result in two steps: fill the box, then draw the text with a clear
    // brush so that it blends over the same navy. Text outside the box falls on other pixels,
    // which is why only the box is compared.
    whole.FillRect(box);
    whole.Brush = BrushStyle::Clear;
    whole.TextOut(10, 12, "Congratulations");
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x) {
            ASSERT_EQ(s.Pixel(x, y), whole.Pixel(x, y)) << x << ", " << y;
        }
    }
    // A clear brush leaves the box as it was; a box off the surface draws nothing.
    Surface clear = TextSurface(BrushStyle::Clear);
    // The box is five columns wide, less than a bold 27-pixel "W", so ink past column 4 would mean
    // that clipping depends on the brush fill.
    clear.TextRect({0, 0, 5, 80}, 0, 0, "W");
    EXPECT_LE(ChangedBounds(clear).right, 4);
    Surface off = TextSurface(BrushStyle::Solid);
    off.TextRect({-50, -50, -10, -10}, -50, -50, "Go!");
    off.TextRect({300, 0, 400, 80}, 300, 0, "Go!");
    EXPECT_TRUE(ChangedBounds(off).Empty());
}

// ----- Overlay --------------------------------------------------------------------------------

// Stars: a picture where every pixel differs, so a wrong blend anywhere shows.
Surface Stars(int w, int h) {
    Surface s(w, h);
    // The start value is fixed, so two calls with the same size give the same picture. The overlay
    // test relies on this when it builds its starting and reference pictures separately.
    uint32_t v = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
            // every platform.
            v = v * 1103515245u + 12345u;
            s.Scanline(y)[x] = 0xFF000000u | (v >> 8);
        }
    }
    return s;
}

TEST(SurfaceOverlay, LaidOverAPictureItIsTheDrawingItRecorded) {
    struct Text {
        int x, y, size;
        TColor color;
        const char* text;
    };
    // Side by side, clipped at every edge, an opaque pixel under a text and one over it.
    const Text texts[] = {{10, 10, 16, clRed, "Ranking"},    {10, 40, 10, clWhite, "1: PILOT"},
                          {-8, 60, 10, clLime, "edge left"}, {120, 70, 20, clAqua, "right"},
                          {30, -6, 12, clYellow, "top"},     {40, 92, 12, clFuchsia, "bottom"},
                          {64, 50, 7, clRed, "LIEUTENANT"}};
    Overlay overlay;
    overlay.Reset(160, 100);
    Surface drawn = Stars(160, 100);
    // The overlay is compared with text drawn without cells. A solid brush here would paint boxes
    // over the stars.
    drawn.Brush = BrushStyle::Clear;
    // Opaque takes a stored pixel word, alpha first and then red, green, blue, so the same value
    // can be written straight into the reference through Scanline.
    overlay.Opaque(66, 53, 0xFF123456u);
    drawn.Scanline(53)[66] = 0xFF123456u;
    // Every step is made twice, once recorded and once drawn directly, and in the same order. The
    // order matters where pixels overlap: the one above lies under a text, the row that follows
    // lies over it.
    for (const Text& t : texts) {
        overlay.Font.Set(t.color, t.size, true);
        drawn.Font.Set(t.color, t.size, true);
        overlay.TextOut(t.x, t.y, t.text);
        drawn.TextOut(t.x, t.y, t.text);
    }
    for (int x = 64; x < 74; ++x) {
        overlay.Opaque(x, 54, 0xFF00FF00u);
        drawn.Scanline(54)[x] = 0xFF00FF00u;
    }
    overlay.Opaque(-1, 0, 0xFFFFFFFFu);  // outside: nothing
    overlay.Opaque(160, 99, 0xFFFFFFFFu);
    // The pixel-for-pixel comparison holds only for an exact recording, so the test stops here if
    // the texts chosen above affect each other.
    ASSERT_TRUE(overlay.Exact());
    Surface laid = Stars(160, 100);
    overlay.DrawOn(laid);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 160; ++x) {
            ASSERT_EQ(laid.Pixel(x, y), drawn.Pixel(x, y)) << x << ", " << y;
        }
    }
    // Laid on a smaller surface it is clipped; with drawing off it changes nothing.
    Surface small = Stars(50, 30);
    overlay.DrawOn(small);
    // The two star pictures have different widths, so this point gets different values from the
    // sequence in each. The match comes from the recorded ink that covers it, not from the
    // background.
    EXPECT_EQ(small.Pixel(12, 15), laid.Pixel(12, 15));
    Surface off = Stars(160, 100);
    off.SetDrawing(false);
    // The target has drawing switched off, and DrawOn must respect that although the call is made
    // on the overlay. The result is compared with an untouched copy of the same stars.
    overlay.DrawOn(off);
    const Surface stars = Stars(160, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 160; ++x) {
            ASSERT_EQ(off.Pixel(x, y), stars.Pixel(x, y)) << x << ", " << y;
        }
    }
    // What is recorded after a draw shows in the next one; a new recording replaces the old.
    overlay.Opaque(2, 2, 0xFF345678u);
    // The texts are laid over themselves here, which blends their edges a second time, so only the
    // new opaque pixel is checked.
    overlay.DrawOn(laid);
    EXPECT_EQ(laid.Scanline(2)[2], 0xFF345678u);
    overlay.Reset(160, 100);
    overlay.Opaque(3, 3, 0xFF345678u);
    Surface again = Stars(160, 100);
    overlay.DrawOn(again);
    int changed = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 160; ++x) {
            changed += again.Pixel(x, y) != stars.Pixel(x, y);
        }
    }
    // Exactly one: any text or pixel left from before the Reset would raise the count, and a lost
    // new pixel would make it 0.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(again.Scanline(3)[3], 0xFF345678u);
}

TEST(SurfaceOverlay, TextsPartlyOverEachOtherAreNotExact) {
    Overlay overlay;
    overlay.Reset(100, 40);
    overlay.Font.Set(clRed, 20, true);
    // The two letters belong to one text, so standing side by side does not count as one text
    // lying over another.
    overlay.TextOut(10, 5, "OO");
    EXPECT_TRUE(overlay.Exact());
    // Shifted by one pixel each way, in the same colour. Partial coverage from two texts on the
    // same pixels is enough to end exactness, even without a change of colour.
    overlay.TextOut(11, 6, "OO");  // the antialiased edges meet
    EXPECT_FALSE(overlay.Exact());
    overlay.Reset(100, 40);
    EXPECT_TRUE(overlay.Exact()) << "a new recording starts exact";
}

}  // namespace
}  // namespace plat
