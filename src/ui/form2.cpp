/*
 * Shows a red message over a progress bar of five steps in a frameless window that stays on top,
 * centred on the primary screen. The caller drives the bar through SetProgress.
 */
#include "ui/form2.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "ui/fonts.h"

namespace orvui {

TForm2::TForm2(const QString& wait)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Wait");
    setFixedSize(294, 125);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    auto* panel1 = new QFrame(this);
    panel1->setGeometry(2, 2, 290, 121);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setLineWidth(1);

    auto* panel2 = new QLabel(wait, panel1);
    panel2->setGeometry(8, 20, 273, 41);
    panel2->setAlignment(Qt::AlignCenter);
    panel2->setFont(UiFont(27, true));
    panel2->setStyleSheet("color: #ff0000;");

    Bar1 = new QProgressBar(panel1);
    Bar1->setGeometry(8, 83, 273, 25);
    Bar1->setRange(0, 5);
    Bar1->setValue(0);
    Bar1->setTextVisible(false);

    if (QScreen* screen = QApplication::primaryScreen()) {
        // Subtracting the centre of the window's own rectangle turns the screen's centre into a
        // top-left corner, so the fixed size must already be set.
        move(screen->geometry().center() - rect().center());
    }
}

void TForm2::SetProgress(int position) {
    Bar1->setValue(position);
    // repaint() draws at once, so the step shows even while the caller keeps the event loop from
    // running.
    Bar1->repaint();
}

int TForm2::Progress() const {
    return Bar1->value();
}

}  // namespace orvui
