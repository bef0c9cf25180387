// The browser's names of the keys' places against the key codes the desktop build binds: the
// same keys in the same places, both ways.
#include "platform/dom_key_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace plat {
namespace {

TEST(DomKeyCodes, PlacesMatchTheDesktopsKeyCodes) {
    struct Case {
        const char* code;
        uint32_t keyCode;
    };
    // The defaults' keys, and the ends of the table.
    const Case cases[] = {
        {"KeyM", 58},         {"KeyX", 53},       {"KeyN", 57},         {"KeyZ", 52},
        {"KeyA", 38},         {"KeyS", 39},       {"KeyP", 33},         {"KeyO", 32},
        {"Delete", 119},      {"ArrowLeft", 113}, {"ArrowUp", 111},     {"ArrowRight", 114},
        {"ArrowDown", 116},   {"Numpad1", 87},    {"Numpad5", 84},      {"Enter", 36},
        {"NumpadEnter", 104}, {"Escape", 9},      {"ContextMenu", 135},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeOfDomCode(c.code), c.keyCode) << c.code;
        EXPECT_EQ(DomCodeOfKeyCode(c.keyCode), c.code) << c.keyCode;
    }
    EXPECT_EQ(KeyCodeOfDomCode("NoSuchKey"), 0u);
    EXPECT_EQ(KeyCodeOfDomCode(""), 0u);
    EXPECT_EQ(DomCodeOfKeyCode(0), "");
    EXPECT_EQ(DomCodeOfKeyCode(255), "");
}

TEST(DomKeyCodes, EveryPlaceHasItsOwnKeyCode) {
    std::set<uint32_t> seen;
    for (uint32_t keyCode = 8; keyCode < 256; ++keyCode) {
        const std::string_view code = DomCodeOfKeyCode(keyCode);
        if (!code.empty()) {
            EXPECT_EQ(KeyCodeOfDomCode(code), keyCode) << code;
            EXPECT_TRUE(seen.insert(keyCode).second);
        }
    }
    EXPECT_GT(seen.size(), 100u);
}

}  // namespace
}  // namespace plat
