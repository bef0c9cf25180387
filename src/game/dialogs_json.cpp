#include "game/dialogs_json.h"

#include "game/json_writer.h"

namespace orv {

namespace {

// The names the page knows the kinds, commands and steps by. A switch each, so a new one
// cannot go without its name.
const char* NameOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "button";
        case ControlKind::CheckBox:
            return "checkbox";
        case ControlKind::RadioGroup:
            return "radiogroup";
        case ControlKind::Slider:
            return "slider";
        case ControlKind::Memo:
            return "memo";
        case ControlKind::KeyTable:
            return "keytable";
        case ControlKind::Label:
            return "label";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Choice:
            return "choice";
    }
    return "";
}

const char* NameOf(DialogCommand command) {
    switch (command) {
        case DialogCommand::None:
            return "";
        case DialogCommand::Accept:
            return "accept";
        case DialogCommand::Cancel:
            return "cancel";
        case DialogCommand::Presets:
            return "presets";
        case DialogCommand::Toggle:
            return "toggle";
    }
    return "";
}

const char* NameOf(FocusKind kind) {
    switch (kind) {
        case FocusKind::Other:
            return "other";
        case FocusKind::Button:
            return "button";
        case FocusKind::Radio:
            return "radio";
        case FocusKind::Slider:
            return "slider";
        case FocusKind::Pages:
            return "pages";
        case FocusKind::Table:
            return "table";
    }
    return "";
}
constexpr FocusKind FocusKinds[] = {FocusKind::Other,  FocusKind::Button, FocusKind::Radio,
                                    FocusKind::Slider, FocusKind::Pages,  FocusKind::Table};

const char* NameOf(NavStep step) {
    switch (step) {
        case NavStep::None:
            return "";
        case NavStep::FocusPrevious:
            return "focusPrevious";
        case NavStep::FocusNext:
            return "focusNext";
        case NavStep::ItemPrevious:
            return "itemPrevious";
        case NavStep::ItemNext:
            return "itemNext";
        case NavStep::Less:
            return "less";
        case NavStep::More:
            return "more";
        case NavStep::Left:
            return "left";
        case NavStep::Right:
            return "right";
        case NavStep::Press:
            return "press";
        case NavStep::Cancel:
            return "cancel";
        case NavStep::Default:
            return "default";
        case NavStep::PagePrevious:
            return "pagePrevious";
        case NavStep::PageNext:
            return "pageNext";
    }
    return "";
}

const char* NameOf(MenuStep step) {
    switch (step) {
        case MenuStep::None:
            return "";
        case MenuStep::Up:
            return "up";
        case MenuStep::Down:
            return "down";
        case MenuStep::Left:
            return "left";
        case MenuStep::Right:
            return "right";
        case MenuStep::Pick:
            return "pick";
        case MenuStep::Close:
            return "close";
    }
    return "";
}

void PlaceOf(JsonWriter& w, const Place& p) {
    w.Key("place");
    w.Open('[');
    w.Int(p.x);
    w.Int(p.y);
    w.Int(p.w);
    w.Int(p.h);
    w.Close(']');
}

// A text of the description in the language of the catalogue.
std::string Tr(const plat::Catalogue* texts, const char* text) {
    return std::string(Translated(texts, text));
}

void Frame(JsonWriter& w, const DialogFrame& f, const plat::Catalogue* texts) {
    w.Text("name", f.name);
    w.Text("caption", Tr(texts, f.caption));
    w.Field("width", f.width);
    w.Field("height", f.height);
    w.Field("fontPx", f.fontPx);
}

// The description's texts in the language of the catalogue.
template <typename Texts>
std::vector<std::string> TranslatedAll(const Texts& designed, const plat::Catalogue* texts) {
    std::vector<std::string> all;
    for (const char* text : designed) {
        all.emplace_back(Translated(texts, text));
    }
    return all;
}

template <typename Texts>
void List(JsonWriter& w, const char* name, const Texts& texts) {
    w.Key(name);
    w.Open('[');
    for (const auto& text : texts) {
        w.String(text);
    }
    w.Close(']');
}

void Options(JsonWriter& w, const plat::Catalogue* texts) {
    w.Key("options");
    w.Open('{');
    Frame(w, OptionsFrame, texts);
    w.Text("pagesName", OptionsPagesName);
    PlaceOf(w, OptionsPagesPlace);
    List(w, "pages", TranslatedAll(OptionsPageCaptions, texts));
    List(w, "pageNames", OptionsPageNames);
    w.Key("controls");
    w.Open('[');
    for (const OptionsControl& c : OptionsControls) {
        w.Open('{');
        w.Text("name", c.name);
        w.Text("kind", NameOf(c.kind));
        w.Field("page", c.page);
        PlaceOf(w, c.place);
        w.Text("text", Tr(texts, c.text));
        List(w, "items", TranslatedAll(c.items, texts));
        w.Text("command", NameOf(c.command));
        w.Field("isDefault", c.isDefault ? 1 : 0);
        w.Close('}');
    }
    w.Close(']');
    List(w, "actions", TranslatedAll(ActionLabels, texts));
    w.Field("padColumn", PadColumn);
    w.Field("maxVolume", MaxVolume);
    w.Close('}');
}

void NameEntry(JsonWriter& w, const plat::Catalogue* texts) {
    w.Key("nameEntry");
    w.Open('{');
    Frame(w, NameEntryFrame, texts);
    w.Key("controls");
    w.Open('[');
    for (const NameEntryControl& c : NameEntryControls) {
        w.Open('{');
        w.Text("name", c.name);
        w.Text("kind", NameOf(c.kind));
        PlaceOf(w, c.place);
        w.Text("text", Tr(texts, c.text));
        w.Field("fontPx", c.fontPx);
        w.Field("bold", c.bold ? 1 : 0);
        w.Close('}');
    }
    w.Close(']');
    w.Field("maxLength", NameMaxLength);
    const LetterGrid grid;
    w.Key("picker");
    w.Open('{');
    w.Field("top", LetterPickerTop);
    w.Field("bottomMargin", LetterPickerBottomMargin);
    w.Field("width", grid.Width());
    w.Field("height", grid.Height());
    w.Key("rows");
    w.Open('[');
    for (size_t r = 0; r < grid.Rows().size(); ++r) {
        w.Open('[');
        for (size_t i = 0; i < grid.Rows()[r].size(); ++i) {
            const LetterCell& cell = grid.Rows()[r][i];
            w.Open('{');
            w.Text("label", LetterLabel(cell, texts));
            w.Field("key", cell.kind != LetterCellKind::Character || cell.character == ' ' ? 1 : 0);
            PlaceOf(w, grid.CellPlace(static_cast<int>(r), static_cast<int>(i)));
            w.Close('}');
        }
        w.Close(']');
    }
    w.Close(']');
    w.Close('}');
    w.Close('}');
}

void Quit(JsonWriter& w, const plat::Catalogue* texts) {
    w.Key("quit");
    w.Open('{');
    w.Text("caption", Tr(texts, QuitQuestion.caption));
    w.Text("text", Tr(texts, QuitQuestion.text));
    w.Text("yes", Tr(texts, QuitQuestion.yes));
    w.Text("no", Tr(texts, QuitQuestion.no));
    w.Close('}');
}

void Menu(JsonWriter& w, const plat::Catalogue* texts) {
    w.Key("menu");
    w.Open('{');
    w.Text("name", PopupMenuName);
    w.Key("rows");
    w.Open('[');
    for (const MenuRow& row : MenuRows) {
        w.Open('{');
        if (row.name != nullptr) {
            w.Text("name", row.name);
            w.Text("text", Tr(texts, row.text));
            w.Field("item", static_cast<int>(row.item));
            w.Field("checkable", row.checkable ? 1 : 0);
        }
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
}

// The pad's rules as tables: by focus kind and pad control, the step.
void PadRules(JsonWriter& w) {
    List(w, "padControls", [] {
        std::vector<std::string> names;
        for (int c = 0; c < plat::PadControlCount; ++c) {
            names.emplace_back(PadControlName(static_cast<plat::PadControl>(c)));
        }
        return names;
    }());
    w.Key("dialogPad");
    w.Open('{');
    for (const FocusKind kind : FocusKinds) {
        w.Key(NameOf(kind));
        w.Open('[');
        for (int c = 0; c < plat::PadControlCount; ++c) {
            w.String(NameOf(DialogPadStep(static_cast<plat::PadControl>(c), kind)));
        }
        w.Close(']');
    }
    w.Close('}');
    w.Key("menuPad");
    w.Open('[');
    for (int c = 0; c < plat::PadControlCount; ++c) {
        w.String(NameOf(MenuPadStep(static_cast<plat::PadControl>(c))));
    }
    w.Close(']');
    w.Field("padFirstRepeatMs", static_cast<int>(PadRepeat::FirstMs));
    w.Field("padNextRepeatMs", static_cast<int>(PadRepeat::NextMs));
}

}  // namespace

std::string DialogsJson(const plat::Catalogue* texts) {
    JsonWriter w;
    w.Open('{');
    Options(w, texts);
    NameEntry(w, texts);
    Quit(w, texts);
    Menu(w, texts);
    PadRules(w);
    w.Close('}');
    return w.Take();
}

std::string OptionsViewJson(const OptionsForm& form) {
    JsonWriter w;
    w.Open('{');
    w.Field("page", form.Page());
    w.Key("controls");
    w.Open('[');
    for (int i = 0; i < OptionsControlCount; ++i) {
        w.Open('{');
        w.Field("value", form.Value(i));
        w.Field("enabled", form.Enabled(i) ? 1 : 0);
        w.Text("text", form.Text(i));
        w.Close('}');
    }
    w.Close(']');
    w.Key("cells");
    w.Open('[');
    for (int row = 0; row < ActionCount; ++row) {
        w.Open('[');
        for (int column = 0; column <= PadColumn; ++column) {
            w.String(form.CellText(row, column));
        }
        w.Close(']');
    }
    w.Close(']');
    w.Text("status", form.Status());
    List(w, "howTo", form.HowTo());
    w.Field("waitsForKey", form.WaitsForKey() ? 1 : 0);
    w.Field("waitsForPad", form.WaitsForPad() ? 1 : 0);
    w.Close('}');
    return w.Take();
}

std::string NameViewJson(const NameEntryForm& form) {
    JsonWriter w;
    w.Open('{');
    w.Text("caption", form.Caption());
    w.Text("text", form.Text());
    w.Field("ok", form.OkEnabled() ? 1 : 0);
    w.Field("row", form.Picker().Row());
    w.Field("index", form.Picker().Index());
    w.Close('}');
    return w.Take();
}

std::string PadStepJson(const NameEntryForm::PadStep& step) {
    using Step = NameEntryForm::PadStep;
    const char* kinds[] = {"nothing", "moved", "insert", "delete", "confirm"};
    static_assert(std::size(kinds) == Step::Confirm + 1);
    JsonWriter w;
    w.Open('{');
    w.Text("kind", kinds[step.kind]);
    w.Text("character", step.kind == Step::Insert ? std::string(1, step.character) : "");
    w.Close('}');
    return w.Take();
}

}  // namespace orv
