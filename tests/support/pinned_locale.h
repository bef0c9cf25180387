#pragma once
// The suite reads the game's texts as designed (the C locale) whatever the machine's locale
// variables say; a test that wants another language sets them for the run it starts.

#include <cstdlib>

namespace orvtest {

inline void PinLocale() {
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
}

}  // namespace orvtest
