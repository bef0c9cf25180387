#include "autopilot/command_line.h"

#include <charconv>

namespace autopilot {

const char* const Usage =
    "usage: orvalis_autopilot OUT.txt [options]\n"
    "Flies the game and records the keys it pressed as a demo script in OUT.txt.\n"
    "  --mission N     start in the battle of mission N (1..12) instead of on the title\n"
    "  --ticks N       stop after N ticks (default 1000; 200000 with --until-won or\n"
    "                  --until-ending)\n"
    "  --until-won     stop once the mission is won: the game moves on to the next mission\n"
    "                  (or, after mission 12, to the ending); the mission is --mission N,\n"
    "                  or 1 from the title\n"
    "  --until-ending  start on the title and play until the game is won and its ending\n"
    "                  has led back to the title\n"
    "  --no-fire       never fire lasers\n"
    "  --no-missiles   never launch missiles\n"
    "  --help          show this text\n"
    "Exit status: 0 done, 1 the goal was not met within the ticks (the recording is kept),\n"
    "2 bad command line or unwritable OUT.txt.\n";

namespace {

bool ParseNumber(const std::string& text, long low, long high, long* value) {
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) {
        return false;
    }
    *value = v;
    return true;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
    CommandLine line;
    bool ticksGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](long low, long high, long* out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            if (!ParseNumber(args[++i], low, high, out)) {
                *error = a + ": '" + args[i] + "' is not a number from " + std::to_string(low) +
                         " to " + std::to_string(high);
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            line.help = true;
            return line;
        }
        if (a == "--mission") {
            long m = 0;
            if (!value(1, 12, &m)) {
                return std::nullopt;
            }
            line.mission = static_cast<int>(m);
        } else if (a == "--ticks") {
            if (!value(1, 100000000, &line.ticks)) {
                return std::nullopt;
            }
            ticksGiven = true;
        } else if (a == "--until-won") {
            line.goal = Goal::Kind::MissionWon;
        } else if (a == "--until-ending") {
            line.goal = Goal::Kind::Ending;
        } else if (a == "--no-fire") {
            line.pilot.fire = false;
        } else if (a == "--no-missiles") {
            line.pilot.missiles = false;
        } else if (!a.empty() && a[0] == '-') {
            *error = "unknown option '" + a + "'";
            return std::nullopt;
        } else if (line.outPath.empty()) {
            line.outPath = a;
        } else {
            *error = "more than one output file: '" + line.outPath + "' and '" + a + "'";
            return std::nullopt;
        }
    }
    if (line.outPath.empty()) {
        *error = "no output file given";
        return std::nullopt;
    }
    if (line.goal == Goal::Kind::Ending && line.mission != 0) {
        *error = "--until-ending starts on the title: it takes no --mission";
        return std::nullopt;
    }
    if (!ticksGiven) {
        line.ticks = line.goal == Goal::Kind::Ticks ? 1000 : 200000;
    }
    return line;
}

}  // namespace autopilot
