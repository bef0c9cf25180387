#include "game/demo_script.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <sstream>

#include "game/game.h"
#include "platform/file_read.h"
#include "platform/text.h"

namespace orv {

namespace {

// The comment lines of a recording besides the header ("# name: ACE").
constexpr std::string_view NameKey = "name";
constexpr std::string_view OptionsKey = "options";
// Header keys of the versions.
constexpr const char* FormatKey = "format";
constexpr const char* BehaviourKey = "behaviour";

// A recorded hour of play is a few MB; the cap keeps a wrong file (or a device) from filling
// memory before the first line is even looked at.
constexpr size_t MaxScriptBytes = size_t{16} << 20;

// A word from the script as an error message shows it: quoted, at most 40 characters, with
// control bytes and anything outside printable ASCII escaped, so a binary file or a huge word
// still gives one short line.
std::string QuoteWord(std::string_view word) {
    constexpr size_t MaxShown = 40;
    const std::string out = "'" + plat::Escape(word.substr(0, MaxShown), '\'', true);
    if (word.size() > MaxShown) {
        return out + "...' (" + std::to_string(word.size()) + " bytes)";
    }
    return out + '\'';
}

}  // namespace

std::optional<DemoScript> DemoScript::Parse(std::string_view text, std::string_view name,
                                            std::string* error) {
    DemoScript script;
    size_t lineNo = 0;
    bool seenTick = false;
    std::vector<Command> during;  // for the next answer
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = std::string(name) + ":" + std::to_string(lineNo) + ": " + why;
        }
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);  // a CRLF line ending
        }

        std::string_view body = line;
        bool hadComment = false;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            hadComment = true;
            body = line.substr(0, hash);
            const std::string_view comment = plat::Trim(line.substr(hash + 1));
            const auto commentKey = [&comment](std::string_view key) {
                return comment.starts_with(key) && comment.substr(key.size()).starts_with(':');
            };
            if (plat::Trim(body).empty() && commentKey(NameKey)) {
                // Blanks inside and around a typed name are part of it: only the one blank
                // after the colon is the separator.
                std::string_view rest = line.substr(hash + 1);
                rest = rest.substr(rest.find(NameKey) + NameKey.size() + 1);
                if (rest.starts_with(' ')) {
                    rest.remove_prefix(1);
                }
                script.names_.emplace_back(rest);
                script.namesDuring_.push_back(std::move(during));
                during.clear();
                continue;
            }
            if (plat::Trim(body).empty() && commentKey(OptionsKey)) {
                const auto answer =
                    ParseOptionsAnswer(plat::Trim(comment.substr(OptionsKey.size() + 1)));
                if (!answer) {
                    return fail("bad options answer");
                }
                script.options_.push_back(*answer);
                script.optionsDuring_.push_back(std::move(during));
                during.clear();
                continue;
            }
            if (plat::Trim(body).empty() && comment.starts_with("during:")) {
                std::istringstream words{std::string(comment.substr(7))};
                std::string word;
                while (words >> word) {
                    const auto* command =
                        std::find_if(CommandWords.begin(), CommandWords.end(),
                                     [&word](const CommandWord& c) { return word == c.word; });
                    if (command == CommandWords.end()) {
                        return fail("unknown event " + QuoteWord(word));
                    }
                    during.push_back(command->command);
                }
                script.hasDuringLines_ = true;
                continue;
            }
            if (!seenTick) {
                if (const size_t colon = comment.find(':'); colon != std::string_view::npos) {
                    script.headers_.emplace_back(
                        std::string(plat::Trim(comment.substr(0, colon))),
                        std::string(plat::Trim(comment.substr(colon + 1))));
                }
            }
        }
        body = plat::Trim(body);
        if (body.empty() && hadComment) {
            continue;
        }
        ScriptLine entry;
        std::istringstream words{std::string(body)};
        std::string word;
        bool repeatSeen = false;
        while (words >> word) {
            if (repeatSeen) {
                return fail("'*N' must end the line");
            }
            if (word[0] == '*') {
                const auto n = plat::ParseInteger(std::string_view(word).substr(1), 1, UINT32_MAX);
                if (!n) {
                    return fail("bad repeat count " + QuoteWord(word));
                }
                entry.repeat = static_cast<uint32_t>(*n);
                repeatSeen = true;
            } else if (const auto* command =
                           std::find_if(CommandWords.begin(), CommandWords.end(),
                                        [&word](const CommandWord& c) { return word == c.word; });
                       command != CommandWords.end()) {
                entry.input.commands |= BitOf(command->command);
            } else if (const auto key = plat::KeyFromName(word)) {
                entry.input.held |= KeyBits{1} << static_cast<int>(*key);
            } else {
                return fail("unknown key " + QuoteWord(word));
            }
        }
        seenTick = true;
        script.lines_.push_back(entry);
    }
    return script;
}

std::optional<DemoScript> DemoScript::Load(const std::string& path, std::string* error) {
    const plat::FileRead file = plat::ReadRegularFile(path, MaxScriptBytes);
    if (!file.ok) {
        if (error) {
            *error = "cannot read " + path + ": " + file.error;
        }
        return std::nullopt;
    }
    return Parse(file.bytes, path, error);
}

std::optional<std::string> DemoScript::NextName(std::vector<Command>* during) {
    if (nextName_ >= names_.size()) {
        return std::nullopt;
    }
    if (during) {
        *during = namesDuring_[nextName_];
    }
    return names_[nextName_++];
}

std::optional<OptionsAnswer> DemoScript::NextOptionsAnswer(std::vector<Command>* during) {
    if (nextOptions_ >= options_.size()) {
        return std::nullopt;
    }
    if (during) {
        *during = optionsDuring_[nextOptions_];
    }
    return options_[nextOptions_++];
}

std::string FormatDialogEvents(const std::vector<Command>& commands) {
    std::string out;
    for (const Command command : commands) {
        for (const CommandWord& c : CommandWords) {
            if (c.command == command) {
                out += (out.empty() ? "" : " ") + std::string(c.word);
            }
        }
    }
    return out;
}

TickInput DemoScript::Next() {
    if (line_ >= lines_.size()) {
        return {};
    }
    const ScriptLine& l = lines_[line_];
    if (++used_ >= l.repeat) {
        ++line_;
        used_ = 0;
    }
    return l.input;
}

uint64_t DemoScript::TickCount() const {
    uint64_t n = 0;
    for (const ScriptLine& l : lines_) {
        n += l.repeat;
    }
    return n;
}

namespace {

// The switches an options answer holds: those of the table with an answer word, then the
// ranking reset, in this order.
std::vector<std::pair<const char*, bool OptionsDialogState::*>> AnswerSwitches() {
    std::vector<std::pair<const char*, bool OptionsDialogState::*>> fields;
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.answerKey != nullptr) {
            fields.emplace_back(row.answerKey, row.control);
        }
    }
    fields.emplace_back(ResetAnswerKey, &OptionsDialogState::rankResetRequested);
    return fields;
}

}  // namespace

std::string FormatOptionsAnswer(const OptionsAnswer& answer) {
    if (!answer.ok) {
        return "cancel";
    }
    std::string out =
        std::string(IntervalSetting.answerKey) + "=" + std::to_string(answer.state.waitItem);
    for (const auto& [name, control] : AnswerSwitches()) {
        out += std::string(" ") + name + "=" + std::string(OneZero(answer.state.*control));
    }
    return out;
}

std::optional<OptionsAnswer> ParseOptionsAnswer(std::string_view text) {
    OptionsAnswer answer;
    if (text == "cancel") {
        return answer;
    }
    answer.ok = true;
    const auto switches = AnswerSwitches();
    std::istringstream words{std::string(text)};
    std::string word;
    // One bit per key: each is written once, so a repeated key is a damaged answer.
    uint32_t seen = 0;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos) {
            return std::nullopt;
        }
        const std::string_view key = std::string_view(word).substr(0, eq);
        const std::string_view value = std::string_view(word).substr(eq + 1);
        if (!plat::ParseInteger(value, INT_MIN, INT_MAX)) {
            return std::nullopt;
        }
        if (key == IntervalSetting.answerKey) {
            const auto item = plat::ParseInteger(value, -1, 4);
            if (!item) {
                return std::nullopt;
            }
            if ((seen & 1u) != 0) {
                return std::nullopt;
            }
            answer.state.waitItem = static_cast<int>(*item);
            seen |= 1u;
            continue;
        }
        uint32_t bit = 0;
        for (size_t k = 0; k < switches.size(); ++k) {
            const auto& [name, control] = switches[k];
            if (key == name) {
                if (const std::optional<bool> on = ParseOneZero(value)) {
                    answer.state.*control = *on;
                    bit = 2u << k;
                }
            }
        }
        if (bit == 0 || (seen & bit) != 0) {
            return std::nullopt;
        }
        seen |= bit;
    }
    // Every value is written every time: a shorter answer is a damaged one.
    if (seen != (2u << switches.size()) - 1) {
        return std::nullopt;
    }
    return answer;
}

namespace {

// Whole text as a number in [low, high]; "7abc" and "4294967301" are no missions.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
    const auto n = plat::ParseInteger(text, low, high);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// A pilot name between double quotes, so blanks around it survive; \\, \" and \xHH inside.
std::string QuoteName(const std::string& name) {
    return "\"" + plat::Escape(name, '"', false) + "\"";
}

std::optional<std::string> UnquoteName(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return std::nullopt;
    }
    return plat::Unescape(text.substr(1, text.size() - 2), '"');
}

// "50 8 \"AAA\"": points, mission reached and the quoted name of one ranking entry.
bool ParseRankLine(std::string_view text, RankEntry* entry, std::string* name) {
    const size_t first = text.find(' ');
    const size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    const auto point = NumberIn(text.substr(0, first), 0, 255);
    const auto stage = NumberIn(text.substr(first + 1, second - first - 1), 0, 255);
    const auto unquoted = UnquoteName(text.substr(second + 1));
    if (!point || !stage || !unquoted) {
        return false;
    }
    *entry = {static_cast<uint8_t>(*point), static_cast<uint8_t>(*stage)};
    *name = *unquoted;
    return true;
}

}  // namespace

bool RecordedSettings::CarriesSettings() const {
    return rankTable || std::any_of(switches.begin(), switches.end(),
                                    [](const std::optional<uint8_t>& v) { return v.has_value(); });
}

void RecordedSettings::ApplyTo(Settings& settings) const {
    for (size_t i = 0; i < SwitchCount; ++i) {
        if (switches[i]) {
            settings.*SwitchSettings[i].member = *switches[i];
        }
    }
}

bool ParseRecordedSettings(const DemoScript& script, RecordedSettings* out, std::string* error) {
    RecordedSettings r;
    std::array<RankEntry, 5> table{};
    std::array<std::optional<std::string>, 5> names;
    auto fail = [error](const std::string& why) {
        *error = why;
        return false;
    };
    std::vector<std::string> seen;
    for (const auto& [key, value] : script.Headers()) {
        std::optional<uint8_t>* flag = nullptr;
        for (size_t i = 0; i < SwitchCount; ++i) {
            const char* headerKey = SwitchSettings[i].headerKey;
            if (headerKey != nullptr && key == headerKey) {
                flag = &r.switches[i];
            }
        }
        const bool known =
            flag != nullptr || key == FormatKey || key == BehaviourKey || key == "mission" ||
            (key.size() == 5 && key.starts_with("rank") && key[4] >= '0' && key[4] <= '4');
        if (known) {
            // Which of two values would count is anybody's guess: a version or a setting given
            // twice is a damaged header.
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                return fail("the header names " + key + " twice");
            }
            seen.push_back(key);
        }
        if (key == FormatKey || key == BehaviourKey) {
            const auto version = NumberIn(value, 1, INT_MAX);
            if (!version) {
                return fail("bad " + key + " header '" + value.substr(0, 40) +
                            "' (a version number)");
            }
            (key == FormatKey ? r.format : r.behaviour) = *version;
        } else if (key == "mission") {
            const auto mission = NumberIn(value, 1, 12);
            if (!mission) {
                return fail("bad mission header '" + value.substr(0, 40) +
                            "' (a mission is 1..12)");
            }
            r.mission = *mission;
        } else if (flag != nullptr) {
            *flag = ParseTrueFalse(value);
            if (!*flag) {
                return fail("bad " + key + " header (True or False)");
            }
        } else if (key.size() == 5 && key.starts_with("rank") && key[4] >= '0' && key[4] <= '4') {
            const int i = key[4] - '0';
            std::string name;
            if (!ParseRankLine(value, &table[i], &name)) {
                return fail("bad " + key + " header (points, mission and a quoted name)");
            }
            names[i] = name;
        }
    }
    if (r.format.has_value() != r.behaviour.has_value()) {
        return fail("a recording's header names both its format and its behaviour version");
    }
    if (r.format &&
        (*r.format < OldestReadableFormatVersion || *r.format > RecordingFormatVersion)) {
        return fail("written in recording format " + std::to_string(*r.format) +
                    "; this game reads formats " + std::to_string(OldestReadableFormatVersion) +
                    " to " + std::to_string(RecordingFormatVersion));
    }
    if (r.format && *r.format < DuringLinesFormatVersion && script.HasDuringLines()) {
        return fail("written in recording format " + std::to_string(*r.format) +
                    ", which has no '# during:' lines, yet it holds some");
    }
    if (r.behaviour && *r.behaviour != BehaviourVersion) {
        return fail("recorded by behaviour version " + std::to_string(*r.behaviour) +
                    " of the game; this game is behaviour version " +
                    std::to_string(BehaviourVersion) + " and would play it differently");
    }
    size_t rankLines = 0;
    for (const auto& n : names) {
        rankLines += n.has_value();
    }
    if (rankLines != 0 && rankLines != names.size()) {
        return fail("the ranking header needs all five entries");
    }
    if (rankLines != 0) {
        r.rankTable = table;
        for (const auto& n : names) {
            r.rankNames.push_back(*n);
        }
    }
    *out = std::move(r);
    return true;
}

std::vector<std::pair<std::string, std::string>> RecordingHeader(const Game& game, int mission) {
    std::vector<std::pair<std::string, std::string>> header;
    if (mission != 0) {
        header.emplace_back("mission", std::to_string(mission));
    }
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.headerKey != nullptr) {
            header.emplace_back(row.headerKey, TrueFalse(game.settings.*row.member));
        }
    }
    for (size_t i = 0; i < game.RankTable.size(); ++i) {
        const std::string name = i < game.RankNames.size() ? game.RankNames[i] : std::string();
        header.emplace_back("rank" + std::to_string(i),
                            std::to_string(game.RankTable[i].Point) + " " +
                                std::to_string(game.RankTable[i].Stage) + " " + QuoteName(name));
    }
    return header;
}

std::string RecordingStart(const std::vector<std::pair<std::string, std::string>>& header) {
    std::string out = "# Orvalis demo: one line per tick (see README)\n";
    out += std::string("# ") + FormatKey + ": " + std::to_string(RecordingFormatVersion) + "\n";
    out += std::string("# ") + BehaviourKey + ": " + std::to_string(BehaviourVersion) + "\n";
    for (const auto& [key, value] : header) {
        out += "# " + key + ": " + value + "\n";
    }
    return out;
}

std::string NameLine(const std::string& name) {
    return "# " + std::string(NameKey) + ": " + name + "\n";
}

std::string OptionsLine(const OptionsAnswer& answer) {
    return "# " + std::string(OptionsKey) + ": " + FormatOptionsAnswer(answer) + "\n";
}

std::string FormatTickInput(const TickInput& input) {
    std::string out;
    auto add = [&out](std::string_view w) {
        if (!out.empty()) {
            out += ' ';
        }
        out += w;
    };
    for (const CommandWord& command : CommandWords) {
        if (input.commands & BitOf(command.command)) {
            add(command.word);
        }
    }
    for (int k = 0; k < plat::KeyCount; ++k) {
        if ((input.held >> k) & 1u) {
            add(plat::KeyName(static_cast<plat::Key>(k)));
        }
    }
    return out;
}

}  // namespace orv
