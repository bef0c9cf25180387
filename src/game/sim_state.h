#pragma once
// Everything a frame of the game reads and changes, in one copyable value: the battle and the
// state around it. A copy taken before a frame and assigned back afterwards undoes the frame,
// which is how the benchmarks repeat a moment and the autopilot tries its plans.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/combat_state.h"
#include "game/settings_table.h"
#include "platform/random.h"
#include "platform/surface.h"

namespace orv {

enum GameStateValue : uint8_t {
    StateTitle = 0,
    StateBattle = 1,
    StateScene = 2,
    StatePaused = 3,
};

struct TimerState {
    bool Enabled = true;
    int Interval = 20;  // milliseconds
    // How often it really fires: never faster than every 10 ms, like a classic Windows timer,
    // so the fastest speed (1 ms) runs at 10 ms.
    int Period() const { return Interval < MinimumPeriod ? MinimumPeriod : Interval; }
    static constexpr int MinimumPeriod = 10;
};

struct RankEntry {
    uint8_t Point = 0;
    uint8_t Stage = 0;
    bool operator==(const RankEntry&) const = default;
};

struct SimState {
    CombatState s;
    uint8_t GameState = StateTitle;
    uint8_t FirstTitleFrame = 0;
    int32_t SceneFrame = 0;
    // The pans keep their last source rectangle once they have run out.
    plat::TRect ScenePanRect;
    plat::Random rng;
    Settings settings;
    TimerState Timer1;
    std::array<RankEntry, 5> RankTable{};
    std::vector<std::string> RankNames;
};

}  // namespace orv
