// Switching the display on real X servers: Xorg with the dummy driver (two modes to switch
// between) and Xvfb (one mode). The switching program is a child process, so a test can end it
// any way a game can end and see what the display is left at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>

#include "platform/display_randr.h"
#include "support/x_server.h"

namespace {

using orvtest::ScreenSize;
using orvtest::WaitFor;
using orvtest::XServer;

class Switcher {
  public:
    Switcher(const std::string& display, const QStringList& ops) {
        process_.start(QCoreApplication::applicationFilePath(),
                       QStringList{"--switcher", QString::fromStdString(display)} + ops);
    }
    ~Switcher() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QString ReadLine() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(10000)) {
                return "(no answer: " + process_.readAllStandardError() + ")";
            }
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QStringList ReadAll() {
        QStringList lines;
        process_.closeWriteChannel();
        process_.waitForFinished(20000);
        for (const QByteArray& l : process_.readAllStandardOutput().split('\n')) {
            if (!l.isEmpty()) {
                lines << QString::fromUtf8(l);
            }
        }
        return lines;
    }
    void Kill() {
        process_.kill();
        process_.waitForFinished();
    }

  private:
    QProcess process_;
};

bool SetMode(const std::string& display, int w, int h) {
    plat::randr::Session session(display);
    const auto target = session.Test(w, h, 0);
    return target && session.Apply(*target);
}

class XorgDummy : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server = XServer::StartXorgDummy(&error); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        ASSERT_TRUE(server) << error;
        ASSERT_TRUE(SetMode(server->Display(), 1024, 768));
    }
    const std::string& Display() const { return server->Display(); }
    bool ScreenIs(int w, int h) const { return ScreenSize(Display()) == std::make_pair(w, h); }

    static inline std::unique_ptr<XServer> server;
    static inline std::string error;
};

TEST_F(XorgDummy, SwitchesOnlyToAModeTheOutputOffers) {
    Switcher s(Display(), {"size", "set:640:480", "size", "set:1024:768", "size", "set:1024:768",
                           "set:800:601", "set:16384:16384", "size"});
    EXPECT_EQ(s.ReadAll(), (QStringList{"size 1024 768", "set 640 480 1", "size 640 480",
                                        "set 1024 768 1", "size 1024 768", "set 1024 768 1",
                                        "set 800 601 0", "set 16384 16384 0", "size 1024 768"}));
    EXPECT_TRUE(ScreenIs(1024, 768));
}

TEST_F(XorgDummy, GuardRestoresTheStartModeWhenTheProgramIsKilled) {
    Switcher s(Display(), {"set:640:480", "hold"});
    ASSERT_EQ(s.ReadLine(), "set 640 480 1");
    ASSERT_EQ(s.ReadLine(), "holding");
    ASSERT_TRUE(ScreenIs(640, 480));
    const auto killed = std::chrono::steady_clock::now();
    s.Kill();
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - killed)
                        .count();
    RecordProperty("restored_after_ms", static_cast<int>(ms));
}

TEST_F(XorgDummy, GuardRestoresWhenTheProgramEndsWithoutRestoring) {
    Switcher s(Display(), {"set:640:480"});
    EXPECT_EQ(s.ReadAll(), QStringList{"set 640 480 1"});
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
}

TEST_F(XorgDummy, AGuardThatDiedIsStartedAgainAtTheNextSwitch) {
    Switcher s(Display(), {"set:640:480", "end-guard", "set:1024:768", "set:640:480", "hold"});
    for (const char* line :
         {"set 640 480 1", "guards ended: 1", "set 1024 768 1", "set 640 480 1", "holding"}) {
        ASSERT_EQ(s.ReadLine(), line);
    }
    s.Kill();
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
}

TEST_F(XorgDummy, GuardLeavesAModeSomebodyElseChoseSince) {
    Switcher s(Display(), {"set:640:480", "hold"});
    ASSERT_EQ(s.ReadLine(), "set 640 480 1");
    ASSERT_EQ(s.ReadLine(), "holding");
    ASSERT_TRUE(SetMode(Display(), 800, 600));  // the player's own choice
    s.Kill();
    orvtest::SleepMs(1000);
    EXPECT_TRUE(ScreenIs(800, 600));
}

TEST(Xvfb, OneModeServerRefusesEverySwitch) {
    std::string error;
    const auto server = XServer::StartXvfb(&error);
    ASSERT_TRUE(server) << error;
    Switcher s(server->Display(), {"size", "set:640:480", "size", "set:1280:1024"});
    EXPECT_EQ(s.ReadAll(), (QStringList{"size 1280 1024", "set 640 480 0", "size 1280 1024",
                                        "set 1280 1024 1"}));
}

}  // namespace
