#pragma once
// A grid of the characters a pilot's name may hold, so a name can be entered with a game
// controller alone: the d-pad moves the highlight, a button takes the highlighted cell, and a
// mouse click takes the cell clicked. It never takes the keyboard focus.

#include <QChar>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace orvui {

class LetterPicker : public QWidget {
    Q_OBJECT
  public:
    enum class Direction { Up, Down, Left, Right };

    explicit LetterPicker(QWidget* parent = nullptr);

    // Moves the highlight one cell, wrapping round at the edges of the grid.
    void Move(Direction direction);
    // Takes the highlighted cell: one of the signals below.
    void Activate();
    // The highlight back on the first letter, as for a new name.
    void Reset();
    // The OK cell is drawn greyed while the dialog's OK button is.
    void SetOkEnabled(bool enabled);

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
    enum class Kind { Character, Delete, Ok };
    struct Cell {
        QString label;
        Kind kind;
        QChar character;
        int column;  // the first column it covers
        int span;    // how many columns it covers
    };
    struct Position {
        int row = 0;
        int index = 0;
    };

    const Cell& At(Position p) const { return rows_[p.row][p.index]; }
    QRect RectOf(Position p) const;
    bool PositionAt(const QPoint& point, Position& p) const;
    // The cell of a row that covers a column (the last one when the row ends before it).
    int IndexAtColumn(int row, int column) const;

    std::vector<std::vector<Cell>> rows_;
    Position current_;
    // The column up and down aim for, kept across wide cells and short rows so that going
    // down and back up returns to the same letter.
    int column_ = 0;
    bool okEnabled_ = true;
    bool pressed_ = false;
    Position pressedAt_;
};

}  // namespace orvui
