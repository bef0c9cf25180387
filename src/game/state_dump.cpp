#include "game/state_dump.h"

#include "game/json_writer.h"
#include "game/sim_state.h"

namespace orv {

namespace {

void Rect(JsonWriter& w, const char* name, const plat::TRect& r) {
    w.Key(name);
    w.Open('[');
    w.Int(r.Left);
    w.Int(r.Top);
    w.Int(r.Right);
    w.Int(r.Bottom);
    w.Close(']');
}

template <typename Table, typename Fn>
void Records(JsonWriter& w, const char* name, const Table& table, Fn fields) {
    w.Key(name);
    w.Open('[');
    for (const auto& r : table) {
        w.Open('{');
        fields(r);
        w.Close('}');
    }
    w.Close(']');
}

}  // namespace

std::string DumpStateJson(const SimState& g) {
    const CombatState& s = g.s;
    JsonWriter w;
    w.Open('{');
    w.Field("GameState", g.GameState);
    w.Field("FirstTitleFrame", g.FirstTitleFrame);
    w.Field("SceneFrame", g.SceneFrame);
    w.Field("RandomSeed", g.rng.Seed());
    w.Key("Settings");
    w.Open('{');
    w.Field(IntervalSetting.name, g.Timer1.Interval);
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.name != nullptr) {
            w.Field(row.name, g.settings.*row.member);
        }
    }
    w.Close('}');
    w.Key("RankTable");
    w.Open('[');
    for (size_t i = 0; i < g.RankTable.size(); ++i) {
        w.Open('{');
        w.Field("Point", g.RankTable[i].Point);
        w.Field("Stage", g.RankTable[i].Stage);
        w.Key("Name");
        w.String(i < g.RankNames.size() ? g.RankNames[i] : std::string());
        w.Close('}');
    }
    w.Close(']');
    w.Field("ShipX", s.ShipX);
    w.Field("ShipY", s.ShipY);
    w.Field("StepX", s.StepX);
    w.Field("StepY", s.StepY);
    w.Field("Heading", s.Heading);
    w.Field("SpeedLevel", s.SpeedLevel);
    w.Field("Shield", s.Shield);
    w.Field("MissileStock", s.MissileStock);
    w.Field("ShipHitFlash", s.ShipHitFlash);
    w.Field("ControlPhase", s.ControlPhase);
    w.Field("LaserCooldown", s.LaserCooldown);
    w.Field("MissionNo", s.MissionNo);
    w.Field("MissionKills", s.MissionKills);
    w.Field("Score", s.Score);
    w.Field("RankIndex", s.RankIndex);
    w.Field("IntroCountdown", s.IntroCountdown);
    w.Field("OutroCounter", s.OutroCounter);
    w.Field("MenuChoice", s.MenuChoice);
    w.Field("MenuKeyDelay", s.MenuKeyDelay);
    w.Field("BossHitFlash", s.BossHitFlash);
    w.Field("BossAlert", s.BossAlert);
    w.Field("FrameCount", s.FrameCount);
    w.Field("MessageCode", s.MessageCode);
    w.Field("MessagePending", s.MessagePending);
    w.Field("SoundCue", s.SoundCue);
    w.Field("SoundHold", s.SoundHold);
    w.Field("FireInput", s.FireInput);
    w.Field("TurnInput", s.TurnInput);
    w.Field("ThrottleInput", s.ThrottleInput);
    w.Field("MissileInput", s.MissileInput);
    w.Field("TrimInput", s.TrimInput);
    w.Field("DenseStarX", s.DenseStarX);
    w.Field("DenseStarY", s.DenseStarY);
    w.Field("SparseStarX", s.SparseStarX);
    w.Field("SparseStarY", s.SparseStarY);
    Rect(w, "DenseStarRect", s.DenseStarRect);
    Rect(w, "SparseStarRect", s.SparseStarRect);
    Rect(w, "FieldRect", s.FieldRect);
    Records(w, "EnemyTable", s.EnemyTable, [&](const EnemyRecord& e) {
        w.Field("Active", e.Active);
        w.Field("X", e.X);
        w.Field("Y", e.Y);
        w.Field("Heading", e.Heading);
        w.Field("Speed", e.Speed);
        w.Field("HitPoints", e.HitPoints);
        w.Field("LockOwner", e.LockOwner);
        w.Field("DodgeCount", e.DodgeCount);
        w.Field("DodgeTurn", e.DodgeTurn);
    });
    Records(w, "EnemyParams", s.EnemyParams, [&](const ParamRecord& p) {
        w.Field("AimPhase", p.AimPhase);
        w.Field("NearRange", p.NearRange);
        w.Field("FarRange", p.FarRange);
    });
    auto shot = [&](const ShotRecord& r) {
        w.Field("Active", r.Active);
        w.Field("X", r.X);
        w.Field("Y", r.Y);
        w.Field("Heading", r.Heading);
    };
    Records(w, "LaserTable", s.LaserTable, shot);
    Records(w, "EnemyShotTable", s.EnemyShotTable, shot);
    Records(w, "TurretShotTable", s.TurretShotTable, shot);
    Records(w, "PhotonTable", s.PhotonTable, [&](const PhotonRecord& p) {
        w.Field("Life", p.Life);
        w.Field("X", p.X);
        w.Field("Y", p.Y);
        w.Field("AnimFrame", p.AnimFrame);
    });
    w.Key("PhotonAngle");
    w.Open('[');
    for (float a : s.PhotonAngle) {
        w.Float(a);
    }
    w.Close(']');
    Records(w, "MissileTable", s.MissileTable, [&](const MissileRecord& m) {
        w.Field("Life", m.Life);
        w.Field("X", m.X);
        w.Field("Y", m.Y);
        w.Field("Heading", m.Heading);
        w.Field("Target", m.Target);
    });
    w.Key("MissileLock");
    w.Open('[');
    for (int32_t v : s.MissileLock) {
        w.Int(v);
    }
    w.Close(']');
    // Rows of [Life, X, Y, Heading] per missile slot, row 0 newest.
    w.Key("MissileTrail");
    w.Open('[');
    for (int slot = 0; slot < MissileSlots; ++slot) {
        w.Open('[');
        for (int row = 0; row < TrailRows; ++row) {
            w.Open('[');
            w.Int(s.MissileTrail.Life[row][slot]);
            w.Int(s.MissileTrail.X[row][slot]);
            w.Int(s.MissileTrail.Y[row][slot]);
            w.Int(s.MissileTrail.Heading[row][slot]);
            w.Close(']');
        }
        w.Close(']');
    }
    w.Close(']');
    Records(w, "ExplosionTable", s.ExplosionTable, [&](const ExplosionRecord& e) {
        w.Field("Frame", e.Frame);
        w.Field("X", e.X);
        w.Field("Y", e.Y);
    });
    w.Close('}');
    std::string out = w.Take();
    out += '\n';
    return out;
}

}  // namespace orv
