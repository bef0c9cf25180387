/*
 * Reads recordings into ticks and dialog answers, and writes the same text back. Parse sorts the
 * lines into headers, tick inputs, names and options answers; Next, NextName and NextOptionsAnswer
 * then hand them out, each with its own position. An options answer is read by the format known so
 * far, so the format header has to stand before it. One table of answer keys, built on first use,
 * serves writing, reading and applying these answers, and a key's position in it is also its bit
 * in the answer's mask. ParseRecordedSettings afterwards checks the headers as a whole and refuses
 * a recording whose versions this game does not play.
 */
#include "game/demo_script.h"

#include <algorithm>
#include <climits>
#include <functional>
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
    // The word is cut before it is escaped, so the 40 counts bytes of the word; the escaped text
    // can be longer.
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
    // Filled by "# during:" lines and handed to the next name or options line, whichever comes
    // first.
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
        // A last line without a line end takes the rest of the text. After a final line end
        // nothing is left, so it does not add an empty tick.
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
                // The colon must follow the key at once, so "names: x" is not taken for a name.
                return comment.starts_with(key) && comment.substr(key.size()).starts_with(':');
            };
            // A name counts only on a line of its own; after a tick's words the same text is a
            // plain comment.
            if (plat::Trim(body).empty() && commentKey(NameKey)) {
                // Blanks inside and around a typed name are part of it: only the one blank
                // after the colon is the separator.
                std::string_view rest = line.substr(hash + 1);
                // Taken from the untrimmed line, since the comment above has lost its outer
                // blanks. "# name:  ACE " gives " ACE ", with one leading blank removed as the
                // separator. A '#' inside the name survives too, because the line was split at the
                // first one.
                rest = rest.substr(rest.find(NameKey) + NameKey.size() + 1);
                if (rest.starts_with(' ')) {
                    rest.remove_prefix(1);
                }
                script.names_.emplace_back(rest);
                // Goes in step with the list of names, so one index serves both. The clear() after
                // the move makes the list surely empty for the next answer, which a moved-from
                // vector does not promise.
                script.namesDuring_.push_back(std::move(during));
                during.clear();
                continue;
            }
            if (plat::Trim(body).empty() && commentKey(OptionsKey)) {
                const auto answer = ParseOptionsAnswer(
                    plat::Trim(comment.substr(OptionsKey.size() + 1)), script.Format());
                if (!answer) {
                    return fail("bad options answer");
                }
                script.options_.push_back(*answer);
                script.optionsDuring_.push_back(std::move(during));
                during.clear();
                continue;
            }
            // Several such lines before one answer add up. The 7 below is the length of "during:".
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
                // Set even when the line lists no events, because ParseRecordedSettings refuses
                // the line itself in formats that do not have it.
                script.hasDuringLines_ = true;
                continue;
            }
            // Comments after the first tick are no headers. The split is at the first colon, so a
            // value may hold more of them; a comment without a colon is skipped.
            if (!seenTick) {
                if (const size_t colon = comment.find(':'); colon != std::string_view::npos) {
                    script.headers_.emplace_back(
                        std::string(plat::Trim(comment.substr(0, colon))),
                        std::string(plat::Trim(comment.substr(colon + 1))));
                }
            }
        }
        body = plat::Trim(body);
        // A line with just a comment is no tick, but an empty line is one: a tick with nothing
        // held, which is how FormatTickInput writes it.
        if (body.empty() && hadComment) {
            continue;
        }
        ScriptLine entry;
        std::istringstream words{std::string(body)};
        std::string word;
        bool repeatSeen = false;
        while (words >> word) {
            // A word after the count is refused, so "M *3" is three ticks with M held and "*3 M"
            // is an error.
            if (repeatSeen) {
                return fail("'*N' must end the line");
            }
            if (word[0] == '*') {
                // The range starts at 1, so each count gives at least one tick, and ends at what
                // the 32-bit repeat can hold.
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
                // Commands are looked up before keys, so a word in both tables would be a command.
                // As a bit, a command written twice on one line counts once.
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

// The path also serves as the name in Parse's messages, which read path, line number, reason.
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

// Parse calls this too, while the headers are still being gathered, so the answer then depends on
// the lines read so far.
int DemoScript::Format() const {
    // A script without versions (an older recording, a hand-written one) reads as the oldest
    // format; a bad version is refused with the header (ParseRecordedSettings).
    for (const auto& [key, value] : headers_) {
        if (key == FormatKey) {
            if (const auto n = plat::ParseInteger(value, 1, INT_MAX)) {
                return static_cast<int>(*n);
            }
        }
    }
    return OldestReadableFormatVersion;
}

// Each call uses up one name. The commands recorded with it replace what the caller's vector held;
// with no name left the vector is not touched.
std::optional<std::string> DemoScript::NextName(std::vector<Command>* during) {
    if (nextName_ >= names_.size()) {
        return std::nullopt;
    }
    if (during) {
        *during = namesDuring_[nextName_];
    }
    return names_[nextName_++];
}

// Has its own position apart from the names, so the two kinds of answer may be asked for in any
// mix, each in its recorded order.
std::optional<OptionsAnswer> DemoScript::NextOptionsAnswer(std::vector<Command>* during) {
    if (nextOptions_ >= options_.size()) {
        return std::nullopt;
    }
    if (during) {
        *during = optionsDuring_[nextOptions_];
    }
    return options_[nextOptions_++];
}

// Keeps the order and repeats of the commands, which a CommandSet would lose. Parse reads the
// words back from a "# during:" line.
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
    // Past the end the script goes on giving empty input, with nothing held and no command,
    // however often it is asked.
    if (line_ >= lines_.size()) {
        return {};
    }
    const ScriptLine& l = lines_[line_];
    // With a repeat of 3 the counter goes 1, 2, 3: the third call still returns this line but
    // moves on to the next. The reference stays valid, since the list itself does not change. A
    // command on a repeated line is returned with each of its ticks.
    if (++used_ >= l.repeat) {
        ++line_;
        used_ = 0;
    }
    return l.input;
}

uint64_t DemoScript::TickCount() const {
    // The sum is 64-bit because a single line may already repeat almost 2^32 times.
    uint64_t n = 0;
    for (const ScriptLine& l : lines_) {
        n += l.repeat;
    }
    return n;
}

namespace {

// One word of a recorded options answer ("sound=1"): a row of the settings table, or the ranking
// reset, with the recording format that introduced it.
struct AnswerKey {
    std::string word;
    int since;
    std::function<std::string(const OptionsDialogState&)> write;
    // False for a value that is no answer.
    std::function<bool(std::string_view, OptionsDialogState&)> read;
    // Puts the answered value into the dialog's values.
    std::function<void(const OptionsDialogState&, OptionsDialogState&)> copy;
};

// Builds the table in three steps: interval and switches, then ranking reset and volume, then one
// key per action, and at last a sort by format. The resulting order is both the order of the
// written words and the numbering of the bits in OptionsAnswer::given.
std::vector<AnswerKey> MakeAnswerKeys() {
    std::vector<AnswerKey> keys;
    // The interval as the dialog's Wait item: -1 for none, which leaves the interval alone.
    keys.push_back(
        {IntervalSetting.answerKey, IntervalSetting.answerSince,
         [](const OptionsDialogState& s) { return std::to_string(WaitItemOf(s.interval)); },
         [](std::string_view v, OptionsDialogState& s) {
             // -1 is a valid answer that sets nothing, so the return value tells whether the text
             // was good and not whether the interval changed.
             const auto item = plat::ParseInteger(v, -1, WaitItemCount - 1);
             if (item && *item >= 0) {
                 s.interval = IntervalOfWaitItem(static_cast<int>(*item));
             }
             return item.has_value();
         },
         [](const OptionsDialogState& from, OptionsDialogState& to) {
             // The same rule when applying: an interval that matches no Wait item leaves the
             // target's own in place.
             if (WaitItemOf(from.interval) >= 0) {
                 to.interval = from.interval;
             }
         }});
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.answerKey == nullptr) {
            continue;
        }
        // Captured by value, because the lambdas are kept in the table and outlive this loop.
        const auto member = row.member;
        keys.push_back({row.answerKey, row.answerSince,
                        [member](const OptionsDialogState& s) {
                            // Just the value 1 is written as on; reading gives back 1 or 0.
                            return std::string(OneZero(s.settings.*member == 1));
                        },
                        [member](std::string_view v, OptionsDialogState& s) {
                            const std::optional<bool> on = ParseOneZero(v);
                            if (on) {
                                s.settings.*member = *on ? 1 : 0;
                            }
                            return on.has_value();
                        },
                        [member](const OptionsDialogState& from, OptionsDialogState& to) {
                            to.settings.*member = from.settings.*member;
                        }});
    }
    keys.push_back(
        {ResetAnswerKey, ResetAnswerSince,
         [](const OptionsDialogState& s) { return std::string(OneZero(s.rankResetRequested)); },
         [](std::string_view v, OptionsDialogState& s) {
             const std::optional<bool> on = ParseOneZero(v);
             // The flag is written even for bad text, as false, but the returned result still
             // refuses the answer.
             s.rankResetRequested = on.value_or(false);
             return on.has_value();
         },
         [](const OptionsDialogState& from, OptionsDialogState& to) {
             to.rankResetRequested = from.rankResetRequested;
         }});
    keys.push_back(
        {VolumeSetting.answerKey, VolumeSetting.answerSince,
         [](const OptionsDialogState& s) { return std::to_string(s.settings.SoundVolume); },
         [](std::string_view v, OptionsDialogState& s) {
             const auto level = plat::ParseInteger(v, 0, MaxVolume);
             if (level) {
                 s.settings.SoundVolume = static_cast<uint8_t>(*level);
             }
             return level.has_value();
         },
         [](const OptionsDialogState& from, OptionsDialogState& to) {
             to.settings.SoundVolume = from.settings.SoundVolume;
         }});
    for (int a = 0; a < ActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        // The settings file's text with commas for blanks: an answer's words hold none.
        keys.push_back(
            {InfoOf(action).name, BindingsAnswerSince,
             [action](const OptionsDialogState& s) {
                 // TurnLeft's default "87 113 DpadLeft" is written as "TurnLeft=87,113,DpadLeft".
                 // With its blanks it would fall apart into three words when the answer is read.
                 std::string text = FormatBinding(s.bindings[action]);
                 std::replace(text.begin(), text.end(), ' ', ',');
                 return text;
             },
             [action](std::string_view v, OptionsDialogState& s) {
                 std::string text(v);
                 std::replace(text.begin(), text.end(), ',', ' ');
                 const std::optional<ActionBinding> binding =
                     text.find(' ') != std::string::npos ? ParseBinding(text) : std::nullopt;
                 if (binding) {
                     s.bindings[action] = *binding;
                 }
                 return binding.has_value();
             },
             [action](const OptionsDialogState& from, OptionsDialogState& to) {
                 to.bindings[action] = from.bindings[action];
             }});
    }
    // The keys of each format before those a later one added, so an answer of an older format
    // reads as it always did.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const AnswerKey& a, const AnswerKey& b) { return a.since < b.since; });
    return keys;
}

const std::vector<AnswerKey>& AnswerKeys() {
    // Built on the first call and unchanged afterwards, so a key keeps the same bit for the whole
    // run.
    static const std::vector<AnswerKey> keys = MakeAnswerKeys();
    return keys;
}

}  // namespace

// Writes a word for each key in the table, whatever the answer's mask says, because
// ParseOptionsAnswer refuses an answer that lacks one.
std::string FormatOptionsAnswer(const OptionsAnswer& answer) {
    if (!answer.ok) {
        return "cancel";
    }
    std::string out;
    for (const AnswerKey& key : AnswerKeys()) {
        out += (out.empty() ? "" : " ") + key.word + "=" + key.write(answer.state);
    }
    return out;
}

OptionsAnswer AnswerOf(bool ok, const OptionsDialogState& state) {
    OptionsAnswer answer;
    answer.ok = ok;
    if (ok) {
        answer.state = state;
        // One bit set per key: five keys would give 32 - 1 = 31. The shift on 32 bits limits the
        // table to fewer than 32 keys.
        answer.given = (uint32_t{1} << AnswerKeys().size()) - 1;
    }
    return answer;
}

// Refuses the whole answer on the first word without '=', unknown key, bad value or repeat.
// "cancel" stands alone and returns before ok is set.
std::optional<OptionsAnswer> ParseOptionsAnswer(std::string_view text, int format) {
    OptionsAnswer answer;
    if (text == "cancel") {
        return answer;
    }
    answer.ok = true;
    const std::vector<AnswerKey>& keys = AnswerKeys();
    std::istringstream words{std::string(text)};
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos) {
            return std::nullopt;
        }
        // A view into the word just read, so it holds until the next one is read.
        const std::string_view name = std::string_view(word).substr(0, eq);
        const auto key = std::find_if(keys.begin(), keys.end(),
                                      [name](const AnswerKey& k) { return name == k.word; });
        // A key of a later format, or one written twice, is a damaged answer.
        if (key == keys.end() || key->since > format) {
            return std::nullopt;
        }
        // The key's position in the table is its bit number, the same numbering AnswerOf and
        // ApplyOptionsAnswer use.
        const uint32_t bit = uint32_t{1} << (key - keys.begin());
        // The repeat is tested first, so a second value for a key is never read into the state.
        if ((answer.given & bit) != 0 || !key->read(std::string_view(word).substr(eq + 1),
                                                   answer.state)) {
            return std::nullopt;
        }
        answer.given |= bit;
    }
    // Every key of its format is written every time: a shorter answer is a damaged one.
    for (size_t k = 0; k < keys.size(); ++k) {
        // Keys of later formats are not asked for, so an older recording passes without them and
        // their bits stay clear.
        if (keys[k].since <= format && (answer.given & (uint32_t{1} << k)) == 0) {
            return std::nullopt;
        }
    }
    return answer;
}

void ApplyOptionsAnswer(const OptionsAnswer& answer, OptionsDialogState& state) {
    const std::vector<AnswerKey>& keys = AnswerKeys();
    for (size_t k = 0; k < keys.size(); ++k) {
        // Only the answered keys are copied. An answer of an older format leaves the settings it
        // has no word for as they are in the target.
        if ((answer.given & (uint32_t{1} << k)) != 0) {
            keys[k].copy(answer.state, state);
        }
    }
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
    // The length test matters for a lone quote, which is both the first and the last character:
    // without it, it would pass as an empty name.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return std::nullopt;
    }
    return plat::Unescape(text.substr(1, text.size() - 2), '"');
}

// "50 8 \"AAA\"": points, mission reached and the quoted name of one ranking entry.
bool ParseRankLine(std::string_view text, RankEntry* entry, std::string* name) {
    const size_t first = text.find(' ');
    // With no first blank the search must not go on, since npos + 1 is 0 and it would start over
    // at the beginning.
    const size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    const auto point = NumberIn(text.substr(0, first), 0, 255);
    // Only the first two blanks split the line, so the quoted name may hold blanks itself. In "50
    // 8 \"AAA\"" they are at 2 and 4, which gives 50, 8 and the rest from 5 on.
    const auto stage = NumberIn(text.substr(first + 1, second - first - 1), 0, 255);
    const auto unquoted = UnquoteName(text.substr(second + 1));
    // Entry and name are written after all three parts have been read well, so a bad line changes
    // neither.
    if (!point || !stage || !unquoted) {
        return false;
    }
    *entry = {static_cast<uint8_t>(*point), static_cast<uint8_t>(*stage)};
    *name = *unquoted;
    return true;
}

}  // namespace

bool RecordedSettings::CarriesSettings() const {
    // Versions and a mission alone do not count; it takes a ranking or at least one switch.
    return rankTable || std::any_of(switches.begin(), switches.end(),
                                    [](const std::optional<uint8_t>& v) { return v.has_value(); });
}

void RecordedSettings::ApplyTo(Settings& settings) const {
    for (size_t i = 0; i < SwitchCount; ++i) {
        // A switch the header does not name keeps the value it has in the given settings. The
        // ranking is not applied here.
        if (switches[i]) {
            settings.*SwitchSettings[i].member = *switches[i];
        }
    }
}

// Collects everything in a local value and moves it to the caller at the very end, so a refused
// header leaves the result as it was. Unlike in Parse, error must point to a string, because a
// failure writes to it without asking.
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
                // Points at the switch's slot, which stays empty until the value is read below.
                // The index is the row's in SwitchSettings, as ApplyTo expects.
                flag = &r.switches[i];
            }
        }
        // Just these keys may not repeat. Other headers are skipped without a message, among them
        // the title line, which Parse also stores because it holds a colon.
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
            // "rank3" gives '3' - '0' = 3, so the ranking lines may stand in any order.
            const int i = key[4] - '0';
            std::string name;
            if (!ParseRankLine(value, &table[i], &name)) {
                return fail("bad " + key + " header (points, mission and a quoted name)");
            }
            names[i] = name;
        }
    }
    // Both or neither: a script without versions, such as a hand-written one, is accepted and
    // skips the version checks below.
    if (r.format.has_value() != r.behaviour.has_value()) {
        return fail("a recording's header names both its format and its behaviour version");
    }
    // A format is accepted within a range, since older ones can still be read; the behaviour
    // version further down must match exactly.
    if (r.format &&
        (*r.format < OldestReadableFormatVersion || *r.format > RecordingFormatVersion)) {
        return fail("written in recording format " + std::to_string(*r.format) +
                    "; this game reads formats " + std::to_string(OldestReadableFormatVersion) +
                    " to " + std::to_string(RecordingFormatVersion));
    }
    // Applies only when a format is given, so a script without versions may hold such lines.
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
    // None or all five: with some missing, the table would hold entries that no header gave.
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

// Leaves out the version lines, which RecordingStart adds; a header with either of them twice
// would be refused on reading.
std::vector<std::pair<std::string, std::string>> RecordingHeader(const Game& game, int mission) {
    std::vector<std::pair<std::string, std::string>> header;
    // 0 stands for no mission line, as the reader accepts only 1 to 12.
    if (mission != 0) {
        header.emplace_back("mission", std::to_string(mission));
    }
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.headerKey != nullptr) {
            header.emplace_back(row.headerKey, TrueFalse(game.settings.*row.member));
        }
    }
    for (size_t i = 0; i < game.RankTable.size(); ++i) {
        // With fewer names than table entries the rest get an empty quoted name, so that each
        // entry still has its line and the reader does not find the ranking incomplete.
        const std::string name = i < game.RankNames.size() ? game.RankNames[i] : std::string();
        header.emplace_back("rank" + std::to_string(i),
                            std::to_string(game.RankTable[i].Point) + " " +
                                std::to_string(game.RankTable[i].Stage) + " " + QuoteName(name));
    }
    return header;
}

std::string RecordingStart(const std::vector<std::pair<std::string, std::string>>& header) {
    std::string out = "# Orvalis demo: one line per tick (see README)\n";
    // The versions go before the other headers and so before any answer, which Parse reads by this
    // format.
    out += std::string("# ") + FormatKey + ": " + std::to_string(RecordingFormatVersion) + "\n";
    out += std::string("# ") + BehaviourKey + ": " + std::to_string(BehaviourVersion) + "\n";
    for (const auto& [key, value] : header) {
        out += "# " + key + ": " + value + "\n";
    }
    return out;
}

std::string NameLine(const std::string& name) {
    // Parse takes off exactly this one blank after the colon, so a name that starts with blanks
    // comes back whole. The name is not escaped and must therefore hold no line break.
    return "# " + std::string(NameKey) + ": " + name + "\n";
}

std::string OptionsLine(const OptionsAnswer& answer) {
    return "# " + std::string(OptionsKey) + ": " + FormatOptionsAnswer(answer) + "\n";
}

// Writes commands first, in their delivery order, then held keys by number, so equal inputs give
// equal text. An idle tick gives an empty string, which Parse reads as a tick when it stands on
// its own line; the line end is the caller's to add.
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
        // The bit number is the key's value, the same one Parse sets when it reads the name.
        if ((input.held >> k) & 1u) {
            add(plat::KeyName(static_cast<plat::Key>(k)));
        }
    }
    return out;
}

}  // namespace orv
