// A game played on the pad records the keys its controls stand for; the recording replays to
// the same end state, with the pad nowhere in sight.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/game_run.h"
#include "game/pad_layout.h"
#include "platform/gamepad.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"
#include "support/virtual_pad.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

orv::RunOptions Options() {
    orv::RunOptions options;
    options.exePath = std::string(ORVALIS_BINARY_DIR) + "/orvalis";
    options.automated = true;  // the name dialog answers itself
    options.builtInSettings = true;
    return options;
}

// What the player does on the pad in each tick of the game, from the title into a battle.
void PlayerOnThePad(int tick, orvtest::VirtualPad& pad) {
    auto button = [&pad](SDL_GameControllerButton b, bool down) { pad.Button(b, down); };
    auto axis = [&pad](SDL_GameControllerAxis a, int value) {
        pad.Axis(a, static_cast<int16_t>(value));
    };
    // A on the title starts the battle; the intro keeps the controls asleep for a while.
    button(SDL_CONTROLLER_BUTTON_A, (tick >= 5 && tick < 8) || (tick >= 150 && tick % 7 < 3));
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, tick >= 120 && tick < 160);
    axis(SDL_CONTROLLER_AXIS_LEFTX, tick >= 140 && tick < 190 ? -30000 : tick < 230 ? 0 : 28000);
    axis(SDL_CONTROLLER_AXIS_LEFTY, tick >= 200 && tick < 215 ? 32767 : 0);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, tick >= 170 && tick < 176);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, tick >= 250 && tick < 253);
    button(SDL_CONTROLLER_BUTTON_B, tick % 40 == 0);
    button(SDL_CONTROLLER_BUTTON_X, tick % 40 == 20);
    // Start twice: a pause and its end.
    button(SDL_CONTROLLER_BUTTON_START, tick == 260 || tick == 280);
}

TEST(PadRecording, ReplaysIdentically) {
    constexpr int kTicks = 320;
    const orvtest::TempFolder folder("pad");
    const std::string& dir = folder.Path();

    std::string played;
    {
        orvtest::FakeHost host;
        orv::RunOptions options = Options();
        options.recordPath = dir + "pad.txt";
        orv::GameRun run(host, options);
        ASSERT_TRUE(run.Start());
        plat::Gamepad pad(orv::GamePadLayout());
        if (!pad.Available()) {
            GTEST_SKIP() << "SDL's game controller support did not start: " << SDL_GetError();
        }
        orvtest::VirtualPad joystick;
        ASSERT_TRUE(joystick.Ok()) << SDL_GetError();

        plat::KeyLatch keyboard;  // untouched: the pad plays alone
        bool paused = false;
        for (int tick = 0; tick < kTicks; ++tick) {
            PlayerOnThePad(tick, joystick);
            // As the window does it: the pad's events once per tick, commands first.
            for (const plat::PadControl control : pad.Pump()) {
                if (const auto command = orv::PadCommand(control)) {
                    run.Live(*command);
                }
            }
            plat::EitherKeys keys(keyboard, pad);
            run.Tick(keys);
            paused = paused || run.game().GameState == orv::StatePaused;
        }
        EXPECT_TRUE(paused) << "Start paused the battle";
        EXPECT_EQ(run.game().GameState, orv::StateBattle) << "and Start again resumed it";
        joystick.Unplug();
        run.Close();
        played = run.DumpState();
    }
    const std::string recording = Read(dir + "pad.txt");
    // The pad's controls appear as the keys they stand for.
    for (const char* word : {" M", "Up", "Left", "Right", "Down", "KP4", "KP6", " N", "\nP"}) {
        EXPECT_NE(recording.find(word), std::string::npos) << word << " in\n" << recording;
    }

    orvtest::FakeHost host;
    orv::RunOptions options = Options();
    options.scriptPath = dir + "pad.txt";
    orv::GameRun replay(host, options);
    ASSERT_TRUE(replay.Start());
    plat::KeyLatch none;
    for (int tick = 0; tick < kTicks; ++tick) {
        replay.Tick(none);
    }
    EXPECT_EQ(replay.DumpState(), played);
    std::system(("rm -rf " + dir).c_str());
}

}  // namespace
