// The player's keys turned into heading and speed, and the ship's step for this frame.
#include <cmath>

#include "game/angles.h"
#include "game/game.h"
#include "platform/rounding.h"

namespace orv {

namespace {
// Three eighths of a heading step; bends only the ship's own path.
constexpr float TrimAngle = 3.0f * PiF / 64.0f;
}  // namespace

void Game::ApplyControls() {
    if (s.TurnInput == 1) {
        s.Heading = static_cast<int8_t>(s.Heading == 0 ? 15 : s.Heading - 1);
    } else if (s.TurnInput == 3) {
        s.Heading = static_cast<int8_t>(s.Heading == 15 ? 0 : s.Heading + 1);
    }
    // Slower only from 6 up, so the lowest speed is 5.
    if (s.ThrottleInput == 2 && s.SpeedLevel >= 6) {
        --s.SpeedLevel;
    } else if (s.ThrottleInput == 5 && s.SpeedLevel < 12) {
        ++s.SpeedLevel;
    }
}

void Game::ShipVelocity() {
    float a = DirectionAngle(s.Heading);
    float t = 0.0f;
    if (s.TrimInput == 4) {
        t = -TrimAngle;
    } else if (s.TrimInput == 6) {
        t = TrimAngle;
    }
    a += t;
    if (a < 0.0f) {
        a += TwoPiF;
    }
    s.StepX = plat::RoundEven(std::cos(static_cast<double>(a)) * s.SpeedLevel);
    s.StepY = plat::RoundEven(std::sin(static_cast<double>(a)) * s.SpeedLevel);
}

}  // namespace orv
