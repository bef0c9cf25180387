#pragma once
// The browser's names of the keys' places (KeyboardEvent.code: "KeyM", "Numpad1", "ArrowLeft")
// and the key codes the bindings use (the X server's: the kernel's key number + 8), so both
// builds read the same [Controls] and every keyboard layout plays alike. The keypad's places are
// the same with NumLock on or off.

#include <cstdint>
#include <string_view>

namespace plat {

// 0 for a place without a key code here.
uint32_t KeyCodeOfDomCode(std::string_view code);
// Empty for a key code without a place here.
std::string_view DomCodeOfKeyCode(uint32_t keyCode);

}  // namespace plat
