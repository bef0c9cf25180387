// One frame of a battle: every object advances one step, the field and the side panel are drawn
// anew off-screen, and both reach the window at the end. The order of the steps is also the
// drawing order.
#include <charconv>

#include "game/game.h"
#include "platform/rounding.h"

namespace orv {

void Game::CombatFrame() {
    FrameCounterStep();   // 1
    ControlsStep();       // 2
    ShipMotionStep();     // 3
    OperationAreaStep();  // 4
    StarBackground();     // 5
    CraftFirstGroup();    // 6: FighterA, Escort, FighterC, Boss
    EnemyShotPass();      // 7
    BigShipPass();        // 8
    TurretPass();         // 9
    TurretShotPass();     // 10
    FighterBPass();       // 11
    PhotonPass();         // 12
    LaserPass();          // 13
    BigShipBurst();       // 14
    ExplosionStep();      // 15
    TargetLockStep();     // 16
    MissileLaunch();      // 17
    MissileFlight();      // 18
    SmokeTrail();         // 19
    MissileDraw();        // 20
    ShipStep();           // 21
    if (settings.SoundEnabled == 1) {
        PlaySoundCue();  // 22
    }
    DrawRadar();  // 23
    DrawSidePanel();
    MissionIntro();         // 24
    GameOverStep();         // 25
    MissionCompleteStep();  // 26
    CopyToWindow();         // 27
}

void Game::FrameCounterStep() {
    if (s.FrameCount < 65534) {
        ++s.FrameCount;
    }
    view.Panels[3].Visible = true;
    // Five digits at most: fits the caption's own buffer, so no allocation per frame.
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, s.FrameCount).ptr;
    view.Panels[3].Caption.assign(digits, end);
    view.Menu.GameOverEnabled = true;
}

void Game::ControlsStep() {
    if (s.IntroCountdown < 40 && s.Shield > -10) {
        FireLaser();
        ++s.ControlPhase;
        if (s.ControlPhase == 2) {
            s.ControlPhase = 0;
            ApplyControls();
        }
    }
}

void Game::ShipMotionStep() {
    // Runs during the intro and after the ship is lost too: a wreck drifts on its last course.
    ShipVelocity();
    s.ShipX += s.StepX;
    s.ShipY += s.StepY;
}

void Game::OperationAreaStep() {
    // Four separate tests; in a corner the later one decides the heading.
    auto warn = [this](int8_t heading) {
        s.Heading = heading;
        s.MessageCode = 1;
        s.MessagePending = 1;
    };
    if (s.ShipX < AreaLeft) {
        warn(4);
    }
    if (s.ShipX > AreaRight) {
        warn(12);
    }
    if (s.ShipY < AreaTop) {
        warn(8);
    }
    if (s.ShipY > AreaBottom) {
        warn(0);
    }
}

namespace {

int32_t WrapStarOffset(int32_t v) {
    if (v <= 0) {
        return v + FieldSize;
    }
    if (v >= FieldSize) {
        return v - FieldSize;
    }
    return v;
}

}  // namespace

void Game::StarBackground() {
    // StepX/StepY still hold the ship's step: no other mover has run yet in this frame.
    s.DenseStarX = WrapStarOffset(s.DenseStarX + plat::RoundEven(4 * s.StepX * 0.2));
    s.DenseStarY = WrapStarOffset(s.DenseStarY + plat::RoundEven(4 * s.StepY * 0.2));
    s.SparseStarX = WrapStarOffset(s.SparseStarX + plat::RoundEven(3 * s.StepX * 0.2));
    s.SparseStarY = WrapStarOffset(s.SparseStarY + plat::RoundEven(3 * s.StepY * 0.2));
    s.DenseStarRect = {s.DenseStarX, s.DenseStarY, s.DenseStarX + FieldSize,
                       s.DenseStarY + FieldSize};
    s.SparseStarRect = {s.SparseStarX, s.SparseStarY, s.SparseStarX + FieldSize,
                        s.SparseStarY + FieldSize};
    plat::Surface& field = res.FieldSurface;
    // The dense layer covers the whole field, so the field needs no clearing.
    field.Mode = plat::CopyMode::SrcCopy;
    field.CopyRect(s.FieldRect, res.DenseStarLayer, s.DenseStarRect);
    // The OR mode stays set on the field afterwards.
    field.Mode = plat::CopyMode::SrcPaint;
    if (settings.LiteMode == 0) {
        field.CopyRect(s.FieldRect, res.SparseStarLayer, s.SparseStarRect);
    }
}

void Game::ShipStep() {
    if (s.Shield > -10) {
        res.ImageList1.Draw(res.FieldSurface, 218, 218, s.Heading);
        ShipHitBlink();
    }
}

void Game::CopyToWindow() {
    res.Window.Draw(0, 0, res.FieldSurface);
    res.Window.Draw(453, 20, res.PanelSurface);
}

}  // namespace orv
