#include "x11/x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orvtest {

namespace {

pid_t serverPid = -1;
pid_t managerPid = -1;
std::string serverError = "the X server was not started";

}  // namespace

bool StartXServer(std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    serverPid = pid;
    // Xvfb writes the display number it chose once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        StopXServer();
        *error = "Xvfb did not start (install the xvfb package)";
        serverError = *error;
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    serverError.clear();
    return true;
}

bool StartWindowManager(std::string* error) {
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    managerPid = pid;
    // A window manager announces itself on the root window once it manages windows.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        *error = "cannot open the display";
        return false;
    }
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    bool running = false;
    for (int i = 0; i < 200 && !running; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                               AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
            items > 0) {
            running = true;
        }
        if (data != nullptr) {
            XFree(data);
        }
        if (!running) {
            int status = 0;
            if (waitpid(managerPid, &status, WNOHANG) == managerPid) {
                managerPid = -1;
                break;
            }
            usleep(50000);
        }
    }
    XCloseDisplay(display);
    if (!running) {
        *error = "openbox did not start (install the openbox package)";
        serverError = *error;
        return false;
    }
    return true;
}

void StopXServer() {
    if (managerPid > 0) {
        kill(managerPid, SIGTERM);
        waitpid(managerPid, nullptr, 0);
        managerPid = -1;
    }
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
        serverPid = -1;
    }
}

const std::string& XServerError() {
    return serverError;
}

QImage GrabScreen(int x, int y, int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    QImage out;
    if (image != nullptr) {
        out = QImage(width, height, QImage::Format_RGB32);
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                out.setPixel(col, row, static_cast<QRgb>(XGetPixel(image, col, row)) | 0xFF000000u);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

}  // namespace orvtest
