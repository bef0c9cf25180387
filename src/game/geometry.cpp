// The shared geometric tests and the motion and steering primitives of every mover.
#include <cmath>

#include "game/angles.h"
#include "game/game.h"
#include "platform/rounding.h"

namespace orv {

float DirectionAngle(int32_t heading) {
    float a = static_cast<float>(heading) * PiOver8F - HalfPiF;
    if (a < 0.0f) {
        a += TwoPiF;
    }
    return a;
}

float Bearing(int32_t targetX, int32_t targetY, int32_t x, int32_t y) {
    float b;
    if (targetX == x) {
        b = HalfPiF;
    } else {
        b = static_cast<float>(
            std::atan(static_cast<double>(targetY - y) / static_cast<double>(targetX - x)));
    }
    if (targetX < x || (targetX == x && targetY <= y)) {
        b += PiF;
    }
    if (b < 0.0f) {
        b += TwoPiF;
    }
    return b;
}

float AngleDiff(float b, float a) {
    float diff = b - a;
    if (diff < 0.0f) {
        diff += TwoPiF;
    }
    if (diff >= TwoPiF) {
        diff -= TwoPiF;
    }
    if (diff < AngleSnap || diff > TwoPiF - AngleSnap) {
        return 0.0f;
    }
    if (std::fabs(diff - PiF) < AngleSnap) {
        return PiF;
    }
    return diff;
}

bool InArc(float b, float start, float width) {
    const float rel = AngleDiff(b, start);
    return rel < width - AngleSnap;
}

bool Game::IsVisible(int32_t x, int32_t y) const {
    return s.ShipX - 242 < x && x < s.ShipX + 226 && s.ShipY - 242 < y && y < s.ShipY + 226;
}

bool Game::InSquare(int32_t left, int32_t top, int32_t side, int32_t px, int32_t py) {
    return left < px && px < left + side && top < py && py < top + side;
}

int32_t Game::Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // 32-bit products and sum as the game defines them; unsigned arithmetic keeps a (never
    // reached in the bounded world) overflow from being undefined.
    const uint32_t dx = static_cast<uint32_t>(x1) - static_cast<uint32_t>(x2);
    const uint32_t dy = static_cast<uint32_t>(y1) - static_cast<uint32_t>(y2);
    const uint32_t sum = dx * dx + dy * dy;
    return plat::RoundEven(std::sqrt(static_cast<double>(sum)));
}

void Game::HeadingVector(int32_t heading, int32_t speed) {
    const float a = DirectionAngle(heading);
    s.StepX = plat::RoundEven(std::cos(static_cast<double>(a)) * speed);
    s.StepY = plat::RoundEven(std::sin(static_cast<double>(a)) * speed);
}

int32_t Game::TurnToward(int32_t targetX, int32_t targetY, int32_t x, int32_t y, int32_t heading) {
    const float diff = AngleDiff(Bearing(targetX, targetY, x, y), DirectionAngle(heading));
    if (diff == 0.0f) {
        return 0;
    }
    return diff <= PiF ? 1 : -1;
}

}  // namespace orv
