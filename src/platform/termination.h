#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl+C, kill, a closed terminal or a logout) become one call on the
// GUI thread, so the program can end through its normal close and lose nothing. A second signal
// while that close runs ends the program at once, as if no handler were there.

#include <functional>

namespace plat {

// Installs the handlers; request runs on the thread that owns the event loop, once per signal.
// Call once, after the application object exists.
void OnTerminationRequest(std::function<void()> request);

}  // namespace plat
