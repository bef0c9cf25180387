// Every mission starts from a fixed, hand-placed situation.
#include "game/game.h"

namespace orv {

const std::array<uint8_t, 13> KillsNeeded = {0, 4, 6, 8, 7, 9, 11, 5, 7, 9, 10, 12, 12};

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
    panel.PenColor = plat::clBlack;
    panel.BrushColor = plat::clBlack;
    panel.Brush = plat::BrushStyle::Solid;
    panel.Rectangle(0, 0, 176, FieldSize);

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
}

void Game::PromoteRank() {}

}  // namespace orv
