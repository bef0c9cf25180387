#include "game/demo_script.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace orv {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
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

        std::string_view body = line;
        bool hadComment = false;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            hadComment = true;
            body = line.substr(0, hash);
            const std::string_view comment = Trim(line.substr(hash + 1));
            if (Trim(body).empty() && comment.starts_with("name:")) {
                // Blanks inside and around a typed name are part of it: only the one blank
                // after the colon is the separator.
                std::string_view rest = line.substr(hash + 1);
                rest = rest.substr(rest.find("name:") + 5);
                if (rest.starts_with(' ')) {
                    rest.remove_prefix(1);
                }
                if (rest.ends_with('\r')) {
                    rest.remove_suffix(1);
                }
                script.names_.emplace_back(rest);
                continue;
            }
            if (!seenTick) {
                if (const size_t colon = comment.find(':'); colon != std::string_view::npos) {
                    script.headers_.emplace_back(std::string(Trim(comment.substr(0, colon))),
                                                 std::string(Trim(comment.substr(colon + 1))));
                }
            }
        }
        body = Trim(body);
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
                uint32_t n = 0;
                const auto [ptr, ec] =
                    std::from_chars(word.data() + 1, word.data() + word.size(), n);
                if (ec != std::errc() || ptr != word.data() + word.size() || n == 0) {
                    return fail("bad repeat count '" + word + "'");
                }
                entry.repeat = n;
                repeatSeen = true;
            } else if (word == "P") {
                entry.input.releases |= ReleaseP;
            } else if (word == "O") {
                entry.input.releases |= ReleaseO;
            } else if (word == "Delete") {
                entry.input.releases |= ReleaseDelete;
            } else if (const auto key = plat::KeyFromName(word)) {
                entry.input.held |= static_cast<uint16_t>(1u << static_cast<int>(*key));
            } else {
                return fail("unknown key '" + word + "'");
            }
        }
        seenTick = true;
        script.lines_.push_back(entry);
    }
    return script;
}

std::optional<DemoScript> DemoScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = "cannot read " + path;
        }
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path, error);
}

std::optional<std::string> DemoScript::NextName() {
    if (nextName_ >= names_.size()) {
        return std::nullopt;
    }
    return names_[nextName_++];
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

std::string FormatTickInput(const TickInput& input) {
    std::string out;
    auto add = [&out](std::string_view w) {
        if (!out.empty()) {
            out += ' ';
        }
        out += w;
    };
    if (input.releases & ReleaseP) {
        add("P");
    }
    if (input.releases & ReleaseO) {
        add("O");
    }
    if (input.releases & ReleaseDelete) {
        add("Delete");
    }
    for (int k = 0; k < plat::KeyCount; ++k) {
        if ((input.held >> k) & 1u) {
            add(plat::KeyName(static_cast<plat::Key>(k)));
        }
    }
    return out;
}

}  // namespace orv
