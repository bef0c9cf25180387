#include "ui/pad_navigator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "game/dialogs.h"
#include "ui/pad_answering.h"

namespace orvui {

namespace {

using plat::PadControl;

// A key as the keyboard would give it, pressed and let go. Unanswered, it goes on to the
// widget's parents like a real one.
void SendKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// The radio buttons that take turns with this one, top to bottom.
std::vector<QRadioButton*> RadioGroupOf(QRadioButton* radio) {
    std::vector<QRadioButton*> group;
    if (!radio->autoExclusive() || radio->parentWidget() == nullptr) {
        return group;
    }
    for (QRadioButton* r :
         radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (r->autoExclusive() && r->isVisible() && r->isEnabled()) {
            group.push_back(r);
        }
    }
    std::stable_sort(group.begin(), group.end(), [](const QRadioButton* a, const QRadioButton* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return group;
}

// A control the Tab key would stop at: an unchecked radio button of a group with a checked one
// is passed over, as the keyboard does.
bool TakesTabFocus(const QWidget* w, const QWidget* dialog) {
    if (w->window() != dialog || !w->isVisible() || !w->isEnabled() ||
        (w->focusPolicy() & Qt::TabFocus) == 0 || w->focusProxy() != nullptr) {
        return false;
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(w); radio && !radio->isChecked()) {
        for (QRadioButton* r : RadioGroupOf(const_cast<QRadioButton*>(radio))) {
            if (r->isChecked()) {
                return false;
            }
        }
    }
    return true;
}

// Moves the focus as the Tab key would, and shows it as after a Tab: a pad player sees the focus
// frame just as a keyboard player does.
void FocusOn(QWidget* w, bool forward) {
    w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    w->window()->update();
}

void StepFocus(QWidget* dialog, QWidget* from, bool forward) {
    QWidget* w = from;
    // The chain is a ring; the bound only guards against a broken one.
    for (int i = 0; i < 1000; ++i) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == nullptr || w == from) {
            return;
        }
        if (TakesTabFocus(w, dialog)) {
            FocusOn(w, forward);
            return;
        }
    }
}

// Up and down within a radio group, as the arrow keys do; false at its ends.
bool StepRadio(QWidget* focus, bool forward) {
    auto* radio = qobject_cast<QRadioButton*>(focus);
    if (radio == nullptr) {
        return false;
    }
    const std::vector<QRadioButton*> group = RadioGroupOf(radio);
    const auto at = std::find(group.begin(), group.end(), radio);
    if (at == group.end()) {
        return false;
    }
    const auto index = at - group.begin() + (forward ? 1 : -1);
    if (index < 0 || index >= static_cast<long>(group.size())) {
        return false;
    }
    QRadioButton* next = group[static_cast<size_t>(index)];
    FocusOn(next, forward);
    next->click();
    return true;
}

// Up and down within a table's rows; false at its ends.
bool StepRow(QWidget* focus, bool forward) {
    auto* view = qobject_cast<QAbstractItemView*>(focus);
    if (view == nullptr || view->model() == nullptr) {
        return false;
    }
    const int rows = view->model()->rowCount(view->rootIndex());
    const QModelIndex current = view->currentIndex();
    if (rows == 0 ||
        (current.isValid() && (forward ? current.row() >= rows - 1 : current.row() <= 0))) {
        return false;
    }
    SendKey(view, forward ? Qt::Key_Down : Qt::Key_Up);
    return true;
}

void TurnPage(QWidget* dialog, bool forward) {
    auto* pages = dialog->findChild<QTabWidget*>();
    if (pages == nullptr || pages->count() == 0) {
        return;
    }
    const int n = pages->count();
    pages->setCurrentIndex((pages->currentIndex() + (forward ? 1 : n - 1)) % n);
    FocusOn(pages->tabBar(), forward);  // the player sees where the focus went
}

void PressInMenu(QWidget* popup, PadControl control) {
    switch (orv::MenuPadStep(control)) {
        case orv::MenuStep::Up:
            SendKey(popup, Qt::Key_Up);
            break;
        case orv::MenuStep::Down:
            SendKey(popup, Qt::Key_Down);
            break;
        case orv::MenuStep::Left:
            SendKey(popup, Qt::Key_Left);
            break;
        case orv::MenuStep::Right:
            SendKey(popup, Qt::Key_Right);
            break;
        case orv::MenuStep::Pick:
            SendKey(popup, Qt::Key_Return);
            break;
        case orv::MenuStep::Close:
            SendKey(popup, Qt::Key_Escape);
            break;
        case orv::MenuStep::None:
            break;
    }
}

orv::FocusKind KindOf(QWidget* focus) {
    if (qobject_cast<QRadioButton*>(focus)) {
        return orv::FocusKind::Radio;
    }
    if (qobject_cast<QAbstractButton*>(focus)) {
        return orv::FocusKind::Button;
    }
    if (qobject_cast<QAbstractSlider*>(focus)) {
        return orv::FocusKind::Slider;
    }
    if (qobject_cast<QTabBar*>(focus)) {
        return orv::FocusKind::Pages;
    }
    if (qobject_cast<QAbstractItemView*>(focus)) {
        return orv::FocusKind::Table;
    }
    return orv::FocusKind::Other;
}

void PressInDialog(QWidget* dialog, PadControl control) {
    QWidget* focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    using orv::NavStep;
    switch (const NavStep step = orv::DialogPadStep(control, KindOf(focus))) {
        case NavStep::FocusPrevious:
        case NavStep::FocusNext:
            StepFocus(dialog, focus, step == NavStep::FocusNext);
            break;
        case NavStep::ItemPrevious:
        case NavStep::ItemNext: {
            const bool next = step == NavStep::ItemNext;
            if (!StepRow(focus, next) && !StepRadio(focus, next)) {
                StepFocus(dialog, focus, next);
            }
            break;
        }
        case NavStep::Less:
        case NavStep::More:
            static_cast<QAbstractSlider*>(focus)->triggerAction(
                step == NavStep::More ? QAbstractSlider::SliderPageStepAdd
                                      : QAbstractSlider::SliderPageStepSub);
            break;
        case NavStep::Left:
        case NavStep::Right:
            SendKey(focus, step == NavStep::Right ? Qt::Key_Right : Qt::Key_Left);
            break;
        case NavStep::Press:
            if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
                // Pressed for a moment where the player sees it, then clicked.
                button->animateClick();
            } else {
                SendKey(focus, Qt::Key_Return);
            }
            break;
        case NavStep::Cancel:
            SendKey(focus, Qt::Key_Escape);
            break;
        case NavStep::Default:
            // The dialog's own answer to Return, whatever control has the focus.
            SendKey(dialog, Qt::Key_Return);
            break;
        case NavStep::PagePrevious:
        case NavStep::PageNext:
            TurnPage(dialog, step == NavStep::PageNext);
            break;
        case NavStep::None:
            break;
    }
}

}  // namespace

PadNavigator::PadNavigator(plat::Gamepad& pad, QWidget& mainWindow)
    : QObject(&mainWindow), pad_(pad), main_(mainWindow) {
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &PadNavigator::Poll);
    // The game reads the pad itself once per tick; this one looks only while a dialog or the
    // menu may be up, so a running game is not woken 60 more times a second. Any window shown
    // starts the looking; the first look that finds no dialog or menu stops it.
    qApp->installEventFilter(this);
}

bool PadNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !timer_.isActive() && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        timer_.start();
    }
    return false;
}

bool PadNavigator::Engaged() const {
    if (QApplication::activePopupWidget() != nullptr) {
        return true;
    }
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != &main_ && modal->isVisible();
}

void PadNavigator::Poll() {
    const bool engaged = Engaged();
    if (engaged != engaged_) {
        // What was held belongs to the time before: it does nothing until pressed again.
        pad_.ReleaseAll();
        engaged_ = engaged;
        repeat_.Reset();
    }
    if (!engaged) {
        timer_.stop();  // the game reads the pad itself, once per tick
        return;
    }
    std::vector<PadControl> pressed;
    pad_.Pump(&pressed);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        pad_.ReleaseAll();  // another program has the focus
        repeat_.Reset();
        return;
    }
    const double now =
        std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
    for (const PadControl control : repeat_.Presses(
             pressed, [this](PadControl c) { return pad_.Down(c); }, now)) {
        // Each press on its own from the event loop: one that opens a dialog (the menu's
        // Option) runs that dialog's loop there, where this timer still looks at the pad.
        QTimer::singleShot(0, this, [this, control] { Press(control); });
    }
}

void PadNavigator::Press(PadControl control) {
    control = orv::AsDpad(control);
    if (QWidget* popup = QApplication::activePopupWidget()) {
        PressInMenu(popup, control);
        return;
    }
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog == &main_ || !dialog->isVisible()) {
        return;  // closed meanwhile
    }
    if (auto* own = dynamic_cast<PadAnswering*>(dialog);
        own != nullptr && own->PadPressed(control)) {
        return;
    }
    PressInDialog(dialog, control);
}

}  // namespace orvui
