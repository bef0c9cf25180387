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

// Parses the arguments (without Qt's own options); on error returns nullopt with a one-line
// reason. run.exePath is left for the caller.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

// The command line parsed once, from argv's bytes as they are, before anything opens a display:
// the program's own options, and Qt's own (argv[0] first) set aside for the application object.
// An option that is neither the program's nor Qt's is refused.
struct CommandLine {
    Options options;
    std::vector<std::string> qtArgs;
};
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error);

// --help and --version are answered before anything else starts, so they work without a display.
// Returns the text to print, or nullopt when neither was asked for.
std::optional<std::string> HelpOrVersion(int argc, const char* const* argv);

}  // namespace orvui
