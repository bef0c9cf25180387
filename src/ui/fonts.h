#pragma once
#include <QFont>

namespace orvui {

// Makes the game's Japanese face available: IPA P Gothic stands in for "ＭＳ Ｐゴシック".
void InstallFonts();
// The forms' font at a pixel height.
QFont UiFont(int pixelHeight, bool bold = false);

}  // namespace orvui
