#pragma once
// Steering angles: single-precision radians from +X towards +Y (clockwise on the screen), each
// intermediate rounded to float as the steering rules require.
//
// Float rounding makes a bearing that is exactly on a heading's line (or exactly behind, or on a
// cone edge) come out up to an ulp or so off (about 2.4e-7 rad). Differences within AngleSnap of
// 0, pi or an arc's edge are therefore taken as exact. AngleSnap is kept just above that error:
// integer positions close to, but not on, a 22.5-degree line can lie within a few 1e-6 rad of it
// a few hundred pixels away, and those must still steer.

#include <cstdint>

namespace orv {

constexpr float PiF = 3.14159265358979323846f;
constexpr float TwoPiF = 2.0f * PiF;
constexpr float HalfPiF = 0.5f * PiF;
constexpr float PiOver8F = PiF / 8.0f;
constexpr float AngleSnap = 1e-6f;

// A heading a few steps past 15 or below 0 brought back into 0..15 (one wrap: no mover turns by
// more than a few steps at once).
constexpr int32_t WrapHeading(int32_t heading) {
    if (heading > 15) {
        return heading - 16;
    }
    if (heading < 0) {
        return heading + 16;
    }
    return heading;
}

// h x pi/8 - pi/2, plus 2 pi when negative: heading 0 is up, 4 right, 8 down, 12 left.
float DirectionAngle(int32_t heading);

// Direction of the vector from (x, y) to (targetX, targetY) in 0..2 pi. A target straight above
// or at the mover's own position gives 3 pi/2.
float Bearing(int32_t targetX, int32_t targetY, int32_t x, int32_t y);

// b - a brought into 0..2 pi, snapped to exactly 0 or pi when within AngleSnap of them.
float AngleDiff(float b, float a);

// True when b lies in the arc starting at start (included) and running width clockwise
// (excluded), modulo 2 pi.
bool InArc(float b, float start, float width);

}  // namespace orv
