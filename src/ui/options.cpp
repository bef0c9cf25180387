#include "ui/options.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/text.h"

namespace orvui {

namespace {

const char* const Usage =
    "Usage: orvalis [OPTION]...\n"
    "A 2D space shooter: fly a fighter through twelve missions.\n"
    "\n"
    "  --play FILE         keys come from a demo script instead of the keyboard\n"
    "  --record FILE       write every tick's keys as a demo script\n"
    "  --timedemo FILE     play a demo as fast as possible and print the timing\n"
    "  --ticks N           quit after N ticks, as a normal close\n"
    "  --screenshot PATH   at quit, write the window's client picture as PNG\n"
    "  --dump-state PATH   at quit, write the game state as JSON\n"
    "  --mission N         start straight in the battle of mission N (1..12)\n"
    "  --settings FILE     read and write this settings file instead of the player's own\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Qt's own options (such as -platform offscreen) are accepted too.\n";

// Qt's command-line options (QGuiApplication, QApplication and the X11 platform), which it takes
// with one dash or two. Those in the first list take the next argument as their value.
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "icon",   "name",
    "visual"};
constexpr std::string_view kQtOptionsAlone[] = {"reverse", "widgetcount", "sync",   "nograb",
                                                "dograb",  "testability", "qdevel", "qdebug"};
constexpr std::string_view kQtOptionsWithEquals[] = {"style=", "stylesheet=", "qmljsdebugger="};

// Whether two paths name one file: the same place once links are followed, or the same file
// under two names (a hard link).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec1;
    std::error_code ec2;
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a), ec1);
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b), ec2);
    if (!ec1 && !ec2 && ca == cb) {
        return true;
    }
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
    CommandLine line;
    line.qtArgs.emplace_back(argc > 0 ? argv[0] : "orvalis");
    std::vector<std::string> ours{line.qtArgs.front()};
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.size() < 2 || a[0] != '-') {
            ours.emplace_back(a);
            continue;
        }
        const bool doubleDash = a[1] == '-';
        std::string_view name = a.substr(doubleDash ? 2 : 1);
        auto in = [name](const auto& list) {
            return std::find(std::begin(list), std::end(list), name) != std::end(list);
        };
        auto prefixed = [name](const auto& list) {
            return std::any_of(std::begin(list), std::end(list),
                               [name](std::string_view p) { return name.starts_with(p); });
        };
        if (in(kQtOptionsWithValue)) {
            line.qtArgs.emplace_back(a);
            if (i + 1 < argc) {
                line.qtArgs.emplace_back(argv[++i]);
            }
        } else if (in(kQtOptionsAlone) || prefixed(kQtOptionsWithEquals)) {
            line.qtArgs.emplace_back(a);
        } else {
            ours.emplace_back(a);  // the program's own, or refused as unknown just below
        }
    }
    auto options = ParseOptions(ours, error);
    if (!options) {
        return std::nullopt;
    }
    line.options = std::move(*options);
    return line;
}

std::optional<std::string> HelpOrVersion(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return std::string(Usage);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            return std::string("orvalis ") + ORVALIS_VERSION + "\n";
        }
    }
    return std::nullopt;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    orv::RunOptions& run = o.run;
    auto fail = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    std::string timedemoPath;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value would quietly mean "none" (or the player's own settings file).
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        // "needs a file" for a missing value; an empty one is named as such.
        auto need = [&](const std::string& what) {
            const bool empty = i + 1 < args.size() && args[i + 1].empty();
            return fail(a + " needs " + what + (empty ? ", not an empty value" : ""));
        };
        std::string v;
        if (a == "--play") {
            if (!value(run.scriptPath)) {
                return need("a file");
            }
        } else if (a == "--record") {
            if (!value(run.recordPath)) {
                return need("a file");
            }
        } else if (a == "--timedemo") {
            if (!value(timedemoPath)) {
                return need("a file");
            }
        } else if (a == "--settings") {
            if (!value(run.settingsPath)) {
                return need("a file");
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) {
                return need("a path");
            }
        } else if (a == "--dump-state") {
            if (!value(run.dumpStatePath)) {
                return need("a path");
            }
        } else if (a == "--ticks") {
            if (!value(v)) {
                return need("a number");
            }
            const auto n = orv::ParseTickCount(v);
            if (!n) {
                return fail("--ticks needs a number of ticks, not '" + v.substr(0, 40) + "'");
            }
            run.ticks = *n;
        } else if (a == "--mission") {
            if (!value(v)) {
                return need("a mission number 1..12");
            }
            const auto n = plat::ParseInteger(v, 1, 12);
            if (!n) {
                return fail("--mission needs a mission number 1..12, not '" + v.substr(0, 40) +
                            "'");
            }
            run.mission = static_cast<int>(*n);
        } else {
            return fail("unknown option '" + a.substr(0, 40) + "' (see --help)");
        }
    }
    if (!run.scriptPath.empty() && !timedemoPath.empty()) {
        return fail("--play and --timedemo cannot be combined");
    }
    if (!timedemoPath.empty()) {
        run.scriptPath = timedemoPath;
        run.timedemo = true;
        o.timedemo = true;
    }
    // Each file has one role: a recording written over its own script, or a picture and a state
    // dump into one file, would mix or destroy contents.
    const std::pair<const char*, const std::string*> roles[] = {
        {o.timedemo ? "--timedemo" : "--play", &run.scriptPath},
        {"--record", &run.recordPath},
        {"--screenshot", &o.screenshotPath},
        {"--dump-state", &run.dumpStatePath},
        {"--settings", &run.settingsPath},
    };
    for (size_t i = 0; i < std::size(roles); ++i) {
        for (size_t j = i + 1; j < std::size(roles); ++j) {
            if (!roles[i].second->empty() && !roles[j].second->empty() &&
                SameFile(*roles[i].second, *roles[j].second)) {
                return fail(std::string(roles[i].first) + " and " + roles[j].first +
                            " name the same file");
            }
        }
    }
    // The run's own outputs are checked before it starts, so a run never ends having written
    // nothing, and a FIFO or a device is refused before anything waits on it.
    for (const auto& [option, path] : roles) {
        const std::string_view name = option;
        const bool output = name == "--record" || name == "--screenshot" || name == "--dump-state";
        if (output && !path->empty()) {
            if (const std::string why = plat::OutputRefusal(*path); !why.empty()) {
                return fail("cannot write " + *path + ": " + why);
            }
        }
    }
    // Nobody is at the keyboard: no question or dialog waits for a person. --mission alone is
    // for practice: a person plays it.
    run.automated = !run.scriptPath.empty() || run.ticks || !o.screenshotPath.empty() ||
                    !run.dumpStatePath.empty();
    return o;
}

}  // namespace orvui
