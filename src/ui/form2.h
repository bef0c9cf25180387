#pragma once
// The splash window "Wait": a progress bar that fills while start-up runs.

#include <QWidget>

class QProgressBar;

namespace orvui {

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    TForm2();
    void SetProgress(int position);  // Bar1, 0..5
    int Progress() const;

  private:
    QProgressBar* Bar1;
};

}  // namespace orvui
