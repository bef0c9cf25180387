#pragma once
// The letter picker of the name entry (its grid is described in game/dialogs.h), so a name can
// be entered with a game controller alone: the d-pad moves the highlight, a button takes the
// highlighted cell, and a mouse click takes the cell clicked. It never takes the keyboard focus.

#include <QChar>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "game/dialogs.h"

namespace orvui {

class LetterPicker : public QWidget {
    Q_OBJECT
  public:
    // Draws and steers grid, which its dialog's form owns.
    explicit LetterPicker(orv::LetterGrid& grid, QWidget* parent = nullptr);

    // Moves the highlight one cell, wrapping round at the edges of the grid.
    void Move(orv::Direction direction);
    // Takes the highlighted cell: one of the signals below.
    void Activate();
    // The OK cell is drawn greyed while the dialog's OK button is.
    void SetOkEnabled(bool enabled);
    // The catalogue the wide cells' labels are shown from (nullptr: as designed).
    void SetTexts(const plat::Catalogue* texts) {
        texts_ = texts;
        update();
    }

    QString CurrentLabel() const;
    // Where the cell with this label lies, in the picker's coordinates; empty when none has it.
    QRect CellRect(const QString& label) const;

    QSize sizeHint() const override;

  signals:
    void CharacterChosen(QChar character);
    void DeleteChosen();
    void OkChosen();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct Position {
        int row = 0;
        int index = 0;
    };
    QRect RectOf(Position p) const;
    bool PositionAt(const QPoint& point, Position& p) const;

    orv::LetterGrid& grid_;
    const plat::Catalogue* texts_ = nullptr;
    bool okEnabled_ = true;
    bool pressed_ = false;
    Position pressedAt_;
};

}  // namespace orvui
