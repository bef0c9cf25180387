#pragma once
// The name-entry dialog shown when a game makes the ranking, built from its description
// (game/dialogs.h); its rules are the description's NameEntryForm.

#include <QDialog>
#include <string>

#include "game/dialogs.h"
#include "ui/pad_answering.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvui {

class LetterPicker;

class TForm3 : public QDialog, public PadAnswering {
    Q_OBJECT
  public:
    explicit TForm3(QWidget* parent = nullptr);

    // The catalogue its texts are shown from (the game's, which follows the player's language);
    // without one, the texts as designed. Read at each opening.
    void SetTexts(const plat::Catalogue* texts);

    // Shows the dialog modally with the rank caption and returns the text it closed with.
    // After an empty answer the next call is a re-ask: OK keeps the state it had.
    std::string AskName(const std::string& caption);
    // Before each new entry: OK disabled, then the field emptied, which counts as a change (OK
    // enabled) when it still held the previous name.
    void Prepare(const std::string& caption);
    // The letter picker for entering the name with a pad, shown below the field only while a
    // pad is there; without it the dialog is as it always was.
    void ShowPicker(bool shown);
    // With the picker shown: the d-pad moves its highlight, A takes the highlighted cell, B
    // deletes the character before the cursor and Start confirms as OK does.
    bool PadPressed(plat::PadControl control) override;

    QLabel* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    LetterPicker* Picker = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Edit1Change();
    void Button1Click();
    void Confirm();
    // The controls as the form has them.
    void Refresh();

    orv::NameEntryForm form_;
    bool refreshing_ = false;
};

}  // namespace orvui
