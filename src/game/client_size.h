#pragma once
// The main window's client picture: the 453 x 453 battle field with the side panel beside it.
// The game draws it at this size, the window shows it at this size (or scaled), and screenshots
// have it.

namespace orv {

constexpr int ClientWidth = 632;
constexpr int ClientHeight = 453;

}  // namespace orv
