// The display tests start their own X servers. This binary is also the child process that
// switches a display (it must be a separate X client that can die), and, started again by the
// platform layer, the guard that restores the display.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/display_mode.h"
#include "support/pinned_locale.h"
#include "support/temp_folder.h"

namespace {

bool IsZombie(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t end = text.rfind(')');  // the state follows the command name in brackets
    return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'Z';
}

// display_tests --switcher DISPLAY OP...: runs OPs as an X11 Qt program, one output line each.
//   size        "size W H"                        (the primary display's size)
//   set:W:H     "set W H 1|0"                     (SetDisplayMode's result)
//   hold        "holding", then waits for a line on stdin
//   end-guard   "guards ended: N" after killing this process's children (its display guard)
//   guard-name  "guard NAME" for each child, NAME as ps shows it
// and then ends without putting anything back. While holding, the event loop runs, as the
// game's does.
int RunSwitcher(int argc, char** argv) {
    std::string display = argv[2];
    std::vector<std::string> qtArgs = {argv[0], "-platform", "xcb", "-display", display};
    std::vector<char*> qtArgv;
    for (std::string& a : qtArgs) {
        qtArgv.push_back(a.data());
    }
    int qtArgc = static_cast<int>(qtArgv.size());
    QGuiApplication app(qtArgc, qtArgv.data());
    for (int i = 3; i < argc; ++i) {
        const std::string op = argv[i];
        int w = 0, h = 0;
        if (op == "size") {
            const plat::DisplaySize s = plat::PrimaryDisplaySize();
            std::printf("size %d %d\n", s.Width, s.Height);
        } else if (std::sscanf(op.c_str(), "set:%d:%d", &w, &h) == 2) {
            std::printf("set %d %d %d\n", w, h, plat::SetDisplayMode(w, h) ? 1 : 0);
        } else if (op == "end-guard") {
            // The children of the main thread: the guard this process started.
            std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
            int ended = 0;
            for (pid_t child; children >> child;) {
                if (kill(child, SIGKILL) == 0) {
                    ++ended;
                    // Gone for good (a zombie), left for the platform layer to reap.
                    for (int i = 0; i < 200 && !IsZombie(child); ++i) {
                        usleep(10000);
                    }
                }
            }
            std::printf("guards ended: %d\n", ended);
        } else if (op == "guard-name") {
            std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
            for (pid_t child; children >> child;) {
                // Named once it has started up.
                std::string name;
                for (int i = 0; i < 200 && name != "orvalis-guard"; ++i) {
                    std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
                    std::getline(comm, name);
                    usleep(10000);
                }
                std::printf("guard %s\n", name.c_str());
            }
        } else if (op == "hold") {
            std::printf("holding\n");
            std::fflush(stdout);
            for (;;) {
                pollfd in{STDIN_FILENO, POLLIN, 0};
                if (poll(&in, 1, 20) > 0) {
                    break;
                }
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            std::string line;
            std::getline(std::cin, line);
        }
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = plat::RunDisplayGuardIfAsked(argc, argv); status >= 0) {
        return status;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--switcher") == 0) {
        return RunSwitcher(argc, argv);
    }
    orvtest::UsePrivateRuntimeDir();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    orvtest::PinLocale();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
