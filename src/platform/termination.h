#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl+C, kill, a closed terminal or a logout) become one call on the
// GUI thread, so the program can end through its normal close and lose nothing. A second signal
// while that close runs ends the program at once, as if no handler were there.

#include <functional>

namespace plat {

// Installs the handlers; from then on a signal is kept until it can be answered. Call first
// thing in main, so no signal during start-up ends the program by its default action.
void InstallTerminationHandlers();

// Whether one of the signals has arrived (for work that runs outside the event loop, such as
// a timedemo).
bool TerminationRequested();

// request runs on the thread that owns the event loop, once per signal, also for one that
// arrived before this call. Call once, after the application object exists.
void OnTerminationRequest(std::function<void()> request);

}  // namespace plat
