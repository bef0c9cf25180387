// Switching the display on real X servers: Xorg with the dummy driver (two modes to switch
// between) and Xvfb (one mode). The switching program is a child process, so a test can end it
// any way a game can end and see what the display is left at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/display_randr.h"
#include "support/x_server.h"

namespace {

using orvtest::ScreenSize;
using orvtest::WaitFor;
using orvtest::XServer;

// Runs this same binary in its --switcher role as a child and talks to it over pipes: its answers
// arrive on stdout, a newline on stdin ends a "hold". The list of ops is fixed at the start, so a
// test steers only by where it puts a "hold" and by when it calls Continue or Kill. Tests read the
// "holding" line before they act, because only then are all earlier ops known to be done. Screen
// sizes are then checked from the test process, independently of what the child reports.
class Switcher {
  public:
    Switcher(const std::string& display, const QStringList& ops) {
        process_.start(QCoreApplication::applicationFilePath(),
                       QStringList{"--switcher", QString::fromStdString(display)} + ops);
    }
    // A failed ASSERT leaves a test early, perhaps with the child still in a "hold"; it must not
    // live on into the next test on the shared server.
    ~Switcher() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QString ReadLine() {
        // One read may bring only part of a line, so this waits until a whole one is there. On a
        // timeout or an ended child the answer is the child's stderr, which then shows up in the
        // failed comparison.
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(10000)) {
                return "(no answer: " + process_.readAllStandardError() + ")";
            }
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QStringList ReadAll() {
        QStringList lines;
        // End of input also ends a "hold", so a child that still has one ahead runs through to its
        // end. Lines already taken by ReadLine are not returned again.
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
        // SIGKILL gives the child no chance to clean up, so whatever restores the display
        // afterwards must be another process.
        process_.kill();
        process_.waitForFinished();
    }
    // Ends a "hold".
    void Continue() {
        process_.write("\n");
        // No event loop runs in the test at this point, so the buffered newline has to be pushed
        // out here.
        process_.waitForBytesWritten();
    }

  private:
    QProcess process_;
};

// Switches from the test process through a RandR session instead of plat::SetDisplayMode, as an
// unrelated program would. False if the mode is not available or could not be applied.
bool SetMode(const std::string& display, int w, int h) {
    plat::randr::Session session(display);
    const auto target = session.Test(w, h, 0);
    return target && session.Apply(*target);
}

// One X server serves the whole suite. SetUp puts it back to 1024 x 768 before each test, since a
// test may leave another mode behind, and that is the mode the guards are expected to restore.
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

// Asking for the mode already shown counts as success. 800 x 601 misses an offered mode by one
// line and must be refused, not rounded to 800 x 600; the last "size" shows that refusals change
// nothing.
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
    // Only recorded in the test report; the limit itself is the one given to WaitFor.
    RecordProperty("restored_after_ms", static_cast<int>(ms));
}

TEST_F(XorgDummy, GuardRestoresWhenTheProgramEndsWithoutRestoring) {
    Switcher s(Display(), {"set:640:480"});
    EXPECT_EQ(s.ReadAll(), QStringList{"set 640 480 1"});
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
}

// The replacement guard starts after the program has already switched, yet must restore 1024 x
// 768, the mode from before the first switch.
TEST_F(XorgDummy, AGuardThatDiedIsStartedAgainAtTheNextSwitch) {
    Switcher s(Display(), {"set:640:480", "end-guard", "set:1024:768", "set:640:480", "hold"});
    for (const char* line :
         {"set 640 480 1", "guards ended: 1", "set 1024 768 1", "set 640 480 1", "holding"}) {
        ASSERT_EQ(s.ReadLine(), line);
    }
    s.Kill();
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
}

TEST_F(XorgDummy, AGuardKilledOnItsOwnIsReplacedAtOnceSoALaterCrashStillRestores) {
    Switcher s(Display(), {"set:640:480", "guard-name", "end-guard", "hold", "guard-name"});
    for (const char* line :
         {"set 640 480 1", "guard orvalis-guard", "guards ended: 1", "holding"}) {
        ASSERT_EQ(s.ReadLine(), line);
    }
    // The pause must come before Continue: the child runs its event loop only while holding. With
    // no new guard, the second "guard-name" would print nothing.
    orvtest::SleepMs(500);  // the program notices, with no switch of its own
    s.Continue();
    EXPECT_EQ(s.ReadLine(), "guard orvalis-guard") << "a new guard";
    s.Kill();
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
}

TEST_F(XorgDummy, ASecondProgramStartedWhileTheFirstHadSwitchedRestoresTheDesktopsMode) {
    Switcher first(Display(), {"set:640:480", "hold", "set:1024:768"});
    ASSERT_EQ(first.ReadLine(), "set 640 480 1");
    ASSERT_EQ(first.ReadLine(), "holding");
    // The second one starts on a 640 x 480 desktop that is not the desktop's own mode.
    Switcher second(Display(), {"size", "hold", "set:640:480", "hold"});
    ASSERT_EQ(second.ReadLine(), "size 640 480");
    ASSERT_EQ(second.ReadLine(), "holding");
    first.Continue();
    // Waits for the first program's end, so the second one's switch cannot overlap with it.
    EXPECT_EQ(first.ReadAll(), QStringList{"set 1024 768 1"});
    ASSERT_TRUE(ScreenIs(1024, 768));
    second.Continue();
    ASSERT_EQ(second.ReadLine(), "set 640 480 1");
    ASSERT_EQ(second.ReadLine(), "holding");
    second.Kill();
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
}

TEST_F(XorgDummy, TwoProgramsThatBothSwitchedEndWithTheDesktopsMode) {
    Switcher first(Display(), {"set:640:480", "hold"});
    ASSERT_EQ(first.ReadLine(), "set 640 480 1");
    ASSERT_EQ(first.ReadLine(), "holding");
    Switcher second(Display(), {"set:640:480", "set:1024:768", "set:640:480", "hold"});
    for (const char* line : {"set 640 480 1", "set 1024 768 1", "set 640 480 1", "holding"}) {
        ASSERT_EQ(second.ReadLine(), line);
    }
    first.Kill();
    // Gives the first program's guard time to act while the second program is still alive. Only
    // the mode after both have died is checked.
    orvtest::SleepMs(500);
    second.Kill();
    EXPECT_TRUE(WaitFor([&] { return ScreenIs(1024, 768); }, 2000));
}

TEST_F(XorgDummy, GuardLeavesAModeSomebodyElseChoseSince) {
    Switcher s(Display(), {"set:640:480", "hold"});
    ASSERT_EQ(s.ReadLine(), "set 640 480 1");
    ASSERT_EQ(s.ReadLine(), "holding");
    ASSERT_TRUE(SetMode(Display(), 800, 600));  // the player's own choice
    s.Kill();
    // A fixed pause, not WaitFor: the screen is already at 800 x 600, so waiting for that would
    // succeed at once and prove nothing.
    orvtest::SleepMs(1000);
    EXPECT_TRUE(ScreenIs(800, 600));
}

// Runs this binary as a display guard with fd on its descriptor 3, through a middle process
// when asked (then the socket's other end is not its parent's); gives the exit status and what
// it printed.
std::pair<int, std::string> RunGuardWith(int fd, bool throughMiddle) {
    int out[2];
    if (::pipe(out) != 0) {
        return {-1, "no pipe"};
    }
    // Both strings are built before the fork, leaving the child little more than system calls
    // until it becomes the guard.
    const std::string exe = QCoreApplication::applicationFilePath().toStdString();
    const std::string self = std::to_string(::getpid());  // who made the sockets
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 2);
        if (fd >= 0) {
            ::dup2(fd, 3);
        } else {
            ::close(3);
        }
        // The grandchild falls through to execl and so has the middle process as its parent, while
        // the socket's peer is still the test process. The middle one only passes the exit status
        // on.
        if (throughMiddle) {
            const pid_t grandchild = ::fork();
            if (grandchild != 0) {
                int status = 0;
                ::waitpid(grandchild, &status, 0);
                ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
            }
        }
        ::execl(exe.c_str(), exe.c_str(), "--display-restore-guard", ":98", self.c_str(), nullptr);
        ::_exit(98);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    // Reading ends once every copy of the write end is closed, which is why the parent closes its
    // own first. A guard that kept running would hold this loop up.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(DisplayGuard, RefusesADescriptorThatIsNotASocketFromItsParent) {
    const orvtest::TempFolder folder("guard");
    const int file = ::open(folder.File("state").c_str(), O_RDWR | O_CREAT, 0600);
    ::write(file, "start 1024 768 1\nnow 640 480\n", 28);
    ::lseek(file, 0, SEEK_SET);
    const int zero = ::open("/dev/zero", O_RDONLY);
    const int lone = ::socket(AF_UNIX, SOCK_STREAM, 0);
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // A listening socket names its listener (this process, the guard's parent) as its peer.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string abstractName = "orvalis-guard-test-" + std::to_string(::getpid());
    // The first byte of sun_path stays zero, which on Linux makes this an abstract address with no
    // file to remove. Such names have no terminator, so the length given to bind must be exact;
    // the process id keeps parallel runs apart.
    std::memcpy(address.sun_path + 1, abstractName.data(), abstractName.size());
    ASSERT_EQ(
        ::bind(listening, reinterpret_cast<sockaddr*>(&address),
               static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size())),
        0);
    ASSERT_EQ(::listen(listening, 1), 0);
    const struct {
        const char* what;
        int fd;
        bool throughMiddle;
        const char* reason;
    } cases[] = {
        {"a file", file, false, "is not a socket"},
        {"/dev/zero", zero, false, "is not a socket"},
        {"nothing", -1, false, "is not open"},
        {"an unconnected socket", lone, false, "is not a connected socket"},
        {"another process's socket", pair[1], true,
         "is not connected to the process that started the guard"},
        {"a listening socket", listening, false, "is a listening socket, not a connection"},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto [status, err] = RunGuardWith(c.fd, c.throughMiddle);
        // 2 is the guard's own refusal; 98 would mean that execl failed, 99 that the grandchild
        // died from a signal, -1 that the child did or that there was no pipe.
        EXPECT_EQ(status, 2) << c.what;
        EXPECT_EQ(err,
                  std::string("orvalis: --display-restore-guard: descriptor 3 ") + c.reason + "\n")
            << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    }
    // pair[0] stays open until here so that pair[1] is still connected when its case runs.
    for (const int fd : {file, zero, lone, pair[0], pair[1], listening}) {
        ::close(fd);
    }
}

TEST(Xvfb, OneModeServerRefusesEverySwitch) {
    std::string error;
    const auto server = XServer::StartXvfb(&error);
    ASSERT_TRUE(server) << error;
    // The last op asks for the mode the server already shows, which succeeds even though no other
    // mode can be set.
    Switcher s(server->Display(), {"size", "set:640:480", "size", "set:1280:1024"});
    EXPECT_EQ(s.ReadAll(), (QStringList{"size 1280 1024", "set 640 480 0", "size 1280 1024",
                                        "set 1280 1024 1"}));
}

}  // namespace
