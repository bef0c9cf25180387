// Dialogs with a person at a real keyboard (XTEST on the shared Xvfb with openbox): a key held
// when a dialog opens neither answers it nor opens it again; each window carries its designed
// caption, and no dialog offers maximise. (openbox 3.6 keeps minimise on every dialog whatever
// the dialog asks for; it then minimises the whole window family, and restoring the game's
// window brings the dialog back.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "support/x_server.h"
#include "ui/fonts.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "x11/other_client.h"
#include "x11/screen.h"
#include "x11/wait_with_events.h"

namespace {

using Clock = std::chrono::steady_clock;

using orvtest::WaitWithEvents;

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Every opening and closing of a dialog, by caption, with the window the server knows it by.
class DialogLog : public QObject {
  public:
    DialogLog() { qApp->installEventFilter(this); }
    ~DialogLog() override { qApp->removeEventFilter(this); }
    struct Entry {
        int shows = 0;
        int hides = 0;
        unsigned long window = 0;
        Clock::time_point lastHide{};
    };
    Entry Of(const std::string& caption) {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_[caption];
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) {
            std::lock_guard<std::mutex> lock(mutex_);
            Entry& entry = entries_[dialog->windowTitle().toStdString()];
            if (e->type() == QEvent::Show) {
                ++entry.shows;
                entry.window = static_cast<unsigned long>(dialog->winId());
            } else {
                ++entry.hides;
                entry.lastHide = Clock::now();
            }
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// What the window manager says of a window while it is up (read from another thread).
struct Seen {
    std::string caption;
    std::vector<std::string> actions;
};
Seen Look(unsigned long window) {
    const std::string& display = orvtest::TestDisplay();
    Seen seen;
    orvtest::WaitFor([&] {
        seen.actions = orvtest::AllowedActions(display, window);
        return !seen.actions.empty();
    });
    seen.caption = orvtest::WindowNetName(display, window);
    return seen;
}

// A game a person plays, in the window on the shared server, with the focus.
class LiveGame {
  public:
    explicit LiveGame(int mission) {
        orvui::Options options;
        options.run.mission = mission;
        options.run.settingsPath = folder_.File("orvalis.INI");
        form_ =
            std::make_unique<orvui::TForm1>(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
        form_->SetDisplayMode = [](int32_t, int32_t) { return true; };
        EXPECT_TRUE(form_->Create());
        form_->show();
        const std::string& display = orvtest::TestDisplay();
        EXPECT_TRUE(WaitWithEvents([&] {
            window_ = orvtest::FindClientWindow(display, getpid(), "Orvalis");
            return window_ != 0;
        })) << "the window manager never managed the game's window";
        Activate();
    }
    // The splash may have had the focus a moment ago: the keys must go to the game's window.
    void Activate() {
        EXPECT_TRUE(WaitWithEvents([&] {
            orvtest::RequestActivate(orvtest::TestDisplay(), window_);
            return form_->isActiveWindow();
        })) << "the game's window never got the focus";
    }
    ~LiveGame() {
        form_->Terminate();
        WaitWithEvents([&] { return !form_->isVisible(); });
        form_.reset();
    }
    orvui::TForm1& Form() { return *form_; }
    unsigned long Window() const { return window_; }

  private:
    orvtest::TempFolder folder_{"dialogs"};
    std::unique_ptr<orvui::TForm1> form_;
    unsigned long window_ = 0;
};

TEST(DialogsOnScreen, ReturnHeldOnTheTitlesOptionOpensTheOptionsDialogOnceAndItStays) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    orvtest::FakeKeyboard keyboard(orvtest::TestDisplay());
    ASSERT_TRUE(keyboard.Available()) << "no XTEST on the test server";
    DialogLog log;
    LiveGame game(0);
    ASSERT_TRUE(WaitWithEvents([&] { return game.Form().Run().Ticks() >= 80; }, 10000));
    game.Activate();
    EXPECT_EQ(orvtest::WindowNetName(orvtest::TestDisplay(), game.Window()), "Orvalis");
    keyboard.Press("Right");  // the cursor to Option (held, it would go round)
    EXPECT_TRUE(WaitWithEvents([&] { return game.Form().GameObject().s.MenuChoice == 2; }));
    keyboard.Release("Right");
    QTest::qWait(100);

    std::atomic<bool> done{false};
    Clock::time_point escapeAt{};
    Seen seen;
    std::thread person([&] {
        keyboard.Press("Return");
        Sleep(2500);  // the dialog opened meanwhile; the key repeats all the time
        keyboard.Release("Return");
        Sleep(400);
        seen = Look(log.Of("Option").window);
        escapeAt = Clock::now();
        keyboard.Tap("Escape");  // a fresh Escape: Cancel
        done = true;
    });
    WaitWithEvents([&] { return done.load() && log.Of("Option").hides > 0; }, 15000);
    person.join();

    const DialogLog::Entry option = log.Of("Option");
    EXPECT_EQ(option.shows, 1) << "the held Return opened the options dialog again";
    EXPECT_EQ(option.hides, 1);
    EXPECT_GE(option.lastHide, escapeAt) << "the dialog closed before the fresh Escape";
    EXPECT_EQ(seen.caption, "Option");
    EXPECT_FALSE(Has(seen.actions, "MAXIMIZE_HORZ")) << "the options dialog offers maximise";
    EXPECT_TRUE(Has(seen.actions, "CLOSE"));
    // Return still held when the dialog went is no fire in the game: the title stays.
    QTest::qWait(300);
    EXPECT_EQ(game.Form().GameObject().GameState, orv::StateTitle);
}

class NameDialogHeldKey : public ::testing::TestWithParam<const char*> {};

TEST_P(NameDialogHeldKey, NeitherAnswersNorReopensTheNameDialog) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    orvtest::FakeKeyboard keyboard(orvtest::TestDisplay());
    ASSERT_TRUE(keyboard.Available()) << "no XTEST on the test server";
    DialogLog log;
    LiveGame game(1);
    ASSERT_TRUE(WaitWithEvents([&] { return game.Form().Run().Ticks() >= 10; }, 10000));
    game.Activate();

    const std::string held = GetParam();
    keyboard.Press(held);  // held in the game before the dialog opens
    QTest::qWait(300);
    std::atomic<bool> done{false};
    Clock::time_point answeredAt{};
    Seen seen;
    std::thread person([&] {
        Sleep(2000);  // repeating all the while
        keyboard.Release(held);
        Sleep(300);
        seen = Look(log.Of("NameEntry").window);
        keyboard.Tap("a");
        Sleep(100);
        answeredAt = Clock::now();
        keyboard.Tap("Return");
        done = true;
    });
    const std::string name = game.Form().AskPilotName("Rank In 2");
    person.join();

    const DialogLog::Entry entry = log.Of("NameEntry");
    EXPECT_EQ(name, "a");
    EXPECT_EQ(entry.shows, 1) << held << " held reopened the name dialog";
    EXPECT_GE(entry.lastHide, answeredAt) << held << " held answered the name dialog";
    EXPECT_EQ(seen.caption, "NameEntry");
    EXPECT_FALSE(Has(seen.actions, "MAXIMIZE_HORZ")) << "the name dialog offers maximise";
}

// The lasers' M held as the ship is lost: the name entry opens with M repeating, and none of
// the repeats reaches the field; let go of and pressed again, M types. The person acts from a
// timer, which also runs inside the dialog's own event loop.
TEST(DialogsOnScreen, TheLasersKeyHeldAsTheShipIsLostTypesNothingIntoTheName) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    orvtest::FakeKeyboard keyboard(orvtest::TestDisplay());
    ASSERT_TRUE(keyboard.Available()) << "no XTEST on the test server";
    LiveGame game(1);
    orv::Game& g = game.Form().GameObject();
    ASSERT_TRUE(WaitWithEvents(
        [&] { return g.GameState == orv::StateTitle && g.s.IntroCountdown <= 48; }, 20000));
    game.Activate();
    auto nameEntry = [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return dialog != nullptr && dialog->windowTitle() == "NameEntry" ? dialog : nullptr;
    };
    auto field = [&] { return nameEntry()->findChild<QLineEdit*>()->text().toStdString(); };

    enum Step { Start, ToBattle, Hit, Entry, Held, LetGo, Typed, Done };
    Step step = Start;
    std::string stuckAt;
    std::string typedWhileHeld = "(never looked)";
    auto since = Clock::now();
    const auto began = since;
    auto next = [&](Step s) {
        step = s;
        since = Clock::now();
    };
    auto waited = [&](int ms) { return Clock::now() - since >= std::chrono::milliseconds(ms); };
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (step != Done && Clock::now() - began > std::chrono::seconds(150)) {
            stuckAt = std::to_string(step);
            if (QDialog* dialog = nameEntry()) {
                dialog->reject();
            }
            next(Done);
        }
        switch (step) {
            case Start:
                keyboard.Tap("Return");
                next(ToBattle);
                break;
            case ToBattle:  // on through the story, then firing and turning
                if (g.GameState == orv::StateBattle) {
                    keyboard.Press("m");
                    keyboard.Press("Left");
                    next(Hit);
                } else if (waited(300)) {
                    keyboard.Tap("Return");
                    next(ToBattle);
                }
                break;
            case Hit:
                if (g.s.Score >= 1) {
                    keyboard.Release("Left");
                    g.GameOver1Click();  // the ship lost, M still held
                    next(Entry);
                }
                break;
            case Entry:
                if (nameEntry() != nullptr) {
                    next(Held);
                }
                break;
            case Held:
                if (waited(1500)) {  // M repeating into the dialog all the while
                    typedWhileHeld = field();
                    keyboard.Release("m");
                    next(LetGo);
                }
                break;
            case LetGo:
                if (waited(300)) {
                    keyboard.Tap("m");
                    next(Typed);
                }
                break;
            case Typed:
                if (field() == "m") {
                    keyboard.Tap("Return");
                    next(Done);
                } else if (waited(3000)) {
                    stuckAt = "a fresh M typed " + field();
                    nameEntry()->reject();
                    next(Done);
                }
                break;
            case Done:
                break;
        }
    });
    person.start(50);
    WaitWithEvents([&] { return step == Done && nameEntry() == nullptr; }, 170000);
    person.stop();
    EXPECT_EQ(stuckAt, "") << "the person waited in vain at that step";
    EXPECT_EQ(typedWhileHeld, "") << "the held M typed into the name";
}

// A letter held into the dialog would type its repeats into the field.
INSTANTIATE_TEST_SUITE_P(Keys, NameDialogHeldKey,
                         ::testing::Values("Return", "KP_Enter", "Escape", "m"));

// The quit question with Return held as it opens and Escape pressed afresh: the held key does
// not answer it, Escape answers No. Everything here waits with a time limit, and the box is
// closed by the test itself if the keys never reach it, so a lost key fails the test instead of
// leaving the nested event loop waiting for ever.
TEST(DialogsOnScreen, TheQuitQuestionIgnoresAHeldReturnAndTakesEscapeAsNo) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    orvtest::FakeKeyboard keyboard(orvtest::TestDisplay());
    ASSERT_TRUE(keyboard.Available()) << "no XTEST on the test server";
    DialogLog log;
    LiveGame game(1);
    game.Activate();
    const std::string quit = "アプリケーションの終了";

    // What the person may see, published by the main thread (widgets are not for other threads).
    std::atomic<bool> boxHasFocus{false};
    std::atomic<bool> gaveUp{false};
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        boxHasFocus = modal != nullptr && modal->windowTitle().toStdString() == quit &&
                      modal->isActiveWindow();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setInterval(30000);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
            gaveUp = true;
            modal->close();
        }
    });

    keyboard.Press("Return");  // held before the question comes, and repeating
    QTest::qWait(200);
    std::atomic<bool> answeredOnReturn{false};
    std::atomic<bool> done{false};
    Clock::time_point escapeAt{};
    Seen seen;
    std::thread person([&] {
        // The window manager gives the box the focus; the held key repeats into it meanwhile.
        orvtest::WaitFor([&] { return boxHasFocus.load() || gaveUp.load(); }, 10000);
        Sleep(1200);
        answeredOnReturn = log.Of(quit).hides > 0;
        keyboard.Release("Return");
        Sleep(200);
        if (log.Of(quit).window != 0) {
            seen = Look(log.Of(quit).window);
        }
        escapeAt = Clock::now();
        // Pressed again only while the box is still there without the focus of the first.
        for (int i = 0; i < 10 && log.Of(quit).hides == 0 && !gaveUp; ++i) {
            if (boxHasFocus) {
                keyboard.Tap("Escape");
            } else {
                orvtest::RequestActivate(orvtest::TestDisplay(), log.Of(quit).window);
            }
            orvtest::WaitFor([&] { return log.Of(quit).hides > 0 || gaveUp.load(); }, 500);
        }
        done = true;
    });
    watch.start();
    deadline.start();
    const bool yes = game.Form().AskQuit();
    deadline.stop();
    WaitWithEvents([&] { return done.load(); }, 20000);
    person.join();
    watch.stop();

    EXPECT_FALSE(gaveUp) << "the quit question never took the keyboard's Escape";
    EXPECT_FALSE(answeredOnReturn) << "the held Return answered the quit question";
    EXPECT_FALSE(yes) << "Escape answered Yes";
    EXPECT_EQ(log.Of(quit).shows, 1);
    EXPECT_GE(log.Of(quit).lastHide, escapeAt) << "the box closed before the fresh Escape";
    EXPECT_EQ(seen.caption, quit);
    EXPECT_FALSE(Has(seen.actions, "MAXIMIZE_HORZ")) << "the quit question offers maximise";
}

// A Return held as the pop-up menu opens (a right click in a battle while firing) picks no item,
// also while it repeats; let go, a fresh Down and Return pick the first item, "Opiton(O)".
TEST(DialogsOnScreen, AReturnHeldAsTheMenuOpensPicksNoItem) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    orvtest::FakeKeyboard keyboard(orvtest::TestDisplay());
    ASSERT_TRUE(keyboard.Available()) << "no XTEST on the test server";
    DialogLog log;
    LiveGame game(1);
    ASSERT_TRUE(WaitWithEvents([&] { return game.Form().Run().Ticks() >= 10; }, 10000));
    game.Activate();
    QMenu* menu = game.Form().PopupMenu1;

    keyboard.Press("Return");  // firing
    QTest::qWait(300);
    std::atomic<bool> menuUp{false};
    std::atomic<bool> done{false};
    bool openWhileHeld = false;
    int optionsWhileHeld = -1;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] { menuUp = menu->isVisible(); });
    watch.start();
    std::thread person([&] {
        orvtest::WaitFor([&] { return menuUp.load(); }, 10000);
        Sleep(1500);  // repeating into the menu all the while
        openWhileHeld = menuUp.load();
        optionsWhileHeld = log.Of("Option").shows;
        keyboard.Release("Return");
        Sleep(200);
        keyboard.Tap("Down");
        keyboard.Tap("Return");
        orvtest::WaitFor([&] { return log.Of("Option").shows > 0; }, 5000);
        Sleep(300);
        keyboard.Tap("Escape");
        done = true;
    });
    // The right click, as the window gets it.
    const QPoint at = game.Form().rect().center();
    QTimer::singleShot(0, &game.Form(), [&] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, game.Form().mapToGlobal(at));
        QApplication::sendEvent(&game.Form(), &click);
    });
    WaitWithEvents([&] { return done.load() && log.Of("Option").hides > 0; }, 20000);
    person.join();
    watch.stop();

    EXPECT_TRUE(openWhileHeld) << "the held Return closed the menu";
    EXPECT_EQ(optionsWhileHeld, 0) << "the held Return ran Opiton(O)";
    EXPECT_EQ(log.Of("Option").shows, 1) << "a fresh Down and Return did not pick Opiton(O)";
    EXPECT_EQ(game.Form().GameObject().GameState, orv::StateBattle);
}

TEST(DialogsOnScreen, TheSplashCarriesItsOwnCaption) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    orvui::TForm2 splash(QString::fromUtf8("少々お待ちください"));
    splash.show();
    ASSERT_TRUE(WaitWithEvents([&] { return splash.windowHandle()->isExposed(); }));
    EXPECT_EQ(
        orvtest::WindowNetName(orvtest::TestDisplay(), static_cast<unsigned long>(splash.winId())),
        "Wait");
}

}  // namespace
