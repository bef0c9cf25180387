#pragma once
// The dialogs' description (game/dialogs.h) and their forms' state as JSON, for the browser page,
// which builds its HTML dialogs and menu from them and runs them through the same forms.

#include <string>

#include "game/dialogs.h"

namespace orv {

// Everything that does not change while the game runs: each dialog's frame, controls, places and
// texts, the letter picker's cells, the quit question, the menu's rows, and the pad's rules in
// the dialogs and the menu as tables (by the names of the pad's controls and of the steps). The
// texts in the language of texts (nullptr: as designed).
std::string DialogsJson(const plat::Catalogue* texts = nullptr);

// What the options dialog shows now: the page, each control's value, whether it is enabled and
// its caption (in OptionsControls order), the key table's cells, the status line, the lines on
// how to play, and what the key page waits for.
std::string OptionsViewJson(const OptionsForm& form);

// What the name entry shows now: its caption, the text, OK enabled, the picker's highlight.
std::string NameViewJson(const NameEntryForm& form);

// What a pad control did in the name entry ("nothing", "moved", "insert" with its character,
// "delete", "confirm").
std::string PadStepJson(const NameEntryForm::PadStep& step);

}  // namespace orv
