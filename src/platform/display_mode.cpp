#include "platform/display_mode.h"

// Qt before Xlib: Xlib's macros (None, Bool, Status, ...) break Qt's headers.
#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/display_randr.h"

extern char** environ;

namespace plat {

namespace {

constexpr const char* GuardFlag = "--display-restore-guard";
constexpr int GuardFd = 3;  // the guard's end of the socket, in the guard

// The display is one per process, and so is what is kept to restore it.
struct SwitchState {
    bool guardPossible = false;          // main() calls RunDisplayGuardIfAsked
    std::optional<randr::Mode> startup;  // the desktop's own mode, found at the first look
    pid_t guardPid = -1;
    int guardSocket = -1;
    QSocketNotifier* guardWatch = nullptr;  // notices a guard that ends while we run
    std::string displayName;
    std::optional<randr::Mode> told;  // the mode the guard was last told the display shows
};

SwitchState& State() {
    static SwitchState state;
    return state;
}

// The X display the application's windows are on; empty when they are not on X11.
std::string X11DisplayName() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) {
        return {};
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        return {};  // offscreen, Wayland, ...
    }
    if (Display* display = x11->display()) {
        return DisplayString(display);
    }
    const char* env = std::getenv("DISPLAY");
    return env ? env : "";
}

bool SendLine(int fd, const std::string& line) {
    size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Ends a guard that can no longer be told anything. It is stopped before its socket closes,
// which it would take for the end of this program and restore the display under it.
void DropGuard(SwitchState& st) {
    if (st.guardWatch != nullptr) {
        st.guardWatch->setEnabled(false);
        st.guardWatch->deleteLater();  // it may be the one calling
        st.guardWatch = nullptr;
    }
    if (st.guardPid > 0) {
        kill(st.guardPid, SIGKILL);
        waitpid(st.guardPid, nullptr, 0);
        st.guardPid = -1;
    }
    if (st.guardSocket >= 0) {
        close(st.guardSocket);
        st.guardSocket = -1;
    }
}

bool GuardAlive(SwitchState& st) {
    if (st.guardPid <= 0) {
        return false;
    }
    if (waitpid(st.guardPid, nullptr, WNOHANG) == st.guardPid) {
        st.guardPid = -1;  // it has ended (and is reaped)
        DropGuard(st);
        return false;
    }
    return true;
}

bool StartGuard(SwitchState& st, const std::string& displayName);

// The guard never writes: its end of the socket becoming readable means it has ended (killed on
// its own). While the display shows a mode we set, a new guard takes its place at once, so a
// crash of this program later still puts the desktop back.
void WatchGuard(SwitchState& st) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    st.guardWatch =
        new QSocketNotifier(st.guardSocket, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(st.guardWatch, &QSocketNotifier::activated, st.guardWatch, [] {
        SwitchState& state = State();
        DropGuard(state);
        if (state.told && state.startup &&
            (state.told->Width != state.startup->Width ||
             state.told->Height != state.startup->Height) &&
            StartGuard(state, state.displayName)) {
            SendLine(state.guardSocket, "now " + std::to_string(state.told->Width) + " " +
                                            std::to_string(state.told->Height) + "\n");
        }
    });
}

// Starts this program again as the guard, connected by a socket whose end tells it that this
// process is gone.
bool StartGuard(SwitchState& st, const std::string& displayName) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return false;
    }
    // Out of the way of fd 3, so the dup below always clears close-on-exec.
    const int theirs = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    close(ends[1]);
    if (theirs < 0) {
        close(ends[0]);
        return false;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, theirs, GuardFd);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD, SIGUSR1, SIGUSR2}) {
        sigaddset(&defaults, sig);
    }
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Its own session: a Ctrl+C or a closed terminal meant for the game does not reach it.
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string name = "orvalis-display-guard";
    std::string flag = GuardFlag;
    std::string display = displayName;
    // Our id, which the guard checks against the socket's other end: we may be gone by the
    // time it looks (a crash right after the switch), so its parent alone cannot tell.
    std::string self = std::to_string(getpid());
    char* argv[] = {name.data(), flag.data(), display.data(), self.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &files, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    close(theirs);
    if (rc != 0) {
        close(ends[0]);
        return false;
    }
    st.guardPid = pid;
    st.guardSocket = ends[0];
    st.displayName = displayName;
    const randr::Mode& m = *st.startup;
    if (!SendLine(st.guardSocket, "start " + std::to_string(m.Width) + " " +
                                      std::to_string(m.Height) + " " + std::to_string(m.Id) +
                                      "\n")) {
        DropGuard(st);
        return false;
    }
    WatchGuard(st);
    return true;
}

// Tells the guard which mode the display is about to show, starting it when needed.
bool TellGuard(SwitchState& st, const std::string& displayName, int32_t w, int32_t h) {
    const std::string line = "now " + std::to_string(w) + " " + std::to_string(h) + "\n";
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!GuardAlive(st) && !StartGuard(st, displayName)) {
            return false;
        }
        if (SendLine(st.guardSocket, line)) {
            st.told = randr::Mode{w, h, 0};
            return true;
        }
        DropGuard(st);
    }
    return false;
}

// The first look: the desktop's own mode is the one shown now, unless another program switched
// the display to what it shows now and left the desktop's mode on the server.
void FirstLook(SwitchState& st, const randr::Session& session, const randr::Mode& now) {
    if (st.startup) {
        return;
    }
    st.startup = now;
    if (const auto handover = session.ReadHandover();
        handover && handover->ShownWidth == now.Width && handover->ShownHeight == now.Height) {
        st.startup = handover->Start;
    }
}

// Why fd is not the guard's socket: one end of a connected stream socket whose other end
// belongs to the process that started us (the game, named by its id). Empty when it is.
std::string NotOurSocket(int fd, const char* gameId) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return "is not open";
    }
    if (!S_ISSOCK(st.st_mode)) {
        return "is not a socket";
    }
    int type = 0;
    socklen_t typeSize = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM) {
        return "is not a stream socket";
    }
    // A listening socket names the process that listens as its peer, yet never carries a line.
    int listening = 0;
    socklen_t listeningSize = sizeof listening;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &listeningSize) != 0 ||
        listening != 0) {
        return "is a listening socket, not a connection";
    }
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.pid <= 0) {
        return "is not a connected socket";
    }
    char* end = nullptr;
    const long game = gameId != nullptr ? std::strtol(gameId, &end, 10) : 0;
    // The game is our parent, or has already ended (a crash) and left us to init.
    const bool parent =
        game == getppid() || (kill(static_cast<pid_t>(game), 0) != 0 && errno == ESRCH);
    if (game <= 0 || *end != '\0' || peer.pid != game || !parent) {
        return "is not connected to the process that started the guard";
    }
    return "";
}

}  // namespace

DisplaySize PrimaryDisplaySize() {
    const std::string name = X11DisplayName();
    if (!name.empty()) {
        randr::Session session(name);
        if (const auto mode = session.Current()) {
            FirstLook(State(), session, *mode);
            return DisplaySize{mode->Width, mode->Height};
        }
    }
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) {
        return {};
    }
    const QSize size = screen->geometry().size();
    const double ratio = screen->devicePixelRatio();
    return DisplaySize{static_cast<int32_t>(std::lround(size.width() * ratio)),
                       static_cast<int32_t>(std::lround(size.height() * ratio))};
}

bool SetDisplayMode(int32_t width, int32_t height) {
    const std::string name = X11DisplayName();
    if (name.empty()) {
        return false;
    }
    randr::Session session(name);
    const auto now = session.Current();
    if (!now) {
        return false;
    }
    SwitchState& st = State();
    FirstLook(st, session, *now);
    const auto target = session.Test(width, height, st.startup->Id);
    if (!target) {
        return false;
    }
    if (target->Unchanged) {
        return true;
    }
    // No switch that a crash could leave behind.
    if (!st.guardPossible) {
        return false;
    }
    if (!TellGuard(st, name, width, height)) {
        return false;
    }
    if (!session.Apply(*target)) {
        TellGuard(st, name, now->Width, now->Height);
        return false;
    }
    if (width == st.startup->Width && height == st.startup->Height) {
        session.ClearHandover();
    } else {
        session.WriteHandover({*st.startup, width, height});
    }
    return true;
}

int RunDisplayGuardIfAsked(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], GuardFlag) != 0) {
        State().guardPossible = true;
        return -1;
    }
    // Shown by name in ps and top, not as "exe".
    prctl(PR_SET_NAME, "orvalis-guard", 0, 0, 0);
    if (const std::string why = NotOurSocket(GuardFd, argc > 3 ? argv[3] : nullptr); !why.empty()) {
        std::fprintf(stderr, "orvalis: %s: descriptor %d %s\n", GuardFlag, GuardFd, why.c_str());
        return 2;
    }
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    if (chdir("/") != 0) {
        // Staying where it was started does no harm.
    }
    std::optional<randr::Mode> start;
    std::optional<randr::Mode> shown;
    // Everything arrives as lines; the end of the stream is the end of the program.
    std::string pending;
    char buffer[256];
    for (;;) {
        const ssize_t n = read(GuardFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // The display is left as it is: say why, rather than end as if all went well.
            std::fprintf(stderr, "orvalis: %s: cannot read descriptor %d: %s\n", GuardFlag, GuardFd,
                         std::strerror(errno));
            return 1;
        }
        if (n == 0) {
            break;
        }
        pending.append(buffer, static_cast<size_t>(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            int w = 0, h = 0;
            unsigned long long id = 0;
            if (std::sscanf(line.c_str(), "start %d %d %llu", &w, &h, &id) == 3) {
                start = randr::Mode{w, h, id};
            } else if (std::sscanf(line.c_str(), "now %d %d", &w, &h) == 2) {
                shown = randr::Mode{w, h, 0};
            }
        }
        if (pending.size() > 4096) {
            pending.clear();
        }
    }
    if (!start || !shown || (shown->Width == start->Width && shown->Height == start->Height)) {
        return 0;
    }
    // Only a display still at the mode the program set goes back; one the player has changed
    // since is theirs. A restore that fails leaves the display as it is, quietly.
    randr::Session session(argv[2]);
    const auto now = session.Current();
    if (!now || now->Width != shown->Width || now->Height != shown->Height) {
        return 0;
    }
    if (const auto target = session.Test(start->Width, start->Height, start->Id);
        target && session.Apply(*target)) {
        session.ClearHandover();
    }
    return 0;
}

}  // namespace plat
