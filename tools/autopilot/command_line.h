#pragma once
// The autopilot's command line.

#include <optional>
#include <string>
#include <vector>

#include "autopilot/pilot.h"

namespace autopilot {

struct CommandLine {
    std::string outPath;
    int mission = 0;  // 0: start on the title
    long ticks = 0;   // the tick budget
    Goal::Kind goal = Goal::Kind::Ticks;
    PilotOptions pilot;
    bool help = false;
};

// The usage text, ending in a newline.
extern const char* const Usage;

// args: the arguments after the program name. On a bad command line returns nullopt with the
// reason in *error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error);

}  // namespace autopilot
