#include "web/dialogs_web.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/dialogs_json.h"
#include "game/json_writer.h"
#include "platform/dom_key_codes.h"

namespace orvweb {

namespace {

// clang-format off
EM_ASYNC_JS(int, JsAskQuit, (), { return await Module.orvalisAskQuit(); });

// The name entry, with the letter picker when a pad is there.
EM_ASYNC_JS(char*, JsAskName, (int picker), {
    const name = await Module.orvalisAskName(picker !== 0);
    const size = lengthBytesUTF8(name) + 1;
    const ptr = _malloc(size);
    stringToUTF8(name, ptr, size);
    return ptr;
});

// 1 for OK, 0 for Cancel.
EM_ASYNC_JS(int, JsOptions, (), { return await Module.orvalisOptions(); });

// What the player's keyboard prints on the key at a place ("KeyM"), as the page learnt it from
// the Keyboard API's layout map or the keys typed so far; empty when it does not know.
EM_JS(char*, JsKeyName, (const char* code), {
    const name = Module.orvalisKeyName(UTF8ToString(code));
    const size = lengthBytesUTF8(name) + 1;
    const ptr = _malloc(size);
    stringToUTF8(name, ptr, size);
    return ptr;
});
// clang-format on

WebDialogs* theDialogs = nullptr;  // the dialogs the page's calls reach

std::string KeyName(orv::KeyCode code) {
    const std::string_view place = plat::DomCodeOfKeyCode(code);
    if (place.empty()) {
        return {};
    }
    char* name = JsKeyName(std::string(place).c_str());
    std::string out = name != nullptr ? name : "";
    std::free(name);
    return out;
}

// The JSON the page reads, kept until the next call.
const char* Keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

WebDialogs::WebDialogs() : options_(KeyName) {
    theDialogs = this;
}

WebDialogs::~WebDialogs() {
    if (theDialogs == this) {
        theDialogs = nullptr;
    }
}

bool WebDialogs::AskQuit() {
    repeat_.Reset();
    return JsAskQuit() != 0;
}

std::string WebDialogs::AskName(const std::string& caption) {
    name_.Prepare(caption);
    repeat_.Reset();
    char* typed = JsAskName(pad_ != nullptr && pad_->Connected() ? 1 : 0);
    std::string name = typed != nullptr ? typed : "";
    std::free(typed);
    name_.Closed(name);
    return name;
}

bool WebDialogs::Options(orv::OptionsDialogState& state) {
    options_.Open(state);
    repeat_.Reset();
    if (JsOptions() == 0) {
        return false;
    }
    state = options_.Values();
    return true;
}

std::vector<plat::PadControl> WebDialogs::PadPresses() {
    if (pad_ == nullptr) {
        return {};
    }
    std::vector<plat::PadControl> pressed;
    pad_->Pump(&pressed);
    return repeat_.Presses(
        pressed, [this](plat::PadControl c) { return pad_->Down(c); }, emscripten_get_now());
}

}  // namespace orvweb

// For the page's dialogs. Control, page, row and column numbers are those of the description.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orvalis_dialogs() {
    return orvweb::Keep(orv::DialogsJson(orvweb::theDialogs ? orvweb::theDialogs->Texts() : nullptr));
}

EMSCRIPTEN_KEEPALIVE const char* orvalis_options_view() {
    return orvweb::theDialogs ? orvweb::Keep(orv::OptionsViewJson(orvweb::theDialogs->OptionsForm())) : "{}";
}

EMSCRIPTEN_KEEPALIVE void orvalis_options_set(int control, int value) {
    if (orvweb::theDialogs) {
        orvweb::theDialogs->OptionsForm().Set(control, value);
    }
}

// 0: the dialog stays open; 1: OK; 2: Cancel.
EMSCRIPTEN_KEEPALIVE int orvalis_options_press(int control) {
    return orvweb::theDialogs ? static_cast<int>(orvweb::theDialogs->OptionsForm().Press(control)) : 0;
}

EMSCRIPTEN_KEEPALIVE void orvalis_options_page(int page) {
    if (orvweb::theDialogs) {
        orvweb::theDialogs->OptionsForm().ShowPage(page);
    }
}

EMSCRIPTEN_KEEPALIVE void orvalis_options_cell(int row, int column) {
    if (orvweb::theDialogs) {
        orvweb::theDialogs->OptionsForm().ChooseCell(row, column);
    }
}

EMSCRIPTEN_KEEPALIVE void orvalis_options_pad_cell(int row) {
    if (orvweb::theDialogs) {
        orvweb::theDialogs->OptionsForm().ChoosePadCell(row);
    }
}

// A key pressed while the key page waits for one, by its place ("KeyM"); 1 when it was taken.
EMSCRIPTEN_KEEPALIVE int orvalis_options_key(const char* code) {
    return orvweb::theDialogs &&
                   orvweb::theDialogs->OptionsForm().KeyPressed(plat::KeyCodeOfDomCode(code))
               ? 1
               : 0;
}

// A pad control pressed while the key page waits for one; 1 when it was taken.
EMSCRIPTEN_KEEPALIVE int orvalis_options_pad(int control) {
    return orvweb::theDialogs && control >= 0 && control < plat::PadControlCount &&
                   orvweb::theDialogs->OptionsForm().PadPressed(static_cast<plat::PadControl>(control))
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE const char* orvalis_name_view() {
    return orvweb::theDialogs ? orvweb::Keep(orv::NameViewJson(orvweb::theDialogs->NameForm())) : "{}";
}

// The name field's text after the player changed it; the view has it without control
// characters.
EMSCRIPTEN_KEEPALIVE const char* orvalis_name_edit(const char* text) {
    if (!orvweb::theDialogs) {
        return "{}";
    }
    orvweb::theDialogs->NameForm().Edited(text);
    return orvalis_name_view();
}

// What a pad control does in the name entry's picker.
EMSCRIPTEN_KEEPALIVE const char* orvalis_name_pad(int control) {
    if (!orvweb::theDialogs || control < 0 || control >= plat::PadControlCount) {
        return "{}";
    }
    return orvweb::Keep(orv::PadStepJson(
        orvweb::theDialogs->NameForm().PadPressed(static_cast<plat::PadControl>(control))));
}

// A click on the picker's cell: highlighted, then taken.
EMSCRIPTEN_KEEPALIVE const char* orvalis_name_pick(int row, int index) {
    if (!orvweb::theDialogs) {
        return "{}";
    }
    orvweb::theDialogs->NameForm().Picker().Select(row, index);
    return orvweb::Keep(orv::PadStepJson(orvweb::theDialogs->NameForm().Take()));
}

// The pad's presses while a dialog or the menu is up, as the pad's control names.
EMSCRIPTEN_KEEPALIVE const char* orvalis_dialog_pad() {
    if (!orvweb::theDialogs) {
        return "[]";
    }
    orv::JsonWriter w;
    w.Open('[');
    for (const plat::PadControl control : orvweb::theDialogs->PadPresses()) {
        w.String(std::string(orv::PadControlName(control)));
    }
    w.Close(']');
    return orvweb::Keep(w.Take());
}

}  // extern "C"
