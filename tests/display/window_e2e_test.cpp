// The game's window on X servers with a window manager, driven as a player's desktop would:
// maximise, restore, minimise, close, signals; Xorg with the dummy driver (the display switches
// to 640 x 480) and Xvfb (one mode: the picture is scaled instead).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/display_randr.h"
#include "platform/present.h"
#include "support/x_server.h"

namespace {

using orvtest::ClientGeometry;
using orvtest::IsMaximized;
using orvtest::IsMinimized;
using orvtest::ScreenSize;
using orvtest::WaitFor;
using orvtest::WindowGeometry;
using orvtest::XServer;

constexpr int PictureW = 632;
constexpr int PictureH = 453;

// The game on a display, with its own settings file; ended by the test or killed at the end.
class GameProcess {
  public:
    GameProcess(const std::string& display, const QStringList& args = {},
                const QStringList& env = {})
        : display_(display), dir_(folder_.Path()) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove("QT_QPA_PLATFORM");
        e.insert("SDL_AUDIODRIVER", "dummy");
        if (!e.contains("XDG_RUNTIME_DIR")) {
            e.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir_));
        }
        for (const QString& pair : env) {
            e.insert(pair.section('=', 0, 0), pair.section('=', 1));
        }
        process_.setProcessEnvironment(e);
        process_.start(QString(ORVALIS_BINARY_DIR) + "/orvalis",
                       QStringList{"-platform", "xcb", "-display", QString::fromStdString(display),
                                   "--settings", QString::fromStdString(SettingsPath())} +
                           args);
    }
    ~GameProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    std::string SettingsPath() const { return dir_ + "orvalis.INI"; }
    pid_t Pid() const { return static_cast<pid_t>(process_.processId()); }
    // The main window, once it is shown and the splash has gone.
    unsigned long Window() {
        if (window_ == 0) {
            WaitFor(
                [&] {
                    window_ = orvtest::FindClientWindow(display_, Pid(), "Orvalis");
                    return window_ != 0 && orvtest::FindClientWindow(display_, Pid(), "Wait") == 0;
                },
                20000);
        }
        return window_;
    }
    std::string Diagnose() { return process_.readAllStandardError().toStdString(); }
    bool Finish(int ms = 20000) { return process_.waitForFinished(ms); }
    int ExitCode() const {
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    void Kill() {
        process_.kill();
        process_.waitForFinished();
    }

  private:
    std::string display_;
    orvtest::TempFolder folder_{"window"};  // the settings file and XDG_RUNTIME_DIR
    std::string dir_;
    QProcess process_;
    unsigned long window_ = 0;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class XorgWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server = XServer::StartXorgDummy(&error);
        if (server && !server->StartWindowManager(&error)) {
            server.reset();
        }
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        ASSERT_TRUE(server) << error;
        plat::randr::Session session(Display());
        const auto target = session.Test(1024, 768, 0);
        ASSERT_TRUE(target && session.Apply(*target));
    }
    const std::string& Display() const { return server->Display(); }
    bool ScreenIs(int w, int h) const { return ScreenSize(Display()) == std::make_pair(w, h); }
    // The frame fills the screen: the client from the left edge to the right and to the bottom,
    // under the title bar.
    bool FillsScreen(unsigned long window) const {
        const auto g = ClientGeometry(Display(), window);
        const auto [w, h] = ScreenSize(Display());
        return g && g->x == 0 && g->width == w && g->y + g->height == h && g->y < 60;
    }
    bool IsNormalSize(unsigned long window) const {
        const auto g = ClientGeometry(Display(), window);
        return g && g->width == PictureW && g->height == PictureH;
    }
    // Maximises through the window manager and waits for the full-screen mode.
    void Maximise(unsigned long window) {
        orvtest::RequestMaximized(Display(), window, true);
        ASSERT_TRUE(WaitFor([&] { return IsMaximized(Display(), window) && ScreenIs(640, 480); }))
            << "screen " << ScreenSize(Display()).first << "x" << ScreenSize(Display()).second;
        EXPECT_TRUE(WaitFor([&] { return FillsScreen(window); }));
    }

    static inline std::unique_ptr<XServer> server;
    static inline std::string error;
};

TEST_F(XorgWindow, MaximiseSwitchesTo640x480AndRestoreGivesTheDesktopBack) {
    GameProcess game(Display());
    const unsigned long w = game.Window();
    ASSERT_NE(w, 0u) << game.Diagnose();
    const auto actions = orvtest::AllowedActions(Display(), w);
    EXPECT_TRUE(Contains(actions, "MAXIMIZE_HORZ") && Contains(actions, "MAXIMIZE_VERT") &&
                Contains(actions, "MINIMIZE"));
    EXPECT_TRUE(IsNormalSize(w));
    EXPECT_TRUE(ScreenIs(1024, 768)) << "showing the window changes nothing";

    Maximise(w);

    orvtest::RequestMaximized(Display(), w, false);
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }));
    EXPECT_TRUE(WaitFor([&] { return !IsMaximized(Display(), w) && IsNormalSize(w); }));
}

TEST_F(XorgWindow, AMaximisedWindowMinimisedAndRestoredComesBackMaximisedAt640x480) {
    GameProcess game(Display());
    const unsigned long w = game.Window();
    ASSERT_NE(w, 0u) << game.Diagnose();
    Maximise(w);
    orvtest::RequestMinimize(Display(), w);
    ASSERT_TRUE(WaitFor([&] { return IsMinimized(Display(), w); }));
    orvtest::SleepMs(300);
    EXPECT_TRUE(ScreenIs(640, 480)) << "minimising leaves the display as it is";
    orvtest::RequestActivate(Display(), w);
    EXPECT_TRUE(WaitFor([&] { return !IsMinimized(Display(), w) && IsMaximized(Display(), w); }));
    EXPECT_TRUE(ScreenIs(640, 480));
    EXPECT_TRUE(WaitFor([&] { return FillsScreen(w); }));
}

// --ticks ends the run as a normal close (no question asked): the close itself puts the window
// back to normal, so the desktop is at its own resolution the moment the program has ended.
TEST_F(XorgWindow, CloseWhileMaximisedLeavesTheStartModeAfterExit) {
    GameProcess game(Display(), {"--ticks", "150"});
    const unsigned long w = game.Window();
    ASSERT_NE(w, 0u) << game.Diagnose();
    Maximise(w);
    ASSERT_TRUE(game.Finish());
    EXPECT_TRUE(ScreenIs(1024, 768));
    EXPECT_EQ(game.ExitCode(), 0) << game.Diagnose();
    EXPECT_NE(ReadText(game.SettingsPath()).find("[Timer]"), std::string::npos);
}

TEST_F(XorgWindow, SigtermWhileMaximisedClosesNormallyAndRestoresTheDisplay) {
    GameProcess game(Display());
    const unsigned long w = game.Window();
    ASSERT_NE(w, 0u) << game.Diagnose();
    Maximise(w);
    ASSERT_EQ(kill(game.Pid(), SIGTERM), 0);
    ASSERT_TRUE(game.Finish());
    EXPECT_TRUE(ScreenIs(1024, 768));
    EXPECT_EQ(game.ExitCode(), 0) << game.Diagnose();
    EXPECT_NE(ReadText(game.SettingsPath()).find("[Timer]"), std::string::npos)
        << "the settings are written";
}

TEST_F(XorgWindow, SigkillWhileMaximisedRestoresTheDisplayWithinTwoSeconds) {
    GameProcess game(Display());
    const unsigned long w = game.Window();
    ASSERT_NE(w, 0u) << game.Diagnose();
    Maximise(w);
    game.Kill();
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
}

// Reads the picture back through the mouse mapping and scales it again: the two agree only when
// every client pixel is a copy of one picture pixel (nothing blended), and black around it.
void ExpectNearestNeighbourPicture(const orvtest::ScreenShot& shot, const WindowGeometry& g,
                                   const plat::Placement& placed) {
    plat::Surface picture(PictureW, PictureH);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            plat::TPoint p;
            if (plat::ClientToPicture(placed, PictureW, PictureH, x, y, &p)) {
                picture.Scanline(p.Y)[p.X] = shot.At(g.x + x, g.y + y);
            }
        }
    }
    std::vector<uint32_t> again(static_cast<size_t>(g.width) * g.height);
    plat::PresentScaled(plat::ViewOf(picture), placed,
                        plat::PixelBuffer{again.data(), g.width, g.height, g.width});
    int differences = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const uint32_t seen = shot.At(g.x + x, g.y + y);
            differences += seen != (again[static_cast<size_t>(y) * g.width + x] & 0xFFFFFF);
            colours.insert(seen);
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(colours.size(), 50u) << "a real picture, not an empty window";
    // Panel1, the navy message line at (473, 246), where the scaled picture puts it.
    const int px = placed.X + (473 + 140) * placed.Width / PictureW;
    const int py = placed.Y + (246 + 9) * placed.Height / PictureH;
    EXPECT_EQ(shot.At(g.x + px, g.y + py), 0x000080u);
}

TEST(XvfbWindow, MaximiseKeepsTheResolutionAndShowsThePictureTwiceAsLargeCentred) {
    std::string error;
    auto server = XServer::StartXvfb(&error);
    ASSERT_TRUE(server && server->StartWindowManager(&error)) << error;
    GameProcess game(server->Display());
    const unsigned long w = game.Window();
    ASSERT_NE(w, 0u) << game.Diagnose();
    orvtest::RequestMaximized(server->Display(), w, true);
    ASSERT_TRUE(WaitFor([&] {
        const auto g = ClientGeometry(server->Display(), w);
        return IsMaximized(server->Display(), w) && g && g->width == 1280;
    }));
    EXPECT_EQ(ScreenSize(server->Display()), std::make_pair(1280, 1024));
    orvtest::SleepMs(300);  // a frame or two at the new size
    const auto g = *ClientGeometry(server->Display(), w);
    const plat::Placement placed = plat::FitPicture(PictureW, PictureH, g.width, g.height);
    ASSERT_EQ(placed.Width, 2 * PictureW);
    ASSERT_EQ(placed.Height, 2 * PictureH);
    EXPECT_EQ(placed.X, 8);
    EXPECT_EQ(placed.Y, (g.height - 2 * PictureH) / 2);
    ExpectNearestNeighbourPicture(orvtest::GrabRoot(server->Display()), g, placed);
}

// A HiDPI screen (as Qt sees one with QT_SCALE_FACTOR): the normal window is the scale times
// 632 x 453 device pixels and its picture is sampled, not blurred.
TEST(XvfbWindow, HiDpiNormalWindowIsSampledNotBlurred) {
    std::string error;
    auto server = XServer::StartXvfb(&error);
    ASSERT_TRUE(server && server->StartWindowManager(&error)) << error;
    for (const double ratio : {1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        GameProcess game(server->Display(), {}, {"QT_SCALE_FACTOR=" + QString::number(ratio)});
        const unsigned long w = game.Window();
        ASSERT_NE(w, 0u) << game.Diagnose();
        orvtest::SleepMs(300);
        const auto g = ClientGeometry(server->Display(), w);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->width, std::lround(PictureW * ratio));
        EXPECT_NEAR(g->height, PictureH * ratio, 1.0);
        ExpectNearestNeighbourPicture(
            orvtest::GrabRoot(server->Display()), *g,
            plat::FitPicture(PictureW, PictureH, g->width, g->height, ratio));
    }
}

}  // namespace
