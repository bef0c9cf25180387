#pragma once
// Command-line options of the executable, for tests, tools and bug reports.

#include <optional>
#include <string>
#include <vector>

namespace orvui {

struct Options {
    std::string playPath;        // --play FILE: keys from a demo script instead of the keyboard
    std::optional<long> ticks;   // --ticks N: quit after N ticks, as a normal close
    std::string screenshotPath;  // --screenshot PATH: the window's client picture at quit (PNG)
    std::string dumpStatePath;   // --dump-state PATH: the game state at quit (JSON)
    std::string recordPath;      // --record FILE: write every tick in the demo-script format
    std::string timedemoPath;    // --timedemo FILE: play a demo as fast as possible, print timing
    std::string
        settingsPath;  // --settings FILE: this settings file instead of the one beside the program
    int mission = 0;   // --mission N: start straight in the battle of mission N (1..12)

    // Nobody is at the keyboard: skip the quit question and every dialog.
    bool Automated() const {
        return !playPath.empty() || ticks || !screenshotPath.empty() || !dumpStatePath.empty() ||
               !timedemoPath.empty();
        // --mission alone is for practice: a person plays it.
    }
};

// Parses the arguments left after Qt took its own; on error returns nullopt with a one-line reason.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

}  // namespace orvui
