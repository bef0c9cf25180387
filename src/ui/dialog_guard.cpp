#include "ui/dialog_guard.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

namespace orvui {

namespace {

quint32 KeyId(const QKeyEvent& e) {
    // The scan code names the physical key whatever the modifiers make of it (Shift, NumLock).
    return e.nativeScanCode() != 0 ? e.nativeScanCode()
                                   : 0x80000000u | static_cast<quint32>(e.key());
}

// A dialog, or the pop-up menu, which takes the keys while it is up just as a dialog does.
bool IsGuarded(const QWidget* window) {
    return qobject_cast<const QDialog*>(window) != nullptr ||
           qobject_cast<const QMenu*>(window) != nullptr;
}

bool InDialog(QObject* watched) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && IsGuarded(widget->window());
}

}  // namespace

DialogGuard::DialogGuard(QObject* parent) : QObject(parent) {}

void DialogGuard::Install() {
    qApp->installEventFilter(this);
    // Keys let go while another program has the focus are never reported here.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive) {
            down_.clear();
            stale_.clear();
            lastRelease_.clear();
        }
    });
}

void DialogGuard::DialogShown(QWidget* dialog) {
    // Each time, wherever it was the last time (a display switch may have pushed it aside). A
    // window's position is that of its frame.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize outer = dialog->frameGeometry().size();
        dialog->move(screen->geometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
}

bool DialogGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget == nullptr || !widget->isWindow() || !IsGuarded(widget)) {
                break;
            }
            // What is held now was pressed for something else.
            for (const quint32 id : down_) {
                stale_.insert(id);
                lastRelease_.erase(id);
            }
            // Dialogs come up centred; the menu where it was asked for.
            if (event->type() == QEvent::Show && qobject_cast<QDialog*>(widget)) {
                DialogShown(widget);
            }
            break;
        }
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            const quint32 id = KeyId(key);
            // The server's auto-repeat sends a release and a press with one time stamp; Qt
            // does not always pair them up.
            const auto released = lastRelease_.find(id);
            const bool repeat =
                key.isAutoRepeat() || (released != lastRelease_.end() && key.timestamp() != 0 &&
                                       key.timestamp() == released->second);
            if (stale_.count(id)) {
                if (repeat || released == lastRelease_.end()) {
                    return true;  // still held since before
                }
                stale_.erase(id);  // let go and pressed again
            }
            if (repeat) {
                if (InDialog(watched)) {
                    return true;
                }
                break;
            }
            down_.insert(id);
            break;
        }
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            const quint32 id = KeyId(key);
            if (key.isAutoRepeat()) {
                return InDialog(watched) || stale_.count(id) > 0;
            }
            down_.erase(id);
            lastRelease_[id] = key.timestamp();
            if (stale_.count(id)) {
                return true;  // its press belonged to the time before
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvui
