#pragma once
// The window's commands besides the held keys: each comes between two ticks, from a released
// key, the game controller, the pop-up menu, a double click or the window itself, and a
// recording holds it under its key's word, so a replay delivers it again before the same tick.

#include <array>
#include <cstdint>

namespace orv {

enum class Command : uint8_t {
    Pause,     // P, the pad's Start, the menu's Pause, the window losing the focus
    Options,   // O, the pad's Back, the menu's Option, a double click
    Cursor,    // Delete: hide or show the mouse cursor
    GiveUp,    // the menu's GameOver
    Minimize,  // the window minimised
    Count
};
constexpr int CommandCount = static_cast<int>(Command::Count);

// The commands of one tick, a bit each.
using CommandSet = uint8_t;
static_assert(CommandCount <= 8 * static_cast<int>(sizeof(CommandSet)),
              "every command has its bit in a tick's set");
constexpr CommandSet BitOf(Command command) {
    return static_cast<CommandSet>(1u << static_cast<unsigned>(command));
}

// The commands in the order they are delivered before a tick, with their words in recordings.
struct CommandWord {
    Command command;
    const char* word;
};
constexpr std::array<CommandWord, CommandCount> CommandWords{{{Command::Pause, "P"},
                                                              {Command::Options, "O"},
                                                              {Command::Cursor, "Delete"},
                                                              {Command::GiveUp, "GameOver"},
                                                              {Command::Minimize, "Minimize"}}};
// A recording delivers a tick's commands in this order: the enum's, one word each.
constexpr bool WordsInCommandOrder() {
    for (size_t i = 0; i < CommandWords.size(); ++i) {
        if (CommandWords[i].command != static_cast<Command>(i) || CommandWords[i].word == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(WordsInCommandOrder(), "one word per command, in the enum's order");

}  // namespace orv
