#include "game/demo_script.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <sstream>

#include "platform/file_read.h"
#include "platform/text.h"

namespace orv {

namespace {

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
            if (plat::Trim(body).empty() && comment.starts_with("name:")) {
                // Blanks inside and around a typed name are part of it: only the one blank
                // after the colon is the separator.
                std::string_view rest = line.substr(hash + 1);
                rest = rest.substr(rest.find("name:") + 5);
                if (rest.starts_with(' ')) {
                    rest.remove_prefix(1);
                }
                script.names_.emplace_back(rest);
                continue;
            }
            if (plat::Trim(body).empty() && comment.starts_with("options:")) {
                const auto answer = ParseOptionsAnswer(plat::Trim(comment.substr(8)));
                if (!answer) {
                    return fail("bad options answer");
                }
                script.options_.push_back(*answer);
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
            } else if (const auto* event =
                           std::find_if(std::begin(ReleaseNames), std::end(ReleaseNames),
                                        [&word](const ReleaseName& r) { return word == r.name; });
                       event != std::end(ReleaseNames)) {
                entry.input.releases |= event->bit;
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

std::optional<std::string> DemoScript::NextName() {
    if (nextName_ >= names_.size()) {
        return std::nullopt;
    }
    return names_[nextName_++];
}

std::optional<OptionsAnswer> DemoScript::NextOptionsAnswer() {
    if (nextOptions_ >= options_.size()) {
        return std::nullopt;
    }
    return options_[nextOptions_++];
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

struct OptionsField {
    const char* name;
    bool OptionsDialogState::*flag;
};

constexpr OptionsField OptionsFields[] = {
    {"sound", &OptionsDialogState::sound},
    {"meter", &OptionsDialogState::meter},
    {"japanese", &OptionsDialogState::japaneseRankTitles},
    {"lite", &OptionsDialogState::lite},
    {"skip", &OptionsDialogState::sceneSkip},
    {"reset", &OptionsDialogState::rankResetRequested},
};

}  // namespace

std::string FormatOptionsAnswer(const OptionsAnswer& answer) {
    if (!answer.ok) {
        return "cancel";
    }
    std::string out = "wait=" + std::to_string(answer.state.waitItem);
    for (const OptionsField& f : OptionsFields) {
        out += std::string(" ") + f.name + "=" + (answer.state.*f.flag ? "1" : "0");
    }
    return out;
}

std::optional<OptionsAnswer> ParseOptionsAnswer(std::string_view text) {
    OptionsAnswer answer;
    if (text == "cancel") {
        return answer;
    }
    answer.ok = true;
    std::istringstream words{std::string(text)};
    std::string word;
    size_t seen = 0;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos) {
            return std::nullopt;
        }
        const std::string_view key = std::string_view(word).substr(0, eq);
        const std::string_view value = std::string_view(word).substr(eq + 1);
        const auto parsed = plat::ParseInteger(value, INT_MIN, INT_MAX);
        if (!parsed) {
            return std::nullopt;
        }
        const auto number = static_cast<int>(*parsed);
        if (key == "wait") {
            if (number < -1 || number > 4) {
                return std::nullopt;
            }
            answer.state.waitItem = number;
            ++seen;
            continue;
        }
        bool known = false;
        for (const OptionsField& f : OptionsFields) {
            if (key == f.name && (number == 0 || number == 1)) {
                answer.state.*f.flag = number == 1;
                known = true;
            }
        }
        if (!known) {
            return std::nullopt;
        }
        ++seen;
    }
    // Every value is written every time: a shorter answer is a damaged one.
    if (seen != std::size(OptionsFields) + 1) {
        return std::nullopt;
    }
    return answer;
}

std::string FormatTickInput(const TickInput& input) {
    std::string out;
    auto add = [&out](std::string_view w) {
        if (!out.empty()) {
            out += ' ';
        }
        out += w;
    };
    for (const ReleaseName& event : ReleaseNames) {
        if (input.releases & event.bit) {
            add(event.name);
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
