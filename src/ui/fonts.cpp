/*
 * Picks Japanese faces by family name; the font database needs a QGuiApplication first.
 */
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace orvui {

void InstallFonts() {
    if (!QFontDatabase::families().contains("IPAPGothic")) {
        QFontDatabase::addApplicationFont("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf");
    }
    // Tried in order, so later families cover a failed load.
    QFont::insertSubstitutions("ＭＳ Ｐゴシック", {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP"});
}

QFont UiFont(int pixelHeight, bool bold) {
    QFont f;
    f.setFamilies({"IPAPGothic", "IPAGothic"});
    // Pixels, unlike points, ignore the screen's DPI.
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

}  // namespace orvui
