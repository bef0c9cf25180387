// The shared geometric tests and the motion and steering primitives of every mover.
#include <gtest/gtest.h>

#include "game/angles.h"
#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orv::Game;

// Holds a step in the HeadingVector tests and a target's position in the TurnToward cases.
struct Point {
    int32_t x, y;
};

// Along both axes the visible offsets from the ship run from -241 to 225. With the 226 that the
// drawing tests add, that means drawn positions from -15 to 451. The ship stands away from zero,
// so that a result that ignored its position would fail.
TEST(Geometry, IsVisibleIsTheDrawnWindowWithStrictEdges) {
    orvtest::FakeHost host;
    Game g(host, "");
    g.s.ShipX = 1000;
    g.s.ShipY = 2000;
    struct Case {
        int32_t dx, dy;
        bool visible;
    };
    const Case cases[] = {
        {0, 0, true},     {225, 0, true},   {226, 0, false},    {-241, 0, true},
        {-242, 0, false}, {0, 225, true},   {0, 226, false},    {0, -241, true},
        {0, -242, false}, {225, 225, true}, {-241, -241, true}, {-242, 225, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.IsVisible(1000 + c.dx, 2000 + c.dy), c.visible) << c.dx << "," << c.dy;
    }
}

// The arguments are the square's corner, its side and then the point. For side 24 at 0 the inside
// runs from 1 to 23 on both axes, and the hit tests of lasers and missiles show the same strict
// edges.
TEST(Geometry, InSquareExcludesAllFourEdges) {
    struct Case {
        int32_t px, py;
        bool inside;
    };
    const Case cases[] = {
        {12, 12, true},  {1, 1, true},   {23, 23, true},  {0, 12, false},
        {24, 12, false}, {12, 0, false}, {12, 24, false}, {-1, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::InSquare(0, 0, 24, c.px, c.py), c.inside) << c.px << "," << c.py;
    }
    // A negative corner with unlike x and y: -10 < -8 < -5 and 30 < 33 < 35.
    EXPECT_TRUE(Game::InSquare(-10, 30, 5, -8, 33));
}

TEST(Geometry, DistanceRoundsToNearest) {
    EXPECT_EQ(Game::Distance(0, 0, 3, 4), 5);
    EXPECT_EQ(Game::Distance(0, 0, 1, 1), 1);               // 1.41
    EXPECT_EQ(Game::Distance(0, 0, 2, 2), 3);               // 2.83
    EXPECT_EQ(Game::Distance(10, 10, 7, 6), 5);             // negative differences
    EXPECT_EQ(Game::Distance(150, 150, 4350, 5300), 6645);  // across the whole area: 6645.49
    EXPECT_EQ(Game::Distance(5, 5, 5, 5), 0);
}

// Angle 0 points right and grows clockwise, because y grows downwards. One heading is pi/8, so
// heading h lies at (h - 4) * pi/8, brought into 0 to 2 pi: heading 3 gives -pi/8, which becomes
// 15 pi/8.
TEST(Angles, DirectionAngleOfTheFourMainHeadings) {
    EXPECT_FLOAT_EQ(orv::DirectionAngle(0), 1.5f * orv::PiF);
    EXPECT_FLOAT_EQ(orv::DirectionAngle(4), 0.0f);
    EXPECT_FLOAT_EQ(orv::DirectionAngle(8), 0.5f * orv::PiF);
    EXPECT_FLOAT_EQ(orv::DirectionAngle(12), orv::PiF);
    EXPECT_FLOAT_EQ(orv::DirectionAngle(3), 15.0f * orv::PiF / 8.0f);
}

// The target comes first, the mover second. Equal points have no direction, so the result for them
// is fixed as straight up; the lock cone and TurnToward tests rely on the same convention.
TEST(Angles, BearingOfATargetAboveOrAtTheMoverIsThreeHalvesPi) {
    EXPECT_FLOAT_EQ(orv::Bearing(100, 0, 100, 100), 1.5f * orv::PiF);
    EXPECT_FLOAT_EQ(orv::Bearing(100, 100, 100, 100), 1.5f * orv::PiF);
    EXPECT_FLOAT_EQ(orv::Bearing(100, 200, 100, 100), 0.5f * orv::PiF);
    EXPECT_FLOAT_EQ(orv::Bearing(0, 100, 100, 100), orv::PiF);
    EXPECT_FLOAT_EQ(orv::Bearing(200, 100, 100, 100), 0.0f);
}

// Steps without trim, headings 0..4; speeds 5..12, 14 and 20.
TEST(HeadingVector, StepTableForHeadingsZeroToFour) {
    // These are the columns of the table; its rows are the headings. Both parts of a step are
    // rounded to nearest: heading 1 at speed 20 gives 20 * sin(22.5°) = 7.65, so 8, and 20 *
    // cos(22.5°) = 18.48, so 18 upwards.
    const int32_t speeds[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 20};
    // clang-format off
    const Point table[5][10] = {
        {{0, -5}, {0, -6}, {0, -7}, {0, -8}, {0, -9}, {0, -10}, {0, -11}, {0, -12}, {0, -14}, {0, -20}},
        {{2, -5}, {2, -6}, {3, -6}, {3, -7}, {3, -8}, {4, -9}, {4, -10}, {5, -11}, {5, -13}, {8, -18}},
        {{4, -4}, {4, -4}, {5, -5}, {6, -6}, {6, -6}, {7, -7}, {8, -8}, {8, -8}, {10, -10}, {14, -14}},
        {{5, -2}, {6, -2}, {6, -3}, {7, -3}, {8, -3}, {9, -4}, {10, -4}, {11, -5}, {13, -5}, {18, -8}},
        {{5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {14, 0}, {20, 0}},
    };
    // clang-format on
    orvtest::FakeHost host;
    Game g(host, "");
    for (int h = 0; h <= 4; ++h) {
        for (int i = 0; i < 10; ++i) {
            g.HeadingVector(h, speeds[i]);
            EXPECT_EQ(g.s.StepX, table[h][i].x) << "heading " << h << " speed " << speeds[i];
            EXPECT_EQ(g.s.StepY, table[h][i].y) << "heading " << h << " speed " << speeds[i];
        }
    }
}

// Turning (x, y) clockwise gives (-y, x): (0, -5) for heading 0 becomes (5, 0) for heading 4.
// Together with the table above, this settles the steps of the remaining headings at the table's
// speeds.
TEST(HeadingVector, FourHeadingsOnIsAQuarterTurnClockwise) {
    orvtest::FakeHost host;
    Game g(host, "");
    for (int32_t speed = 1; speed <= 20; ++speed) {
        for (int h = 0; h < 16; ++h) {
            g.HeadingVector(h, speed);
            // HeadingVector leaves its result in the game state, so the first step must be copied
            // before the second call overwrites it.
            const Point before{g.s.StepX, g.s.StepY};
            g.HeadingVector((h + 4) % 16, speed);
            EXPECT_EQ(g.s.StepX, -before.y) << "heading " << h << " speed " << speed;
            EXPECT_EQ(g.s.StepY, before.x) << "heading " << h << " speed " << speed;
        }
    }
}

// The result is one heading's turn: 1 clockwise, -1 counter-clockwise, 0 for none. A target at
// (150, 30) lies about 35.5° clockwise of up, between heading 1 (22.5°) and heading 2 (45°), so
// the answer is 1 from the former and -1 from the latter.
TEST(TurnToward, TurnsTheShorterWayAndClockwiseWhenExactlyBehind) {
    struct Case {
        Point target;
        int32_t heading;
        int32_t expected;
    };
    // The mover is at (100, 100).
    const Case cases[] = {
        {{100, 200}, 4, 1},                     // straight below, facing right
        {{100, 0}, 4, -1},                      // straight above
        {{0, 100}, 4, 1},                       // straight behind
        {{100, 100}, 0, 0},                     // at the mover itself: taken as straight up
        {{100, 100}, 4, -1}, {{100, 0}, 0, 0},  // dead ahead, on each main and diagonal line
        {{200, 100}, 4, 0},  {{100, 200}, 8, 0}, {{0, 100}, 12, 0},  {{150, 50}, 2, 0},
        {{50, 150}, 10, 0},  {{50, 50}, 14, 0},  {{100, 200}, 0, 1},  // behind, on each line
        {{200, 100}, 12, 1}, {{100, 0}, 8, 1},   {{50, 150}, 2, 1},  {{150, 150}, 14, 1},
        {{200, 99}, 4, -1},                      // one pixel off the line
        {{200, 101}, 4, 1},  {{0, 99}, 4, -1},   // just off straight behind
        {{0, 101}, 4, 1},    {{150, 30}, 1, 1},  // between headings 1 and 2
        {{150, 30}, 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::TurnToward(c.target.x, c.target.y, 100, 100, c.heading), c.expected)
            << "target " << c.target.x << "," << c.target.y << " heading " << c.heading;
    }
}

TEST(Angles, InArcIncludesItsStartAndExcludesItsEnd) {
    const float eighth = orv::PiOver8F;
    EXPECT_TRUE(orv::InArc(0.0f, 0.0f, 2 * eighth));
    EXPECT_FALSE(orv::InArc(2 * eighth, 0.0f, 2 * eighth));
    EXPECT_TRUE(orv::InArc(0.1f, -eighth, 2 * eighth));  // the arc runs across 0
    EXPECT_TRUE(orv::InArc(orv::TwoPiF - 0.1f, -eighth, 2 * eighth));
    EXPECT_FALSE(orv::InArc(orv::PiF, -eighth, 2 * eighth));
}

}  // namespace
