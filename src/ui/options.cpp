#include "ui/options.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string_view>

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

}  // namespace

std::optional<std::string> OptionErrorBeforeDisplay(int argc, const char* const* argv) {
    std::vector<std::string> args{argc > 0 ? argv[0] : "orvalis"};
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.size() < 2 || a[0] != '-') {
            args.emplace_back(a);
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
            ++i;
        } else if (in(kQtOptionsAlone) || prefixed(kQtOptionsWithEquals)) {
        } else if (!doubleDash) {
            return std::nullopt;
        } else {
            args.emplace_back(a);
        }
    }
    std::string error;
    if (!ParseOptions(args, &error)) {
        return error;
    }
    return std::nullopt;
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
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--play") {
            if (!value(run.scriptPath)) {
                return fail("--play needs a file");
            }
        } else if (a == "--record") {
            if (!value(run.recordPath)) {
                return fail("--record needs a file");
            }
        } else if (a == "--timedemo") {
            if (!value(timedemoPath)) {
                return fail("--timedemo needs a file");
            }
        } else if (a == "--settings") {
            if (!value(run.settingsPath)) {
                return fail("--settings needs a file");
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) {
                return fail("--screenshot needs a path");
            }
        } else if (a == "--dump-state") {
            if (!value(run.dumpStatePath)) {
                return fail("--dump-state needs a path");
            }
        } else if (a == "--ticks") {
            if (!value(v)) {
                return fail("--ticks needs a number");
            }
            const auto n = plat::ParseInteger(v, 0, LONG_MAX);
            if (!n) {
                return fail("--ticks needs a number of ticks, not '" + v.substr(0, 40) + "'");
            }
            run.ticks = static_cast<long>(*n);
        } else if (a == "--mission") {
            if (!value(v)) {
                return fail("--mission needs a mission number 1..12");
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
        o.timedemo = true;
    }
    // Nobody is at the keyboard: no question or dialog waits for a person. --mission alone is
    // for practice: a person plays it.
    run.automated = !run.scriptPath.empty() || run.ticks || !o.screenshotPath.empty() ||
                    !run.dumpStatePath.empty();
    return o;
}

}  // namespace orvui
