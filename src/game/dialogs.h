#pragma once
// The dialogs and the pop-up menu, described once: their controls, where each sits, its text as
// designed, what it edits and what it runs. The desktop builds its widgets from these rows and
// the browser its HTML, and both run the dialogs' rules through the forms below, so the two
// front ends never drift apart. A new switch is one row here beside its row in the settings
// table. Every text a player reads in a dialog is written here, once.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/command.h"
#include "game/controls.h"
#include "game/host.h"
#include "platform/catalogue.h"
#include "game/settings_table.h"

namespace orv {

class Game;

// A control's place in its dialog's client area, in pixels.
struct Place {
    int x, y, w, h;
};

// A dialog window: its name (the desktop's object name, the page's element ids start with it),
// its title, its client area and its font's pixel height.
struct DialogFrame {
    const char* name;
    const char* caption;
    int width, height;
    int fontPx;
};

enum class ControlKind : uint8_t {
    Button,
    CheckBox,
    RadioGroup,  // a framed column of choices under a caption
    Slider,
    Memo,      // read-only lines filling their page
    KeyTable,  // the actions with their keys and pad controls
    Label,
    Edit,    // one line of text
    Choice,  // a framed drop-down list under a caption, its items given by the form
};

// What pressing a control runs.
enum class DialogCommand : uint8_t {
    None,
    Accept,   // closes the dialog with its values (OK)
    Cancel,   // closes it without them
    Presets,  // every enabled control of its page that has a preset takes it
    Toggle,   // flips its flag; its caption tells the state
};

// What a control shows and edits: a row of the settings table (its copy in the dialog's values),
// or something of the dialog's own.
enum class Field : uint8_t {
    None,
    Switch,     // a switch (SwitchSettings)
    Wait,       // the interval (IntervalSetting), as one of the "Wait" items
    Volume,     // the sound effects' volume (VolumeSetting)
    Bindings,   // the actions' keys and pad controls (the binding rows)
    RankReset,  // the ranking reset armed for OK
    Status,     // the key page's line: what a rebinding waits for or did
    HowTo,      // the lines on how to play, written from the bindings
    Language,   // the language of the texts: not a setting of the table, never recorded
};

// ---- The options dialog "Option"

inline constexpr DialogFrame OptionsFrame = {"Form4", N_("Option"), 387, 285, 12};

inline constexpr const char* OptionsPageNames[] = {"TabSheet1", "TabSheet2", "TabSheet3"};
inline constexpr const char* OptionsPageCaptions[] = {N_("設定"), N_("操作方法"), N_("キー設定")};
inline constexpr int OptionsPageCount = 3;
inline constexpr Place OptionsPagesPlace = {0, 0, 385, 257};
inline constexpr const char* OptionsPagesName = "PageControl1";

// The "Wait" items, fastest first: item i runs the game every 20 x i + 1 ms.
inline constexpr const char* WaitCaptions[] = {N_("はやい"), N_("ややはやい"), N_("ふつう"),
                                               N_("ややおそい"), N_("おそい")};
static_assert(std::size(WaitCaptions) == WaitItemCount, "a caption for each Wait item");
// The key table's column heads: the two keys, then the pad.
inline constexpr const char* KeyColumnCaptions[] = {N_("キー1"), N_("キー2"), N_("パッド")};
inline constexpr int PadColumn = 2;

// No preset: the page's presets leave the control alone.
inline constexpr int NoPreset = -1;

struct OptionsControl {
    const char* name;  // the desktop's member (CheckBox1), the page's element id
    ControlKind kind;
    int page;  // 0..2; -1 below the pages
    Place place;
    const char* text = "";                    // the caption; a slider's spoken name
    const char* onText = nullptr;             // a toggle's caption while its flag is on
    std::span<const char* const> items = {};  // a radio group's items; a table's column heads
    Field field = Field::None;
    uint8_t Settings::*setting = nullptr;    // Field::Switch: the switch's row
    uint8_t Settings::*enabledBy = nullptr;  // disabled while this switch is off
    DialogCommand command = DialogCommand::None;
    int preset = NoPreset;   // a switch's 0 or 1, the Wait item, 1 for the default bindings
    bool isDefault = false;  // the button Enter presses
};

// The rows of each page in tab order, then the buttons below the pages.
inline constexpr OptionsControl OptionsControls[] = {
    {.name = "CheckBox1",
     .kind = ControlKind::CheckBox,
     .page = 0,
     .place = {217, 8, 81, 17},
     .text = N_("効果音ＯＮ"),
     .field = Field::Switch,
     .setting = &Settings::SoundEnabled,
     .preset = 1},
    // Ours: the sound effects' volume beside their switch.
    {.name = "TrackBar1",
     .kind = ControlKind::Slider,
     .page = 0,
     .place = {300, 8, 76, 17},
     .text = N_("効果音の音量"),
     .field = Field::Volume},
    {.name = "RadioGroup1",
     .kind = ControlKind::RadioGroup,
     .page = 0,
     .place = {5, 51, 108, 126},
     .text = N_("Wait"),
     .items = WaitCaptions,
     .field = Field::Wait,
     .preset = 1},
    {.name = "CheckBox2",
     .kind = ControlKind::CheckBox,
     .page = 0,
     .place = {6, 192, 145, 17},
     .text = N_("実行速度メーター表示"),
     .field = Field::Switch,
     .setting = &Settings::MeterEnabled,
     .preset = 0},
    // Armed by one click, disarmed by the next; the reset runs only with OK.
    {.name = "Button3",
     .kind = ControlKind::Button,
     .page = 0,
     .place = {264, 200, 99, 25},
     .text = N_("ランキング初期化"),
     .onText = N_("初期化します"),
     .field = Field::RankReset,
     .command = DialogCommand::Toggle},
    {.name = "Button4",
     .kind = ControlKind::Button,
     .page = 0,
     .place = {264, 168, 97, 25},
     .text = N_("デフォルト設定"),
     .command = DialogCommand::Presets},
    {.name = "CheckBox3",
     .kind = ControlKind::CheckBox,
     .page = 0,
     .place = {216, 29, 113, 17},
     .text = N_("階級日本語表記"),
     .field = Field::Switch,
     .setting = &Settings::JapaneseRankTitles,
     .preset = 0},
    {.name = "CheckBox4",
     .kind = ControlKind::CheckBox,
     .page = 0,
     .place = {9, 28, 97, 17},
     .text = N_("Lite実行モード"),
     .field = Field::Switch,
     .setting = &Settings::LiteMode,
     .preset = 1},
    // Without every story picture the scenes stay skipped: then it shows that and is disabled.
    {.name = "CheckBox5",
     .kind = ControlKind::CheckBox,
     .page = 0,
     .place = {217, 63, 154, 17},
     .text = N_("ビジュアルシーンスキップ"),
     .field = Field::Switch,
     .setting = &Settings::SceneSkip,
     .enabledBy = &Settings::ScenesPresent,
     .preset = 0},
    // Ours: the language of the texts. Its items are the form's: "Automatic" (the system's
    // language), the texts as designed, then each catalogue present, by its own name.
    {.name = "LanguageBox",
     .kind = ControlKind::Choice,
     .page = 0,
     .place = {217, 90, 154, 46},
     .text = N_("Language"),
     .field = Field::Language},
    {.name = "Memo1",
     .kind = ControlKind::Memo,
     .page = 1,
     .place = {0, 0, 0, 0},  // fills the page
     .field = Field::HowTo},
    // Ours: the player's own keys and pad controls.
    {.name = "KeyTable",
     .kind = ControlKind::KeyTable,
     .page = 2,
     .place = {2, 2, 377, 180},
     .items = KeyColumnCaptions,
     .field = Field::Bindings,
     .preset = 1},
    {.name = "KeyStatus",
     .kind = ControlKind::Label,
     .page = 2,
     .place = {4, 186, 375, 18},
     .field = Field::Status},
    // Beside the pad column: what the pad does besides its buttons.
    {.name = "CheckBox6",
     .kind = ControlKind::CheckBox,
     .page = 2,
     .place = {6, 210, 180, 17},
     .text = N_("パッドを振動させる"),
     .field = Field::Switch,
     .setting = &Settings::PadRumble,
     .preset = 1},
    // The defaults of this page, as "デフォルト設定" gives those of the first one.
    {.name = "KeyDefaults",
     .kind = ControlKind::Button,
     .page = 2,
     .place = {264, 206, 110, 25},
     .text = N_("デフォルトに戻す"),
     .command = DialogCommand::Presets},
    {.name = "Button1",
     .kind = ControlKind::Button,
     .page = -1,
     .place = {232, 258, 73, 25},
     .text = N_("OK"),
     .command = DialogCommand::Accept,
     .isDefault = true},
    {.name = "Button2",
     .kind = ControlKind::Button,
     .page = -1,
     .place = {312, 258, 65, 25},
     .text = N_("Cancel"),
     .command = DialogCommand::Cancel},
};
inline constexpr int OptionsControlCount = static_cast<int>(std::size(OptionsControls));

// The index of a control by its name; -1 for none.
int OptionsControlIndex(std::string_view name);
// Where a control may end at the most: a check box or button whose translated caption is wider
// than its place grows to the right up to the next control beside it, or the page's edge.
int RightEdgeOfRoom(int control);

// The key page's lines, one per action in Action order, and the pad's controls as shown.
inline constexpr const char* ActionLabels[] = {
    N_("旋回 左"),   N_("旋回 右"),    N_("スピードアップ"),       N_("スピードダウン"),
    N_("微調整 左"), N_("微調整 右"),  N_("レーザー発射"),         N_("ミサイル発射"),
    N_("ポーズ"),    N_("オプション"), N_("マウスカーソルOn/Off"),
};
static_assert(std::size(ActionLabels) == ActionCount, "one key page line per action");
inline constexpr const char* PadControlLabels[] = {
    NC_("pad control", "A"),          NC_("pad control", "B"),
    NC_("pad control", "X"),          NC_("pad control", "Y"),
    NC_("pad control", "Back"),       NC_("pad control", "Start"),
    NC_("pad control", "LB"),         NC_("pad control", "RB"),
    NC_("pad control", "D-pad up"),   NC_("pad control", "D-pad down"),
    NC_("pad control", "D-pad left"), NC_("pad control", "D-pad right"),
    NC_("pad control", "Stick left"), NC_("pad control", "Stick right"),
    NC_("pad control", "Stick up"),   NC_("pad control", "Stick down"),
};
static_assert(std::size(PadControlLabels) == plat::PadControlCount, "one label per pad control");
std::string_view ActionLabel(Action action);
std::string_view PadControlLabel(plat::PadControl control);

// What the key page's line says.
struct KeyPageTexts {
    const char* waitForKey;  // a key's cell was chosen
    const char* waitForPad;  // a pad's cell was chosen with the pad's A
    const char* swapped;     // a key or pad control (%1$s) swapped with an action's (%2$s)
    const char* none;        // a place with nothing bound
};
inline constexpr KeyPageTexts KeyPageText = {
    N_("新しいキーを押してください（Escでキャンセル）"),
    N_("パッドのボタンを押してください（Escでキャンセル）"),
    N_("%1$s は %2$s と入れ替えました"),
    "-",
};

// The lines on how to play ("操作方法"), as designed for the default keys. A piece that names
// keys gives the action places it stands for: while those keep their default keys, and the
// keyboard prints those keys as a US one does, the designed text stands; otherwise the piece
// names the keys now bound, as the key page shows them.
struct KeySlot {
    Action action;
    int place;  // 0 or 1: the first or second key
};
struct HowToPiece {
    int line;  // 0..15
    const char* text;
    std::span<const KeySlot> keys = {};
};
inline constexpr int HowToLineCount = 16;
// Half-width and full-width brackets and digits are mixed on purpose: this is how the page reads.
inline constexpr KeySlot TurnKeypad[] = {{Action::TurnLeft, 0}, {Action::TurnRight, 0}};
inline constexpr KeySlot TurnArrows[] = {{Action::TurnLeft, 1}, {Action::TurnRight, 1}};
inline constexpr KeySlot TrimKeypad[] = {{Action::TrimLeft, 0}, {Action::TrimRight, 0}};
inline constexpr KeySlot TrimLetters[] = {{Action::TrimLeft, 1}, {Action::TrimRight, 1}};
inline constexpr KeySlot FasterKeypad[] = {{Action::Faster, 0}};
inline constexpr KeySlot FasterArrow[] = {{Action::Faster, 1}};
inline constexpr KeySlot SlowerKeypad[] = {{Action::Slower, 0}};
inline constexpr KeySlot SlowerArrow[] = {{Action::Slower, 1}};
inline constexpr KeySlot LasersFirst[] = {{Action::Lasers, 0}};
inline constexpr KeySlot LasersSecond[] = {{Action::Lasers, 1}};
inline constexpr KeySlot MissilesFirst[] = {{Action::Missiles, 0}};
inline constexpr KeySlot MissilesSecond[] = {{Action::Missiles, 1}};
inline constexpr KeySlot PauseKeys[] = {{Action::Pause, 0}, {Action::Pause, 1}};
inline constexpr KeySlot OptionsKeys[] = {{Action::Options, 0}, {Action::Options, 1}};
inline constexpr KeySlot CursorKeys[] = {{Action::Cursor, 0}, {Action::Cursor, 1}};
inline constexpr HowToPiece HowToPieces[] = {
    {1, N_("   旋回： ")},
    {1, N_("テンキー[１] [３]"), TurnKeypad},
    {1, N_(" or ")},
    {1, N_("カーソル左右"), TurnArrows},
    {2, N_("微調整： ")},
    {2, N_("テンキー[４] [6]"), TrimKeypad},
    {2, N_(" ｏｒ ")},
    {2, N_("[Ａ] [Ｓ]"), TrimLetters},
    {4, N_(" スピードアップ： ")},
    {4, N_("テンキー[５]"), FasterKeypad},
    {4, N_(" ｏｒ ")},
    {4, N_("カーソル上"), FasterArrow},
    {5, N_("           ダウン： ")},
    {5, N_("テンキー［２］"), SlowerKeypad},
    {5, N_(" ｏｒ ")},
    {5, N_("カーソル下"), SlowerArrow},
    {7, N_("  レーザー発射： ")},
    {7, N_("[Ｍ]"), LasersFirst},
    {7, N_(" ｏｒ ")},
    {7, N_("[Ｘ]"), LasersSecond},
    {9, N_("  ミサイル発射： ")},
    {9, N_("[Ｎ]"), MissilesFirst},
    {9, N_(" ｏｒ ")},
    {9, N_("[Ｚ]"), MissilesSecond},
    {11, N_("ポーズ：")},
    {11, N_("[P]"), PauseKeys},
    {12, N_("オプション：")},
    {12, N_("[O]"), OptionsKeys},
    {13, N_("マウスカーソルOn/Off：")},
    {13, N_("［Delete］"), CursorKeys},
    {15, N_("     マウス右クリックでポップアップメニューが出ます。")},
};

// The name a key carries on the player's keyboard ("," for the key a US keyboard prints M on,
// under a French layout); empty where the front end cannot tell, and the built-in name stands.
using KeyNamer = std::function<std::string(KeyCode)>;
// The name the dialogs show for a key: the printed one where known, else the built-in one.
std::string ShownKeyName(const KeyNamer& printed, KeyCode code);
// A text of the description as the player reads it: its translation in texts, else as designed
// (no catalogue: as designed).
std::string_view Translated(const plat::Catalogue* texts, std::string_view text);
// The sixteen lines on how to play under these bindings, in the language of texts.
std::vector<std::string> HowToLines(const Bindings& bindings, const KeyNamer& printed,
                                    const plat::Catalogue* texts = nullptr);

// The options dialog's rules, whichever front end draws it. It edits a copy of the settings
// through the table's rows. Like the dialog's controls it keeps the Wait item between openings:
// an interval that is none of the items leaves the one chosen at the last closing selected, and
// OK applies it.
class OptionsForm {
  public:
    explicit OptionsForm(KeyNamer printed = {});

    // The catalogue the dialog's texts are shown from: the game's, which follows the player's
    // language (nullptr: as designed). Every text the form hands out is translated; the front
    // ends translate the description's fixed texts (captions, items, column heads) with Tr.
    void SetTexts(const plat::Catalogue* texts) { texts_ = texts; }
    std::string_view Tr(std::string_view text) const { return Translated(texts_, text); }

    // Filled from the game's values, on the first page, the ranking reset idle, nothing waited for.
    void Open(const OptionsDialogState& state);
    // The Wait item selected; -1 for none.
    int WaitItem() const { return waitItem_; }
    // The values, as OK hands them back.
    const OptionsDialogState& Values() const { return values_; }
    int Page() const { return page_; }
    void ShowPage(int page);

    // The player set a check box (0 or 1), a Wait item, the slider, a choice's item.
    void Set(int control, int value);
    // The player pressed a button; Accept and Cancel say how the dialog ends.
    enum class Outcome : uint8_t { Open, Accepted, Cancelled };
    Outcome Press(int control);

    // What a control shows: its value (a switch or the reset 0 or 1, the Wait item or -1, the
    // volume, a choice's item or -1), whether it takes input, its caption, the items of a radio
    // group or a choice.
    int Value(int control) const;
    bool Enabled(int control) const;
    std::string Text(int control) const;
    std::vector<std::string> Items(int control) const;

    // The key page. A key's cell chosen (a click, Enter) waits for the next key pressed, which
    // takes its place; a key bound elsewhere swaps places, and the status line says so. A pad's
    // cell chosen steps to the next pad control; the pad's A on it waits for the control pressed
    // next. Escape cancels a wait.
    void ChooseCell(int row, int column);
    void ChoosePadCell(int row);
    bool WaitsForKey() const { return keyRow_ >= 0; }
    bool WaitsForPad() const { return padRow_ >= 0; }
    // A key pressed while the key page waits; true when it was taken (bound or cancelled).
    bool KeyPressed(KeyCode code);
    // A pad control pressed while it waits for one; true when taken.
    bool PadPressed(plat::PadControl control);
    void CancelWait();
    std::string CellText(int row, int column) const;
    const std::string& Status() const { return status_; }
    std::vector<std::string> HowTo() const {
        return HowToLines(values_.bindings, printed_, texts_);
    }

    // The key names change with the keyboard layout: a front end that learns of a new one
    // says so here.
    void SetKeyNamer(KeyNamer printed) { printed_ = std::move(printed); }

  private:
    void Rebound(const std::string& name, std::optional<Action> other);

    KeyNamer printed_;
    const plat::Catalogue* texts_ = nullptr;
    OptionsDialogState values_;
    int page_ = 0;
    int waitItem_ = -1;
    int keyRow_ = -1;
    int keyPlace_ = 0;
    int padRow_ = -1;
    std::string status_;
};

// ---- The name entry "NameEntry"

inline constexpr DialogFrame NameEntryFrame = {"Form3", N_("NameEntry"), 189, 56, 12};

struct NameEntryControl {
    const char* name;
    ControlKind kind;
    Place place;
    const char* text;
    int fontPx;
    bool bold = false;
};
inline constexpr NameEntryControl NameEntryControls[] = {
    // Its caption becomes "Rank In N" before each entry.
    {"Panel1", ControlKind::Label, {11, 4, 105, 17}, N_("Name Entry"), 16},
    {"Edit1", ControlKind::Edit, {16, 24, 97, 27}, "", 19},
    {"Button1", ControlKind::Button, {120, 24, 65, 25}, N_("OK"), 16, true},
};
inline constexpr int NameMaxLength = 6;  // characters typed
// TRANSLATORS: over the name entry: the place 1..5 the new result takes in the ranking.
inline constexpr const char* RankCaption = N_("Rank In %d");

// The letter picker below the name, so a name can be entered with a pad alone: plain ASCII
// only, every cell storable in the settings file's code page and none a character the settings
// file or a recording's header treats specially.
enum class LetterCellKind : uint8_t { Character, Delete, Ok };
struct LetterCell {
    const char* label;  // nullptr: the character itself
    LetterCellKind kind;
    char character;
    int column;  // the first column it covers
    int span;    // how many columns it covers
};
inline constexpr int LetterColumns = 13;
inline constexpr int LetterCellWidth = 14;
inline constexpr int LetterCellHeight = 16;
inline constexpr int LetterInset = 2;  // the frame round the field and a pixel of air inside it
inline constexpr int LetterPickerTop = 56;
inline constexpr int LetterPickerBottomMargin = 4;
inline constexpr const char* LetterRows[] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm",
                                             "nopqrstuvwxyz", "0123456789.-!", "?&"};
// The last row goes on after its characters with these.
inline constexpr LetterCell LetterKeys[] = {
    {N_("Space"), LetterCellKind::Character, ' ', 2, 3},
    {N_("Del"), LetterCellKind::Delete, '\0', 5, 4},
    {N_("OK"), LetterCellKind::Ok, '\0', 9, 4},
};

// A cell's label in the language of texts.
std::string LetterLabel(const LetterCell& cell, const plat::Catalogue* texts = nullptr);

enum class Direction : uint8_t { Up, Down, Left, Right };

// The picker's grid and its highlight.
class LetterGrid {
  public:
    LetterGrid();
    const std::vector<std::vector<LetterCell>>& Rows() const { return rows_; }
    int Row() const { return row_; }
    int Index() const { return index_; }
    const LetterCell& Current() const { return rows_[row_][index_]; }
    // Moves the highlight one cell, wrapping round at the edges; up and down keep aiming for
    // the same column across wide cells and short rows.
    void Move(Direction direction);
    void Select(int row, int index);
    void Reset();
    // The whole picker's size and a cell's place in it.
    int Width() const;
    int Height() const;
    Place CellPlace(int row, int index) const;

  private:
    int IndexAtColumn(int row, int column) const;

    std::vector<std::vector<LetterCell>> rows_;
    int row_ = 0;
    int index_ = 0;
    int column_ = 0;
};

// The name entry's rules: OK is enabled by the first change of the text and stays enabled; the
// emptying before a new entry counts as a change when the field still held the last name; a
// name closed empty is asked again with OK as it was.
class NameEntryForm {
  public:
    // The catalogue its caption is shown from (see OptionsForm::SetTexts).
    void SetTexts(const plat::Catalogue* texts) { texts_ = texts; }
    std::string_view Tr(std::string_view text) const { return Translated(texts_, text); }
    // Before an entry ("Rank In 2"); nothing changes on a re-ask after an empty answer.
    void Prepare(const std::string& caption);
    // The text after the player changed it, without control characters (a pasted line break),
    // and OK enabled.
    std::string Edited(const std::string& text);
    // The text the dialog closed with; an empty one makes the next Prepare a re-ask.
    void Closed(const std::string& text);
    // Translated; a caption prepared by the game ("Rank In 2") comes translated already.
    std::string Caption() const { return std::string(Tr(caption_)); }
    const std::string& Text() const { return text_; }
    bool OkEnabled() const { return okEnabled_; }
    LetterGrid& Picker() { return picker_; }
    const LetterGrid& Picker() const { return picker_; }

    // What a pad control does while the picker shows: the d-pad moves the highlight, A takes
    // the highlighted cell, B deletes the character before the cursor, Start confirms as OK.
    struct PadStep {
        enum Kind : uint8_t { Nothing, Moved, Insert, Delete, Confirm } kind = Nothing;
        char character = '\0';
    };
    PadStep PadPressed(plat::PadControl control);
    // The picker's cell taken (by A or a click).
    PadStep Take() const;

  private:
    const plat::Catalogue* texts_ = nullptr;
    std::string caption_ = NameEntryControls[0].text;
    std::string text_;
    bool okEnabled_ = false;
    bool reasking_ = false;
    LetterGrid picker_;
};

// The text without control characters (C0, DEL and C1), as a name may hold none.
std::string WithoutControlCharacters(const std::string& utf8);

// ---- The quit question

struct QuestionText {
    const char* caption;
    const char* text;
    const char* yes;  // the browser's buttons; the desktop shows its toolkit's own Yes and No
    const char* no;
};
inline constexpr QuestionText QuitQuestion = {N_("アプリケーションの終了"), N_("終了しますか？"),
                                              N_("Yes"), N_("No")};

// ---- The pop-up menu "PopupMenu1"

enum class MenuItem : uint8_t { Option, Pause, GameOver, End };
struct MenuRow {
    const char* name;  // nullptr: a separator
    const char* text;
    MenuItem item;
    bool checkable;
};
inline constexpr const char* PopupMenuName = "PopupMenu1";
inline constexpr MenuRow MenuRows[] = {
    {"Option", N_("Opiton(O)"), MenuItem::Option, false},
    {nullptr, nullptr, MenuItem::Option, false},
    {"Pause1", N_("Pause(P)"), MenuItem::Pause, true},
    {nullptr, nullptr, MenuItem::Option, false},
    {"GameOver1", N_("GameOver"), MenuItem::GameOver, false},
    {"End1", N_("End"), MenuItem::End, false},
};
// The command an item gives the run (Option and Pause as the O and P keys, and recorded as
// them); End has none: it closes the window, through the quit question.
std::optional<Command> MenuCommand(MenuItem item);
bool MenuItemEnabled(const Game& game, MenuItem item);
bool MenuItemChecked(const Game& game, MenuItem item);

// ---- The pad in the dialogs and the menu
// So the whole program can be used with a pad alone. While a dialog or the menu is up the game
// does not read the pad; its presses move about the dialog instead:
//   d-pad or left stick   up / down: the previous / next control, item of a radio group, row of
//                         a table, item of the menu
//                         left / right: a slider's value, the page tabs, a table's column;
//                         elsewhere the previous / next control
//   A                     what Space or Return does on the control with the focus
//   B                     what Escape does (Cancel, No, the menu closed)
//   Start                 the default button
//   shoulder buttons      the previous / next page
// A direction held down comes again, like a held key. What the pad holds when a dialog or the
// menu opens or closes does nothing until it is let go and pressed again.

// The control with the focus, as far as the pad is concerned.
enum class FocusKind : uint8_t { Other, Button, Radio, Slider, Pages, Table };

enum class NavStep : uint8_t {
    None,
    FocusPrevious,  // as Shift+Tab
    FocusNext,      // as Tab
    ItemPrevious,   // within a radio group or a table's rows; at its first, as FocusPrevious
    ItemNext,       // at its last, as FocusNext
    Less,           // a slider's value by a page
    More,
    Left,  // the arrow keys on the page tabs or a table
    Right,
    Press,    // Space or Return on the control
    Cancel,   // Escape
    Default,  // the default button, whatever has the focus
    PagePrevious,
    PageNext,
};
NavStep DialogPadStep(plat::PadControl control, FocusKind focus);

enum class MenuStep : uint8_t { None, Up, Down, Left, Right, Pick, Close };
// Y, which opens the menu, closes it too.
MenuStep MenuPadStep(plat::PadControl control);

// The stick steers as the d-pad does.
plat::PadControl AsDpad(plat::PadControl control);
bool IsDirection(plat::PadControl control);

// The pad's presses while a dialog or the menu is up, with a held direction coming again.
class PadRepeat {
  public:
    static constexpr double FirstMs = 400;  // as a held key's auto-repeat
    static constexpr double NextMs = 100;
    // The presses since the last call (as the pad reported them) and the repeats now due;
    // down tells whether a control is still held.
    std::vector<plat::PadControl> Presses(const std::vector<plat::PadControl>& pressed,
                                          const std::function<bool(plat::PadControl)>& down,
                                          double nowMs);
    void Reset() { repeating_.reset(); }

  private:
    std::optional<plat::PadControl> repeating_;  // the direction held, as pressed
    double nextMs_ = 0;
};

}  // namespace orv
