// The dialogs' description and rules without any toolkit: the rows themselves, the options
// dialog's presets, toggle and key page, the lines on how to play under other keys and other
// keyboards, the name entry's OK rule and its letter grid.
#include "game/dialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/dialogs_json.h"
#include "platform/language.h"
#include "support/fake_host.h"

namespace {

using orv::Action;
using orv::OptionsControl;
using orv::OptionsControls;
using orv::OptionsForm;
using plat::PadControl;

// Finds a control by its name in the description. A wrong name is reported but does not stop the
// test, since a function that returns a value cannot use the ASSERT macros; the caller then goes
// on with -1.
int Control(const char* name) {
    const int i = orv::OptionsControlIndex(name);
    EXPECT_GE(i, 0) << name;
    return i;
}

TEST(DialogRows, EveryControlIsWhereItsDialogCanShowIt) {
    std::set<std::string> names;
    for (const OptionsControl& c : OptionsControls) {
        // Controls are looked up by name, so a second one with the same name could not be reached.
        EXPECT_TRUE(names.insert(c.name).second) << "two controls named " << c.name;
        EXPECT_GE(c.page, -1) << c.name;
        EXPECT_LT(c.page, orv::OptionsPageCount) << c.name;
        // Page -1 means the dialog's frame outside the pages. Such a control is measured against
        // the whole frame, the others against the smaller area the pages have.
        const orv::Place area =
            c.page < 0 ? orv::Place{0, 0, orv::OptionsFrame.width, orv::OptionsFrame.height}
                       : orv::OptionsPagesPlace;
        EXPECT_LE(c.place.x + c.place.w, area.w) << c.name;
        EXPECT_LE(c.place.y + c.place.h, area.h) << c.name;
        // These three rules hold in both directions. A switch needs a setting to write to and
        // nothing else may carry one; likewise a second caption belongs only to a toggle, and the
        // radio group only to the waiting time.
        EXPECT_EQ(c.field == orv::Field::Switch, c.setting != nullptr) << c.name;
        EXPECT_EQ(c.command == orv::DialogCommand::Toggle, c.onText != nullptr) << c.name;
        EXPECT_EQ(c.kind == orv::ControlKind::RadioGroup, c.field == orv::Field::Wait) << c.name;
    }
    EXPECT_EQ(orv::OptionsControlIndex("nothing"), -1);
    // Each page that has presets has the button that puts them in.
    for (int page = 0; page < orv::OptionsPageCount; ++page) {
        bool presets = false;
        bool button = false;
        for (const OptionsControl& c : OptionsControls) {
            presets |= c.page == page && c.preset != orv::NoPreset;
            button |= c.page == page && c.command == orv::DialogCommand::Presets;
        }
        // Equality also catches the opposite case, a presets button on a page where it would
        // change nothing.
        EXPECT_EQ(presets, button) << "page " << page;
    }
}

// Presses each page's presets button on a state that differs from the presets of both pages. A
// value that changed shows that its page was filled, one that stayed shows that the other page was
// left alone.
TEST(OptionsForm, PresetsFillTheirOwnPageOnly) {
    struct Case {
        const char* button;
        bool skipEnabled;
    };
    for (const Case c :
         {Case{"Button4", true}, Case{"Button4", false}, Case{"KeyDefaults", true}}) {
        OptionsForm form;
        orv::OptionsDialogState state =
            orvtest::DialogState(4, false, true, true, false, true, c.skipEnabled);
        // The rumble and the bindings belong to the key page's presets. The volume has none, so it
        // must survive both buttons.
        state.settings.PadRumble = 0;
        state.settings.SoundVolume = 30;
        orv::BindKey(state.bindings, Action::Lasers, 0, 65);
        form.Open(state);
        // Starts a wait for a key, so that the checks on WaitsForKey and Status below show that
        // the press ends it.
        form.ChooseCell(0, 0);
        EXPECT_EQ(form.Press(Control(c.button)), OptionsForm::Outcome::Open);
        const orv::OptionsDialogState& v = form.Values();
        const bool first = std::string(c.button) == "Button4";
        SCOPED_TRACE(c.button + std::string(c.skipEnabled ? " skip enabled" : " skip disabled"));
        // The form opened with 81 ms; the first page's preset is 21 ms.
        EXPECT_EQ(v.interval, first ? 21 : 81);
        EXPECT_EQ(v.settings.SoundEnabled, first ? 1 : 0);
        EXPECT_EQ(v.settings.MeterEnabled, first ? 0 : 1);
        EXPECT_EQ(v.settings.JapaneseRankTitles, first ? 0 : 1);
        EXPECT_EQ(v.settings.LiteMode, first ? 1 : 0);
        // A disabled scene skip keeps its state.
        EXPECT_EQ(v.settings.SceneSkip, first && c.skipEnabled ? 0 : 1);
        EXPECT_EQ(v.settings.PadRumble, first ? 0 : 1);
        // Under Button4 the lasers must still be on Space, so the bindings may not equal the
        // defaults.
        EXPECT_EQ(v.bindings == orv::DefaultBindings(), !first);
        EXPECT_EQ(v.settings.SoundVolume, 30);
        EXPECT_FALSE(form.WaitsForKey());
        EXPECT_EQ(form.Status(), "");
    }
}

TEST(OptionsForm, TheRankingResetTogglesItsCaptionAndEachOpeningStartsIdle) {
    OptionsForm form;
    const int reset = Control("Button3");
    orv::OptionsDialogState state;
    // A request left over in the state passed in must not count: Open clears it, and the caption
    // starts idle.
    state.rankResetRequested = true;
    form.Open(state);
    EXPECT_EQ(form.Text(reset), "ランキング初期化");
    // The press only records a wish in the form's values, and the next one takes it back. Three
    // presses therefore leave it set when OK is pressed.
    form.Press(reset);
    EXPECT_TRUE(form.Values().rankResetRequested);
    EXPECT_EQ(form.Text(reset), "初期化します");
    form.Press(reset);
    EXPECT_EQ(form.Text(reset), "ランキング初期化");
    form.Press(reset);
    EXPECT_EQ(form.Press(Control("Button1")), OptionsForm::Outcome::Accepted);
    // Accepting does not clear the request, so whoever opened the dialog can still read it after
    // it closes.
    EXPECT_TRUE(form.Values().rankResetRequested);
    form.Open(state);
    EXPECT_FALSE(form.Values().rankResetRequested);
    EXPECT_EQ(form.Press(Control("Button2")), OptionsForm::Outcome::Cancelled);
}

TEST(OptionsForm, AnIntervalOfNoItemKeepsTheLastChoiceAndADisabledBoxTakesNothing) {
    OptionsForm form;
    orv::OptionsDialogState state;  // 20 ms: none of the items
    form.Open(state);
    // -1 tells the front end to show no item as chosen.
    EXPECT_EQ(form.Value(Control("RadioGroup1")), -1);
    EXPECT_EQ(form.Values().interval, 20) << "no item chosen: the interval stays";
    form.Set(Control("RadioGroup1"), 3);
    // The item's number is turned into its time: item 3 stands for 61 ms, and item 0 further down
    // for 1 ms.
    EXPECT_EQ(form.Values().interval, 61);
    // The state still says 20 ms. As that matches no item, the form falls back on item 3 from
    // before, and this time the interval follows it.
    form.Open(state);
    EXPECT_EQ(form.Value(Control("RadioGroup1")), 3);
    EXPECT_EQ(form.Values().interval, 61) << "the item kept from the last closing counts";
    state.interval = 1;
    form.Open(state);
    EXPECT_EQ(form.Value(Control("RadioGroup1")), 0);

    // Without scenes the skip box is disabled. Set must then leave the value alone, even if a
    // front end passes a change on.
    state.settings.ScenesPresent = 0;
    state.settings.SceneSkip = 1;
    form.Open(state);
    EXPECT_FALSE(form.Enabled(Control("CheckBox5")));
    form.Set(Control("CheckBox5"), 0);
    EXPECT_EQ(form.Values().settings.SceneSkip, 1);
    // A value beyond the slider's range is cut to its end and not refused.
    form.Set(Control("TrackBar1"), 250);
    EXPECT_EQ(form.Values().settings.SoundVolume, orv::MaxVolume);
}

TEST(OptionsForm, TheKeyPageWaitsForAKeySwapsAClashAndSaysSo) {
    OptionsForm form;
    form.Open({});
    const int lasers = static_cast<int>(Action::Lasers);
    // The result says whether the form used the key. A front end needs it to know if the key may
    // still do its usual work.
    EXPECT_FALSE(form.KeyPressed(65)) << "no key is waited for";
    form.ChooseCell(lasers, 0);
    EXPECT_TRUE(form.WaitsForKey());
    EXPECT_EQ(form.Status(), "新しいキーを押してください（Escでキャンセル）");
    // Escape is used up by ending the wait and is never bound, so the cell keeps its M.
    EXPECT_TRUE(form.KeyPressed(orv::keycode::Escape));
    EXPECT_EQ(form.Status(), "");
    EXPECT_EQ(form.CellText(lasers, 0), "M");

    form.ChooseCell(lasers, 1);
    EXPECT_TRUE(form.KeyPressed(57));  // N, the missiles' key
    // The second place of the lasers held X and takes N from the missiles' first place, which gets
    // X in return. The status names the key and the action it was taken from.
    EXPECT_EQ(form.Status(), "N は ミサイル発射 と入れ替えました");
    EXPECT_EQ(form.CellText(lasers, 1), "N");
    EXPECT_EQ(form.CellText(static_cast<int>(Action::Missiles), 0), "X");

    // A page turned away ends the wait.
    form.ChooseCell(lasers, 0);
    // Otherwise a key pressed on another page would still be bound to a cell the player no longer
    // sees.
    form.ShowPage(1);
    EXPECT_FALSE(form.WaitsForKey());
}

TEST(OptionsForm, PadCellsStepOrWaitForThePadsControl) {
    OptionsForm form;
    form.Open({});
    const int lasers = static_cast<int>(Action::Lasers);
    const int missiles = static_cast<int>(Action::Missiles);
    EXPECT_EQ(form.CellText(lasers, orv::PadColumn), "A");
    form.ChooseCell(lasers, orv::PadColumn);  // A steps on to B, the missiles' button
    EXPECT_EQ(form.CellText(lasers, orv::PadColumn), "B");
    EXPECT_EQ(form.CellText(missiles, orv::PadColumn), "A");
    EXPECT_EQ(form.Status(), "B は ミサイル発射 と入れ替えました");

    // This is the second way to set a pad cell: it waits for a press on the pad, where ChooseCell
    // steps on at once.
    form.ChoosePadCell(lasers);
    EXPECT_EQ(form.Status(), "パッドのボタンを押してください（Escでキャンセル）");
    EXPECT_FALSE(form.KeyPressed(57)) << "only Escape reaches a wait for the pad";
    // No action names X, so the lasers take it without a swap.
    EXPECT_TRUE(form.PadPressed(PadControl::X));
    EXPECT_EQ(form.CellText(lasers, orv::PadColumn), "X");
    // The press before ended the wait, so this one is not used and binds nothing.
    EXPECT_FALSE(form.PadPressed(PadControl::Y));
    EXPECT_EQ(form.CellText(static_cast<int>(Action::Cursor), orv::PadColumn), "-");
}

// The printed names of a French keyboard where they differ from a US one.
std::string French(orv::KeyCode code) {
    // Only the keys that differ are listed. For the others the empty text makes the caller use the
    // US name, which is how 87 still comes out as "KP 1".
    const std::map<orv::KeyCode, std::string> names = {{24, "A"}, {25, "Z"}, {38, "Q"},
                                                       {47, "M"}, {52, "W"}, {58, ","}};
    const auto found = names.find(code);
    return found == names.end() ? "" : found->second;
}

TEST(HowTo, TheDesignedLinesStandForTheDefaultsOnAUsKeyboard) {
    // The text is compared byte for byte, so its mix of wide and narrow letters and its spacing
    // are part of the expectation. Other tests pick lines by their index in this list: 1 is
    // turning, 7 the lasers, 9 the missiles.
    const std::vector<std::string> designed = {
        "",
        "   旋回： テンキー[１] [３] or カーソル左右",
        "微調整： テンキー[４] [6] ｏｒ [Ａ] [Ｓ]",
        "",
        " スピードアップ： テンキー[５] ｏｒ カーソル上",
        "           ダウン： テンキー［２］ ｏｒ カーソル下",
        "",
        "  レーザー発射： [Ｍ] ｏｒ [Ｘ]",
        "",
        "  ミサイル発射： [Ｎ] ｏｒ [Ｚ]",
        "",
        "ポーズ：[P]",
        "オプション：[O]",
        "マウスカーソルOn/Off：［Delete］",
        "",
        "     マウス右クリックでポップアップメニューが出ます。",
    };
    EXPECT_EQ(orv::HowToLines(orv::DefaultBindings(), {}), designed);
    // A front end that names every key as a US keyboard does changes nothing.
    EXPECT_EQ(orv::HowToLines(orv::DefaultBindings(), orv::KeyCodeName), designed);
}

TEST(HowTo, RebindingsAndOtherKeyboardsNameTheKeysNowBound) {
    struct Case {
        const char* what;
        std::function<void(orv::Bindings&)> change;
        orv::KeyNamer printed;
        int line;
        const char* text;
    };
    // A place that still prints its default key keeps the designed wide letter, and a changed one
    // is named in narrow letters. Keys described as a pair change together: with TurnRight's arrow
    // moved to D, the phrase for both arrows becomes "[Left] [D]", and under AZERTY trim becomes
    // "[Q] [S]" although S is unchanged.
    const Case cases[] = {
        {"lasers on the comma key",
         [](orv::Bindings& b) { orv::BindKey(b, Action::Lasers, 0, 59); },
         {},
         7,
         "  レーザー発射： [,] ｏｒ [Ｘ]"},
        {"a swap changes both lines",
         [](orv::Bindings& b) { orv::BindKey(b, Action::Lasers, 1, 57); },
         {},
         9,
         "  ミサイル発射： [X] ｏｒ [Ｚ]"},
        {"one of a pair",
         [](orv::Bindings& b) { orv::BindKey(b, Action::TurnRight, 1, 40); },
         {},
         1,
         "   旋回： テンキー[１] [３] or [Left] [D]"},
        {"a second pause key",
         [](orv::Bindings& b) { orv::BindKey(b, Action::Pause, 1, 65); },
         {},
         11,
         "ポーズ：[P] [Space]"},
        {"a place left empty",
         [](orv::Bindings& b) {
             // Written directly, since the case needs both places empty and no other action
             // changed.
             b[Action::Cursor].keys = {0, 0};
         },
         {},
         13,
         "マウスカーソルOn/Off：-"},
        {"AZERTY: the defaults' letters as printed", [](orv::Bindings&) {}, French, 7,
         "  レーザー発射： [,] ｏｒ [Ｘ]"},
        {"AZERTY: Z's place prints W", [](orv::Bindings&) {}, French, 9,
         "  ミサイル発射： [Ｎ] ｏｒ [W]"},
        {"AZERTY: trim", [](orv::Bindings&) {}, French, 2,
         "微調整： テンキー[４] [6] ｏｒ [Q] [S]"},
    };
    for (const Case& c : cases) {
        orv::Bindings b = orv::DefaultBindings();
        c.change(b);
        // at() throws if the list has become shorter than the index, so a missing line fails the
        // test and is not read past the end.
        EXPECT_EQ(orv::HowToLines(b, c.printed).at(static_cast<size_t>(c.line)), c.text) << c.what;
    }
}

TEST(OptionsForm, KeyCellsAndTheHowToPageUseThePrintedNames) {
    OptionsForm form(French);
    form.Open({});
    const int lasers = static_cast<int>(Action::Lasers);
    EXPECT_EQ(form.CellText(lasers, 0), ",");
    EXPECT_EQ(form.CellText(static_cast<int>(Action::TurnLeft), 0), "KP 1");
    form.ChooseCell(lasers, 0);
    // Code 24 is bound to nothing by default, so no swap comes into it. The cell must show what is
    // printed on the key, not the US name Q.
    form.KeyPressed(24);  // the key printed A
    EXPECT_EQ(form.CellText(lasers, 0), "A");
    // The same naming function feeds the cells and the lines on how to play, and the lines follow
    // a change at once.
    EXPECT_EQ(form.HowTo().at(7), "  レーザー発射： [A] ｏｒ [Ｘ]");
}

// The English catalogue as the build made it.
plat::Catalogue English() {
    plat::Catalogue texts;
    std::string error;
    // Needs the catalogue that the build puts under the binary folder. If it cannot be read, the
    // test fails here with the reason but still goes on to its other checks.
    EXPECT_TRUE(texts.LoadFile(
        plat::CataloguePath(std::string(ORVALIS_BINARY_DIR) + "/locale/", "en"), &error))
        << error;
    return texts;
}

// Every text a front end takes from the forms comes out in the catalogue's language: captions,
// items, the key page's cells and line, the lines on how to play; the language choice offers
// the languages by their own names and stands on the one in force.
TEST(OptionsForm, EveryTextComesOutInTheLanguageOfItsCatalogue) {
    const plat::Catalogue texts = English();
    OptionsForm form;
    // The form is given a pointer, and the catalogue is declared before the form so that it
    // outlives it.
    form.SetTexts(&texts);
    orv::OptionsDialogState state;
    state.language = "en";
    // Each pair is a language code and the name to show. The choice works with the position in
    // this list, the state with the code.
    state.languages = {{"auto", "Automatic"}, {"ja", "日本語"}, {"en", "English"}};
    form.Open(state);
    struct Shown {
        const char* control;
        std::string text;
    };
    const Shown shown[] = {
        {"CheckBox1", "Sound"},          {"CheckBox5", "Skip the story scenes"},
        {"Button3", "Reset ranking"},    {"Button4", "Defaults"},
        {"LanguageBox", "Language"},     {"RadioGroup1", "Speed"},
        {"KeyDefaults", "Default keys"}, {"Button2", "Cancel"},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(form.Text(Control(s.control)), s.text) << s.control;
    }
    form.Press(Control("Button3"));
    EXPECT_EQ(form.Text(Control("Button3")), "Reset on OK");
    EXPECT_EQ(form.Items(Control("RadioGroup1")),
              (std::vector<std::string>{"Fast", "Quite fast", "Normal", "Quite slow", "Slow"}));
    const int language = Control("LanguageBox");
    EXPECT_EQ(form.Items(language), (std::vector<std::string>{"Automatic", "日本語", "English"}));
    // "en" is the third entry, so its index is 2; choosing index 1 below writes "ja" back.
    EXPECT_EQ(form.Value(language), 2);
    form.Set(language, 1);
    EXPECT_EQ(form.Values().language, "ja");
    EXPECT_EQ(form.Tr(orv::OptionsPageCaptions[1]), "How to Play");

    const int lasers = static_cast<int>(Action::Lasers);
    form.ChooseCell(lasers, 1);
    EXPECT_EQ(form.Status(), "Press the new key (Esc cancels)");
    form.KeyPressed(57);  // N, the missiles' key
    EXPECT_EQ(form.Status(), "N swapped places with Fire missiles");
    // In the pad column, choosing a cell steps on at once, here from A to B.
    form.ChooseCell(lasers, orv::PadColumn);
    EXPECT_EQ(form.CellText(lasers, orv::PadColumn), "B");
    form.ChoosePadCell(lasers);
    EXPECT_EQ(form.Status(), "Press a button on the pad (Esc cancels)");
    form.PadPressed(PadControl::DpadUp);
    EXPECT_EQ(form.CellText(lasers, orv::PadColumn), "D-pad up");

    const std::vector<std::string> howTo = form.HowTo();
    EXPECT_EQ(howTo.at(1), "   Turn: Keypad [1] [3] or Left and Right arrows");
    // The second key of the lasers was bound to code 57 above, so X has given way to N here too.
    EXPECT_EQ(howTo.at(7), "   Fire lasers: [M] or [N]") << "the rebound key by its name";
    EXPECT_EQ(howTo.at(15), "   Right-click the game for the pop-up menu.");

    // A choice the settings file holds that is none of those offered shows none, and stays.
    state.language = "sv";
    form.Open(state);
    EXPECT_EQ(form.Value(language), -1);
    EXPECT_EQ(form.Values().language, "sv");
}

TEST(NameEntryForm, OkFollowsTheFirstChangeAndAnEmptyAnswerIsAskedAgain) {
    orv::NameEntryForm form;
    EXPECT_EQ(form.Caption(), "Name Entry");
    // Starts a new entry. OK stays off until the first change, so a press on it cannot send an
    // untouched field.
    form.Prepare("Rank In 2");
    EXPECT_EQ(form.Caption(), "Rank In 2");
    EXPECT_FALSE(form.OkEnabled());
    form.Edited("AB");
    EXPECT_TRUE(form.OkEnabled());
    form.Edited("");
    EXPECT_TRUE(form.OkEnabled()) << "deleting again keeps OK";
    // An empty answer keeps the entry open in the form's eyes. The next Prepare then counts as
    // asking again: it ignores the new caption and leaves OK as it was.
    form.Closed("");
    form.Prepare("Rank In 3");  // a re-ask: as it was
    EXPECT_EQ(form.Caption(), "Rank In 2");
    EXPECT_TRUE(form.OkEnabled());
    form.Edited("ACE");
    // A name that is not empty ends the entry, so the next Prepare starts a new one with its own
    // caption.
    form.Closed("ACE");
    // The next entry empties the field, which counts as a change.
    form.Prepare("Rank In 1");
    EXPECT_EQ(form.Text(), "");
    EXPECT_TRUE(form.OkEnabled());
}

TEST(NameEntryForm, ControlCharactersNeverGetIntoAName) {
    // The literals are split because D and E are hex digits and would be read as part of the
    // escapes before them. The bytes C2 85 are the control character U+0085 in UTF-8 and have to
    // go as a pair.
    EXPECT_EQ(orv::WithoutControlCharacters("A\nB\tC\x7f"
                                            "D\xc2\x85"
                                            "E"),
              "ABCDE");
    // The no-break space is C2 A0 and shares its first byte with U+0085, so a filter that looked
    // at single bytes would damage it.
    EXPECT_EQ(orv::WithoutControlCharacters("テスト\xc2\xa0é"), "テスト\xc2\xa0é");
    orv::NameEntryForm form;
    // Edited returns the cleaned text, which may be shorter than what was typed or pasted.
    EXPECT_EQ(form.Edited("AB\r\nC"), "ABC");
}

TEST(LetterGrid, CellsSitOnTheirColumnsAndThePadStepsEnterAName) {
    orv::LetterGrid grid;
    // Thirteen columns of 14 and six rows of 16, with a margin of 2 on each side: 186 by 100.
    EXPECT_EQ(grid.Width(), 13 * 14 + 4);
    EXPECT_EQ(grid.Height(), 6 * 16 + 4);
    const orv::Place del = grid.CellPlace(5, 3);
    EXPECT_EQ(orv::LetterLabel(grid.Rows()[5][3]), "Del");
    // The cell is number 3 in its row but starts at column 5, since cells before it are wider than
    // one column. Index and column therefore must not be mixed up. Del itself spans four columns.
    EXPECT_EQ(del.x, 2 + 5 * 14);
    EXPECT_EQ(del.w, 4 * 14);

    orv::NameEntryForm form;
    std::string name;
    // The mark starts on A in the top row. Up wraps round to the bottom, two steps to the right
    // reach the space, and Down wraps back to the top row on C.
    for (const PadControl p :
         {PadControl::DpadUp, PadControl::DpadRight, PadControl::DpadRight, PadControl::A,
          PadControl::DpadDown, PadControl::A, PadControl::Start}) {
        const auto step = form.PadPressed(p);
        if (step.kind == step.Insert) {
            name += step.character;
        }
        if (step.kind == step.Confirm) {
            // The bar records the confirmation in its place in the sequence, so an early or
            // repeated one would show in the result.
            name += "|";
        }
    }
    EXPECT_EQ(name, " C|");
}

}  // namespace

namespace {

// The page builds its dialogs from this: every control and text of the description is in it,
// and the pad's rules come as tables by control name.
TEST(DialogsJson, CarriesEveryControlTextAndRule) {
    const std::string json = orv::DialogsJson();
    for (const OptionsControl& c : OptionsControls) {
        // The quotes are part of the search, so a name that is only the beginning of a longer one
        // does not count as found.
        EXPECT_NE(json.find("\"name\": \"" + std::string(c.name) + "\""), std::string::npos)
            << c.name;
        EXPECT_NE(json.find("\"" + std::string(c.text) + "\""), std::string::npos) << c.name;
    }
    for (const char* text : {"\"caption\": \"Option\"", "\"caption\": \"NameEntry\"",
                             "\"text\": \"終了しますか？\"", "\"text\": \"Opiton(O)\"",
                             "\"label\": \"Del\"", "\"ビジュアルシーンスキップ\"",
                             "\"マウスカーソルOn/Off\""}) {
        EXPECT_NE(json.find(text), std::string::npos) << text;
    }
    // B cancels whatever has the focus; left on a slider takes a page off its value.
    EXPECT_NE(json.find("\"slider\": [\"\", \"cancel\""), std::string::npos) << json;
}

TEST(DialogsJson, TheViewsFollowTheForms) {
    OptionsForm form;
    form.Open({});
    form.ChooseCell(static_cast<int>(Action::Lasers), 1);
    form.KeyPressed(57);
    // The view is made from the form as it stands, after N was swapped onto the lasers' second
    // place.
    const std::string view = orv::OptionsViewJson(form);
    EXPECT_NE(view.find("\"status\": \"N は ミサイル発射 と入れ替えました\""), std::string::npos)
        << view;
    // A row of the key page holds its two keys and then the pad control.
    EXPECT_NE(view.find("[\"M\", \"N\", \"A\"]"), std::string::npos) << view;
    EXPECT_NE(view.find("\"  レーザー発射： [Ｍ] ｏｒ [N]\""), std::string::npos) << view;

    orv::NameEntryForm name;
    name.Prepare("Rank In 3");
    // The quote in the name must come out escaped, or it would end the JSON string early.
    name.Edited("A\"B");
    // The whole text is compared, so the order of the members is fixed as well, and OK is the
    // number 1 and not true.
    EXPECT_EQ(orv::NameViewJson(name),
              "{\"caption\": \"Rank In 3\", \"text\": \"A\\\"B\", \"ok\": 1, \"row\": 0, "
              "\"index\": 0}");
    // The mark has not been moved and stands on row 0, index 0, which is the letter A.
    EXPECT_EQ(orv::PadStepJson(name.PadPressed(PadControl::A)),
              "{\"kind\": \"insert\", \"character\": \"A\"}");
}

}  // namespace
