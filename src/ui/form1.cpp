#include "ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "game/dialogs.h"
#include "game/pad_layout.h"
#include "platform/bitmap_file.h"
#include "platform/termination.h"
#include "platform/warning.h"
#include "ui/fonts.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/key_map.h"
#include "ui/pad_navigator.h"

namespace orvui {

namespace {

// The client area of the normal window (an outer size of 640 x 480 with the frame), and the
// display mode of the maximised one.
using orv::ClientHeight;
using orv::ClientWidth;
constexpr int FullScreenWidth = 640;
constexpr int FullScreenHeight = 480;

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The steady clock the input's pacer counts in.
double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A shown window reaches the screen when the window system maps it, in its own time (a window
// manager first decides where it goes); until then nothing painted into it is seen. Waits for
// that, at most a moment, without taking the user's input.
void WaitUntilExposed(QWidget& widget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(1);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) &&
           Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

}  // namespace

TForm1::TForm1(Options options, const std::string& exePath)
    : options_(std::move(options)),
      run_(*this,
           [&] {
               orv::RunOptions run = options_.run;
               run.exePath = exePath;
               return run;
           }()),
      game_(run_.game()) {
    dialogGuard_.Install();
    setWindowTitle("Orvalis");
    // Common window managers (openbox, KWin, Mutter) offer maximise only to a window they may
    // resize, so the frame may be resized: FormResize puts a normal window back to its size.
    setMinimumSize(ClientWidth, ClientHeight);
    resize(ClientWidth, ClientHeight);
    normalSizeTimer_.setSingleShot(true);
    normalSizeTimer_.setInterval(30);
    connect(&normalSizeTimer_, &QTimer::timeout, this, &TForm1::RestoreNormalSize);
    const plat::DisplaySize display = plat::PrimaryDisplaySize();
    SavedScreenWidth = display.Width;
    SavedScreenHeight = display.Height;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFont(UiFont(12));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    BuildMenu();
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(game_.Timer1.Period());
    connect(&Timer1, &QTimer::timeout, this, [this] {
        // Someone watching sees the game from its first frame (the title's zoom).
        if (waitForScreen_) {
            if (!(windowHandle() && windowHandle()->isExposed())) {
                return;
            }
            waitForScreen_ = false;
        }
        // The ticks due by now: one on a steady grid, or those a late wake owes.
        const int due =
            run_.Input().Pacer().TicksDue(NowMs(), game_.Timer1.Period(), game_.Timer1.Enabled);
        for (int i = 0; i < due && game_.Timer1.Enabled && !run_.Closed(); ++i) {
            RunTick();
        }
    });
    if (QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // Another program took the focus (our own dialogs and menus keep the application active).
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) {
                    FocusLost();
                } else {
                    run_.Input().FocusGained();
                }
            });
}

TForm1::~TForm1() = default;

void TForm1::BuildMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(orv::PopupMenuName);
    for (const orv::MenuRow& row : orv::MenuRows) {
        if (row.name == nullptr) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction* action = PopupMenu1->addAction(QString::fromUtf8(row.text));
        action->setObjectName(row.name);
        action->setCheckable(row.checkable);
        const orv::MenuItem item = row.item;
        // Through the input, so a recording holds them: Option and Pause do what the O and P
        // keys do and are recorded as them. End closes the window, through the quit question.
        connect(action, &QAction::triggered, this, [this, item] {
            if (const auto command = orv::MenuCommand(item)) {
                run_.Input().Give(*command);
                DeliverInput();
            } else {
                close();
            }
        });
        menuItems_.emplace_back(item, action);
    }
    const auto named = [this](orv::MenuItem item) {
        for (const auto& [it, action] : menuItems_) {
            if (it == item) {
                return action;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    Option = named(orv::MenuItem::Option);
    Pause1 = named(orv::MenuItem::Pause);
    GameOver1 = named(orv::MenuItem::GameOver);
    End1 = named(orv::MenuItem::End);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::SyncMenu);
    // Its opening and closing, for the keys (see eventFilter).
    PopupMenu1->installEventFilter(this);
    SyncMenu();
}

void TForm1::SyncMenu() {
    for (const auto& [item, action] : menuItems_) {
        action->setEnabled(orv::MenuItemEnabled(game_, item));
        action->setChecked(orv::MenuItemChecked(game_, item));
    }
    // In the language in force as it opens.
    for (const orv::MenuRow& row : orv::MenuRows) {
        if (row.name == nullptr) {
            continue;
        }
        if (auto* action = PopupMenu1->findChild<QAction*>(row.name)) {
            action->setText(Utf8(game_.Tr(row.text)));
        }
    }
}

bool TForm1::Create() {
    if (!run_.Start()) {
        form2_.reset();
        return false;
    }
    waitForScreen_ = run_.Watched();
    if (run_.TakesLiveInput()) {
        // Mappings for pads SDL does not know sit beside the player's settings file.
        const std::string& ini = game_.IniPath;
        const size_t slash = ini.rfind('/');
        const std::string mappings = slash == std::string::npos
                                         ? std::string()
                                         : ini.substr(0, slash + 1) + plat::PadMappingsFile;
        pad_ = std::make_unique<plat::Gamepad>(orv::PadLayoutOf(game_.bindings), mappings);
        if (!pad_->MappingsProblem().empty()) {
            Warn(pad_->MappingsProblem());
        }
        padNavigator_ = new PadNavigator(*pad_, *this);
        run_.Input().UsePad(pad_.get(), [this] { OpenMenuFromPad(); });
    }
    TimerChanged();
    return true;
}

int TForm1::ExitStatus() const {
    return exitStatus_ != 0 ? exitStatus_ : run_.ExitStatus();
}

void TForm1::RunTick() {
    if (!run_.Input().Tick()) {
        CloseNow();
    }
}

void TForm1::DeliverInput() {
    if (run_.Input().Deliver()) {
        Present(false);
    }
}

void TForm1::OpenMenuFromPad() {
    if (run_.Closed() || PopupMenu1->isVisible()) {
        return;
    }
    PopupMenu1->popup(mapToGlobal(PictureRect().center().toPoint()));
    for (QAction* action : PopupMenu1->actions()) {
        if (action->isEnabled() && !action->isSeparator()) {
            PopupMenu1->setActiveAction(action);
            break;
        }
    }
}

void TForm1::FocusLost() {
    run_.Input().FocusLost();
    DeliverInput();
}

void TForm1::RunTimedemo() {
    // Ctrl+C ends the timing early; the close is the normal one.
    const std::string line = run_.RunTimedemo(plat::TerminationRequested);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    CloseNow();
}

void TForm1::CloseNow() {
    closingWithoutQuestion_ = true;
    close();
}

void TForm1::Terminate() {
    if (run_.Closed()) {
        return;
    }
    terminating_ = true;
    // Open dialogs give way first (the quit box as No, the options as Cancel, the name box with
    // what was typed); the close then runs from the main loop.
    for (int i = 0; i < 8; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == this) {
            break;
        }
        modal->close();
    }
    QTimer::singleShot(0, this, [this] { CloseNow(); });
}

QImage TForm1::ClientPicture() {
    game_.DrawPanels();
    const plat::Surface& w = game_.res.Window;
    return QImage(reinterpret_cast<const uchar*>(w.Bits()), w.Width(), w.Height(),
                  QImage::Format_RGB32)
        .copy();
}

plat::Placement TForm1::PicturePlacement() const {
    // In device pixels, never below the screen's own scale: a normal window on a HiDPI screen
    // fills its area; a bigger one shows the picture by a whole factor where one fits.
    const qreal ratio = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * ratio).toSize();
    return plat::FitPicture(ClientWidth, ClientHeight, device.width(), device.height(), ratio);
}

bool TForm1::PictureAt(QPointF clientPos, QPoint* picturePos) const {
    const qreal ratio = devicePixelRatioF();
    plat::TPoint p;
    const bool inside =
        plat::ClientToPicture(PicturePlacement(), ClientWidth, ClientHeight,
                              static_cast<int32_t>(std::floor(clientPos.x() * ratio)),
                              static_cast<int32_t>(std::floor(clientPos.y() * ratio)), &p);
    *picturePos = QPoint(p.X, p.Y);
    return inside;
}

bool TForm1::WriteScreenshot() {
    if (options_.screenshotPath.empty()) {
        return true;
    }
    std::string error;
    // Written whole or not at all: a full disk leaves no truncated picture behind.
    game_.DrawPanels();
    if (!plat::SavePngFile(options_.screenshotPath, game_.res.Window, &error)) {
        Warn(error);
        return false;
    }
    return true;
}

// ---- Host

void TForm1::Present(bool immediate) {
    const Qt::CursorShape shape = game_.view.CursorHidden ? Qt::BlankCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape) {
        setCursor(shape);
    }
    // Only the picture changes from tick to tick, not the black around it.
    const QRect changed = PictureRect().toAlignedRect();
    if (immediate) {
        repaint(changed);
    } else {
        update(changed);
    }
}

void TForm1::HoldPicture(int ms) {
    const double now = NowMs();
    const double until = run_.Input().Pacer().HoldUntil(now, ms);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(until - now));
}

void TForm1::TimerChanged() {
    // A classic Windows timer never fires faster than every 10 ms; the game keeps that pace for
    // shorter intervals too.
    if (Timer1.interval() != game_.Timer1.Period()) {
        Timer1.setInterval(game_.Timer1.Period());
    }
    const bool run = game_.Timer1.Enabled && !run_.Closed();
    if (run && !Timer1.isActive()) {
        Timer1.start();
    } else if (!run && Timer1.isActive()) {
        Timer1.stop();
    }
}

void TForm1::PlaySound(const std::string& wavPath) {
    sound_.SetVolume(game_.settings.SoundVolume);  // a change in the options counts at once
    sound_.Play(wavPath);
}

void TForm1::StopSound() {
    sound_.Stop();
}

void TForm1::ShowSplash() {
    // Painted at once, on the screen: start-up runs before the event loop would get to it. Each
    // step of the bar then repaints it there (TForm2::SetProgress).
    // TRANSLATORS: the splash window's words while the game starts: "please wait a moment".
    const std::string_view wait = game_.Tr("少々お待ちください");
    form2_ = std::make_unique<TForm2>(Utf8(wait));
    form2_->show();
    WaitUntilExposed(*form2_);
    form2_->repaint();
}

void TForm1::SplashProgress(int position) {
    if (form2_) {
        form2_->SetProgress(position);
    }
}

void TForm1::Rumble() {
    run_.Input().Rumble();
}

void TForm1::ReleaseSplash() {
    form2_.reset();
    ShowProblemsOnceUp();
}

void TForm1::ShowError(const std::string& message) {
    Warn(message);
    // The program is being ended and must not wait for a box.
    if (!terminating_) {
        QMessageBox box(QMessageBox::Critical, "Orvalis", QString::fromStdString(message),
                        QMessageBox::Ok, form2_ ? static_cast<QWidget*>(form2_.get()) : this,
                        DialogFlags);
        box.exec();
    }
}

void TForm1::Warn(const std::string& message) {
    plat::PrintWarning(message);
}

bool TForm1::AskQuit() {
    if (terminating_) {
        return true;
    }
    // The toolkit's own Yes and No, in the desktop's language.
    QMessageBox box(QMessageBox::Question, Utf8(game_.Tr(orv::QuitQuestion.caption)),
                    Utf8(game_.Tr(orv::QuitQuestion.text)), QMessageBox::Yes | QMessageBox::No,
                    this, DialogFlags);
    return box.exec() == QMessageBox::Yes;
}

std::string TForm1::AskPilotName(const std::string& caption) {
    // One dialog for the whole run, owned by the window.
    if (form3_ == nullptr) {
        form3_ = new TForm3(this);
        form3_->SetTexts(&game_.Texts);
    }
    form3_->ShowPicker(pad_ && pad_->Connected());
    std::string name = terminating_ ? std::string() : form3_->AskName(caption);
    if (name.empty() && terminating_) {
        // The program is being ended: the result is kept, under the default name if none was
        // typed yet.
        name = form3_->Edit1->text().toStdString();
        if (name.empty()) {
            name = orv::DefaultPilotName;
        }
    }
    return name;
}

bool TForm1::ShowOptionsDialog(orv::OptionsDialogState& state) {
    if (terminating_) {
        return false;
    }
    if (form4_ == nullptr) {
        form4_ = new TForm4(this);  // a child: a dialog of this window, for the window manager too
        form4_->SetTexts(&game_.Texts);
        // The volume slider is heard as it moves, with the laser's sound (short, and the one
        // heard most). The next game sound takes the saved volume again (PlaySound), so Cancel
        // leaves nothing behind.
        form4_->PreviewVolume = [this](int volume) {
            sound_.SetVolume(volume);
            sound_.Play(game_.SoundPaths[1]);
        };
    }
    return form4_->Execute(state);
}

// ---- Events

void TForm1::paintEvent(QPaintEvent*) {
    // The game's picture, panels included, goes to the window in one pass, scaled by nearest
    // neighbour to the device pixels it covers: crisp at any size and on any screen scale.
    game_.DrawPanels();
    const plat::Surface& w = game_.res.Window;
    const plat::PixelView picture = plat::ViewOf(w);
    const plat::Placement placed = PicturePlacement();
    QPainter p(this);
    const QRectF shown = PictureRect();
    // The black around the picture; a tick repaints only the picture (see Present).
    const QRectF all(QPointF(0, 0), QSizeF(size()));
    p.fillRect(QRectF(all.left(), all.top(), all.width(), shown.top()), Qt::black);
    p.fillRect(QRectF(all.left(), shown.bottom(), all.width(), all.bottom() - shown.bottom()),
               Qt::black);
    p.fillRect(QRectF(all.left(), shown.top(), shown.left(), shown.height()), Qt::black);
    p.fillRect(QRectF(shown.right(), shown.top(), all.right() - shown.right(), shown.height()),
               Qt::black);
    // On the screen the painter draws into the window's backing store, an image in device
    // pixels: the picture is scaled straight into it.
    QPaintDevice* device = p.paintEngine() != nullptr ? p.paintEngine()->paintDevice() : nullptr;
    QBackingStore* store = backingStore();
    if (device != nullptr && store != nullptr && device == store->paintDevice() &&
        device->devType() == QInternal::Image) {
        auto* image = static_cast<QImage*>(device);
        const QPointF origin = p.deviceTransform().map(QPointF(0, 0));
        const int x = qRound(origin.x()) + placed.X;
        const int y = qRound(origin.y()) + placed.Y;
        if ((image->format() == QImage::Format_RGB32 ||
             image->format() == QImage::Format_ARGB32_Premultiplied ||
             image->format() == QImage::Format_ARGB32) &&
            x >= 0 && y >= 0 && x + placed.Width <= image->width() &&
            y + placed.Height <= image->height()) {
            const auto stride = static_cast<int32_t>(image->bytesPerLine() / 4);
            uint32_t* bits =
                reinterpret_cast<uint32_t*>(image->bits()) + static_cast<ptrdiff_t>(y) * stride + x;
            plat::PresentScaled(picture, {0, 0, placed.Width, placed.Height},
                                {bits, placed.Width, placed.Height, stride});
            plat::MeterPresentCopy(static_cast<uint64_t>(placed.Width) * placed.Height * 4);
            return;
        }
    }
    // Elsewhere (a grab, another platform's window): the game's buffer as an image, drawn as
    // it is, or scaled first where it is shown bigger.
    const QImage original(reinterpret_cast<const uchar*>(picture.Bits), picture.Width,
                          picture.Height, picture.Stride * 4, QImage::Format_RGB32);
    const QSize deviceSize(placed.Width, placed.Height);
    if (deviceSize == original.size()) {
        p.drawImage(shown, original);
        plat::MeterPresentCopy(static_cast<uint64_t>(placed.Width) * placed.Height * 4);
        return;
    }
    if (presented_.size() != deviceSize) {
        presented_ = QImage(deviceSize, QImage::Format_RGB32);
    }
    presented_.setDevicePixelRatio(devicePixelRatioF());
    plat::PresentScaled(picture, plat::Placement{0, 0, placed.Width, placed.Height},
                        plat::PixelBuffer{reinterpret_cast<uint32_t*>(presented_.bits()),
                                          deviceSize.width(), deviceSize.height(),
                                          static_cast<int32_t>(presented_.bytesPerLine() / 4)});
    p.drawImage(shown, presented_);
    plat::MeterPresentCopy(2 * static_cast<uint64_t>(placed.Width) * placed.Height * 4);
}

QRectF TForm1::PictureRect() const {
    const plat::Placement placed = PicturePlacement();
    const qreal ratio = devicePixelRatioF();
    return QRectF(placed.X / ratio, placed.Y / ratio, placed.Width / ratio, placed.Height / ratio);
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

void TForm1::FormResize() {
    if (!isVisible()) {
        return;  // not shown yet: the first show comes here again
    }
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) {
        return;
    }
    if (state & Qt::WindowFullScreen) {
        // A window manager's full screen: the picture scales, the display stays as it is.
        return;
    }
    if (state & Qt::WindowMaximized) {
        sizeAskedFrom_ = QSize();
        SetDisplayMode(FullScreenWidth, FullScreenHeight);
        return;
    }
    SetDisplayMode(SavedScreenWidth, SavedScreenHeight);
    if (size() == QSize(ClientWidth, ClientHeight)) {
        sizeAskedFrom_ = QSize();
    } else {
        // A window manager may report a maximised size a moment before the maximised state:
        // the size is put back once the two have settled.
        normalSizeTimer_.start();
    }
}

void TForm1::RestoreNormalSize() {
    // The normal window has one size. Asked once for each size it is given, so a window
    // manager that keeps its own size (a tiling one) is not asked again and again.
    if (!isVisible() || windowState() != Qt::WindowNoState ||
        size() == QSize(ClientWidth, ClientHeight) || size() == sizeAskedFrom_) {
        return;
    }
    sizeAskedFrom_ = size();
    resize(ClientWidth, ClientHeight);
}

void TForm1::keyPressEvent(QKeyEvent* e) {
    run_.Input().KeyDown(PhysicalKeyOf(*e), e->isAutoRepeat());
}

void TForm1::keyReleaseEvent(QKeyEvent* e) {
    run_.Input().KeyUp(PhysicalKeyOf(*e), e->isAutoRepeat());
    DeliverInput();
}

void TForm1::contextMenuEvent(QContextMenuEvent* e) {
    PopupMenu1->exec(e->globalPos());
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (watched == PopupMenu1) {
        if (e->type() == QEvent::Show) {
            run_.Input().ModalOpened();
        } else if (e->type() == QEvent::Hide) {
            run_.Input().ModalClosed();
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TForm1::mouseDoubleClickEvent(QMouseEvent*) {
    run_.Input().Give(orv::Command::Options);  // the same as the O key, and recorded as it
    DeliverInput();
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (run_.Closed()) {
        e->accept();
        return;
    }
    if (!run_.MayClose(!closingWithoutQuestion_)) {
        e->ignore();
        return;
    }
    if (!WriteScreenshot()) {
        exitStatus_ = 1;
    }
    run_.Close();
    // Last step of the close: a maximised window goes back to normal, which gives the display
    // back the resolution it had at start-up.
    if (windowState() & Qt::WindowMaximized) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    }
    Timer1.stop();
    form2_.reset();
    e->accept();
}

void TForm1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ShowProblemsOnceUp();
}

void TForm1::ShowProblemsOnceUp() {
    // What start-up found wrong in the settings file, in one box over the window once it is up
    // and the splash, which stays on top, has gone.
    if (problemsShown_ || !isVisible() || form2_) {
        return;
    }
    problemsShown_ = true;
    QTimer::singleShot(0, this, [this] { game_.ReportSettingsProblems(); });
}

void TForm1::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        if (isMinimized()) {
            run_.Input().Give(orv::Command::Minimize);
            DeliverInput();
        } else if (change->oldState() & Qt::WindowMinimized) {
            // A dialog the game waits on comes back with the window, never left behind hidden.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal != this) {
                modal->showNormal();
                modal->raise();
                modal->activateWindow();
            }
        }
        FormResize();
    }
    QWidget::changeEvent(e);
}

}  // namespace orvui
