#include "game/settings_table.h"

#include "platform/text.h"

namespace orv {

std::string_view TrueFalse(uint8_t flag) {
    return flag == 1 ? TrueText : FalseText;
}

std::optional<uint8_t> ParseTrueFalse(std::string_view text) {
    if (text == TrueText) {
        return 1;
    }
    if (text == FalseText) {
        return 0;
    }
    return std::nullopt;
}

std::string_view OneZero(bool on) {
    return on ? "1" : "0";
}

std::optional<bool> ParseOneZero(std::string_view text) {
    const auto n = plat::ParseInteger(text, 0, 1);
    return n ? std::optional<bool>(*n == 1) : std::nullopt;
}

}  // namespace orv
