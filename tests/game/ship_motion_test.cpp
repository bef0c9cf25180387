// The player's keys turned into heading and speed, and the ship's step with and without trim.
#include <gtest/gtest.h>

#include "game/game.h"
#include "support/fake_host.h"

namespace {

using orv::Game;

// One Game serves the whole table: each row loads heading, speed and the two key codes into its
// state, calls ApplyControls once and checks that the heading moved by at most one of 16
// directions and the speed by at most one level.
TEST(ApplyControls, TurnsWrapAndSpeedStaysWithinFiveToTwelve) {
    struct Case {
        int8_t heading;
        int32_t speed;
        uint8_t turn, throttle;
        int8_t newHeading;
        int32_t newSpeed;
    };
    const Case cases[] = {
        {0, 6, 1, 0, 15, 6},                                           // left from 0 wraps to 15
        {15, 6, 3, 0, 0, 6},                                           // right from 15 wraps to 0
        {7, 6, 1, 0, 6, 6},   {7, 6, 3, 0, 8, 6}, {7, 6, 2, 0, 7, 6},  // not a turn value
        {7, 6, 0, 2, 7, 5},                                            // slower from 6 gives 5
        {7, 5, 0, 2, 7, 5},                                            // and no lower
        {7, 12, 0, 5, 7, 12},                                          // faster stays at 12
        {7, 11, 0, 5, 7, 12}, {7, 5, 0, 5, 7, 6}, {7, 8, 0, 3, 7, 8},  // not a throttle value
        {3, 9, 3, 2, 4, 8},                                            // both at once
    };
    orvtest::FakeHost host;
    Game g(host, "");
    for (const Case& c : cases) {
        // ApplyControls changes Heading and SpeedLevel in place, so all four fields are set again
        // for each row; otherwise a row would start from the previous row's result.
        g.s.Heading = c.heading;
        g.s.SpeedLevel = c.speed;
        g.s.TurnInput = c.turn;
        g.s.ThrottleInput = c.throttle;
        g.ApplyControls();
        // The int casts make a failure print numbers; 8-bit values would be streamed as
        // characters.
        EXPECT_EQ(g.s.Heading, c.newHeading) << int(c.heading) << " turn " << int(c.turn);
        EXPECT_EQ(g.s.SpeedLevel, c.newSpeed) << c.speed << " throttle " << int(c.throttle);
    }
}

TEST(ShipVelocity, WithoutTrimIsTheHeadingVectorAtTheShipsSpeed) {
    orvtest::FakeHost host;
    Game g(host, "");
    g.s.TrimInput = 0;
    for (int32_t speed = 5; speed <= 12; ++speed) {
        for (int8_t h = 0; h < 16; ++h) {
            // HeadingVector leaves its result in StepX and StepY, the same fields read after
            // ShipVelocity, so the expected values must be copied out before that call.
            g.HeadingVector(h, speed);
            const int32_t x = g.s.StepX;
            const int32_t y = g.s.StepY;
            g.s.Heading = h;
            g.s.SpeedLevel = speed;
            g.ShipVelocity();
            EXPECT_EQ(g.s.StepX, x) << int(h) << " at " << speed;
            EXPECT_EQ(g.s.StepY, y) << int(h) << " at " << speed;
        }
    }
}

// The bend is 8.44 degrees, three eighths of the 22.5 degrees between headings. Trim 6 adds it
// clockwise and trim 4 counter-clockwise.
TEST(ShipVelocity, TrimBendsThePathByThreeSixtyFourthsOfPi) {
    struct Case {
        int8_t heading;
        int32_t speed;
        uint8_t trim;
        int32_t x, y;
    };
    // Steps are rounded to the nearest integer, not cut off: at speed 6 the sideways part is 6 x
    // 0.147 = 0.88, giving 1, and the forward part is 5.94, giving 6.
    const Case cases[] = {
        {0, 6, 6, 1, -6}, {0, 6, 4, -1, -6},  {4, 6, 6, 6, 1},
        {4, 6, 4, 6, -1}, {0, 12, 6, 2, -12}, {0, 12, 4, -2, -12},  // 12 x sin(8.44 deg) = 1.76
        {8, 6, 6, -1, 6}, {12, 6, 6, -6, -1}, {0, 6, 5, 0, -6},     // not a trim value
    };
    orvtest::FakeHost host;
    Game g(host, "");
    for (const Case& c : cases) {
        g.s.Heading = c.heading;
        g.s.SpeedLevel = c.speed;
        g.s.TrimInput = c.trim;
        g.ShipVelocity();
        EXPECT_EQ(g.s.StepX, c.x) << int(c.heading) << " trim " << int(c.trim);
        EXPECT_EQ(g.s.StepY, c.y) << int(c.heading) << " trim " << int(c.trim);
    }
}

}  // namespace
