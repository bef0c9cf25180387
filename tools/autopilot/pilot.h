#pragma once
// The autopilot's pilot: chooses the keys for every tick from what the game shows it.
//
// In a battle it plans ahead. The game is deterministic, so a copy of the battle played forward
// in a second, unseen game shows exactly what a sequence of keys will lead to: the pilot tries a
// handful of manoeuvres over the next second or so, scores what each brings (kills and hits on
// the big craft count for, every hit taken against) and flies the best one, planning afresh every
// other tick. The previous best plan is always one of the candidates, so a plan that was safe
// stays available. The pilot is a pure function of the game's state: the same game always gets
// the same keys, and its recordings replay exactly.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/null_host.h"
#include "platform/key_latch.h"
#include "platform/random.h"

namespace autopilot {

struct PilotOptions {
    bool fire = true;      // lasers
    bool missiles = true;  // homing missiles, only at locks worth one
};

class Pilot final : public plat::KeySource {
  public:
    // game: the game being flown; the unseen planning game tries plans on copies of its state.
    Pilot(orv::Game& game, PilotOptions options);
    ~Pilot() override;

    // Chooses the keys for the coming tick; call it once before every tick.
    void Decide();
    uint16_t Held() const { return held_; }
    bool KeyState(plat::Key k) override { return (held_ >> static_cast<int>(k)) & 1u; }

    // Frames a plan looks ahead, and how often the pilot plans afresh.
    static constexpr int Horizon = 56;
    static constexpr int Replan = 2;

  private:
    using Plan = std::array<uint16_t, Horizon>;
    struct Manoeuvre;

    void DecideBattle();
    // Plays the plan (and the default tactics where it has no keys) from the real game's state
    // on the planning game; fills in the keys it used and returns the plan's score.
    double Rollout(const Manoeuvre& m, Plan& keys);
    // The keys of the default tactics for the planning game's coming frame.
    uint16_t Chase(const orv::Game& g) const;
    uint16_t WeaponKeys(const orv::Game& g) const;

    orv::Game& game_;
    PilotOptions options_;
    orv::NullHost quietHost_;
    std::unique_ptr<orv::Game> sim_;
    uint16_t held_ = 0;
    Plan plan_{};
    int planUsed_ = Horizon;  // frames of plan_ already flown
    int sinceReplan_ = 0;
};

// When a recording run stops.
class Goal {
  public:
    enum class Kind {
        Ticks,       // after the tick budget only
        MissionWon,  // the requested mission is won: the game moves on to the next one
        Ending,      // the game is won and its ending has played: the title shows again
    };
    Goal(Kind kind, int mission) : kind_(kind), mission_(mission) {}

    // Called after every tick; true once the goal is met.
    bool Met(const orv::Game& g);

  private:
    Kind kind_;
    int mission_;
    bool quotaSeen_ = false;  // the requested mission's quota was reached, the ship alive
    bool endingSeen_ = false;
};

}  // namespace autopilot
