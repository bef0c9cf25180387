#pragma once
// The names the player's keyboard prints on its keys, under the layout in use now: the key a US
// keyboard prints M on reads "," under a French layout. The bindings hold keys by their place
// (the X key code), so the dialogs show these names beside them.

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class KeyboardLayout {
  public:
    // Reads the layout the window system uses at this moment.
    KeyboardLayout();
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // The character the key at this place types without a modifier, as its cap prints it (a
    // letter in upper case); empty for a key that types no character (Enter, the arrows, the
    // keypad) and where the window system tells nothing (no X server).
    std::string Name(uint32_t keyCode) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
