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

#include "ui/pad_answering.h"

namespace orvui {

namespace {

using plat::PadControl;
using namespace std::chrono_literals;

constexpr auto FirstRepeat = 400ms;  // as a held key's auto-repeat
constexpr auto NextRepeat = 100ms;

// The stick steers as the d-pad does.
PadControl AsDpad(PadControl control) {
    switch (control) {
        case PadControl::StickUp:
            return PadControl::DpadUp;
        case PadControl::StickDown:
            return PadControl::DpadDown;
        case PadControl::StickLeft:
            return PadControl::DpadLeft;
        case PadControl::StickRight:
            return PadControl::DpadRight;
        default:
            return control;
    }
}

bool IsDirection(PadControl control) {
    const PadControl d = AsDpad(control);
    return d == PadControl::DpadUp || d == PadControl::DpadDown || d == PadControl::DpadLeft ||
           d == PadControl::DpadRight;
}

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
    switch (control) {
        case PadControl::DpadUp:
            SendKey(popup, Qt::Key_Up);
            break;
        case PadControl::DpadDown:
            SendKey(popup, Qt::Key_Down);
            break;
        case PadControl::DpadLeft:
            SendKey(popup, Qt::Key_Left);
            break;
        case PadControl::DpadRight:
            SendKey(popup, Qt::Key_Right);
            break;
        case PadControl::A:
            SendKey(popup, Qt::Key_Return);
            break;
        case PadControl::B:
        case PadControl::Y:  // the button that opened it closes it
            SendKey(popup, Qt::Key_Escape);
            break;
        default:
            break;
    }
}

void PressInDialog(QWidget* dialog, PadControl control) {
    QWidget* focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    switch (control) {
        case PadControl::DpadUp:
        case PadControl::DpadDown: {
            const bool down = control == PadControl::DpadDown;
            if (!StepRow(focus, down) && !StepRadio(focus, down)) {
                StepFocus(dialog, focus, down);
            }
            break;
        }
        case PadControl::DpadLeft:
        case PadControl::DpadRight: {
            const bool right = control == PadControl::DpadRight;
            if (auto* slider = qobject_cast<QAbstractSlider*>(focus)) {
                slider->triggerAction(right ? QAbstractSlider::SliderPageStepAdd
                                            : QAbstractSlider::SliderPageStepSub);
            } else if (qobject_cast<QTabBar*>(focus) || qobject_cast<QAbstractItemView*>(focus)) {
                SendKey(focus, right ? Qt::Key_Right : Qt::Key_Left);
            } else {
                StepFocus(dialog, focus, right);
            }
            break;
        }
        case PadControl::A:
            if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
                // Pressed for a moment where the player sees it, then clicked.
                button->animateClick();
            } else if (qobject_cast<QAbstractItemView*>(focus)) {
                SendKey(focus, Qt::Key_Return);
            }
            break;
        case PadControl::B:
            SendKey(focus, Qt::Key_Escape);
            break;
        case PadControl::Start:
            // The dialog's own answer to Return, whatever control has the focus.
            SendKey(dialog, Qt::Key_Return);
            break;
        case PadControl::LeftShoulder:
        case PadControl::RightShoulder:
            TurnPage(dialog, control == PadControl::RightShoulder);
            break;
        default:
            break;
    }
}

}  // namespace

PadNavigator::PadNavigator(plat::Gamepad& pad, QWidget& mainWindow)
    : QObject(&mainWindow), pad_(pad), main_(mainWindow) {
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &PadNavigator::Poll);
    timer_.start();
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
        repeating_.reset();
    }
    if (!engaged) {
        return;  // the game reads the pad itself, once per tick
    }
    std::vector<PadControl> pressed;
    pad_.Pump(&pressed);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        pad_.ReleaseAll();  // another program has the focus
        repeating_.reset();
        return;
    }
    const Clock::time_point now = Clock::now();
    for (const PadControl control : pressed) {
        // Each press on its own from the event loop: one that opens a dialog (the menu's
        // Option) runs that dialog's loop there, where this timer still looks at the pad.
        QTimer::singleShot(0, this, [this, control] { Press(control); });
        if (IsDirection(control)) {
            repeating_ = control;
            nextRepeat_ = now + FirstRepeat;
        }
    }
    if (repeating_) {
        if (!pad_.Down(*repeating_)) {
            repeating_.reset();
        } else if (now >= nextRepeat_) {
            nextRepeat_ = now + NextRepeat;
            const PadControl control = *repeating_;
            QTimer::singleShot(0, this, [this, control] { Press(control); });
        }
    }
}

void PadNavigator::Press(PadControl control) {
    control = AsDpad(control);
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
