#pragma once
// The options dialog "Option": game speed, display and sound switches, the default settings,
// the ranking reset and the key assignments. Created once; its controls keep their states
// between openings.

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/host.h"
#include "ui/pad_answering.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QLabel;
class QTabWidget;
class QString;
class QTimer;

namespace orvui {

class TForm4 : public QDialog, public PadAnswering {
    Q_OBJECT
  public:
    explicit TForm4(QWidget* parent = nullptr);

    // Fills the controls from state, shows the dialog modally and on OK writes the controls back
    // into state. True for OK.
    bool Execute(orv::OptionsDialogState& state);

    void Button3Click();   // arm or disarm the ranking reset
    void Button4Click();   // the default settings, on the controls only
    int WaitItem() const;  // the selected "Wait" item, -1 when none

    // The sixteen lines of the key-assignment page.
    static const std::array<const char*, 16> KeyLines;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    std::array<QRadioButton*, 5> WaitItems{};
    QSlider* TrackBar1 = nullptr;  // the sound effects' volume, 0..100
    // Plays a short game sound at the given volume, so the player hears the level while moving
    // TrackBar1, before OK: once the value has settled (PreviewSettleMs after the last key or
    // click) or the handle is let go, and only with "効果音ＯＮ" checked. Set by the window.
    std::function<void(int volume)> PreviewVolume;
    static constexpr int PreviewSettleMs = 150;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    uint8_t RankResetRequested = 0;

    // The key page: every action with its two keys and its pad control. Activating a key's cell
    // (double click, Enter) waits for the new key (Escape cancels); a key already in use swaps
    // places with it, and the line below says so. A pad cell steps to the next control.
    QWidget* TabSheet3 = nullptr;
    QTableWidget* KeyTable = nullptr;
    QLabel* KeyStatus = nullptr;
    QPushButton* KeyDefaults = nullptr;
    QCheckBox* CheckBox6 = nullptr;  // a hit on the ship shakes the pad
    orv::Bindings bindings;
    void StartKeyCapture(int row, int column);
    bool CapturingKey() const { return captureRow_ >= 0; }
    // On the pad's cell A waits for the pad's new control, as a key's cell waits for a key; the
    // next control pressed is bound (Escape on the keyboard cancels).
    bool PadPressed(plat::PadControl control) override;
    bool CapturingPad() const { return padCaptureRow_ >= 0; }
    void ShowBindings();

    // The check box of a switch the dialog edits (see SwitchSettings).
    QCheckBox* SwitchBox(bool orv::OptionsDialogState::*control) const;

  private:
    void SelectWaitItem(int item);
    void PlayVolumePreview();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void CellActivated(int row, int column);
    void BindPadControl(orv::Action action, plat::PadControl control);
    // Shows the bindings after a change; other: the action that gave its key or control up.
    void Rebound(const QString& name, std::optional<orv::Action> other);

    QButtonGroup* waitGroup_ = nullptr;
    QTimer* previewTimer_ = nullptr;
    int captureRow_ = -1;
    int padCaptureRow_ = -1;
    int captureColumn_ = -1;
};

}  // namespace orvui
