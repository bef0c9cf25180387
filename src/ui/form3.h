#pragma once
// The name-entry dialog shown when a game makes the ranking.

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvui {

class TForm3 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm3(QWidget* parent = nullptr);

    // Shows the dialog modally with the rank caption and returns the text it closed with.
    // After an empty answer the next call is a re-ask: OK keeps the state it had.
    std::string AskName(const std::string& caption);
    // Before each new entry: OK disabled, then the field emptied, which counts as a change (OK
    // enabled) when it still held the previous name.
    void Prepare(const std::string& caption);

    QLabel* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Edit1Change();
    void Button1Click();

    bool reasking_ = false;
};

}  // namespace orvui
