#include "support/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace orvtest {

namespace {

constexpr const char* DummyConfig = R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
  Option "BlankTime" "0"
  Option "StandbyTime" "0"
  Option "SuspendTime" "0"
  Option "OffTime" "0"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 16384
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-100.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "640x480" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768" "640x480"
  EndSubSection
EndSection
)";

std::string LogTail(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::string tail;
    for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) {
        tail += "\n    " + lines[i];
    }
    return tail;
}

// Starts a program with its output in a log file; fd 3 gets extraFd when that is set.
pid_t Spawn(const std::vector<std::string>& command, const std::string& logPath, int extraFd,
            const std::string& display) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    if (extraFd >= 0) {
        posix_spawn_file_actions_adddup2(&files, extraFd, 3);
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) {
            env.emplace_back(*e);
        }
    }
    if (!display.empty()) {
        env.push_back("DISPLAY=" + display);
    }
    std::vector<char*> argv;
    for (const std::string& a : command) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc =
        posix_spawnp(&pid, command[0].c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

void Stop(pid_t& pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 60; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        SleepMs(50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Windows come and go while a test looks at them (the splash, a closing game): an error about
// one that has gone is an empty answer, not the end of the test program.
int IgnoreError(::Display*, XErrorEvent*) {
    return 0;
}

struct Connection {
    explicit Connection(const std::string& name) {
        XSetErrorHandler(IgnoreError);
        d = XOpenDisplay(name.c_str());
    }
    ~Connection() {
        if (d) {
            XCloseDisplay(d);
        }
    }
    ::Display* d = nullptr;
};

Atom AtomOf(::Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

std::vector<unsigned long> Property(::Display* d, Window w, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(d, w, AtomOf(d, name), 0, 1024, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

std::vector<std::string> AtomNames(::Display* d, const std::vector<unsigned long>& atoms,
                                   const char* prefix) {
    std::vector<std::string> names;
    for (const unsigned long a : atoms) {
        char* name = XGetAtomName(d, a);
        if (name) {
            std::string n = name;
            if (n.rfind(prefix, 0) == 0) {
                n = n.substr(std::strlen(prefix));
            }
            names.push_back(n);
            XFree(name);
        }
    }
    return names;
}

void SendRootMessage(::Display* d, Window w, const char* type, long l0, long l1, long l2, long l3) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = AtomOf(d, type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(d);
}

}  // namespace

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::unique_ptr<XServer> XServer::Start(const std::vector<std::string>& command,
                                        const std::string& name, std::string* error) {
    std::unique_ptr<XServer> server(new XServer());
    server->folder_ = std::make_unique<TempFolder>("x");
    if (server->folder_->Path().empty()) {
        *error = "cannot make a folder under $TMPDIR for " + name;
        return nullptr;
    }
    server->dir_ = server->folder_->Path();
    server->dir_.pop_back();  // the commands and logs below add their own '/'
    server->logPath_ = server->dir_ + "/server.log";
    std::vector<std::string> cmd;
    for (const std::string& part : command) {
        std::string p = part;
        if (const size_t at = p.find("@DIR@"); at != std::string::npos) {
            p.replace(at, 5, server->dir_);
        }
        cmd.push_back(p);
    }
    {
        std::ofstream conf(server->dir_ + "/dummy.conf");
        conf << DummyConfig;
    }
    // An empty folder of extra configuration, so the system's own snippets stay out.
    mkdir((server->dir_ + "/conf.d").c_str(), 0700);
    // The server picks a free display number and writes it to fd 3 once it takes connections.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = "cannot make a pipe for " + name;
        return nullptr;
    }
    server->server_ = Spawn(cmd, server->logPath_, fds[1], "");
    close(fds[1]);
    if (server->server_ <= 0) {
        close(fds[0]);
        *error = "cannot start " + name + " (" + cmd[0] + " not found?)";
        return nullptr;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            number.append(buf, static_cast<size_t>(n));
            if (number.find('\n') != std::string::npos) {
                break;
            }
        }
        if (waitpid(server->server_, nullptr, WNOHANG) == server->server_) {
            server->server_ = -1;
            break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) {
        number.pop_back();
    }
    if (number.empty() || server->server_ <= 0) {
        *error = "cannot start " + name + "; its log (" + server->logPath_ +
                 ") ends:" + LogTail(server->logPath_);
        return nullptr;
    }
    server->display_ = ":" + number;
    return server;
}

std::unique_ptr<XServer> XServer::StartXorgDummy(std::string* error) {
    const char* direct = "/usr/lib/xorg/Xorg";
    const std::string xorg = access(direct, X_OK) == 0 ? direct : "Xorg";
    auto server = Start(
        {xorg, "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-sharevts", "-novtswitch",
         "-config", "@DIR@/dummy.conf", "-configdir", "@DIR@/conf.d", "-logfile", "@DIR@/xorg.log"},
        "Xorg with the dummy video driver", error);
    if (!server) {
        *error +=
            "\n  (needs xserver-xorg-core and xserver-xorg-video-dummy, which make test "
            "installs, and root: Xorg takes a -config path only from root)";
    }
    return server;
}

std::unique_ptr<XServer> XServer::StartXvfb(std::string* error) {
    auto server = Start(
        {"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
        "Xvfb", error);
    if (!server) {
        *error += "\n  (needs xvfb, which make test installs)";
    }
    return server;
}

XServer::~XServer() {
    Stop(windowManager_);
    Stop(server_);
}

bool XServer::StartWindowManager(std::string* error) {
    windowManager_ = Spawn({"openbox", "--sm-disable"}, dir_ + "/openbox.log", -1, display_);
    if (windowManager_ <= 0) {
        *error = "cannot start openbox (make test installs it)";
        return false;
    }
    const bool up = WaitFor(
        [&] {
            Connection c(display_);
            return c.d &&
                   !Property(c.d, DefaultRootWindow(c.d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                        .empty();
        },
        15000);
    if (!up) {
        *error = "openbox did not take the screen; its log ends:" + LogTail(dir_ + "/openbox.log");
    }
    return up;
}

std::pair<int, int> ScreenSize(const std::string& display) {
    Connection c(display);
    if (!c.d) {
        return {0, 0};
    }
    const int s = DefaultScreen(c.d);
    return {DisplayWidth(c.d, s), DisplayHeight(c.d, s)};
}

unsigned long FindClientWindow(const std::string& display, pid_t pid, const std::string& title) {
    Connection c(display);
    if (!c.d) {
        return 0;
    }
    for (const unsigned long w :
         Property(c.d, DefaultRootWindow(c.d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto owner = Property(c.d, w, "_NET_WM_PID", XA_CARDINAL);
        char* name = nullptr;
        const bool named = XFetchName(c.d, w, &name) && name && title == name;
        if (name) {
            XFree(name);
        }
        if (named && !owner.empty() && static_cast<pid_t>(owner[0]) == pid) {
            return w;
        }
    }
    return 0;
}

std::optional<WindowGeometry> ClientGeometry(const std::string& display, unsigned long window) {
    Connection c(display);
    XWindowAttributes a;
    if (!c.d || !XGetWindowAttributes(c.d, window, &a)) {
        return std::nullopt;
    }
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(c.d, window, DefaultRootWindow(c.d), 0, 0, &x, &y, &child);
    return WindowGeometry{x, y, a.width, a.height};
}

std::vector<std::string> WindowStates(const std::string& display, unsigned long window) {
    Connection c(display);
    if (!c.d) {
        return {};
    }
    return AtomNames(c.d, Property(c.d, window, "_NET_WM_STATE", XA_ATOM), "_NET_WM_STATE_");
}

std::vector<std::string> AllowedActions(const std::string& display, unsigned long window) {
    Connection c(display);
    if (!c.d) {
        return {};
    }
    return AtomNames(c.d, Property(c.d, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM),
                     "_NET_WM_ACTION_");
}

namespace {
bool Has(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v) {
        if (x == s) {
            return true;
        }
    }
    return false;
}
}  // namespace

bool IsMaximized(const std::string& display, unsigned long window) {
    const auto s = WindowStates(display, window);
    return Has(s, "MAXIMIZED_VERT") && Has(s, "MAXIMIZED_HORZ");
}

bool IsMinimized(const std::string& display, unsigned long window) {
    return Has(WindowStates(display, window), "HIDDEN");
}

void RequestMaximized(const std::string& display, unsigned long window, bool maximized) {
    Connection c(display);
    if (c.d) {
        SendRootMessage(c.d, window, "_NET_WM_STATE", maximized ? 1 : 0,
                        static_cast<long>(AtomOf(c.d, "_NET_WM_STATE_MAXIMIZED_VERT")),
                        static_cast<long>(AtomOf(c.d, "_NET_WM_STATE_MAXIMIZED_HORZ")), 2);
    }
}

void RequestMinimize(const std::string& display, unsigned long window) {
    Connection c(display);
    if (c.d) {
        XIconifyWindow(c.d, window, DefaultScreen(c.d));
        XFlush(c.d);
    }
}

void RequestActivate(const std::string& display, unsigned long window) {
    Connection c(display);
    if (c.d) {
        SendRootMessage(c.d, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0, 0);
    }
}

void RequestClose(const std::string& display, unsigned long window) {
    Connection c(display);
    if (c.d) {
        SendRootMessage(c.d, window, "_NET_CLOSE_WINDOW", CurrentTime, 2, 0, 0);
    }
}

ScreenShot GrabRoot(const std::string& display) {
    Connection c(display);
    ScreenShot shot;
    if (!c.d) {
        return shot;
    }
    const int s = DefaultScreen(c.d);
    shot.width = DisplayWidth(c.d, s);
    shot.height = DisplayHeight(c.d, s);
    XImage* image = XGetImage(c.d, DefaultRootWindow(c.d), 0, 0, static_cast<unsigned>(shot.width),
                              static_cast<unsigned>(shot.height), AllPlanes, ZPixmap);
    if (!image) {
        shot.width = shot.height = 0;
        return shot;
    }
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            shot.pixels[static_cast<size_t>(y) * shot.width + x] =
                XGetPixel(image, x, y) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return shot;
}

}  // namespace orvtest
