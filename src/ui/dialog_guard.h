#pragma once
// What every dialog of the program does alike, in one place: it is centred on the screen each
// time it opens, and it acts only on key presses that start after it is shown. A key already
// held when a dialog or the pop-up menu opens or closes, and every auto-repeat inside one, is
// ignored until the key is released: a held Return or Escape neither answers a dialog nor picks
// a menu item nor, once the dialog or the menu has gone, fires in the game.

#include <QObject>
#include <Qt>
#include <map>
#include <set>

class QWidget;

namespace orvui {

// A dialog border with a close box only: the window manager is asked for no minimise and no
// maximise (the Motif hints, which most honour).
inline constexpr Qt::WindowFlags DialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

class DialogGuard : public QObject {
    Q_OBJECT
  public:
    explicit DialogGuard(QObject* parent = nullptr);
    // Watches every window of the application.
    void Install();

    // Keys seen held (native scan codes; Qt key codes where the platform has none).
    const std::set<quint32>& HeldKeys() const { return down_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void DialogShown(QWidget* dialog);

    std::set<quint32> down_;                  // pressed and not released, as this program saw it
    std::set<quint32> stale_;                 // held over a dialog's opening or closing
    std::map<quint32, quint64> lastRelease_;  // server time of each key's latest release
};

}  // namespace orvui
