#include "ui/letter_picker.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/fonts.h"

namespace orvui {

namespace {

constexpr int Columns = 13;
constexpr int CellWidth = 14;
constexpr int CellHeight = 16;
constexpr int Inset = 2;  // the frame round the field and a pixel of air inside it

}  // namespace

LetterPicker::LetterPicker(QWidget* parent) : QWidget(parent) {
    setObjectName("LetterPicker");
    // Typing goes on in the name field; the picker is only pointed at.
    setFocusPolicy(Qt::NoFocus);
    setFont(UiFont(12));

    // Plain ASCII only: every cell is storable in the settings file's code page, and none is a
    // character the settings file or a recording's header treats specially.
    const QString characterRows[] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm",
                                     "nopqrstuvwxyz", "0123456789.-!", "?&"};
    for (const QString& chars : characterRows) {
        std::vector<Cell> row;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            row.push_back({QString(chars[i]), Kind::Character, chars[i], static_cast<int>(i), 1});
        }
        rows_.push_back(row);
    }
    std::vector<Cell>& last = rows_.back();
    last.push_back({"Space", Kind::Character, QChar(' '), 2, 3});
    last.push_back({"Del", Kind::Delete, QChar(), 5, 4});
    last.push_back({"OK", Kind::Ok, QChar(), 9, 4});
}

QSize LetterPicker::sizeHint() const {
    return {Columns * CellWidth + 2 * Inset,
            static_cast<int>(rows_.size()) * CellHeight + 2 * Inset};
}

QRect LetterPicker::RectOf(Position p) const {
    const Cell& c = At(p);
    return {Inset + c.column * CellWidth, Inset + p.row * CellHeight, c.span * CellWidth,
            CellHeight};
}

bool LetterPicker::PositionAt(const QPoint& point, Position& p) const {
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        for (int i = 0; i < static_cast<int>(rows_[r].size()); ++i) {
            if (RectOf({r, i}).contains(point)) {
                p = {r, i};
                return true;
            }
        }
    }
    return false;
}

int LetterPicker::IndexAtColumn(int row, int column) const {
    const std::vector<Cell>& cells = rows_[row];
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (column < cells[i].column + cells[i].span) {
            return i;
        }
    }
    return static_cast<int>(cells.size()) - 1;
}

void LetterPicker::Move(Direction direction) {
    const int rowCount = static_cast<int>(rows_.size());
    const int rowLength = static_cast<int>(rows_[current_.row].size());
    switch (direction) {
        case Direction::Left:
            current_.index = (current_.index + rowLength - 1) % rowLength;
            column_ = At(current_).column;
            break;
        case Direction::Right:
            current_.index = (current_.index + 1) % rowLength;
            column_ = At(current_).column;
            break;
        case Direction::Up:
            current_.row = (current_.row + rowCount - 1) % rowCount;
            current_.index = IndexAtColumn(current_.row, column_);
            break;
        case Direction::Down:
            current_.row = (current_.row + 1) % rowCount;
            current_.index = IndexAtColumn(current_.row, column_);
            break;
    }
    update();
}

void LetterPicker::Activate() {
    const Cell& c = At(current_);
    switch (c.kind) {
        case Kind::Character:
            emit CharacterChosen(c.character);
            break;
        case Kind::Delete:
            emit DeleteChosen();
            break;
        case Kind::Ok:
            emit OkChosen();
            break;
    }
}

void LetterPicker::Reset() {
    current_ = {};
    column_ = 0;
    pressed_ = false;
    update();
}

void LetterPicker::SetOkEnabled(bool enabled) {
    if (okEnabled_ != enabled) {
        okEnabled_ = enabled;
        update();
    }
}

QString LetterPicker::CurrentLabel() const {
    return At(current_).label;
}

QRect LetterPicker::CellRect(const QString& label) const {
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        for (int i = 0; i < static_cast<int>(rows_[r].size()); ++i) {
            if (rows_[r][i].label == label) {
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
        const Cell& c = At(pos);
        const QRect box = RectOf(pos);
        if (current) {
            p.fillRect(box, pal.color(QPalette::Highlight));
            // A pen rectangle covers one pixel more than its size.
            p.setPen(pal.color(QPalette::Text));
            p.drawRect(box.adjusted(0, 0, -1, -1));
        } else if (c.kind != Kind::Character || c.character == QChar(' ')) {
            p.fillRect(box.adjusted(1, 1, -1, -1), pal.color(QPalette::Button));
            p.setPen(pal.color(QPalette::Mid));
            p.drawRect(box.adjusted(1, 1, -2, -2));
        }
        QColor ink = pal.color(current ? QPalette::HighlightedText : QPalette::Text);
        if (c.kind == Kind::Ok && !okEnabled_) {
            ink = pal.color(QPalette::Disabled, QPalette::Text);
        }
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, c.label);
    };
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        for (int i = 0; i < static_cast<int>(rows_[r].size()); ++i) {
            paintCell({r, i}, r == current_.row && i == current_.index);
        }
    }
}

void LetterPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    Position p;
    pressed_ = PositionAt(event->position().toPoint(), p);
    if (pressed_) {
        pressedAt_ = p;
        current_ = p;
        column_ = At(p).column;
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
    pressed_ = false;
    if (taken) {
        Activate();
    }
}

}  // namespace orvui
