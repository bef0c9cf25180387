/*
 * Makes the decisions behind the options dialog, the pilot name entry and the pop-up menu without
 * any drawing or window calls. OptionsForm edits its own copy of the dialog's values: Open fills
 * it, control numbers lead through the OptionsControls table to the field they change, and Press
 * reports when the dialog should close. A click on a key or pad cell can start a wait, which the
 * next key or pad press ends. LetterGrid and NameEntryForm let a pad type a name, returning steps
 * for the caller to carry out. The functions at the end translate pad controls into dialog and
 * menu steps, and PadRepeat adds the repeats of a held direction.
 */
#include "game/dialogs.h"

#include <algorithm>
#include <utility>

#include "game/game.h"

namespace orv {

namespace {

// The index is not checked here, and a negative one would turn into a huge size_t. Callers test
// Valid first or loop up to OptionsControlCount.
const OptionsControl& Row(int control) {
    return OptionsControls[static_cast<size_t>(control)];
}

bool Valid(int control) {
    return control >= 0 && control < OptionsControlCount;
}

// A pad control's label as the dialogs show it; the same words name other things elsewhere
// ("Start"), so they have their own context in the catalogue.
std::string PadLabel(const plat::Catalogue* texts, plat::PadControl control) {
    const std::string_view label = PadControlLabel(control);
    return std::string(texts != nullptr ? texts->Find("pad control", label) : label);
}

}  // namespace

// Returns the first row whose name matches exactly. The -1 for an unknown name fails Valid, so the
// form's methods answer it with no change or an empty result.
int OptionsControlIndex(std::string_view name) {
    for (int i = 0; i < OptionsControlCount; ++i) {
        if (name == Row(i).name) {
            return i;
        }
    }
    return -1;
}

// Starts from the right edge of the page, or of the frame for a control on no page, and pulls it
// left to the nearest neighbour on the same page. For a control at x 10, y 20, height 10 and a
// neighbour at x 100, y 25, the result is at most 98.
int RightEdgeOfRoom(int control) {
    if (!Valid(control)) {
        return 0;
    }
    const Place& at = Row(control).place;
    const int page = Row(control).page;
    // A frame's width of air before the edge.
    int edge = page >= 0 ? OptionsPagesPlace.w - 4 : OptionsFrame.width - 4;
    for (int i = 0; i < OptionsControlCount; ++i) {
        const OptionsControl& other = Row(i);
        const Place& p = other.place;
        // The vertical test is strict, so rows that only touch do not count: a control from y 20
        // to 30 has no neighbour in one starting at y 30. The strict x test leaves out the control
        // itself and whatever starts at the same x.
        const bool beside = other.page == page && p.x > at.x && p.y < at.y + at.h &&
                            at.y < p.y + p.h && other.kind != ControlKind::Memo;
        if (beside) {
            edge = std::min(edge, p.x - 2);
        }
    }
    return edge;
}

std::string_view ActionLabel(Action action) {
    // A negative value becomes a very large size_t, so the single comparison below rejects both
    // ends of the range.
    const auto i = static_cast<size_t>(action);
    return i < std::size(ActionLabels) ? ActionLabels[i] : "";
}

std::string_view PadControlLabel(plat::PadControl control) {
    const auto i = static_cast<size_t>(control);
    return i < std::size(PadControlLabels) ? PadControlLabels[i] : "";
}

std::string_view Translated(const plat::Catalogue* texts, std::string_view text) {
    // Without a catalogue the view returned is the one passed in, so the caller's text must
    // outlive the result.
    return texts != nullptr ? texts->Find(text) : text;
}

// The name from printed wins. The fixed KeyCodeName is used for code 0, when no namer was given,
// or when the namer returns an empty string.
std::string ShownKeyName(const KeyNamer& printed, KeyCode code) {
    if (code != 0 && printed) {
        if (std::string name = printed(code); !name.empty()) {
            return name;
        }
    }
    return KeyCodeName(code);
}

std::vector<std::string> HowToLines(const Bindings& bindings, const KeyNamer& printed,
                                    const plat::Catalogue* texts) {
    // Pieces are appended to their lines in table order, so the order of HowToPieces within a line
    // is the order of the words on screen.
    const Bindings defaults = DefaultBindings();
    std::vector<std::string> lines(HowToLineCount);
    for (const HowToPiece& piece : HowToPieces) {
        std::string& line = lines[static_cast<size_t>(piece.line)];
        // The designed words stand while they still tell the truth.
        const bool asDesigned = std::all_of(piece.keys.begin(), piece.keys.end(), [&](KeySlot s) {
            const auto place = static_cast<size_t>(s.place);
            const KeyCode key = bindings[s.action].keys[place];
            // A default binding is not enough: if the keyboard calls the key something else, the
            // designed words would name the wrong key. One slot that fails switches the whole
            // piece to key names, while a piece without slots passes at once and keeps its text.
            return key == defaults[s.action].keys[place] &&
                   (key == 0 || ShownKeyName(printed, key) == KeyCodeName(key));
        });
        if (asDesigned) {
            line += Translated(texts, piece.text);
            continue;
        }
        std::string named;
        for (const KeySlot s : piece.keys) {
            if (const KeyCode key = bindings[s.action].keys[static_cast<size_t>(s.place)]) {
                // Slots with code 0 are skipped and the rest are separated by a space, so keys
                // shown as Up and W give "[Up] [W]".
                named += (named.empty() ? "[" : " [") + ShownKeyName(printed, key) + "]";
            }
        }
        line += named.empty() ? KeyPageText.none : named;
    }
    return lines;
}

// ---- OptionsForm

OptionsForm::OptionsForm(KeyNamer printed) : printed_(std::move(printed)) {}

// Works on a copy, so edits do not reach the caller's state by themselves. waitItem_ is not reset
// here, as it is the fallback for an interval that matches no item; if it is still negative, such
// an interval is kept as it came.
void OptionsForm::Open(const OptionsDialogState& state) {
    values_ = state;
    if (const int item = WaitItemOf(state.interval); item >= 0) {
        waitItem_ = item;
    } else if (waitItem_ >= 0) {
        // None of the items: the last selection stays, and OK applies it.
        values_.interval = IntervalOfWaitItem(waitItem_);
    }
    // The request belongs to one opening of the dialog. Left set, a tick from an earlier opening
    // would ask for the reset again.
    values_.rankResetRequested = false;
    page_ = 0;
    CancelWait();
}

void OptionsForm::ShowPage(int page) {
    // Only a real change of page ends a wait for a key or pad control. Asking for the current page
    // or one out of range leaves the wait running.
    if (page >= 0 && page < OptionsPageCount && page != page_) {
        page_ = page;
        CancelWait();
    }
}

void OptionsForm::Set(int control, int value) {
    // A control switched off by its enabledBy switch keeps its value, whether the change comes
    // from the user or from the presets. Fields without a case below, such as the bindings, are
    // not changed through Set.
    if (!Valid(control) || !Enabled(control)) {
        return;
    }
    const OptionsControl& c = Row(control);
    switch (c.field) {
        case Field::Switch:
            // Stored as exactly 1 or 0, because Value and Enabled compare with 1 and would read
            // another nonzero number as off.
            values_.settings.*c.setting = value != 0 ? 1 : 0;
            break;
        case Field::RankReset:
            values_.rankResetRequested = value != 0;
            break;
        case Field::Wait:
            // The selected item and the interval change together, and an item out of range leaves
            // both alone.
            if (value >= 0 && value < WaitItemCount) {
                waitItem_ = value;
                values_.interval = IntervalOfWaitItem(value);
            }
            break;
        case Field::Volume:
            // Clamped before the cast, since a value such as 300 would otherwise wrap to 44 in
            // eight bits.
            values_.settings.SoundVolume = static_cast<uint8_t>(std::clamp(value, 0, MaxVolume));
            break;
        case Field::Language:
            if (value >= 0 && value < static_cast<int>(values_.languages.size())) {
                // The list position is turned into the language's code, so the stored choice does
                // not depend on the order of the list.
                values_.language = values_.languages[static_cast<size_t>(value)].code;
            }
            break;
        default:
            break;
    }
}

// The outcome alone tells OK from Cancel: values_ keeps its edits in both cases, so the caller
// must look at the outcome before using them. Both ways of closing also end a pending wait.
OptionsForm::Outcome OptionsForm::Press(int control) {
    if (!Valid(control) || !Enabled(control)) {
        return Outcome::Open;
    }
    const OptionsControl& pressed = Row(control);
    switch (pressed.command) {
        case DialogCommand::Accept:
            CancelWait();
            return Outcome::Accepted;
        case DialogCommand::Cancel:
            CancelWait();
            return Outcome::Cancelled;
        case DialogCommand::Toggle:
            Set(control, Value(control) == 1 ? 0 : 1);
            break;
        case DialogCommand::Presets:
            CancelWait();
            // Rows are handled in table order and Enabled is asked afresh for each one. A switch
            // preset therefore affects the rows after it: if it turns the switch off, later
            // controls that depend on it are skipped and keep their values.
            for (int i = 0; i < OptionsControlCount; ++i) {
                const OptionsControl& c = Row(i);
                if (c.page != pressed.page || c.preset == NoPreset || !Enabled(i)) {
                    continue;
                }
                if (c.field == Field::Bindings) {
                    // Here the preset only marks the row as having one; its number is not used,
                    // and the whole set of bindings is replaced at once.
                    values_.bindings = DefaultBindings();
                } else {
                    Set(i, c.preset);
                }
            }
            break;
        case DialogCommand::None:
            break;
    }
    return Outcome::Open;
}

// The inverse of Set: an item's position for the wait and the language, 1 or 0 for the switches,
// the number itself for the volume. Fields without a case and invalid controls read as 0.
int OptionsForm::Value(int control) const {
    if (!Valid(control)) {
        return 0;
    }
    const OptionsControl& c = Row(control);
    switch (c.field) {
        case Field::Switch:
            return values_.settings.*c.setting == 1 ? 1 : 0;
        case Field::RankReset:
            return values_.rankResetRequested ? 1 : 0;
        case Field::Wait:
            return waitItem_;
        case Field::Volume:
            return values_.settings.SoundVolume;
        case Field::Language:
            for (size_t i = 0; i < values_.languages.size(); ++i) {
                if (values_.languages[i].code == values_.language) {
                    return static_cast<int>(i);
                }
            }
            return -1;  // a choice from the settings file that is none of them
        default:
            return 0;
    }
}

bool OptionsForm::Enabled(int control) const {
    // A control without an enabledBy switch is always enabled; otherwise that switch must be
    // exactly 1. It is read from the values being edited, so a change in the dialog takes effect
    // at once.
    return Valid(control) &&
           (Row(control).enabledBy == nullptr || values_.settings.*Row(control).enabledBy == 1);
}

std::string OptionsForm::Text(int control) const {
    if (!Valid(control)) {
        return {};
    }
    const OptionsControl& c = Row(control);
    if (c.field == Field::Status) {
        // The status line is put together from translated parts already, so it does not go through
        // the catalogue again.
        return status_;
    }
    if (c.onText != nullptr && Value(control) == 1) {
        return std::string(Tr(c.onText));
    }
    return std::string(Tr(c.text));
}

std::vector<std::string> OptionsForm::Items(int control) const {
    std::vector<std::string> items;
    if (!Valid(control)) {
        return items;
    }
    const OptionsControl& c = Row(control);
    if (c.field == Field::Language) {
        // The languages are offered by their own names, which no catalogue holds; "Automatic"
        // is the one to translate.
        for (const LanguageOption& language : values_.languages) {
            // Kept in the order of values_.languages, because Value and Set use the position in
            // that list as the item number.
            items.emplace_back(Tr(language.name));
        }
        return items;
    }
    for (const char* item : c.items) {
        items.emplace_back(Tr(item));
    }
    return items;
}

// A key column only starts a wait, which KeyPressed finishes, while the pad column changes the
// binding on the spot.
void OptionsForm::ChooseCell(int row, int column) {
    if (row < 0 || row >= ActionCount || column < 0 || column > PadColumn) {
        return;
    }
    const auto action = static_cast<Action>(row);
    if (column == PadColumn) {
        // Steps through the pad's controls; one in use elsewhere swaps with this one.
        CancelWait();
        const auto current = values_.bindings[action].pad;
        // An empty cell starts at control 0, and the remainder wraps the last control,
        // PadControlCount - 1, round to 0.
        const int next = current ? (static_cast<int>(*current) + 1) % plat::PadControlCount : 0;
        const auto control = static_cast<plat::PadControl>(next);
        Rebound(PadLabel(texts_, control), BindPad(values_.bindings, action, control));
        return;
    }
    // Ending the other wait first keeps at most one of keyRow_ and padRow_ set; ChoosePadCell does
    // the same the other way round. keyPlace_ only has a meaning while keyRow_ is set.
    padRow_ = -1;
    keyRow_ = row;
    keyPlace_ = column;
    status_ = Tr(KeyPageText.waitForKey);
}

// Unlike ChooseCell on the pad column, this waits for the control to be pressed and leaves the
// binding alone until PadPressed gets it.
void OptionsForm::ChoosePadCell(int row) {
    if (row < 0 || row >= ActionCount) {
        return;
    }
    keyRow_ = -1;
    padRow_ = row;
    status_ = Tr(KeyPageText.waitForPad);
}

// True means the key was used up by a wait and should do nothing else; false leaves it to the
// dialog's normal handling.
bool OptionsForm::KeyPressed(KeyCode code) {
    if (WaitsForPad()) {
        // Only Escape ends a wait for the pad; other keys go on as usual.
        if (code != keycode::Escape) {
            return false;
        }
        CancelWait();
        return true;
    }
    if (!WaitsForKey()) {
        return false;
    }
    if (code == keycode::Escape || code == 0) {
        CancelWait();  // a key with no place cancels too
        return true;
    }
    // The exchange ends the wait while handing over the row. Rebound only sets the status text, so
    // without this the next key would be bound to the same cell as well.
    const auto action = static_cast<Action>(std::exchange(keyRow_, -1));
    Rebound(ShownKeyName(printed_, code), BindKey(values_.bindings, action, keyPlace_, code));
    return true;
}

bool OptionsForm::PadPressed(plat::PadControl control) {
    // Outside a wait the control is not taken, so it remains free to move through the dialog.
    if (!WaitsForPad()) {
        return false;
    }
    const auto action = static_cast<Action>(std::exchange(padRow_, -1));
    Rebound(PadLabel(texts_, control), BindPad(values_.bindings, action, control));
    return true;
}

// Clears the status text too, which removes the prompt of a wait as well as the message of an
// earlier swap.
void OptionsForm::CancelWait() {
    keyRow_ = -1;
    padRow_ = -1;
    status_.clear();
}

// With no other action involved the text becomes empty, which also takes away the prompt that
// asked for the key or control.
void OptionsForm::Rebound(const std::string& name, std::optional<Action> other) {
    // The line below the table names the action that gave its key or control up.
    status_ = other ? plat::FormatText(Tr(KeyPageText.swapped), {name, Tr(ActionLabel(*other))})
                    : std::string();
}

std::string OptionsForm::CellText(int row, int column) const {
    // A cell outside the table gives an empty string, whereas an existing cell with nothing bound
    // shows the word for none.
    if (row < 0 || row >= ActionCount || column < 0 || column > PadColumn) {
        return {};
    }
    const ActionBinding& b = values_.bindings.actions[static_cast<size_t>(row)];
    if (column == PadColumn) {
        return b.pad ? PadLabel(texts_, *b.pad) : KeyPageText.none;
    }
    const KeyCode key = b.keys[static_cast<size_t>(column)];
    return key == 0 ? KeyPageText.none : ShownKeyName(printed_, key);
}

// ---- The name entry

LetterGrid::LetterGrid() {
    // Each character becomes a cell one column wide whose column equals its position in the row.
    for (const char* chars : LetterRows) {
        std::vector<LetterCell> row;
        for (int i = 0; chars[i] != '\0'; ++i) {
            row.push_back({nullptr, LetterCellKind::Character, chars[i], i, 1});
        }
        rows_.push_back(row);
    }
    for (const LetterCell& key : LetterKeys) {
        // The wide keys join the last row of characters with the columns given in their table.
        // They must follow in ascending column order, because IndexAtColumn takes the first cell
        // that ends beyond the column.
        rows_.back().push_back(key);
    }
}

int LetterGrid::Width() const {
    return LetterColumns * LetterCellWidth + 2 * LetterInset;
}

int LetterGrid::Height() const {
    return static_cast<int>(rows_.size()) * LetterCellHeight + 2 * LetterInset;
}

// Row and index are not checked and must name an existing cell. A key spanning several columns
// gets that many cell widths.
Place LetterGrid::CellPlace(int row, int index) const {
    const LetterCell& c = rows_[static_cast<size_t>(row)][static_cast<size_t>(index)];
    return {LetterInset + c.column * LetterCellWidth, LetterInset + row * LetterCellHeight,
            c.span * LetterCellWidth, LetterCellHeight};
}

// With cells covering columns 0 to 2 and 3 to 5, column 4 is not below 3 but is below 6, so index
// 1 is returned. A column beyond the row's end gives the last cell.
int LetterGrid::IndexAtColumn(int row, int column) const {
    const std::vector<LetterCell>& cells = rows_[static_cast<size_t>(row)];
    for (size_t i = 0; i < cells.size(); ++i) {
        if (column < cells[i].column + cells[i].span) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(cells.size()) - 1;
}

// Moves wrap at all four edges. column_ changes only on sideways moves, so going down from column
// 5 onto a wide key that starts at column 4 and back up returns to column 5.
void LetterGrid::Move(Direction direction) {
    const int rowCount = static_cast<int>(rows_.size());
    const int rowLength = static_cast<int>(rows_[static_cast<size_t>(row_)].size());
    switch (direction) {
        case Direction::Left:
            // Adding the length before subtracting keeps the left operand from going negative: in
            // a row of 10, index 0 gives 9 % 10 = 9.
            index_ = (index_ + rowLength - 1) % rowLength;
            column_ = Current().column;
            break;
        case Direction::Right:
            index_ = (index_ + 1) % rowLength;
            column_ = Current().column;
            break;
        case Direction::Up:
            row_ = (row_ + rowCount - 1) % rowCount;
            index_ = IndexAtColumn(row_, column_);
            break;
        case Direction::Down:
            row_ = (row_ + 1) % rowCount;
            index_ = IndexAtColumn(row_, column_);
            break;
    }
}

void LetterGrid::Select(int row, int index) {
    if (row >= 0 && row < static_cast<int>(rows_.size()) && index >= 0 &&
        index < static_cast<int>(rows_[static_cast<size_t>(row)].size())) {
        row_ = row;
        index_ = index;
        // The remembered column follows the selection, so a later move up or down starts from the
        // chosen cell and not from the old one.
        column_ = Current().column;
    }
}

std::string LetterLabel(const LetterCell& cell, const plat::Catalogue* texts) {
    // Character cells are built with a null label, which is what tells them from the keys that
    // have a text to translate.
    return cell.label != nullptr ? std::string(Translated(texts, cell.label))
                                 : std::string(1, cell.character);
}

void LetterGrid::Reset() {
    row_ = 0;
    index_ = 0;
    column_ = 0;
}

// Works on bytes: A, tab, B becomes AB, and the pair C2 85 is dropped while C2 A9 stays. Other
// bytes of longer sequences are copied as they are, including a C2 at the very end.
std::string WithoutControlCharacters(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) {
            continue;
        }
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        out += utf8[i];
    }
    return out;
}

void NameEntryForm::Prepare(const std::string& caption) {
    // After an empty name was handed in, the dialog is shown again as it was, with its caption,
    // letter position and OK state kept. The flag stays set until Closed gets a text that is not
    // empty.
    if (reasking_) {
        return;
    }
    okEnabled_ = false;
    caption_ = caption;
    picker_.Reset();
    // Emptying the field is a change of its text when it still holds the last name: from the
    // second entry on, OK starts enabled (kept as the game always did it).
    if (!text_.empty()) {
        text_.clear();
        okEnabled_ = true;
    }
}

// Returns the text as stored, so the caller can bring the field in line when characters were
// dropped.
std::string NameEntryForm::Edited(const std::string& text) {
    text_ = WithoutControlCharacters(text);
    okEnabled_ = true;  // and it stays so, also when the text is deleted again
    return text_;
}

void NameEntryForm::Closed(const std::string& text) {
    text_ = text;
    // An empty text marks the coming Prepare as a repeat of the same question.
    reasking_ = text.empty();
}

// Only reports what the selected cell asks for; text_ is not touched here, so the caller has to
// carry out the edit.
NameEntryForm::PadStep NameEntryForm::Take() const {
    const LetterCell& c = picker_.Current();
    switch (c.kind) {
        case LetterCellKind::Character:
            return {PadStep::Insert, c.character};
        case LetterCellKind::Delete:
            return {PadStep::Delete};
        case LetterCellKind::Ok:
            return {PadStep::Confirm};
    }
    return {};
}

NameEntryForm::PadStep NameEntryForm::PadPressed(plat::PadControl control) {
    using plat::PadControl;
    // Only the D-pad moves the selection. Stick directions reach the default case unless the
    // caller has put them through AsDpad first.
    switch (control) {
        case PadControl::DpadUp:
            picker_.Move(Direction::Up);
            return {PadStep::Moved};
        case PadControl::DpadDown:
            picker_.Move(Direction::Down);
            return {PadStep::Moved};
        case PadControl::DpadLeft:
            picker_.Move(Direction::Left);
            return {PadStep::Moved};
        case PadControl::DpadRight:
            picker_.Move(Direction::Right);
            return {PadStep::Moved};
        case PadControl::A:
            return Take();
        case PadControl::B:
            // Nothing on an empty field, but still taken: B never closes this dialog.
            return {PadStep::Delete};
        case PadControl::Start:
            // Confirms from whichever cell is selected, without looking at okEnabled_ or the text.
            return {PadStep::Confirm};
        default:
            return {};
    }
}

// ---- The pop-up menu

std::optional<Command> MenuCommand(MenuItem item) {
    // End has no Command, so the caller gets nullopt and must deal with that item itself.
    switch (item) {
        case MenuItem::Option:
            return Command::Options;
        case MenuItem::Pause:
            return Command::Pause;
        case MenuItem::GameOver:
            return Command::GiveUp;
        case MenuItem::End:
            break;
    }
    return std::nullopt;
}

bool MenuItemEnabled(const Game& game, MenuItem item) {
    // Pause and GameOver follow the flags in the game's menu view; the other items can always be
    // chosen.
    switch (item) {
        case MenuItem::Pause:
            return game.view.Menu.PauseEnabled;
        case MenuItem::GameOver:
            return game.view.Menu.GameOverEnabled;
        default:
            return true;
    }
}

bool MenuItemChecked(const Game& game, MenuItem item) {
    // The state itself, whichever way the battle was paused or set running again.
    return item == MenuItem::Pause && game.GameState == StatePaused;
}

// ---- The pad in the dialogs and the menu

plat::PadControl AsDpad(plat::PadControl control) {
    using plat::PadControl;
    switch (control) {
        case PadControl::StickUp:
            return PadControl::DpadUp;
        case PadControl::StickDown:
            return PadControl::DpadDown;
        case PadControl::StickLeft:
            return PadControl::DpadLeft;
        case PadControl::StickRight:
            return PadControl::DpadRight;
        default:
            return control;
    }
}

bool IsDirection(plat::PadControl control) {
    using plat::PadControl;
    // Folding the stick into the D-pad first lets four comparisons cover all eight directions.
    const PadControl d = AsDpad(control);
    return d == PadControl::DpadUp || d == PadControl::DpadDown || d == PadControl::DpadLeft ||
           d == PadControl::DpadRight;
}

NavStep DialogPadStep(plat::PadControl control, FocusKind focus) {
    using plat::PadControl;
    // In a radio group or table, up and down move between the items instead of leaving the
    // control. A radio group is left sideways, while a table uses both axes: on a radio group Up
    // gives ItemPrevious and Left gives FocusPrevious.
    const bool items = focus == FocusKind::Radio || focus == FocusKind::Table;
    switch (AsDpad(control)) {
        case PadControl::DpadUp:
            return items ? NavStep::ItemPrevious : NavStep::FocusPrevious;
        case PadControl::DpadDown:
            return items ? NavStep::ItemNext : NavStep::FocusNext;
        case PadControl::DpadLeft:
            // A slider takes left and right for its value, so the focus leaves it by up and down.
            if (focus == FocusKind::Slider) {
                return NavStep::Less;
            }
            return focus == FocusKind::Pages || focus == FocusKind::Table ? NavStep::Left
                                                                          : NavStep::FocusPrevious;
        case PadControl::DpadRight:
            if (focus == FocusKind::Slider) {
                return NavStep::More;
            }
            return focus == FocusKind::Pages || focus == FocusKind::Table ? NavStep::Right
                                                                          : NavStep::FocusNext;
        case PadControl::A:
            // A acts on buttons, radio groups and tables; on a slider or the page tabs it does
            // nothing.
            return focus == FocusKind::Button || items ? NavStep::Press : NavStep::None;
        case PadControl::B:
            return NavStep::Cancel;
        case PadControl::Start:
            return NavStep::Default;
        case PadControl::LeftShoulder:
            return NavStep::PagePrevious;
        case PadControl::RightShoulder:
            return NavStep::PageNext;
        default:
            return NavStep::None;
    }
}

MenuStep MenuPadStep(plat::PadControl control) {
    using plat::PadControl;
    // Folding the stick in first makes it move through the menu just like the D-pad.
    switch (AsDpad(control)) {
        case PadControl::DpadUp:
            return MenuStep::Up;
        case PadControl::DpadDown:
            return MenuStep::Down;
        case PadControl::DpadLeft:
            return MenuStep::Left;
        case PadControl::DpadRight:
            return MenuStep::Right;
        case PadControl::A:
            return MenuStep::Pick;
        case PadControl::B:
        case PadControl::Y:  // the button that opened it closes it
            return MenuStep::Close;
        default:
            return MenuStep::None;
    }
}

// Returns the new presses plus at most one repeat per call, so it has to be called regularly with
// times from one steadily rising clock. A direction pressed at 1000 is passed on at once and
// repeated by the first call at or after 1000 + FirstMs, then NextMs after that call.
std::vector<plat::PadControl> PadRepeat::Presses(const std::vector<plat::PadControl>& pressed,
                                                 const std::function<bool(plat::PadControl)>& down,
                                                 double nowMs) {
    std::vector<plat::PadControl> presses = pressed;
    for (const plat::PadControl control : pressed) {
        if (IsDirection(control)) {
            // The newest direction takes over the repeating, and with several in one call the last
            // in the list does. Other buttons neither repeat nor stop a repeat.
            repeating_ = control;
            nextMs_ = nowMs + FirstMs;
        }
    }
    if (repeating_) {
        // Checked before the time, so a direction already released gives no late repeat. Another
        // direction still held does not take over; it has to be pressed again.
        if (!down(*repeating_)) {
            repeating_.reset();
        } else if (nowMs >= nextMs_) {
            // Counted from now and not from the time that was due, so after a long gap between
            // calls the missed repeats are not made up in a burst.
            nextMs_ = nowMs + NextMs;
            presses.push_back(*repeating_);
        }
    }
    return presses;
}

}  // namespace orv
