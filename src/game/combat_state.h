#pragma once
// The battle's state: fixed variables and fixed-slot tables, nothing allocated while it runs.
// A slot is free while its first field is 0; new objects take the lowest free slot or are dropped.

#include <array>
#include <cstdint>

#include "platform/surface.h"

namespace orv {

// Enemy slots are fixed per kind.
enum EnemySlot : int {
    SlotFighterA0 = 0,  // 0..3
    SlotFighterB0 = 4,  // 4..5
    SlotFighterC0 = 6,  // 6..7
    SlotEscort0 = 8,    // 8..9
    SlotBoss = 10,
    SlotTurret0 = 11,  // 11..12
    SlotBigShip = 13,
    EnemySlots = 14,
};

// EnemyParams records.
enum ParamKind : int {
    ParamFighterA = 0,
    ParamFighterB = 1,
    ParamFighterC = 2,
    ParamBoss = 3,
    ParamBigShip = 4,
    ParamTurret = 5,
    ParamKinds = 6,
};

struct EnemyRecord {
    int32_t Active = 0;  // 0 = empty; otherwise alive and the craft's phase counter
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Heading = 0;
    int32_t Speed = 0;
    int32_t HitPoints = 0;
    int32_t LockOwner = 0;
    int32_t DodgeCount = 0;
    int32_t DodgeTurn = 0;
};

struct ParamRecord {
    int32_t AimPhase = 0;
    int32_t NearRange = 0;
    int32_t FarRange = 0;
};

// Lasers, enemy shots and turret shots share one shape.
struct ShotRecord {
    int32_t Active = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Heading = 0;
};

struct PhotonRecord {
    int32_t Life = 0;  // frames left; 0 = free
    int32_t X = 0;
    int32_t Y = 0;
    int32_t AnimFrame = 0;
};

struct MissileRecord {
    int32_t Life = 0;  // frames left; 0 = free
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Heading = 0;
    int32_t Target = 0;
};

// Per missile slot a 20-row history; row 0 is the newest. Four parallel arrays [row][slot].
constexpr int TrailRows = 20;
constexpr int MissileSlots = 3;
struct MissileTrailTable {
    std::array<std::array<int32_t, MissileSlots>, TrailRows> Life{};
    std::array<std::array<int32_t, MissileSlots>, TrailRows> X{};
    std::array<std::array<int32_t, MissileSlots>, TrailRows> Y{};
    std::array<std::array<int32_t, MissileSlots>, TrailRows> Heading{};
};

struct ExplosionRecord {
    int32_t Frame = 0;  // 0 = free; 1..8 = next picture to show
    int32_t X = 0;
    int32_t Y = 0;
};

constexpr int LaserSlots = 4;
constexpr int EnemyShotSlots = 4;
constexpr int TurretShotSlots = 3;
constexpr int PhotonSlots = 2;
constexpr int ExplosionSlots = 4;

// Operation area and view.
constexpr int32_t AreaLeft = 150;
constexpr int32_t AreaRight = 4350;
constexpr int32_t AreaTop = 150;
constexpr int32_t AreaBottom = 5300;
constexpr int32_t FieldSize = 453;
constexpr int32_t ViewOffset = 226;  // world (X, Y) is drawn at (X - ShipX + 226, Y - ShipY + 226)

struct CombatState {
    // Ship.
    int32_t ShipX = 0;
    int32_t ShipY = 0;
    int32_t StepX = 0;
    int32_t StepY = 0;
    int8_t Heading = 0;
    int32_t SpeedLevel = 0;
    int32_t Shield = 0;
    uint8_t MissileStock = 0;
    uint8_t ShipHitFlash = 0;
    uint8_t ControlPhase = 0;
    uint8_t LaserCooldown = 0;

    // Mission and progress.
    uint8_t MissionNo = 0;
    uint8_t MissionKills = 0;
    uint8_t Score = 0;
    uint8_t RankIndex = 0;
    uint8_t IntroCountdown = 0;
    uint8_t OutroCounter = 0;
    uint8_t MenuChoice = 0;
    uint8_t MenuKeyDelay = 0;
    uint8_t BossHitFlash = 0;
    uint8_t BossAlert = 0;
    uint16_t FrameCount = 0;

    // Mailboxes for the presentation: the last value written in a frame wins.
    uint8_t MessageCode = 0;
    uint8_t MessagePending = 0;
    uint8_t SoundCue = 0;
    uint8_t SoundHold = 0;

    // Inputs, rewritten by every tick.
    uint8_t FireInput = 0;
    uint8_t TurnInput = 0;
    uint8_t ThrottleInput = 0;
    uint8_t MissileInput = 0;
    uint8_t TrimInput = 0;

    // Star field.
    int32_t DenseStarX = 0;
    int32_t DenseStarY = 0;
    int32_t SparseStarX = 0;
    int32_t SparseStarY = 0;
    plat::TRect DenseStarRect;
    plat::TRect SparseStarRect;
    plat::TRect FieldRect;

    // Entity tables.
    std::array<EnemyRecord, EnemySlots> EnemyTable{};
    std::array<ParamRecord, ParamKinds> EnemyParams{};
    std::array<ShotRecord, LaserSlots> LaserTable{};
    std::array<ShotRecord, EnemyShotSlots> EnemyShotTable{};
    std::array<ShotRecord, TurretShotSlots> TurretShotTable{};
    std::array<PhotonRecord, PhotonSlots> PhotonTable{};
    std::array<float, PhotonSlots> PhotonAngle{};
    std::array<MissileRecord, MissileSlots> MissileTable{};
    std::array<int32_t, MissileSlots> MissileLock{};
    MissileTrailTable MissileTrail;
    std::array<ExplosionRecord, ExplosionSlots> ExplosionTable{};
};

// Free-slot search: the lowest slot whose first field is 0, or -1.
template <typename Table, typename FirstField>
int FindFreeSlot(const Table& table, FirstField first) {
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        if (table[i].*first == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace orv
