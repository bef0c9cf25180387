#include "ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "game/state_dump.h"
#include "ui/fonts.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/key_map.h"

namespace orvui {

namespace {

QColor ToQColor(plat::TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

TForm1::TForm1(Options options, std::string exeDir)
    : options_(std::move(options)), game_(*this, std::move(exeDir)) {
    setWindowTitle("Orvalis");
    setFixedSize(632, 453);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFont(UiFont(12));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    BuildPanels();
    BuildMenu();
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(game_.Timer1.Interval);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        if (game_.Timer1.Enabled) {
            RunTick();
        }
    });
    if (QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TForm1::~TForm1() = default;

void TForm1::BuildPanels() {
    struct Place {
        int x, y, w, h;
    };
    const Place places[4] = {
        {473, 246, 143, 18}, {535, 152, 20, 14}, {535, 172, 20, 14}, {572, 129, 45, 17}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setGeometry(places[i].x, places[i].y, places[i].w, places[i].h);
        label->setAutoFillBackground(true);
        label->setFont(UiFont(12));
        label->setAlignment(i == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        PanelLabels[i] = label;
    }
    Present(false);
}

void TForm1::BuildMenu() {
    PopupMenu1 = new QMenu(this);
    Option = PopupMenu1->addAction("Opiton(O)");
    PopupMenu1->addSeparator();
    Pause1 = PopupMenu1->addAction("Pause(P)");
    Pause1->setCheckable(true);
    PopupMenu1->addSeparator();
    GameOver1 = PopupMenu1->addAction("GameOver");
    End1 = PopupMenu1->addAction("End");
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::SyncMenu);
    connect(Option, &QAction::triggered, this, [this] {
        game_.ShowOptions();
        Present(false);
    });
    connect(Pause1, &QAction::triggered, this, [this] {
        game_.Pause1Click();
        Present(false);
    });
    connect(GameOver1, &QAction::triggered, this, [this] {
        game_.GameOver1Click();
        Present(false);
    });
    connect(End1, &QAction::triggered, this, [this] { close(); });
    SyncMenu();
}

void TForm1::SyncMenu() {
    Pause1->setEnabled(game_.Menu.PauseEnabled);
    Pause1->setChecked(game_.Menu.PauseChecked);
    GameOver1->setEnabled(game_.Menu.GameOverEnabled);
}

bool TForm1::Create() {
    const std::string& scriptPath =
        options_.timedemoPath.empty() ? options_.playPath : options_.timedemoPath;
    if (!scriptPath.empty()) {
        std::string error;
        auto script = orv::DemoScript::Load(scriptPath, &error);
        if (!script) {
            std::fprintf(stderr, "orvalis: %s\n", error.c_str());
            exitStatus_ = 2;
            return false;
        }
        // A recording made with --mission replays from the same mission.
        const int mission = orv::MissionHeader(*script);
        if (mission < 0) {
            std::fprintf(stderr, "orvalis: %s: bad mission header\n", scriptPath.c_str());
            exitStatus_ = 2;
            return false;
        }
        if (options_.mission == 0) {
            options_.mission = mission;
        }
        driver_.SetScript(std::move(*script));
    }
    if (!options_.recordPath.empty()) {
        record_.open(options_.recordPath, std::ios::binary | std::ios::trunc);
        if (!record_) {
            std::fprintf(stderr, "orvalis: cannot write %s\n", options_.recordPath.c_str());
            exitStatus_ = 2;
            return false;
        }
        std::vector<std::pair<std::string, std::string>> headers;
        if (options_.mission != 0) {
            headers.emplace_back("mission", std::to_string(options_.mission));
        }
        driver_.StartRecording(record_, headers);
    }
    if (!options_.settingsPath.empty()) {
        game_.IniPath = options_.settingsPath;
    }
    form2_ = std::make_unique<TForm2>();
    form2_->show();
    form2_->repaint();
    QApplication::processEvents();
    if (!game_.FormCreate()) {
        form2_.reset();
        exitStatus_ = 1;
        return false;
    }
    if (options_.mission != 0) {
        // As if Start had been chosen on the title with this mission number.
        game_.StartNewGame(static_cast<uint8_t>(options_.mission));
        game_.FirstTitleFrame = 0;
        ReleaseSplash();
    }
    TimerChanged();
    return true;
}

void TForm1::RunTick() {
    driver_.Tick(latch_);
    ++tickCount_;
    if (options_.ticks && tickCount_ >= *options_.ticks) {
        CloseNow();
    }
}

void TForm1::RunTimedemo() {
    const orv::DemoScript* script = driver_.Script();
    uint64_t ticks = script ? script->TickCount() : 0;
    if (options_.ticks) {
        ticks = std::min<uint64_t>(ticks, static_cast<uint64_t>(*options_.ticks));
    }
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < ticks; ++i) {
        driver_.Tick(latch_);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu ticks in %.1f ms (%.0f ticks/s)\n", static_cast<unsigned long long>(ticks),
                ms, ms > 0 ? ticks * 1000.0 / ms : 0.0);
    std::fflush(stdout);
    CloseNow();
}

void TForm1::CloseNow() {
    closingWithoutQuestion_ = true;
    close();
}

QImage TForm1::ClientPicture() {
    return grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool TForm1::WriteOutputsAtQuit() {
    bool ok = true;
    if (!options_.screenshotPath.empty()) {
        const QImage picture = ClientPicture().scaled(632, 453);
        if (!picture.save(QString::fromStdString(options_.screenshotPath), "PNG")) {
            std::fprintf(stderr, "orvalis: cannot write %s\n", options_.screenshotPath.c_str());
            ok = false;
        }
    }
    if (!options_.dumpStatePath.empty()) {
        std::ofstream out(options_.dumpStatePath, std::ios::binary | std::ios::trunc);
        out << orv::DumpStateJson(game_);
        out.close();
        if (!out) {
            std::fprintf(stderr, "orvalis: cannot write %s\n", options_.dumpStatePath.c_str());
            ok = false;
        }
    }
    return ok;
}

// ---- Host

void TForm1::Present(bool immediate) {
    for (int i = 0; i < 4; ++i) {
        const orv::PanelView& view = game_.Panels[i];
        QLabel* label = PanelLabels[i];
        if (!label) {
            continue;
        }
        const QString caption = QString::fromStdString(view.Caption);
        if (label->text() != caption) {
            label->setText(caption);
        }
        QPalette pal = label->palette();
        const QColor fg = ToQColor(view.FontColor);
        if (pal.color(QPalette::WindowText) != fg ||
            pal.color(QPalette::Window) != QColor(0, 0, 128)) {
            pal.setColor(QPalette::Window, QColor(0, 0, 128));
            pal.setColor(QPalette::WindowText, fg);
            label->setPalette(pal);
        }
        label->setVisible(view.Visible);
    }
    const Qt::CursorShape shape = game_.CursorHidden ? Qt::BlankCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape) {
        setCursor(shape);
    }
    if (immediate) {
        repaint();
    } else {
        update();
    }
}

void TForm1::TimerChanged() {
    if (Timer1.interval() != game_.Timer1.Interval) {
        Timer1.setInterval(game_.Timer1.Interval);
    }
    // An interval of 0 stops the timer, as it always did.
    const bool run = game_.Timer1.Enabled && game_.Timer1.Interval > 0 && !closed_;
    if (run && !Timer1.isActive()) {
        Timer1.start();
    } else if (!run && Timer1.isActive()) {
        Timer1.stop();
    }
}

void TForm1::PlaySound(const std::string& wavPath) {
    sound_.Play(wavPath);
}

void TForm1::StopSound() {
    sound_.Stop();
}

void TForm1::SplashProgress(int position) {
    if (form2_) {
        form2_->SetProgress(position);
    }
}

void TForm1::ReleaseSplash() {
    form2_.reset();
}

void TForm1::ShowError(const std::string& message) {
    std::fprintf(stderr, "orvalis: %s\n", message.c_str());
    if (!options_.Automated()) {
        QMessageBox::critical(form2_ ? static_cast<QWidget*>(form2_.get()) : this, "Orvalis",
                              QString::fromStdString(message));
    }
}

bool TForm1::AskQuit() {
    if (options_.Automated()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, "アプリケーションの終了", "終了しますか？",
                    QMessageBox::Yes | QMessageBox::No, this);
    return box.exec() == QMessageBox::Yes;
}

std::string TForm1::AskPilotName(const std::string& caption) {
    std::string name;
    if (options_.Automated()) {
        // Nobody is there to type: a recorded game brings its names along.
        const auto scripted = driver_.NextScriptedName();
        name = scripted && !scripted->empty() ? *scripted : "PILOT";
    } else {
        // One dialog for the whole run, owned by the window.
        auto* form3 = findChild<TForm3*>("Form3", Qt::FindDirectChildrenOnly);
        if (form3 == nullptr) {
            form3 = new TForm3(this);
        }
        name = form3->AskName(caption);
    }
    if (!name.empty()) {
        driver_.RecordName(name);
    }
    return name;
}

bool TForm1::ShowOptionsDialog(orv::OptionsDialogState& state) {
    if (options_.Automated()) {
        return false;  // nobody to answer it: as if cancelled
    }
    if (!form4_) {
        form4_ = std::make_unique<TForm4>();
    }
    return form4_->Execute(state);
}

// ---- Events

void TForm1::paintEvent(QPaintEvent*) {
    const plat::Surface& w = game_.res.Window;
    const QImage picture(reinterpret_cast<const uchar*>(w.Bits()), w.Width(), w.Height(),
                         w.Width() * 4, QImage::Format_RGB32);
    QPainter p(this);
    p.drawImage(rect(), picture);
}

void TForm1::keyPressEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) {
        return;
    }
    if (const auto key = GameKeyOf(*e)) {
        latch_.Press(*key);
    }
}

void TForm1::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) {
        return;
    }
    if (const auto key = GameKeyOf(*e)) {
        latch_.Release(*key);
    }
    if (driver_.HasScript()) {
        return;  // the script delivers the released-key commands
    }
    if (const int code = ReleasedKeyCode(*e)) {
        driver_.LiveRelease(code);
    }
}

void TForm1::contextMenuEvent(QContextMenuEvent* e) {
    PopupMenu1->exec(e->globalPos());
}

void TForm1::mouseDoubleClickEvent(QMouseEvent*) {
    game_.ShowOptions();
    Present(false);
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (closed_) {
        e->accept();
        return;
    }
    if (!closingWithoutQuestion_ && !options_.Automated() && !game_.FormCloseQuery()) {
        e->ignore();
        return;
    }
    driver_.FinishRecording();
    if (record_.is_open()) {
        record_.close();
        if (!record_) {
            std::fprintf(stderr, "orvalis: cannot write %s\n", options_.recordPath.c_str());
            exitStatus_ = 1;
        }
    }
    if (!WriteOutputsAtQuit()) {
        exitStatus_ = 1;
    }
    game_.FormClose();
    closed_ = true;
    Timer1.stop();
    form2_.reset();
    e->accept();
}

void TForm1::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange && isMinimized()) {
        game_.AppMinimize();
        Present(false);
    }
    QWidget::changeEvent(e);
}

void TForm1::focusOutEvent(QFocusEvent* e) {
    latch_.ReleaseAll();
    QWidget::focusOutEvent(e);
}

}  // namespace orvui
