#pragma once
// Command-line options of the executable, for players, tests, tools and bug reports.

#include <optional>
#include <string>
#include <vector>

#include "game/game_run.h"

namespace orvui {

struct Options {
    orv::RunOptions run;         // what the run itself needs (script, recording, ticks, ...)
    std::string screenshotPath;  // --screenshot PATH: the window's client picture at quit (PNG)
    bool timedemo = false;       // --timedemo FILE: the script as fast as possible, then timing
};

// Parses the arguments left after Qt took its own; on error returns nullopt with a one-line reason.
// run.exePath is left for the caller.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

// The program's own options checked before the application object exists (it needs a display),
// with Qt's options set aside as Qt takes them. Returns the one-line reason of a bad option;
// nullopt when they are good, or when an option unknown here starts with one dash (it may be one
// of Qt's: the check after Qt took its own decides).
std::optional<std::string> OptionErrorBeforeDisplay(int argc, const char* const* argv);

// --help and --version are answered before anything else starts, so they work without a display.
// Returns the text to print, or nullopt when neither was asked for.
std::optional<std::string> HelpOrVersion(int argc, const char* const* argv);

}  // namespace orvui
