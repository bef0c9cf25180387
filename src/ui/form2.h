#pragma once
// The splash window "Wait": a progress bar that fills while start-up runs.

#include <QWidget>

class QProgressBar;

namespace orvui {

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    // wait: the splash's words ("少々お待ちください"), in the player's language.
    explicit TForm2(const QString& wait);
    void SetProgress(int position);  // Bar1, 0..5
    int Progress() const;

  private:
    QProgressBar* Bar1;
};

}  // namespace orvui
