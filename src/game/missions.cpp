// Every mission starts from a fixed, hand-placed situation.
#include "game/canvas.h"
#include "game/game.h"

namespace orv {

const std::array<uint8_t, 13> KillsNeeded = {0, 4, 6, 8, 7, 9, 11, 5, 7, 9, 10, 12, 12};

namespace {

// Which fields of a slot the placement writes; the others keep what the slot held before.
enum PlacedField : uint8_t {
    PlaceHeading = 1,
    PlaceSpeed = 2,
    PlaceHitPoints = 4,
};

struct Placement {
    int32_t X;
    int32_t Y;
    int32_t Heading;
    int32_t Speed;
    int32_t HitPoints;
    uint8_t fields;  // PlacedField bits; X and Y are always written
};

constexpr uint8_t Mover = PlaceHeading | PlaceSpeed;

// Slots 0, 3 and 10 have a mission-dependent Y, fixed up in PlaceCraft.
constexpr std::array<Placement, EnemySlots> Placements = {{
    {1700, 2000, 7, 10, 0, Mover},                   // 0 FighterA
    {2150, 1800, 7, 10, 0, Mover},                   // 1 FighterA
    {2400, 1800, 7, 10, 0, Mover},                   // 2 FighterA
    {2850, 2000, 7, 10, 0, Mover},                   // 3 FighterA
    {2150, 1600, 8, 10, 0, Mover},                   // 4 FighterB
    {2400, 1600, 6, 10, 0, Mover},                   // 5 FighterB
    {2000, 1200, 8, 13, 0, Mover},                   // 6 FighterC
    {2550, 1200, 7, 13, 0, Mover},                   // 7 FighterC
    {2100, 1200, 7, 10, 0, Mover},                   // 8 Escort
    {2400, 800, 0, 10, 0, Mover},                    // 9 Escort
    {2250, 1000, 0, 12, 6, Mover | PlaceHitPoints},  // 10 Boss
    {2266, 1032, 0, 0, 0, PlaceHeading},             // 11 Turret
    {2266, 1048, 8, 0, 0, PlaceHeading},             // 12 Turret
    {2250, 1000, 0, 0, 6, PlaceHitPoints},           // 13 BigShip
}};

// Slots made alive, bit k = slot k, per mission 1..12.
constexpr std::array<uint16_t, 13> MissionSlots = {
    0x0000,
    0x000F,  // 1: 4 FighterA
    0x003F,  // 2: + 2 FighterB
    0x00FF,  // 3: + 2 FighterC
    0x3B0F,  // 4: 4 FighterA, Escorts, Turrets, BigShip
    0x3B3F,  // 5: as 4 with the FighterB
    0x3BFF,  // 6: all but the Boss
    0x040F,  // 7: 4 FighterA, Boss
    0x043F,  // 8: + 2 FighterB
    0x04FF,  // 9: + 2 FighterC
    0x3F3F,  // 10: all but the FighterC
    0x3FFF,  // 11: all
    0x3FFF,  // 12: all, with the sharper parameters
};

void WriteParams(ParamRecord& p, int32_t aimPhase, int32_t nearRange, int32_t farRange) {
    p.AimPhase = aimPhase;
    p.NearRange = nearRange;
    p.FarRange = farRange;
}

void WriteMissionParams(CombatState& s, uint8_t mission) {
    auto& params = s.EnemyParams;
    if (mission == 12) {
        WriteParams(params[ParamFighterA], 4, 800, 1000);
        WriteParams(params[ParamFighterB], 4, 800, 1000);
        WriteParams(params[ParamFighterC], 4, 800, 1000);
        WriteParams(params[ParamBoss], 4, 800, 1000);
        params[ParamBigShip].AimPhase = 12;
        params[ParamTurret].AimPhase = 4;
        return;
    }
    WriteParams(params[ParamFighterA], 6, 800, 2000);
    if (mission == 1) {
        // Written although mission 1 places no FighterB; FighterC and Boss keep their old values.
        WriteParams(params[ParamFighterB], 6, 800, 2500);
    } else {
        WriteParams(params[ParamFighterB], 6, 800, 2000);
        WriteParams(params[ParamFighterC], 6, 800, 2000);
        WriteParams(params[ParamBoss], 4, 800, 1500);
    }
    params[ParamBigShip].AimPhase = 18;
    params[ParamTurret].AimPhase = 6;
}

void PlaceCraft(CombatState& s, uint8_t mission) {
    for (int slot = 0; slot < EnemySlots; ++slot) {
        if (((MissionSlots[mission] >> slot) & 1u) == 0) {
            continue;
        }
        const Placement& p = Placements[slot];
        EnemyRecord& e = s.EnemyTable[slot];
        e.Active = 1;
        e.X = p.X;
        e.Y = p.Y;
        if ((slot == 0 || slot == 3) && mission == 1) {
            e.Y = 2100;
        }
        if (slot == SlotBoss && mission >= 10) {
            e.Y = 1100;
        }
        if (p.fields & PlaceHeading) {
            e.Heading = p.Heading;
        }
        if (p.fields & PlaceSpeed) {
            e.Speed = p.Speed;
        }
        if (p.fields & PlaceHitPoints) {
            e.HitPoints = p.HitPoints;
        }
    }
}

}  // namespace

void Game::SetupMission() {
    s.ShipX = 2250;
    s.ShipY = 4500;
    s.Heading = 0;
    s.SpeedLevel = 6;
    s.Shield = 100;
    s.MissileStock = 10;
    s.IntroCountdown = 50;
    s.ShipHitFlash = 0;
    s.BossHitFlash = 0;
    s.MenuChoice = 1;

    plat::Surface& panel = res.PanelSurface;
    PaintBlack(panel, 176, FieldSize);

    // Only the first word of each slot: the other fields keep their old values.
    for (auto& e : s.EnemyTable) {
        e.Active = 0;
    }
    for (auto& l : s.LaserTable) {
        l.Active = 0;
    }
    for (auto& e : s.EnemyShotTable) {
        e.Active = 0;
    }
    for (auto& t : s.TurretShotTable) {
        t.Active = 0;
    }
    for (auto& e : s.ExplosionTable) {
        e.Frame = 0;
    }
    for (auto& p : s.PhotonTable) {
        p.Life = 0;
    }
    for (auto& m : s.MissileTable) {
        m.Life = 0;
    }

    if (s.MissionNo < 1 || s.MissionNo > 12) {
        return;  // no such mission: an empty field
    }
    WriteMissionParams(s, s.MissionNo);
    PlaceCraft(s, s.MissionNo);
}

void Game::PromoteRank() {
    struct Rule {
        uint8_t mission;
        uint8_t score;
        uint8_t rank;
    };
    // Every rule that holds writes its rank, so the last one that holds decides.
    constexpr Rule rules[] = {{2, 4, 1}, {4, 25, 2}, {6, 45, 3}, {8, 57, 4}, {11, 87, 5}};
    for (const Rule& r : rules) {
        if (s.MissionNo >= r.mission && s.Score >= r.score) {
            s.RankIndex = r.rank;
        }
    }
}

}  // namespace orv
