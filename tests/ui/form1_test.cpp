// The main window as a player meets it: size, panels, menu, keys, splash, quit question.
#include "ui/form1.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <fstream>

#include "support/fake_host.h"
#include "support/virtual_pad.h"
#include "ui/form2.h"

namespace {

using orvui::TForm1;

class Form1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm1>(orvui::Options{},
                                        std::string(ORVALIS_BINARY_DIR) + "/orvalis");
        // Closing writes the settings: keep them out of the build folder.
        form->GameObject().IniPath = settings.Root() + "orvalis.INI";
        ASSERT_TRUE(form->Create());
        form->Timer1.stop();  // the test drives the ticks
        form->show();
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            form->RunTick();
        }
    }
    orvtest::DataFolderCopy settings;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1Test, WindowHasItsCaptionSizeAndPanels) {
    EXPECT_EQ(form->windowTitle(), "Orvalis");
    EXPECT_EQ(form->size(), QSize(632, 453));
    EXPECT_EQ(form->minimumSize(), QSize(632, 453));
    EXPECT_NE(form->maximumSize(), form->minimumSize());  // else no maximise is offered
    // The panels are the game's, in its picture: the window shows that one picture as it is.
    Tick();
    const QImage picture = form->ClientPicture();
    const plat::Surface& window = form->GameObject().res.Window;
    ASSERT_EQ(picture.size(), QSize(window.Width(), window.Height()));
    for (int y = 0; y < window.Height(); ++y) {
        ASSERT_EQ(0, std::memcmp(picture.constScanLine(y), window.Scanline(y),
                                 static_cast<size_t>(window.Width()) * 4));
    }
    const QRect places[4] = {
        {473, 246, 143, 18}, {535, 152, 20, 14}, {535, 172, 20, 14}, {572, 129, 45, 17}};
    for (const QRect& r : places) {
        EXPECT_EQ(picture.pixelColor(r.topLeft()), QColor(0, 0, 128)) << r.x() << ", " << r.y();
        EXPECT_EQ(picture.pixelColor(r.bottomRight()), QColor(0, 0, 128)) << r.x() << ", " << r.y();
        EXPECT_NE(picture.pixelColor(r.bottomRight() + QPoint(1, 1)), QColor(0, 0, 128));
    }
    EXPECT_EQ(form->Timer1.interval(), 20);
}

TEST_F(Form1Test, SplashShowsFullBarUntilTheFirstTitleFrame) {
    ASSERT_NE(form->Splash(), nullptr);
    EXPECT_EQ(form->Splash()->Progress(), 5);
    Tick();
    EXPECT_EQ(form->Splash(), nullptr);
}

TEST_F(Form1Test, MenuItemsFollowTheGame) {
    const QList<QAction*> items = form->PopupMenu1->actions();
    QStringList captions;
    for (QAction* a : items) {
        captions << (a->isSeparator() ? "-" : a->text());
    }
    EXPECT_EQ(captions, (QStringList{"Opiton(O)", "-", "Pause(P)", "-", "GameOver", "End"}));

    auto sync = [&] { emit form->PopupMenu1->aboutToShow(); };
    Tick(3);
    sync();
    EXPECT_FALSE(form->Pause1->isEnabled());
    EXPECT_FALSE(form->GameOver1->isEnabled());
    EXPECT_TRUE(form->Option->isEnabled());
    EXPECT_TRUE(form->End1->isEnabled());

    QTest::keyPress(form.get(), Qt::Key_M);
    Tick();
    QTest::keyRelease(form.get(), Qt::Key_M);
    Tick();
    ASSERT_EQ(form->GameObject().GameState, orv::StateBattle);
    sync();
    EXPECT_TRUE(form->Pause1->isEnabled());
    EXPECT_TRUE(form->GameOver1->isEnabled());
    EXPECT_FALSE(form->Pause1->isChecked());

    QTest::keyClick(form.get(), Qt::Key_P);
    sync();
    EXPECT_EQ(form->GameObject().GameState, orv::StatePaused);
    EXPECT_TRUE(form->Pause1->isChecked());
    Tick();  // a second P before the next tick would count only after it
    form->Pause1->trigger();
    sync();
    EXPECT_EQ(form->GameObject().GameState, orv::StateBattle);
    EXPECT_FALSE(form->Pause1->isChecked());

    form->GameOver1->trigger();
    EXPECT_EQ(form->GameObject().s.Shield, -20);
}

TEST_F(Form1Test, KeypadKeysCountWithNumLockOnOrOff) {
    auto& g = form->GameObject();
    // In a battle, so the turn keys and Enter do not work the title menu (Option would open the
    // dialog and wait for a player).
    g.StartNewGame(1);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int turn, throttle, trim, fire;
    };
    const Case cases[] = {
        {Qt::Key_1, Qt::KeypadModifier, 1, 0, 0, 0},
        {Qt::Key_End, Qt::KeypadModifier, 1, 0, 0, 0},  // NumLock off
        {Qt::Key_3, Qt::KeypadModifier, 3, 0, 0, 0},
        {Qt::Key_PageDown, Qt::KeypadModifier, 3, 0, 0, 0},
        {Qt::Key_5, Qt::KeypadModifier, 0, 5, 0, 0},
        {Qt::Key_Clear, Qt::KeypadModifier, 0, 5, 0, 0},
        {Qt::Key_Down, Qt::KeypadModifier, 0, 2, 0, 0},
        {Qt::Key_Left, Qt::KeypadModifier, 0, 0, 4, 0},  // keypad 4, not the arrow
        {Qt::Key_Right, Qt::KeypadModifier, 0, 0, 6, 0},
        {Qt::Key_Left, Qt::NoModifier, 1, 0, 0, 0},
        {Qt::Key_A, Qt::NoModifier, 0, 0, 4, 0},  // trim without a keypad
        {Qt::Key_S, Qt::NoModifier, 0, 0, 6, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, 0, 0, 1},
        {Qt::Key_Return, Qt::NoModifier, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        QTest::keyPress(form.get(), c.key, c.mods);
        Tick();
        EXPECT_EQ(g.s.TurnInput, c.turn) << c.key;
        EXPECT_EQ(g.s.ThrottleInput, c.throttle) << c.key;
        EXPECT_EQ(g.s.TrimInput, c.trim) << c.key;
        EXPECT_EQ(g.s.FireInput, c.fire) << c.key;
        QTest::keyRelease(form.get(), c.key, c.mods);
        Tick();
        EXPECT_EQ(g.s.TurnInput + g.s.ThrottleInput + g.s.TrimInput, 0) << c.key;
    }
}

// A key is taken by its place on the keyboard: each action moved to another key fires from
// that key's code, whatever symbol the layout puts there (here AZERTY's).
TEST_F(Form1Test, EachActionFiresFromTheKeyCodeItIsBoundTo) {
    auto& g = form->GameObject();
    g.StartNewGame(1);
    struct Case {
        orv::Action action;
        orv::KeyCode code;
        Qt::Key symbol;  // what an AZERTY keyboard prints on that key
        int turn, throttle, trim, fire, missile;
    };
    const Case cases[] = {
        {orv::Action::TurnLeft, 24, Qt::Key_A, 1, 0, 0, 0, 0},
        {orv::Action::TurnRight, 26, Qt::Key_E, 3, 0, 0, 0, 0},
        {orv::Action::Faster, 25, Qt::Key_Z, 0, 5, 0, 0, 0},
        {orv::Action::Slower, 40, Qt::Key_D, 0, 2, 0, 0, 0},
        {orv::Action::TrimLeft, 44, Qt::Key_J, 0, 0, 4, 0, 0},
        {orv::Action::TrimRight, 45, Qt::Key_K, 0, 0, 6, 0, 0},
        {orv::Action::Lasers, 47, Qt::Key_M, 0, 0, 0, 1, 0},
        {orv::Action::Missiles, 61, Qt::Key_Exclam, 0, 0, 0, 0, 1},
        {orv::Action::Pause, 27, Qt::Key_R, 0, 0, 0, 0, 0},
        {orv::Action::Options, 28, Qt::Key_T, 0, 0, 0, 0, 0},
        {orv::Action::Cursor, 29, Qt::Key_Y, 0, 0, 0, 0, 0},
    };
    auto send = [this](QEvent::Type type, const Case& c) {
        QKeyEvent e(type, c.symbol, Qt::NoModifier, c.code, 0, 0);
        QApplication::sendEvent(form.get(), &e);
    };
    for (const Case& c : cases) {
        g.bindings = orv::DefaultBindings();
        orv::BindKey(g.bindings, c.action, 0, c.code);
        const bool cursorHidden = g.view.CursorHidden;
        bool optionsShown = false;
        if (c.action == orv::Action::Options) {
            QTimer::singleShot(0, [&optionsShown] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    optionsShown = true;
                    dialog->reject();
                }
            });
        }
        send(QEvent::KeyPress, c);
        Tick();
        EXPECT_EQ(g.s.TurnInput, c.turn) << c.code;
        EXPECT_EQ(g.s.ThrottleInput, c.throttle) << c.code;
        EXPECT_EQ(g.s.TrimInput, c.trim) << c.code;
        EXPECT_EQ(g.s.FireInput, c.fire) << c.code;
        EXPECT_EQ(g.s.MissileInput, c.missile) << c.code;
        send(QEvent::KeyRelease, c);
        EXPECT_EQ(g.GameState == orv::StatePaused, c.action == orv::Action::Pause) << c.code;
        EXPECT_EQ(optionsShown, c.action == orv::Action::Options) << c.code;
        EXPECT_EQ(g.view.CursorHidden != cursorHidden, c.action == orv::Action::Cursor) << c.code;
        Tick();
        if (g.GameState == orv::StatePaused) {
            g.TogglePause();
        }
        // The symbol alone does nothing: the old place of a moved key is free.
        const orv::KeyCode old = orv::InfoOf(c.action).defaultKeys[0];
        QKeyEvent oldPress(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, old, 0, 0);
        QApplication::sendEvent(form.get(), &oldPress);
        Tick();
        EXPECT_EQ(
            g.s.TurnInput + g.s.ThrottleInput + g.s.TrimInput + g.s.FireInput + g.s.MissileInput, 0)
            << old;
        QKeyEvent oldRelease(QEvent::KeyRelease, Qt::Key_Comma, Qt::NoModifier, old, 0, 0);
        QApplication::sendEvent(form.get(), &oldRelease);
        EXPECT_EQ(g.GameState, orv::StateBattle) << old;
    }
}

// A recording holds the game's keys, not the player's: made with keys of one's own, it replays
// to the same end under the defaults.
TEST(Form1Bindings, ARecordingWithCustomKeysReplaysUnderTheDefaults) {
    orvtest::DataFolderCopy folder;
    orvui::Options options;
    options.run.recordPath = folder.Root() + "custom.txt";
    options.run.builtInSettings = true;
    std::string played;
    {
        TForm1 form(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
        ASSERT_TRUE(form.Create());
        form.Timer1.stop();
        form.show();
        auto& g = form.GameObject();
        // Fire on Space, turn on Q and W, pause on Tab.
        orv::BindKey(g.bindings, orv::Action::Lasers, 0, 65);
        orv::BindKey(g.bindings, orv::Action::TurnLeft, 1, 24);
        orv::BindKey(g.bindings, orv::Action::TurnRight, 1, 25);
        orv::BindKey(g.bindings, orv::Action::Pause, 0, 23);
        auto key = [&form](QEvent::Type type, orv::KeyCode code) {
            QKeyEvent e(type, Qt::Key_unknown, Qt::NoModifier, code, 0, 0);
            QApplication::sendEvent(&form, &e);
        };
        for (int tick = 0; tick < 260; ++tick) {
            if (tick == 5 || tick == 150) {
                key(QEvent::KeyPress, 65);
            }
            if (tick == 8 || tick == 200) {
                key(QEvent::KeyRelease, 65);
            }
            if (tick == 160) {
                key(QEvent::KeyPress, 24);
            }
            if (tick == 180) {
                key(QEvent::KeyRelease, 24);
                key(QEvent::KeyPress, 25);
            }
            if (tick == 210) {
                key(QEvent::KeyRelease, 25);
            }
            if (tick == 220 || tick == 230) {
                key(QEvent::KeyPress, 23);
                key(QEvent::KeyRelease, 23);
            }
            form.RunTick();
        }
        EXPECT_EQ(g.GameState, orv::StateBattle);
        form.Run().Close();
        played = form.Run().DumpState();
    }
    std::ifstream in(folder.Root() + "custom.txt");
    const std::string recording((std::istreambuf_iterator<char>(in)), {});
    for (const char* word : {"\nM", "Left", "Right", "\nP"}) {
        EXPECT_NE(recording.find(word), std::string::npos) << word << " in\n" << recording;
    }

    orvtest::FakeHost host;
    orv::RunOptions replayOptions;
    replayOptions.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    replayOptions.automated = true;
    replayOptions.builtInSettings = true;
    replayOptions.scriptPath = folder.Root() + "custom.txt";
    orv::GameRun replay(host, replayOptions);
    ASSERT_TRUE(replay.Start());
    EXPECT_EQ(replay.game().bindings, orv::DefaultBindings());
    plat::KeyLatch none;
    for (int tick = 0; tick < 260; ++tick) {
        replay.Tick(none);
    }
    EXPECT_EQ(replay.DumpState(), played);
}

TEST_F(Form1Test, DeleteTogglesTheMouseCursor) {
    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_EQ(form->cursor().shape(), Qt::BlankCursor);
    Tick();
    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

void AnswerQuitBox(QMessageBox::StandardButton answer, QString* text) {
    QTimer::singleShot(0, [answer, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *text = box->windowTitle() + "|" + box->text();
        box->button(answer)->click();
    });
}

TEST_F(Form1Test, QuitQuestionNoKeepsTheGameRunning) {
    QString text;
    form->Timer1.start();
    AnswerQuitBox(QMessageBox::No, &text);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(text, "アプリケーションの終了|終了しますか？");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Timer1.isActive());
    EXPECT_TRUE(form->GameObject().Timer1.Enabled);

    AnswerQuitBox(QMessageBox::Yes, &text);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->Timer1.isActive());
}

TEST(Form1Settings, TheFastestSpeedRunsTheTimerEveryTenMilliseconds) {
    orvtest::DataFolderCopy folder;
    std::ofstream(folder.Root() + "orvalis.INI") << "[Timer]\nInterval=1\n";
    TForm1 form(orvui::Options{}, folder.Root() + "orvalis");
    ASSERT_TRUE(form.Create());
    EXPECT_EQ(form.GameObject().Timer1.Interval, 1);  // shown as "はやい", written back as 1
    EXPECT_EQ(form.Timer1.interval(), 10);
    form.GameObject().SetTimerInterval(41);
    EXPECT_EQ(form.Timer1.interval(), 41);
}

// Records every message box that comes up, and closes it.
class BoxWatch {
  public:
    explicit BoxWatch(TForm1& window) {
        QObject::connect(&timer_, &QTimer::timeout, [this, &window] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                // Up, and not hidden behind the splash, which stays on top.
                windowUp.push_back(window.isVisible() && window.Splash() == nullptr);
                box->close();
            }
        });
        timer_.start(5);
    }
    QStringList texts;
    std::vector<bool> windowUp;

  private:
    QTimer timer_;
};

TEST(Form1Settings, BadNumbersAreShownInOneBoxOnceTheWindowIsUp) {
    orvtest::DataFolderCopy folder;
    std::ofstream(folder.Root() + "orvalis.INI")
        << "[Timer]\nInterval=abc\n[Rank]\nPoint1=1x\nStage2=?\n";
    TForm1 form(orvui::Options{}, folder.Root() + "orvalis");
    BoxWatch boxes(form);
    ASSERT_TRUE(form.Create());
    QTest::qWait(30);
    EXPECT_TRUE(boxes.texts.isEmpty()) << "not during start-up";
    form.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(boxes.texts.size(), 1);
    for (const char* named : {"orvalis.INI", "Interval=\"abc\"", "Point1=\"1x\"", "Stage2=\"?\""}) {
        EXPECT_TRUE(boxes.texts[0].contains(named))
            << named << " in " << boxes.texts[0].toStdString();
    }
    EXPECT_TRUE(boxes.windowUp[0]);
    EXPECT_TRUE(form.GameObject().Timer1.Enabled);
    form.hide();
    form.show();
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST(Form1Settings, AnAutomatedRunPrintsTheProblemsAndShowsNoBox) {
    orvtest::DataFolderCopy folder;
    std::ofstream(folder.Root() + "orvalis.INI") << "[Timer]\nInterval=0\n";
    orvui::Options options;
    options.run.automated = true;
    TForm1 form(options, folder.Root() + "orvalis");
    BoxWatch boxes(form);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(form.Create());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Interval=\"0\""), std::string::npos) << err;
    form.show();
    QTest::qWait(50);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(form.GameObject().Timer1.Interval, 20);
}

}  // namespace

namespace {

// The window takes the pad's events once per tick: a person at the keyboard may use the pad
// alongside it (SDL's virtual joystick stands in for one).
TEST_F(Form1Test, APadPlaysThroughTheWindow) {
    ASSERT_NE(form->Pad(), nullptr) << "a person plays: the pad is on";
    if (!form->Pad()->Available()) {
        GTEST_SKIP() << "SDL's game controller support did not start";
    }
    orvtest::VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    form->activateWindow();
    auto& g = form->GameObject();
    g.StartNewGame(1);
    Tick();
    ASSERT_TRUE(form->Pad()->Connected());

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Tick();
    EXPECT_EQ(g.s.FireInput, 1);
    EXPECT_EQ(g.s.TurnInput, 3);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Tick();
    EXPECT_EQ(g.s.FireInput + g.s.TurnInput, 0);

    for (const uint8_t expected : {orv::StatePaused, orv::StateBattle}) {
        pad.Button(SDL_CONTROLLER_BUTTON_START, true);
        Tick();
        pad.Button(SDL_CONTROLLER_BUTTON_START, false);
        Tick();
        EXPECT_EQ(g.GameState, expected) << "Start is the P release";
    }
    pad.Unplug();
    Tick();
    EXPECT_FALSE(form->Pad()->Connected());
}

TEST_F(Form1Test, FocusLostPausesABattleOnce) {
    auto& g = form->GameObject();
    form->FocusLost();
    EXPECT_EQ(g.GameState, orv::StateTitle) << "nothing to pause on the title";
    g.StartNewGame(1);
    QTest::keyPress(form.get(), Qt::Key_Left);
    form->FocusLost();
    EXPECT_EQ(g.GameState, orv::StatePaused);
    form->FocusLost();
    EXPECT_EQ(g.GameState, orv::StatePaused) << "no second toggle";
    Tick(2);  // the press itself still counts once, as any tap does
    EXPECT_EQ(g.s.TurnInput, 0) << "no key stays held";
    QTest::keyClick(form.get(), Qt::Key_P);
    EXPECT_EQ(g.GameState, orv::StateBattle);

    g.settings.PauseOnFocusLoss = 0;
    form->FocusLost();
    EXPECT_EQ(g.GameState, orv::StateBattle);
}

}  // namespace
