#include "autopilot/pilot.h"

#include <cmath>
#include <limits>

#include "game/angles.h"
#include "game/demo_script.h"

namespace autopilot {

namespace {

using plat::Key;

constexpr uint16_t Bit(Key k) {
    return static_cast<uint16_t>(1u << static_cast<int>(k));
}

// Scores of what a plan brings.
constexpr double KillValue = 1000.0;
constexpr double BigHitValue = 250.0;  // one hit point off the boss or the big ship
constexpr double HitTaken = 4000.0;
constexpr double ShipLost = 1.0e6;
constexpr double QuotaValue = 5000.0;
constexpr double MissileCost = 40.0;

bool QuotaReached(const orv::CombatState& s) {
    return s.MissionNo >= 1 && s.MissionNo <= 12 && s.MissionKills >= orv::KillsNeeded[s.MissionNo];
}

// A craft worth chasing: it counts for the quota (turrets do not).
bool Worthwhile(const orv::CombatState& s, int slot) {
    const orv::EnemyRecord& e = s.EnemyTable[slot];
    if (e.Active == 0) {
        return false;
    }
    if (slot == orv::SlotTurret0 || slot == orv::SlotTurret0 + 1) {
        return false;
    }
    return slot != orv::SlotBigShip || e.HitPoints > 0;
}

// The point a projectile must reach to hit the craft (a projectile's hit point is its sprite
// centre, and the ship launches lasers from its own centre).
void AimPoint(const orv::EnemyRecord& e, int slot, int32_t& x, int32_t& y) {
    if (slot == orv::SlotBigShip) {
        x = e.X + 25;
        y = e.Y + 25;
    } else {
        x = e.X + 8;
        y = e.Y + 8;
    }
}

// The nearest craft worth chasing, or -1.
int NearestTarget(const orv::CombatState& s, int32_t* distance) {
    int best = -1;
    int32_t bestDistance = 0;
    for (int slot = 0; slot < orv::EnemySlots; ++slot) {
        if (!Worthwhile(s, slot)) {
            continue;
        }
        int32_t x, y;
        AimPoint(s.EnemyTable[slot], slot, x, y);
        const int32_t d = orv::Game::Distance(s.ShipX, s.ShipY, x, y);
        if (best < 0 || d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    if (distance) {
        *distance = bestDistance;
    }
    return best;
}

// Angle between the ship's heading and the direction to (x, y), 0..pi.
float OffAxis(const orv::CombatState& s, int32_t x, int32_t y) {
    float d = orv::AngleDiff(orv::Bearing(x, y, s.ShipX, s.ShipY), orv::DirectionAngle(s.Heading));
    if (d > orv::PiF) {
        d = orv::TwoPiF - d;
    }
    return d;
}

int BigHitPoints(const orv::CombatState& s) {
    int total = 0;
    const orv::EnemyRecord& boss = s.EnemyTable[orv::SlotBoss];
    if (boss.Active != 0) {
        total += boss.HitPoints;
    }
    const orv::EnemyRecord& big = s.EnemyTable[orv::SlotBigShip];
    if (big.Active != 0 && big.HitPoints > 0) {
        total += big.HitPoints;
    }
    return total;
}

// The planning game only ever runs frames on a copy of the live game's state: no settings
// file, no sprites, nothing drawn.
orv::GamePaths PlanningPaths(const orv::Game& game) {
    orv::GamePaths paths;
    paths.DataDir = game.DataDir;
    return paths;
}

}  // namespace

// The keys a plan holds for its first frames; after them the default tactics fly.
struct Pilot::Manoeuvre {
    uint16_t keys = 0;  // turn, throttle and trim keys
    int frames = 0;
    const Plan* previous = nullptr;  // fly this plan's remaining frames instead
    int previousFrom = 0;
};

Pilot::Pilot(orv::Game& game, PilotOptions options)
    : game_(game),
      options_(options),
      sim_(std::make_unique<orv::Game>(quietHost_, PlanningPaths(game))) {
    sim_->PersistSettings = false;
    sim_->SetDrawingEnabled(false);
}

Pilot::~Pilot() = default;

void Pilot::Decide() {
    const orv::CombatState& s = game_.s;
    held_ = 0;
    switch (game_.GameState) {
        case orv::StateTitle:
            // Start, once the title takes keys.
            if (s.IntroCountdown <= 48) {
                held_ = Bit(Key::M);
            }
            planUsed_ = Horizon;
            return;
        case orv::StateBattle:
            break;
        case orv::StateScene:
            // Watch the scene to its end, then go on.
            if (game_.SceneFrame >= game_.SceneExitFrame()) {
                held_ = Bit(Key::M);
            }
            planUsed_ = Horizon;
            return;
        default:
            planUsed_ = Horizon;  // the pilot never pauses
            return;
    }
    if (s.Shield <= -10) {
        // Lost: take the offered continue (the cursor starts on "Yes").
        if (s.OutroCounter > 20 && s.MenuChoice == 1) {
            held_ = Bit(Key::M);
        }
        planUsed_ = Horizon;
        return;
    }
    if (s.IntroCountdown >= 40) {
        planUsed_ = Horizon;  // the controls are not live yet
        return;
    }
    DecideBattle();
}

void Pilot::DecideBattle() {
    if (planUsed_ >= Horizon - Replan || sinceReplan_ >= Replan) {
        // Candidates: the plan flown so far, then short and long holds of every turn and
        // throttle combination, then the trims.
        Plan best{};
        double bestScore = -std::numeric_limits<double>::infinity();
        auto consider = [&](const Manoeuvre& m) {
            Plan keys{};
            const double score = Rollout(m, keys);
            if (score > bestScore) {
                bestScore = score;
                best = keys;
            }
        };
        if (planUsed_ < Horizon) {
            Manoeuvre m;
            m.previous = &plan_;
            m.previousFrom = planUsed_;
            consider(m);
        }
        const uint16_t turns[] = {0, Bit(Key::Left), Bit(Key::Right)};
        const uint16_t throttles[] = {0, Bit(Key::Up), Bit(Key::Down)};
        for (int frames : {6, 18}) {
            for (uint16_t turn : turns) {
                for (uint16_t throttle : throttles) {
                    consider({static_cast<uint16_t>(turn | throttle), frames});
                }
            }
        }
        for (uint16_t trim : {Bit(Key::KP4), Bit(Key::KP6)}) {
            consider({trim, 10});
        }
        plan_ = best;
        planUsed_ = 0;
        sinceReplan_ = 0;
    }
    held_ = plan_[static_cast<size_t>(planUsed_)];
    ++planUsed_;
    ++sinceReplan_;
}

uint16_t Pilot::WeaponKeys(const orv::Game& g) const {
    const orv::CombatState& s = g.s;
    uint16_t keys = 0;
    if (options_.fire) {
        keys |= Bit(Key::M);  // the cooldown paces the lasers; holding costs nothing
    }
    if (options_.missiles && s.MissileStock > 0) {
        // The locks of the last frame stand for this frame's. Launch only when every free tube
        // holds a lock worth a missile: a launch empties all tubes that hold one.
        bool worth = false;
        bool waste = false;
        for (int i = 0; i < orv::MissileSlots; ++i) {
            const int32_t lock = s.MissileLock[i];
            if (s.MissileTable[i].Life != 0 || lock == 0) {
                continue;
            }
            if (Worthwhile(s, lock - 1)) {
                worth = true;
            } else {
                waste = true;
            }
        }
        if (worth && !waste) {
            keys |= Bit(Key::N);
        }
    }
    return keys;
}

uint16_t Pilot::Chase(const orv::Game& g) const {
    const orv::CombatState& s = g.s;
    int32_t distance = 0;
    const int target = NearestTarget(s, &distance);
    if (target < 0) {
        return 0;
    }
    const orv::EnemyRecord& e = s.EnemyTable[target];
    int32_t x, y;
    AimPoint(e, target, x, y);
    // Lead a moving craft by the time a laser needs to get there.
    if (target != orv::SlotBigShip && e.Speed > 0) {
        const float a = orv::DirectionAngle(e.Heading);
        const double t = distance / 20.0;
        x += static_cast<int32_t>(std::lround(std::cos(a) * e.Speed * t));
        y += static_cast<int32_t>(std::lround(std::sin(a) * e.Speed * t));
    }
    uint16_t keys = 0;
    const int32_t turn = orv::Game::TurnToward(x, y, s.ShipX, s.ShipY, s.Heading);
    if (turn > 0) {
        keys |= Bit(Key::Right);
    } else if (turn < 0) {
        keys |= Bit(Key::Left);
    }
    if (distance > 350) {
        keys |= Bit(Key::Up);
    } else if (distance < 160) {
        keys |= Bit(Key::Down);
    }
    return keys;
}

double Pilot::Rollout(const Manoeuvre& m, Plan& keys) {
    orv::Game& g = *sim_;
    g.Sim() = game_.Sim();
    const bool quotaAtStart = QuotaReached(g.s);

    double score = 0.0;
    for (int t = 0; t < Horizon; ++t) {
        uint16_t held = 0;
        if (m.previous) {
            const int i = m.previousFrom + t;
            held = i < Horizon ? (*m.previous)[static_cast<size_t>(i)] : Chase(g) | WeaponKeys(g);
        } else if (t < m.frames) {
            held = m.keys | WeaponKeys(g);
        } else {
            held = Chase(g) | WeaponKeys(g);
        }
        keys[static_cast<size_t>(t)] = held;

        const orv::CombatState before = g.s;
        orv::FixedKeys fixed(held);
        g.SampleKeys(fixed);
        g.RunStateFrame();
        const orv::CombatState& s = g.s;

        // Sooner is better for gains; a hit costs the same whenever it comes.
        const double soon = 1.0 - 0.5 * t / Horizon;
        if (s.MissionKills > before.MissionKills) {
            score += KillValue * soon * (s.MissionKills - before.MissionKills);
        }
        const int bigHits = BigHitPoints(before) - BigHitPoints(s);
        if (bigHits > 0) {
            score += BigHitValue * soon * bigHits;
        }
        if (s.MissileStock < before.MissileStock) {
            score -= MissileCost * (before.MissileStock - s.MissileStock);
        }
        if (s.Shield < before.Shield) {
            score -= HitTaken * (before.Shield - s.Shield) / 20.0;
        }
        if (s.Shield <= -10) {
            return score - ShipLost * (1.0 - 0.5 * t / Horizon);
        }
        if (g.GameState != orv::StateBattle) {
            return score;
        }
        if (!quotaAtStart && QuotaReached(s)) {
            return score + QuotaValue * soon;
        }
        if (quotaAtStart && s.OutroCounter >= 78) {
            return score;  // the mission is over: nothing after this frame matters
        }
    }

    // Where the plan leaves the ship: near a target and pointing at it is worth most.
    const orv::CombatState& s = g.s;
    int32_t distance = 0;
    const int target = NearestTarget(s, &distance);
    if (target >= 0 && !quotaAtStart) {
        int32_t x, y;
        AimPoint(s.EnemyTable[target], target, x, y);
        score -= 0.8 * distance;
        score -= 120.0 * OffAxis(s, x, y);
    }
    // A torpedo closing in at the end of the plan is a hit soon after it.
    for (const orv::PhotonRecord& p : s.PhotonTable) {
        if (p.Life > 0) {
            const int32_t d = orv::Game::Distance(s.ShipX, s.ShipY, p.X + 8, p.Y + 8);
            if (d < 250) {
                score -= 6.0 * (250 - d);
            }
        }
    }
    return score;
}

bool Goal::Met(const orv::Game& g) {
    const orv::CombatState& s = g.s;
    const int watched = kind_ == Kind::Ending ? 12 : mission_;
    switch (kind_) {
        case Kind::Ticks:
            return false;
        case Kind::MissionWon:
        case Kind::Ending:
            break;
    }
    const bool inBattle = g.GameState == orv::StateBattle || g.GameState == orv::StatePaused;
    if (inBattle && s.MissionNo == watched) {
        // A ship lost during the banner loses the mission after all.
        quotaSeen_ = s.Shield > -10 && QuotaReached(s);
        return false;
    }
    if (!quotaSeen_) {
        return false;
    }
    // The game has moved on from the watched mission: to the next one, or to the ending.
    if (kind_ == Kind::MissionWon) {
        return true;
    }
    if (g.GameState == orv::StateScene) {
        endingSeen_ = true;
        return false;
    }
    return endingSeen_ && g.GameState == orv::StateTitle;
}

}  // namespace autopilot
