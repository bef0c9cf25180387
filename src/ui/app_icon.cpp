#include "ui/app_icon.h"

#include <QDirIterator>
#include <QGuiApplication>

namespace orvui {

QIcon AppIcon() {
    QIcon icon;
    // The pictures of share/icons/hicolor, one per size, embedded at build time.
    QDirIterator it(":/icons", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        icon.addFile(it.next());
    }
    return icon;
}

void InstallAppIdentity() {
    QGuiApplication::setWindowIcon(AppIcon());
    QGuiApplication::setDesktopFileName("org.orvalis.orvalis");
}

}  // namespace orvui
