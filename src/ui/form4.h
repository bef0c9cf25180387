#pragma once
// The options dialog "Option", built from its description (game/dialogs.h): game speed, display
// and sound switches, the default settings, the ranking reset, how to play and the player's own
// keys. Its rules are the description's OptionsForm, which keeps the values between openings.

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "game/dialogs.h"
#include "ui/pad_answering.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace orvui {

class TForm4 : public QDialog, public PadAnswering {
    Q_OBJECT
  public:
    explicit TForm4(QWidget* parent = nullptr);

    // The catalogue its texts are shown from (the game's, which follows the player's language);
    // without one, the texts as designed. Read at each opening.
    void SetTexts(const plat::Catalogue* texts);

    // Fills the controls from state, shows the dialog modally and on OK writes the values back
    // into state. True for OK.
    bool Execute(orv::OptionsDialogState& state);

    int WaitItem() const;  // the selected "Wait" item, -1 when none

    // The controls by their designed names.
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;  // a hit on the ship shakes the pad
    QGroupBox* RadioGroup1 = nullptr;
    std::array<QRadioButton*, orv::WaitItemCount> WaitItems{};
    QSlider* TrackBar1 = nullptr;  // the sound effects' volume, 0..100
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTableWidget* KeyTable = nullptr;
    QLabel* KeyStatus = nullptr;
    QPushButton* KeyDefaults = nullptr;
    QGroupBox* LanguageBox = nullptr;  // the language of the texts
    QComboBox* LanguageList = nullptr;

    // Plays a short game sound at the given volume, so the player hears the level while moving
    // TrackBar1, before OK: once the value has settled (PreviewSettleMs after the last key or
    // click) or the handle is let go, and only with "効果音ＯＮ" checked. Set by the window.
    std::function<void(int volume)> PreviewVolume;
    static constexpr int PreviewSettleMs = 150;

    // The names the player's keyboard prints on its keys, asked afresh at each opening (the
    // platform's by default); where it names none, the built-in names.
    std::function<orv::KeyNamer()> KeyNames;

    // The key page: a key's cell chosen (a click, Enter) waits for the new key, and says so;
    // a pad's cell chosen steps to the next control, the pad's A on it waits for the control
    // pressed next. Escape cancels a wait.
    void StartKeyCapture(int row, int column);
    bool CapturingKey() const { return form_.WaitsForKey(); }
    bool CapturingPad() const { return form_.WaitsForPad(); }
    bool PadPressed(plat::PadControl control) override;

    const orv::OptionsForm& Form() const { return form_; }

  private:
    void Build();
    // The description's fixed texts in the language of the texts; a control whose translated
    // caption is wider than its place grows to the right as far as the page leaves room.
    void Retranslate();
    // Every control shown as the form has it.
    void Refresh();
    void Press(int control);
    void PlayVolumePreview();
    bool eventFilter(QObject* watched, QEvent* event) override;

    orv::OptionsForm form_;
    std::vector<QWidget*> controls_;  // by row of OptionsControls
    QButtonGroup* waitGroup_ = nullptr;
    QTimer* previewTimer_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace orvui
