/*
 * Draws the letter grid and turns steering calls and mouse clicks into signals. The highlight
 * lives in the grid, not in the widget, so the pad's moves and the mouse's selections change the
 * same position. Painting and hit testing both take cell rectangles from RectOf, which keeps the
 * picture and the clickable areas in step. A left press selects a cell, and a release over that
 * same cell goes through Activate, as a direct call does.
 */
#include "ui/letter_picker.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/fonts.h"

namespace orvui {

// The grid is held by reference, so it must outlive the picker.
LetterPicker::LetterPicker(orv::LetterGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setObjectName("LetterPicker");
    // Typing goes on in the name field; the picker is only pointed at.
    setFocusPolicy(Qt::NoFocus);
    setFont(UiFont(orv::NameEntryFrame.fontPx));
}

QSize LetterPicker::sizeHint() const {
    return {grid_.Width(), grid_.Height()};
}

QRect LetterPicker::RectOf(Position p) const {
    const orv::Place place = grid_.CellPlace(p.row, p.index);
    return {place.x, place.y, place.w, place.h};
}

// Writes p only on a hit; on false it keeps its former value. Rows may differ in length, so each
// is searched to its own end.
bool LetterPicker::PositionAt(const QPoint& point, Position& p) const {
    const auto& rows = grid_.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int i = 0; i < static_cast<int>(rows[r].size()); ++i) {
            if (RectOf({r, i}).contains(point)) {
                p = {r, i};
                return true;
            }
        }
    }
    return false;
}

void LetterPicker::Move(orv::Direction direction) {
    grid_.Move(direction);
    update();
}

// Works on the grid's current cell and takes no position, so a click has to select its cell first.
void LetterPicker::Activate() {
    const orv::LetterCell& c = grid_.Current();
    switch (c.kind) {
        case orv::LetterCellKind::Character:
            emit CharacterChosen(QChar(c.character));
            break;
        case orv::LetterCellKind::Delete:
            emit DeleteChosen();
            break;
        case orv::LetterCellKind::Ok:
            emit OkChosen();
            break;
    }
}

void LetterPicker::SetOkEnabled(bool enabled) {
    // An unchanged state costs no repaint, so callers may pass it as often as they like.
    if (okEnabled_ != enabled) {
        okEnabled_ = enabled;
        update();
    }
}

QString LetterPicker::CurrentLabel() const {
    return QString::fromStdString(orv::LetterLabel(grid_.Current(), texts_));
}

QRect LetterPicker::CellRect(const QString& label) const {
    const auto& rows = grid_.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int i = 0; i < static_cast<int>(rows[r].size()); ++i) {
            // Compared with the label as shown, so the caller must pass it in the language of the
            // current texts. The first match in row order wins.
            if (QString::fromStdString(orv::LetterLabel(rows[r][i], texts_)) == label) {
                return RectOf({r, i});
            }
        }
    }
    return {};
}

void LetterPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    // Letters stand free on the field (a grid line would touch the wide ones); the cells that
    // do something else look like keys.
    p.fillRect(rect(), pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const auto paintCell = [&](Position pos, bool current) {
        const orv::LetterCell& c = grid_.Rows()[pos.row][pos.index];
        const QRect box = RectOf(pos);
        if (current) {
            p.fillRect(box, pal.color(QPalette::Highlight));
            // A pen rectangle covers one pixel more than its size.
            p.setPen(pal.color(QPalette::Text));
            p.drawRect(box.adjusted(0, 0, -1, -1));
        } else if (c.kind != orv::LetterCellKind::Character || c.character == ' ') {
            // The inset leaves a gap between neighbouring keys. In a box 40 wide the fill covers
            // 38 columns; the outline rectangle is 37 wide, and its pen makes that 38 too. The
            // space is drawn as a key because its cell would otherwise look blank.
            p.fillRect(box.adjusted(1, 1, -1, -1), pal.color(QPalette::Button));
            p.setPen(pal.color(QPalette::Mid));
            p.drawRect(box.adjusted(1, 1, -2, -2));
        }
        QColor ink = pal.color(current ? QPalette::HighlightedText : QPalette::Text);
        // Comes after the highlight's choice of ink, so a disabled OK stays grey even when it is
        // the current cell.
        if (c.kind == orv::LetterCellKind::Ok && !okEnabled_) {
            ink = pal.color(QPalette::Disabled, QPalette::Text);
        }
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, QString::fromStdString(orv::LetterLabel(c, texts_)));
    };
    const auto& rows = grid_.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int i = 0; i < static_cast<int>(rows[r].size()); ++i) {
            paintCell({r, i}, r == grid_.Row() && i == grid_.Index());
        }
    }
}

void LetterPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    Position p;
    // A press that hits no cell clears the flag, so its release takes nothing.
    pressed_ = PositionAt(event->position().toPoint(), p);
    if (pressed_) {
        pressedAt_ = p;
        // Selecting on the press shows the highlight at once and sets the cell that Activate reads
        // on release.
        grid_.Select(p.row, p.index);
        update();
    }
}

void LetterPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // As with a button: taken only when released over the cell it was pressed on.
    Position p;
    const bool taken = pressed_ && PositionAt(event->position().toPoint(), p) &&
                       p.row == pressedAt_.row && p.index == pressedAt_.index;
    // Cleared whether or not the cell is taken, and before Activate runs any slots, so one press
    // gives at most one activation.
    pressed_ = false;
    if (taken) {
        Activate();
    }
}

}  // namespace orvui
