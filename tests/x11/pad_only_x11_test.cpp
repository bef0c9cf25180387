// A whole game with a game controller and nothing else, on the shared Xvfb with openbox: the
// title, a battle given up through the pop-up menu, the continue question, a name put together
// with the letter picker, the options changed and kept, and the quit question. The pad is SDL's
// virtual one; no key is pressed and no mouse moves.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/virtual_pad.h"
#include "support/x_server.h"
#include "ui/fonts.h"
#include "ui/form1.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "x11/screen.h"
#include "x11/wait_with_events.h"

namespace {

using orvtest::WaitWithEvents;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

qint64 Now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Short presses of a button: a held direction moves the game's menu cursor every fourth tick. The
// game may hold the main loop for a moment (a mission's opening picture), so the release is due by
// the clock, not by a timer of its own.
class Hands {
  public:
    explicit Hands(orvtest::VirtualPad& pad) : pad_(pad) {}
    void Tap(SDL_GameControllerButton button) {
        pad_.Button(button, true);
        releases_.push_back({button, Now() + 50});
    }
    // A press now and then while waiting for what it leads to.
    void Nudge(SDL_GameControllerButton button) {
        if (Now() - lastNudge_ >= 300) {
            lastNudge_ = Now();
            Tap(button);
        }
    }
    // Lets go of what is due; true when nothing has been pressed for a moment, so that a
    // release and the next press never fall between two looks of the game at the pad.
    bool Idle() {
        for (auto it = releases_.begin(); it != releases_.end();) {
            if (Now() >= it->second) {
                pad_.Button(it->first, false);
                lastRelease_ = Now();
                it = releases_.erase(it);
            } else {
                ++it;
            }
        }
        return releases_.empty() && Now() - lastRelease_ >= 50;
    }
    orvtest::VirtualPad& Pad() { return pad_; }

  private:
    orvtest::VirtualPad& pad_;
    std::vector<std::pair<SDL_GameControllerButton, qint64>> releases_;
    qint64 lastNudge_ = 0;
    qint64 lastRelease_ = 0;
};

// The player's hands: each step waits for what the screen shows, then moves the pad. The steps
// run from a timer of the main loop, so they go on inside every dialog's and the menu's loop.
class Player {
  public:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    // giveUp: what ends the game when a step never comes; the dialogs' loops must end too.
    Player(Hands& hands, std::vector<Step> steps, std::function<void()> giveUp)
        : hands_(hands), steps_(std::move(steps)), giveUp_(std::move(giveUp)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    }
    void Start() {
        stepStarted_ = Now();
        timer_.start();
    }
    bool Done() const { return next_ >= steps_.size(); }
    bool GaveUp() const { return gaveUp_; }
    // The step the player waits on, if it never came.
    std::string Stuck() const { return Done() ? std::string() : steps_[next_].what; }

  private:
    void Look() {
        if (!hands_.Idle() || Done() || Now() < busyUntil_) {
            return;
        }
        Step& step = steps_[next_];
        if (Now() - stepStarted_ > 30000) {
            timer_.stop();  // stuck: the test reports the step
            gaveUp_ = true;
            giveUp_();
            return;
        }
        if (!step.ready()) {
            return;
        }
        step.act();
        ++next_;
        stepStarted_ = Now();
        busyUntil_ = Now() + 150;  // after the release: a moment to answer
    }

    Hands& hands_;
    std::vector<Step> steps_;
    std::function<void()> giveUp_;
    size_t next_ = 0;
    QTimer timer_;
    qint64 stepStarted_ = 0;
    qint64 busyUntil_ = 0;
    bool gaveUp_ = false;
};

QWidget* Modal(const char* caption) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->isVisible() && modal->windowTitle() == caption ? modal
                                                                                     : nullptr;
}

using B = SDL_GameControllerButton;
constexpr B A = SDL_CONTROLLER_BUTTON_A, Bb = SDL_CONTROLLER_BUTTON_B, Y = SDL_CONTROLLER_BUTTON_Y,
            Start = SDL_CONTROLLER_BUTTON_START, Back = SDL_CONTROLLER_BUTTON_BACK,
            Down = SDL_CONTROLLER_BUTTON_DPAD_DOWN, Left = SDL_CONTROLLER_BUTTON_DPAD_LEFT,
            Right = SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Up = SDL_CONTROLLER_BUTTON_DPAD_UP,
            RB = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, LB = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;

// The game in the window on the shared server, with the focus and a pad plugged in, its settings
// file with a ranking anyone enters with one hit.
class PadOnly : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
        orvui::InstallFonts();
        ASSERT_FALSE(folder.Path().empty()) << "no folder under $TMPDIR";
        ini = folder.File("orvalis.INI");
        {
            std::ofstream out(ini, std::ios::binary);
            out << "[Rank]\r\n";
            for (int i = 0; i < 5; ++i) {
                out << "Point" << i << "=0\r\nStage" << i << "=1\r\nName" << i << "=NOBODY\r\n";
            }
        }
        orvui::Options options;
        options.run.settingsPath = ini;
        form =
            std::make_unique<orvui::TForm1>(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
        form->SetDisplayMode = [](int32_t, int32_t) { return true; };
        ASSERT_TRUE(form->Create());
        ASSERT_NE(form->Pad(), nullptr);
        if (!form->Pad()->Available()) {
            GTEST_SKIP() << "SDL's game controller support did not start: " << SDL_GetError();
        }
        form->show();
        const std::string& display = orvtest::TestDisplay();
        unsigned long window = 0;
        ASSERT_TRUE(WaitWithEvents([&] {
            window = orvtest::FindClientWindow(display, getpid(), "Orvalis");
            return window != 0;
        })) << "the window manager never managed the game's window";
        ASSERT_TRUE(WaitWithEvents([&] {
            orvtest::RequestActivate(display, window);
            return form->isActiveWindow();
        })) << "the game's window never got the focus";
        pad = std::make_unique<orvtest::VirtualPad>();
        ASSERT_TRUE(pad->Ok()) << SDL_GetError();
        ASSERT_TRUE(WaitWithEvents([&] { return form->Pad()->Connected(); }))
            << "the game never took up the pad plugged in while it ran";
        hands = std::make_unique<Hands>(*pad);
    }
    void TearDown() override {
        if (form && !form->Run().Closed()) {
            form->Terminate();
            WaitWithEvents([&] { return form->Run().Closed(); });
        }
        hands.reset();
        pad.reset();
        form.reset();
        if (HasFailure() && !ini.empty()) {
            std::fprintf(stderr, "the settings file at the end:\n%s\n", Read(ini).c_str());
        }
    }
    // Plays the steps; false when one never came (the test reports it).
    void Play(std::vector<Player::Step> steps) {
        Player player(*hands, std::move(steps), [this] { form->Terminate(); });
        player.Start();
        WaitWithEvents([&] { return player.Done() || player.GaveUp(); }, 240000);
        EXPECT_TRUE(player.Done()) << "the player waited in vain for: " << player.Stuck();
    }
    std::function<void()> Tap(B button) {
        return [this, button] { hands->Tap(button); };
    }
    static orvui::TForm4* Form4() { return qobject_cast<orvui::TForm4*>(Modal("Option")); }

    orvtest::TempFolder folder{"pad-only"};
    std::string ini;
    std::unique_ptr<orvui::TForm1> form;
    std::unique_ptr<orvtest::VirtualPad> pad;
    std::unique_ptr<Hands> hands;
};

TEST_F(PadOnly, AWholeGameFromTheTitleToTheQuitQuestion) {
    orvui::TForm1& form = *this->form;
    orvtest::VirtualPad& pad = *this->pad;
    Hands& hands = *this->hands;
    orv::Game& game = form.GameObject();
    auto tap = [this](B b) { return Tap(b); };
    auto form3 = [] { return qobject_cast<orvui::TForm3*>(Modal("NameEntry")); };
    auto form4 = [] { return qobject_cast<orvui::TForm4*>(Modal("Option")); };
    auto nameIs = [&](const char* text) {
        return [form3, text] { return form3() && form3()->Edit1->text() == text; };
    };
    auto menu = [&form] { return QApplication::activePopupWidget() == form.PopupMenu1; };
    auto focusIn4 = [form4](auto widget) {
        return [form4, widget] { return form4() && form4()->focusWidget() == widget(form4()); };
    };

    std::vector<Player::Step> steps = {
        // The title's Start with A, once the intro lets the keys in.
        {"the title takes keys",
         [&] { return game.GameState == orv::StateTitle && game.s.IntroCountdown <= 48; }, tap(A)},
        {"the battle starts", [&] { return game.GameState == orv::StateBattle; },
         [&] {
             // Lasers held and the ship turning until something is hit.
             pad.Button(A, true);
             pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
         }},
        {"a first hit", [&] { return game.s.Score >= 1; },
         [&] {
             pad.Button(A, false);
             pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
         }},
        // Y opens the menu on its first item; down twice passes the separator to GameOver.
        {"the battle goes on", [] { return true; }, tap(Y)},
        {"the menu opens on Option",
         [&] { return menu() && form.PopupMenu1->activeAction() == form.Option; }, tap(Down)},
        {"Pause(P) chosen", [&] { return form.PopupMenu1->activeAction() == form.Pause1; },
         tap(Down)},
        {"GameOver chosen", [&] { return form.PopupMenu1->activeAction() == form.GameOver1; },
         tap(A)},
        // The continue question: Right to No, A.
        {"Continue ? asked", [&] { return !menu() && game.s.OutroCounter > 30; }, tap(Right)},
        {"No chosen", [&] { return game.s.MenuChoice == 2; }, tap(A)},
        // The name from the picker: A adds the highlighted letter, B takes one back, right
        // moves to the next letter.
        {"the name dialog shows the picker", [&] { return form3() != nullptr; }, tap(A)},
        {"A added", nameIs("A"), tap(A)},
        {"A added twice", nameIs("AA"), tap(Bb)},
        {"one deleted", nameIs("A"), tap(Right)},
        {"on B", [] { return true; }, tap(A)},
        {"B added", nameIs("AB"), tap(Right)},
        {"on C", [] { return true; }, tap(A)},
        {"C added", nameIs("ABC"), tap(Start)},
        // The title's Option with right and A.
        {"back on the title",
         [&] {
             return form3() == nullptr && game.GameState == orv::StateTitle &&
                    game.s.IntroCountdown <= 48;
         },
         tap(Right)},
        {"Option chosen", [&] { return game.s.MenuChoice == 2; }, tap(A)},
        // In the dialog: down to the sound box, A ticks it; down to the volume, left twice.
        {"the options dialog opens", [&] { return form4() != nullptr; }, tap(Down)},
        {"down to the sound box",
         [&] {
             if (focusIn4([](orvui::TForm4* f) { return f->CheckBox1; })()) {
                 return true;
             }
             hands.Nudge(Down);
             return false;
         },
         tap(A)},
        {"sound on", [&] { return form4() && form4()->CheckBox1->isChecked(); }, tap(Down)},
        {"on the volume", focusIn4([](orvui::TForm4* f) { return f->TrackBar1; }), tap(Left)},
        {"volume 90", [&] { return form4() && form4()->TrackBar1->value() == 90; }, tap(Left)},
        // The shoulder buttons turn the pages; Start is OK wherever the focus is.
        {"volume 80", [&] { return form4() && form4()->TrackBar1->value() == 80; }, tap(RB)},
        {"on the second page",
         [&] { return form4() && form4()->PageControl1->currentIndex() == 1; }, tap(LB)},
        {"back on the first page",
         [&] { return form4() && form4()->PageControl1->currentIndex() == 0; }, tap(Start)},
        // Y and the menu's End; the quit question answered Yes.
        {"the options dialog closed", [&] { return form4() == nullptr; }, tap(Y)},
        {"the menu opens", [&] { return menu(); }, tap(Up)},
        {"End chosen (up from the first item goes round to the last)",
         [&] {
             if (form.PopupMenu1->activeAction() == form.End1) {
                 return true;
             }
             hands.Nudge(Up);
             return false;
         },
         tap(A)},
        {"the quit question",
         [&] {
             auto* box = qobject_cast<QMessageBox*>(Modal("アプリケーションの終了"));
             if (box == nullptr) {
                 return false;
             }
             if (box->focusWidget() == box->button(QMessageBox::Yes)) {
                 return true;
             }
             hands.Nudge(Left);  // towards Yes
             return false;
         },
         tap(A)},
    };
    Play(std::move(steps));
    EXPECT_TRUE(WaitWithEvents([&] { return form.Run().Closed(); })) << "the game did not end";
    const std::string saved = Read(ini);
    EXPECT_NE(saved.find("Name0=ABC\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("SoundOn=True\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Volume]\r\nEffects=80\r\n"), std::string::npos) << saved;
}

// What the other controls do in a dialog: a held direction comes again, up and down go through
// a radio group choosing as they go, B is Cancel; and what the pad held when the dialog opened
// does nothing there.
TEST_F(PadOnly, HeldDirectionsRadioGroupsAndCancelInTheOptionsDialog) {
    orv::Game& game = form->GameObject();
    const int interval = game.Timer1.Interval;
    int waitItem = -1;
    int fromItem = -1;
    Play({
        {"the title runs", [&] { return game.GameState == orv::StateTitle; },
         [&] {
             pad->Button(Bb, true);  // held over the opening: it must not cancel the dialog
             hands->Tap(Back);
         }},
        {"the options dialog opens", [&] { return Form4() != nullptr; }, [] {}},
        {"B held in vain", [&] { return true; }, [&] { pad->Button(Bb, false); }},
        {"down to the Wait items",
         [&] {
             if (Form4()->focusWidget()->inherits("QRadioButton")) {
                 return true;
             }
             hands->Nudge(Down);
             return false;
         },
         [&] {
             // The item with the focus; none is chosen yet (the file's interval is none of them).
             for (int i = 0; i < 5; ++i) {
                 if (Form4()->focusWidget() == Form4()->WaitItems[static_cast<size_t>(i)]) {
                     fromItem = i;
                 }
             }
             hands->Tap(fromItem == 4 ? Up : Down);
         }},
        {"the next item chosen",
         [&] {
             waitItem = Form4()->WaitItem();
             return waitItem != fromItem;
         },
         [&] { pad->Button(Down, true); }},  // held: the focus goes on and on
        {"held down past the group",
         [&] { return !Form4()->focusWidget()->inherits("QRadioButton"); },
         [&] { pad->Button(Down, false); }},
        {"let go", [] { return true; }, Tap(Bb)},
    });
    EXPECT_EQ(Form4(), nullptr) << "B did not cancel the dialog";
    EXPECT_TRUE(WaitWithEvents([&] { return Form4() == nullptr; }));
    EXPECT_EQ(std::abs(waitItem - fromItem), 1) << "one press chose the next item";
    EXPECT_EQ(game.Timer1.Interval, interval) << "Cancel kept a choice";
    EXPECT_EQ(game.GameState, orv::StateTitle) << "the title went on";
}

}  // namespace
