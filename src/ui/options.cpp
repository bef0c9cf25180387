#include "ui/options.h"

#include <charconv>

namespace orvui {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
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
            if (!value(o.playPath)) {
                return fail("--play needs a file");
            }
        } else if (a == "--record") {
            if (!value(o.recordPath)) {
                return fail("--record needs a file");
            }
        } else if (a == "--timedemo") {
            if (!value(o.timedemoPath)) {
                return fail("--timedemo needs a file");
            }
        } else if (a == "--settings") {
            if (!value(o.settingsPath)) {
                return fail("--settings needs a file");
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) {
                return fail("--screenshot needs a path");
            }
        } else if (a == "--dump-state") {
            if (!value(o.dumpStatePath)) {
                return fail("--dump-state needs a path");
            }
        } else if (a == "--ticks") {
            long n = 0;
            if (!value(v)) {
                return fail("--ticks needs a number");
            }
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                return fail("--ticks needs a number of ticks, not '" + v + "'");
            }
            o.ticks = n;
        } else if (a == "--mission") {
            int n = 0;
            if (!value(v)) {
                return fail("--mission needs a mission number 1..12");
            }
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 12) {
                return fail("--mission needs a mission number 1..12, not '" + v + "'");
            }
            o.mission = n;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    if (!o.playPath.empty() && !o.timedemoPath.empty()) {
        return fail("--play and --timedemo cannot be combined");
    }
    return o;
}

}  // namespace orvui
