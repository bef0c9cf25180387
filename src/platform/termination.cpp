#include "platform/termination.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace plat {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_requested = 0;
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int) {
    // Only async-signal-safe work here: the first signal hands over, a later one is final.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (const int s : kSignals) {
        ::sigaction(s, &fallback, nullptr);
    }
    g_requested = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

}  // namespace

void InstallTerminationHandlers() {
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        return;
    }
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
}

bool TerminationRequested() {
    return g_requested != 0;
}

void OnTerminationRequest(std::function<void()> request) {
    InstallTerminationHandlers();
    if (g_pipe[0] < 0) {
        return;
    }
    // A signal that came before is still in the pipe: the notifier answers it once the event
    // loop runs.
    auto* notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [request = std::move(request)] {
                         char byte = 0;
                         [[maybe_unused]] const ssize_t n = ::read(g_pipe[0], &byte, 1);
                         request();
                     });
}

}  // namespace plat
