// The focus on a real X server with a window manager: another program's window taking the focus
// pauses a battle, as minimising does, and the pause is recorded as the P release it stands for;
// [FocusPause] On=False keeps the battle running. The window carries the program icon.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/temp_folder.h"
#include "support/x_server.h"
#include "ui/app_icon.h"
#include "ui/fonts.h"
#include "ui/form1.h"
#include "x11/other_client.h"
#include "x11/screen.h"
#include "x11/wait_with_events.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using orvtest::WaitWithEvents;

struct Played {
    uint8_t stateAfterFocusLoss = 0;
    std::string recording;
    std::set<int> iconSizes;
};

// Mission 1 in a window a person plays: activated, a few ticks, then another program takes the
// focus; the window is closed as by a signal, which writes the recording.
Played PlayAndLoseTheFocus(const std::string& settingsText) {
    Played played;
    const orvtest::TempFolder folder("focus");
    const std::string& dir = folder.Path();
    if (!settingsText.empty()) {
        std::ofstream(dir + "orvalis.INI", std::ios::binary) << settingsText;
    }
    orvui::Options options;
    options.run.mission = 1;
    options.run.recordPath = dir + "recording.txt";
    options.run.settingsPath = dir + "orvalis.INI";
    orvui::TForm1 form(options, std::string(ORVALIS_BINARY_DIR) + "/orvalis");
    EXPECT_TRUE(form.Create());
    form.show();
    const std::string& display = orvtest::TestDisplay();
    unsigned long window = 0;
    EXPECT_TRUE(WaitWithEvents([&] {
        window = orvtest::FindClientWindow(display, getpid(), "Orvalis");
        return window != 0;
    })) << "the window manager never managed the game's window";
    orvtest::RequestActivate(display, window);
    EXPECT_TRUE(WaitWithEvents([] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    })) << "the game's window never got the focus";
    WaitWithEvents([&] { return form.Run().Ticks() >= 5; });
    played.iconSizes = orvtest::WindowIconSizes(display, window);

    orvtest::OtherClientWindow other(display);
    EXPECT_TRUE(WaitWithEvents([&] {
        orvtest::RequestActivate(display, other.Window());
        return QGuiApplication::applicationState() != Qt::ApplicationActive;
    })) << "the other program's window never took the focus";
    QTest::qWait(100);  // a few more ticks
    played.stateAfterFocusLoss = form.GameObject().GameState;
    form.Terminate();
    WaitWithEvents([&] { return !form.isVisible(); });
    played.recording = Read(dir + "recording.txt");
    return played;
}

TEST(FocusOnScreen, AnotherProgramTakingTheFocusPausesTheBattleAndTheRecordingHoldsIt) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    orvui::InstallAppIdentity();
    const Played played = PlayAndLoseTheFocus("");
    EXPECT_EQ(played.stateAfterFocusLoss, orv::StatePaused);
    EXPECT_NE(played.recording.find("\nP\n"), std::string::npos) << played.recording;
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        EXPECT_TRUE(played.iconSizes.count(size)) << "no " << size << " px window icon";
    }
}

TEST(FocusOnScreen, TheSettingOffKeepsTheBattleRunning) {
    ASSERT_TRUE(orvtest::XServerError().empty()) << orvtest::XServerError();
    orvui::InstallFonts();
    const Played played = PlayAndLoseTheFocus("[FocusPause]\r\nOn=False\r\n");
    EXPECT_EQ(played.stateAfterFocusLoss, orv::StateBattle);
    EXPECT_EQ(played.recording.find("\nP"), std::string::npos) << played.recording;
}

}  // namespace
