#pragma once
// The game's questions as the page's HTML dialogs. The page builds them from the program's one
// description of the dialogs (game/dialogs.h, as DialogsJson) and runs them through the same
// forms the desktop's dialogs use: while one is open the program waits for its answer (Asyncify)
// and the page calls the orvalis_options_* and orvalis_name_* functions, which act on the forms
// here.

#include <string>

#include "game/dialogs.h"
#include "platform/gamepad.h"

namespace orvweb {

class WebDialogs {
  public:
    WebDialogs();
    ~WebDialogs();
    WebDialogs(const WebDialogs&) = delete;
    WebDialogs& operator=(const WebDialogs&) = delete;

    // The pad the page's dialogs and menu listen to while one is up (none: nullptr).
    void UsePad(plat::Gamepad* pad) { pad_ = pad; }
    plat::Gamepad* Pad() const { return pad_; }

    // The questions; each returns once the page has the answer.
    bool AskQuit();
    std::string AskName(const std::string& caption);
    bool Options(orv::OptionsDialogState& state);

    // The catalogue the dialogs speak from: the game's, which follows the player's language.
    void SetTexts(const plat::Catalogue* texts) {
        texts_ = texts;
        options_.SetTexts(texts);
        name_.SetTexts(texts);
    }
    const plat::Catalogue* Texts() const { return texts_; }

    orv::OptionsForm& OptionsForm() { return options_; }
    orv::NameEntryForm& NameForm() { return name_; }
    // The pad's presses since the last look, with a held direction coming again.
    std::vector<plat::PadControl> PadPresses();

  private:
    plat::Gamepad* pad_ = nullptr;
    const plat::Catalogue* texts_ = nullptr;
    orv::OptionsForm options_;
    orv::NameEntryForm name_;
    orv::PadRepeat repeat_;
};

}  // namespace orvweb
