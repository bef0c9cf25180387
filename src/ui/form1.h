#pragma once
// The main window: a thin view over a run of the game. It shows the game's window picture, feeds
// it the keyboard and the timer, and answers its requests (sound, dialogs, timer).

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/dialogs.h"
#include "game/game.h"
#include "game/game_run.h"
#include "platform/display_mode.h"
#include "platform/gamepad.h"
#include "platform/present.h"
#include "platform/sound.h"
#include "ui/dialog_guard.h"
#include "ui/options.h"

class QMenu;
class QAction;

namespace orvui {

class PadNavigator;
class TForm2;
class TForm3;
class TForm4;

class TForm1 : public QWidget, public orv::Host {
    Q_OBJECT
  public:
    // exePath: the executable, which names the settings file and locates the Data folder.
    TForm1(Options options, const std::string& exePath);
    ~TForm1() override;

    // Starts the run (the splash shows meanwhile); false when it failed (reported already).
    bool Create();
    orv::Game& GameObject() { return run_.game(); }
    orv::GameRun& Run() { return run_; }
    // One tick, keys from the script, or from the keyboard and the game controller.
    void RunTick();
    // The program lost the focus to another one (see orv::LiveInput::FocusLost).
    void FocusLost();
    plat::Gamepad* Pad() { return pad_.get(); }
    // The pop-up menu at the middle of the picture, its first item chosen: the pad's way in.
    void OpenMenuFromPad();
    // Closes without the question, as --ticks does.
    void CloseNow();
    // SIGINT, SIGTERM, SIGHUP: open dialogs give way, then the normal close without the question.
    void Terminate();
    // --timedemo: every tick of the script as fast as possible, then the summary line.
    void RunTimedemo();
    // The client picture, panels included, as the game draws it: 632 x 453.
    QImage ClientPicture();
    // Where a client position (logical pixels) falls on that picture; false on the black
    // around a scaled picture (the point is then the nearest picture pixel).
    bool PictureAt(QPointF clientPos, QPoint* picturePos) const;
    int ExitStatus() const;

    // Host
    void Present(bool immediate) override;
    void HoldPicture(int ms) override;
    void TimerChanged() override;
    void PlaySound(const std::string& wavPath) override;
    void StopSound() override;
    void ShowSplash() override;
    void SplashProgress(int position) override;
    void ReleaseSplash() override;
    void Rumble() override;
    void ShowError(const std::string& message) override;
    void Warn(const std::string& message) override;
    bool AskQuit() override;
    std::string AskPilotName(const std::string& caption) override;
    bool ShowOptionsDialog(orv::OptionsDialogState& state) override;

    QMenu* PopupMenu1 = nullptr;
    QAction* Option = nullptr;
    QAction* Pause1 = nullptr;
    QAction* GameOver1 = nullptr;
    QAction* End1 = nullptr;
    QTimer Timer1;
    TForm2* Splash() { return form2_.get(); }

    // The screen size at window creation; the normal window gives the display back this size.
    int32_t SavedScreenWidth = 0;
    int32_t SavedScreenHeight = 0;
    // Runs on every size or state change of the window.
    void FormResize();
    // The display-mode switch FormResize asks (the platform's; tests watch the requests).
    std::function<bool(int32_t, int32_t)> SetDisplayMode = plat::SetDisplayMode;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void BuildMenu();
    void RestoreNormalSize();
    plat::Placement PicturePlacement() const;  // in device pixels
    QRectF PictureRect() const;                // the same in logical pixels
    void SyncMenu();
    bool WriteScreenshot();
    void ShowProblemsOnceUp();
    // Hands what the input heard to the run, and shows what it changed.
    void DeliverInput();

    Options options_;
    std::vector<std::pair<orv::MenuItem, QAction*>> menuItems_;  // the menu's rows, in order
    orv::GameRun run_;
    orv::Game& game_;
    std::unique_ptr<plat::Gamepad> pad_;    // only when a person plays
    PadNavigator* padNavigator_ = nullptr;  // the pad in the dialogs and the menu
    plat::SoundPlayer sound_;
    std::unique_ptr<TForm2> form2_;
    TForm3* form3_ = nullptr;       // the name dialog, a child made at its first use
    TForm4* form4_ = nullptr;       // the options dialog, a child kept between openings
    DialogGuard dialogGuard_;       // centres every dialog and keeps held keys out of it
    QImage presented_;  // the scaled picture, where the window cannot be written directly
    QSize sizeAskedFrom_;           // the size the window had when it was last put back
    QTimer normalSizeTimer_;
    // The clock starts once the window is on the screen, when someone watches.
    bool waitForScreen_ = false;
    bool closingWithoutQuestion_ = false;
    bool terminating_ = false;
    bool problemsShown_ = false;  // the settings file's problems, once the window is up
    int exitStatus_ = 0;
};

}  // namespace orvui
