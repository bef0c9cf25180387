// The browser page's program: the same run of the game as the desktop window, with the page's
// canvas for the picture, its keyboard and pads for input, HTML dialogs for the questions and the
// browser's storage for the settings file and the ranking.
//
// The game asks its questions in the middle of a tick and waits for the answer; in the browser
// the program gives the page back meanwhile (Asyncify) and resumes with the answer. Everything
// that reaches the game runs on the main loop between frames: the page's event handlers only
// queue what happened.
#include <dirent.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/client_size.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/game_run.h"
#include "game/pad_layout.h"
#include "platform/gamepad.h"
#include "platform/key_latch.h"
#include "platform/present.h"
#include "platform/sound.h"
#include "platform/warning.h"
#include "platform/web/web_paths.h"

namespace orvweb {

namespace {

using orv::ClientHeight;
using orv::ClientWidth;
using plat::Key;

// clang-format off
EM_ASYNC_JS(void, JsMountStorage, (const char* home), {
    await Module.orvalisMountStorage(UTF8ToString(home));
});

EM_JS(void, JsSyncStorage, (), { Module.orvalisSyncStorage(); });

// The next animation frame's time stamp (milliseconds); the page times the work between two.
EM_ASYNC_JS(double, JsNextFrame, (), { return await Module.orvalisNextFrame(); });

// Gives the page a moment (replays run as fast as they can, but the page stays alive).
EM_ASYNC_JS(void, JsYield, (), {
    await new Promise(resolve => setTimeout(resolve, 0));
});

EM_ASYNC_JS(void, JsSleep, (int ms), {
    await new Promise(resolve => setTimeout(resolve, ms));
});

EM_JS(double, JsNow, (), { return performance.now(); });

// The picture from the program's memory: 0xAARRGGBB words where the page asked for them (its
// WebGL shader swaps the channels), else RGBA bytes.
EM_JS(void, JsBlit, (const void* pixels, int width, int height), {
    Module.orvalisBlit(pixels, width, height);
});

EM_JS(int, JsPresentsBgra, (), { return Module.orvalisPresentsBgra() ? 1 : 0; });

EM_JS(void, JsSplash, (int position), { Module.orvalisSplash(position); });

EM_JS(void, JsCursorHidden, (int hidden), { Module.orvalisCursor(hidden); });

EM_ASYNC_JS(void, JsErrorBox, (const char* message), {
    await Module.orvalisErrorBox(UTF8ToString(message));
});

EM_ASYNC_JS(int, JsAskQuit, (), { return await Module.orvalisAskQuit(); });

EM_ASYNC_JS(char*, JsAskName, (const char* caption), {
    const name = await Module.orvalisAskName(UTF8ToString(caption));
    const size = lengthBytesUTF8(name) + 1;
    const ptr = _malloc(size);
    stringToUTF8(name, ptr, size);
    return ptr;
});

// The dialog's state as bits (see PackOptions); -1 for Cancel.
EM_ASYNC_JS(int, JsOptions, (int packed), { return await Module.orvalisOptions(packed); });

EM_JS(char*, JsParam, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
    const size = lengthBytesUTF8(value) + 1;
    const ptr = _malloc(size);
    stringToUTF8(value, ptr, size);
    return ptr;
});

// The replayed recording, fetched from the page's own server into the file system.
EM_ASYNC_JS(int, JsFetchTo, (const char* url, const char* path), {
    try {
        const response = await fetch(UTF8ToString(url));
        if (!response.ok) return 0;
        FS.writeFile(UTF8ToString(path), new Uint8Array(await response.arrayBuffer()));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, JsShowDump, (const char* text), { Module.orvalisShowDump(UTF8ToString(text)); });

EM_JS(void, JsReplayTime, (double ms), { Module.orvalisReplayMs = ms; });

EM_JS(void, JsSetSettingsPath, (const char* path), { Module.orvalisSettingsPath = UTF8ToString(path); });

EM_JS(void, JsEnded, (), { Module.orvalisEnded(); });

EM_JS(int, JsDialogOpen, (), { return Module.orvalisDialogOpen ? 1 : 0; });
// clang-format on

std::string TakeString(char* p) {
    std::string s = p != nullptr ? p : "";
    std::free(p);
    return s;
}

// A key by its place on the keyboard (KeyboardEvent.code), as the key code the desktop build
// binds (the X server's: the kernel's key number + 8), so both builds read the same [Controls]
// and every keyboard layout plays alike; the keypad is the same with NumLock on or off.
orv::KeyCode KeyCodeOf(const char* code) {
    static const std::pair<const char*, int> places[] = {
        {"Escape", 1},
        {"Digit1", 2},
        {"Digit2", 3},
        {"Digit3", 4},
        {"Digit4", 5},
        {"Digit5", 6},
        {"Digit6", 7},
        {"Digit7", 8},
        {"Digit8", 9},
        {"Digit9", 10},
        {"Digit0", 11},
        {"Minus", 12},
        {"Equal", 13},
        {"Backspace", 14},
        {"Tab", 15},
        {"KeyQ", 16},
        {"KeyW", 17},
        {"KeyE", 18},
        {"KeyR", 19},
        {"KeyT", 20},
        {"KeyY", 21},
        {"KeyU", 22},
        {"KeyI", 23},
        {"KeyO", 24},
        {"KeyP", 25},
        {"BracketLeft", 26},
        {"BracketRight", 27},
        {"Enter", 28},
        {"ControlLeft", 29},
        {"KeyA", 30},
        {"KeyS", 31},
        {"KeyD", 32},
        {"KeyF", 33},
        {"KeyG", 34},
        {"KeyH", 35},
        {"KeyJ", 36},
        {"KeyK", 37},
        {"KeyL", 38},
        {"Semicolon", 39},
        {"Quote", 40},
        {"Backquote", 41},
        {"ShiftLeft", 42},
        {"Backslash", 43},
        {"KeyZ", 44},
        {"KeyX", 45},
        {"KeyC", 46},
        {"KeyV", 47},
        {"KeyB", 48},
        {"KeyN", 49},
        {"KeyM", 50},
        {"Comma", 51},
        {"Period", 52},
        {"Slash", 53},
        {"ShiftRight", 54},
        {"NumpadMultiply", 55},
        {"AltLeft", 56},
        {"Space", 57},
        {"CapsLock", 58},
        {"F1", 59},
        {"F2", 60},
        {"F3", 61},
        {"F4", 62},
        {"F5", 63},
        {"F6", 64},
        {"F7", 65},
        {"F8", 66},
        {"F9", 67},
        {"F10", 68},
        {"NumLock", 69},
        {"ScrollLock", 70},
        {"Numpad7", 71},
        {"Numpad8", 72},
        {"Numpad9", 73},
        {"NumpadSubtract", 74},
        {"Numpad4", 75},
        {"Numpad5", 76},
        {"Numpad6", 77},
        {"NumpadAdd", 78},
        {"Numpad1", 79},
        {"Numpad2", 80},
        {"Numpad3", 81},
        {"Numpad0", 82},
        {"NumpadDecimal", 83},
        {"IntlBackslash", 86},
        {"F11", 87},
        {"F12", 88},
        {"IntlRo", 89},
        {"NumpadEnter", 96},
        {"ControlRight", 97},
        {"NumpadDivide", 98},
        {"AltRight", 100},
        {"Home", 102},
        {"ArrowUp", 103},
        {"PageUp", 104},
        {"ArrowLeft", 105},
        {"ArrowRight", 106},
        {"End", 107},
        {"ArrowDown", 108},
        {"PageDown", 109},
        {"Insert", 110},
        {"Delete", 111},
        {"Pause", 119},
        {"IntlYen", 124},
        {"MetaLeft", 125},
        {"MetaRight", 126},
        {"ContextMenu", 127},
    };
    for (const auto& [name, number] : places) {
        if (std::strcmp(code, name) == 0) {
            return static_cast<orv::KeyCode>(number + 8);
        }
    }
    return 0;
}

// What happened on the page since the last frame, in order.
struct PageEvent {
    enum Kind : uint8_t { KeyDown, KeyUp, Command, FocusLost, Quit } kind;
    int value = 0;
};

// The options dialog's state as one number for the page: bit 0..4 the switches, 5 scene skip
// enabled, 6 ranking reset armed, 8..15 the Wait item + 1, 16..22 the sound effects' volume.
int PackOptions(const orv::OptionsDialogState& s) {
    return (s.sound ? 1 : 0) | (s.meter ? 2 : 0) | (s.japaneseRankTitles ? 4 : 0) |
           (s.lite ? 8 : 0) | (s.sceneSkip ? 16 : 0) | (s.sceneSkipEnabled ? 32 : 0) |
           (s.rankResetRequested ? 64 : 0) | ((s.waitItem + 1) << 8) |
           (std::clamp(s.volume, 0, orv::MaxVolume) << 16);
}

void UnpackOptions(int packed, orv::OptionsDialogState& s) {
    s.sound = (packed & 1) != 0;
    s.meter = (packed & 2) != 0;
    s.japaneseRankTitles = (packed & 4) != 0;
    s.lite = (packed & 8) != 0;
    if (s.sceneSkipEnabled) {
        s.sceneSkip = (packed & 16) != 0;
    }
    s.rankResetRequested = (packed & 64) != 0;
    s.waitItem = ((packed >> 8) & 0xFF) - 1;
    s.volume = std::clamp((packed >> 16) & 0x7F, 0, orv::MaxVolume);
}

class Page final : public orv::Host {
  public:
    std::deque<PageEvent> events;
    bool hidden = false;
    // A replay shows its picture only now and then, between runs of ticks.
    bool replaying = false;
    orv::GameRun* run = nullptr;

    // ---- Output
    void Present(bool immediate) override {
        dirty_ = true;
        if (immediate && !replaying) {
            Blit();
        }
    }
    void HoldPicture(int ms) override {
        Blit();
        // Holds that follow each other keep a steady pace, as on the desktop.
        const double now = JsNow();
        holdUntil_ = now - holdUntil_ < ms ? holdUntil_ + ms : now + ms;
        JsSleep(std::max(0, static_cast<int>(holdUntil_ - now)));
    }
    void TimerChanged() override {}
    void PlaySound(const std::string& wavPath) override {
        if (run != nullptr) {
            sound_.SetVolume(run->game().settings.SoundVolume);  // the options may change it
        }
        sound_.Play(wavPath);
    }
    void StopSound() override { sound_.Stop(); }
    void ShowSplash() override { JsSplash(0); }
    void SplashProgress(int position) override { JsSplash(position); }
    void Rumble() override {}  // the Gamepad API's rumble is not in every browser
    void ReleaseSplash() override {
        JsSplash(-1);
        splashGone_ = true;
    }
    void ShowError(const std::string& message) override {
        Warn(message);
        dialogs_++;
        JsErrorBox(message.c_str());
        dialogs_--;
    }
    void Warn(const std::string& message) override { plat::PrintWarning(message); }

    // ---- Questions
    bool AskQuit() override {
        dialogs_++;
        const bool yes = JsAskQuit() != 0;
        dialogs_--;
        return yes;
    }
    std::string AskPilotName(const std::string& caption) override {
        dialogs_++;
        std::string name = TakeString(JsAskName(caption.c_str()));
        dialogs_--;
        return name;
    }
    bool ShowOptionsDialog(orv::OptionsDialogState& state) override {
        dialogs_++;
        const int answer = JsOptions(PackOptions(state));
        dialogs_--;
        if (answer < 0) {
            return false;
        }
        UnpackOptions(answer, state);
        return true;
    }

    // The game's picture, panels included, as the desktop window shows it.
    void Blit() {
        if (run == nullptr) {
            return;
        }
        const orv::Game& game = run->game();
        const plat::Surface& window = game.res.Window;
        if (JsPresentsBgra() != 0) {
            JsBlit(window.Bits(), window.Width(), window.Height());
        } else {
            const size_t count = static_cast<size_t>(window.Width()) * window.Height();
            rgba_.resize(count * 4);
            const uint32_t* in = window.Bits();
            for (size_t i = 0; i < count; ++i) {
                rgba_[4 * i] = static_cast<uint8_t>(in[i] >> 16);
                rgba_[4 * i + 1] = static_cast<uint8_t>(in[i] >> 8);
                rgba_[4 * i + 2] = static_cast<uint8_t>(in[i]);
                rgba_[4 * i + 3] = 255;
            }
            plat::MeterPresentCopy(count * 4);
            JsBlit(rgba_.data(), window.Width(), window.Height());
        }
        if (game.view.CursorHidden != cursorHidden_) {
            cursorHidden_ = game.view.CursorHidden;
            JsCursorHidden(cursorHidden_ ? 1 : 0);
        }
        dirty_ = false;
    }
    bool Dirty() const { return dirty_; }
    bool SplashGone() const { return splashGone_; }
    bool InDialog() const { return dialogs_ > 0; }

  private:
    plat::SoundPlayer sound_;
    std::vector<uint8_t> rgba_;
    double holdUntil_ = 0;
    bool dirty_ = true;
    bool splashGone_ = false;
    bool cursorHidden_ = false;
    int dialogs_ = 0;
};

// The page the event handlers and the menu's calls reach.
Page* thePage = nullptr;
uint64_t ticksRun = 0;  // ticks played in this page, for the pace test

// ---- The page's events: queued for the main loop.

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (thePage == nullptr || JsDialogOpen() != 0) {
        return EM_FALSE;  // a dialog's own keys
    }
    const orv::KeyCode code = KeyCodeOf(e->code);
    if (code == 0 || e->ctrlKey || e->altKey || e->metaKey) {
        return EM_FALSE;  // the browser's own shortcuts stay
    }
    if (!e->repeat) {
        thePage->events.push_back(
            {type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::KeyDown : PageEvent::KeyUp,
             static_cast<int>(code)});
    }
    // Bound keys do nothing else (no scrolling with the arrow keys); the rest stay the page's.
    const orv::KeyMeaning meaning = orv::MeaningOfKey(thePage->run->game().bindings, code);
    return meaning.key || meaning.command ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (thePage != nullptr) {
        thePage->hidden = e->hidden != 0;
        if (e->hidden) {
            thePage->events.push_back({PageEvent::FocusLost, 0});
        }
    }
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    if (thePage != nullptr) {
        thePage->events.push_back({PageEvent::FocusLost, 0});
    }
    return EM_FALSE;
}

// What the persistent files looked like at the last save to the browser's storage.
std::string StorageStamp(const orv::Game& game) {
    std::string stamp;
    auto add = [&stamp](const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            stamp += path + ':' + std::to_string(st.st_size) + ':' +
                     std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) +
                     ';';
        }
    };
    add(game.IniPath);
    if (!game.UserDir.empty()) {
        add(game.UserDir + "time.tim");
        if (DIR* dir = ::opendir((game.UserDir + "Omake").c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                add(game.UserDir + "Omake/" + entry->d_name);
            }
            ::closedir(dir);
        }
    }
    return stamp;
}

// ?play=URL&ticks=N: the recording as fast as the browser allows, then its state dump on the
// page, as --play with --dump-state gives it.
int Replay(const std::string& url, const std::string& ticks) {
    const std::string script = "/tmp/replay.txt";
    if (JsFetchTo(url.c_str(), script.c_str()) == 0) {
        JsShowDump(("error: cannot fetch " + url).c_str());
        return 2;
    }
    Page page;
    thePage = &page;
    page.replaying = true;
    orv::RunOptions options;
    options.exePath = plat::WebExePath;
    options.scriptPath = script;
    options.automated = true;
    options.builtInSettings = true;
    if (!ticks.empty()) {
        options.ticks = std::strtol(ticks.c_str(), nullptr, 10);
    }
    orv::GameRun run(page, options);
    page.run = &run;
    if (!run.Start()) {
        JsShowDump("error: the recording cannot be played");
        return run.ExitStatus();
    }
    plat::KeyLatch none;
    const double start = JsNow();
    double lastYield = start;
    for (uint64_t i = run.ScriptTicks(); i > 0; --i) {
        if (!run.Tick(none)) {
            break;
        }
        if (JsNow() - lastYield > 50) {
            page.Blit();
            JsYield();
            lastYield = JsNow();
        }
    }
    page.Blit();
    JsReplayTime(JsNow() - start);
    const std::string dump = run.DumpState();
    run.Close();
    JsShowDump(dump.c_str());
    return 0;
}

// ?mission=N (1..12): straight into that mission, as the desktop's --mission.
int Play(const std::string& mission) {
    Page page;
    thePage = &page;
    orv::RunOptions options;
    options.exePath = plat::WebExePath;
    if (const long n = std::strtol(mission.c_str(), nullptr, 10); n >= 1 && n <= 12) {
        options.mission = static_cast<int>(n);
    }
    orv::GameRun run(page, options);
    page.run = &run;
    orv::Game& game = run.game();
    JsSetSettingsPath(game.IniPath.c_str());
    if (!run.Start()) {
        JsEnded();
        return run.ExitStatus();
    }
    plat::KeyLatch latch;
    plat::Gamepad pad(orv::PadLayoutOf(game.bindings));
    std::map<orv::KeyCode, Key> held;  // game keys held by the keys down now
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);

    std::string savedStamp = StorageStamp(game);
    bool problemsShown = false;
    double next = -1;  // when the next tick is due
    while (!run.Closed()) {
        const double now = JsNextFrame();
        while (!page.events.empty() && !run.Closed()) {
            const PageEvent e = page.events.front();
            page.events.pop_front();
            switch (e.kind) {
                case PageEvent::KeyDown:
                    if (const auto key = orv::MeaningOfKey(game.bindings, e.value).key) {
                        latch.Press(*key);
                        // Let go of the same game key at release, even if the bindings changed.
                        held[static_cast<orv::KeyCode>(e.value)] = *key;
                    }
                    break;
                case PageEvent::KeyUp:
                    if (const auto found = held.find(e.value); found != held.end()) {
                        latch.Release(found->second);
                        held.erase(found);
                    }
                    if (const auto command = orv::MeaningOfKey(game.bindings, e.value).command) {
                        run.Live(*command);
                        page.Present(false);
                    }
                    break;
                case PageEvent::Command:
                    run.Live(static_cast<orv::Command>(e.value));
                    page.Present(false);
                    break;
                case PageEvent::FocusLost:
                    latch.ReleaseAll();
                    held.clear();
                    pad.ReleaseAll();
                    if (run.FocusLost()) {
                        page.Present(false);
                    }
                    break;
                case PageEvent::Quit:
                    if (run.MayClose(true)) {
                        run.Close();
                    }
                    break;
            }
        }
        if (run.Closed()) {
            break;
        }
        if (page.SplashGone() && !problemsShown) {
            problemsShown = true;
            game.ReportSettingsProblems();
        }
        // Paced by the game's timer whatever the screen's refresh rate; after a stall (a hidden
        // tab, a slow frame) the game goes on from now instead of catching up.
        if (page.hidden || !game.Timer1.Enabled) {
            next = -1;
        } else {
            const double period = game.Timer1.Period();
            if (next < 0 || now - next > 4 * period) {
                next = now;
            }
            while (now + 1 >= next && !run.Closed()) {
                next += period;
                pad.SetLayout(orv::PadLayoutOf(game.bindings));  // the options may change them
                for (const plat::PadControl control : pad.Pump()) {
                    if (const auto command = orv::PadCommandOf(game.bindings, control)) {
                        run.Live(*command);
                    }
                }
                if (run.Closed()) {
                    break;
                }
                plat::EitherKeys keys(latch, pad);
                if (!run.Tick(keys)) {
                    run.Close();
                }
                ++ticksRun;
            }
        }
        if (page.Dirty()) {
            page.Blit();
        }
        if (const std::string stamp = StorageStamp(game); stamp != savedStamp) {
            savedStamp = stamp;
            JsSyncStorage();
        }
    }
    page.Blit();
    JsSyncStorage();
    JsEnded();
    return 0;
}

}  // namespace

}  // namespace orvweb

// For the page: the ticks run so far (the pace test), the menu's commands.
extern "C" {

EMSCRIPTEN_KEEPALIVE double orvalis_ticks() {
    return static_cast<double>(orvweb::ticksRun);
}

// Bytes of picture the program copied on the way to the screen so far (the page adds its own).
EMSCRIPTEN_KEEPALIVE double orvalis_copied_bytes() {
    return static_cast<double>(plat::PresentCopiedBytes());
}

// The game's state as the state dump gives it (the page's tests read it).
EMSCRIPTEN_KEEPALIVE const char* orvalis_state_dump() {
    static std::string dump;
    if (orvweb::thePage == nullptr || orvweb::thePage->run == nullptr) {
        return "";
    }
    dump = orvweb::thePage->run->DumpState();
    return dump.c_str();
}

// 0 options, 1 pause, 2 give up, 3 end; queued like keys.
EMSCRIPTEN_KEEPALIVE void orvalis_menu(int item) {
    using orvweb::PageEvent;
    if (orvweb::thePage == nullptr) {
        return;
    }
    switch (item) {
        case 0:
            orvweb::thePage->events.push_back(
                {PageEvent::Command, static_cast<int>(orv::Command::Options)});
            break;
        case 1:
            orvweb::thePage->events.push_back(
                {PageEvent::Command, static_cast<int>(orv::Command::Pause)});
            break;
        case 2:
            orvweb::thePage->events.push_back(
                {PageEvent::Command, static_cast<int>(orv::Command::GiveUp)});
            break;
        default:
            orvweb::thePage->events.push_back({PageEvent::Quit, 0});
            break;
    }
}

// The menu's enabled and checked states: bit 0 pause enabled, 1 paused, 2 give-up enabled.
EMSCRIPTEN_KEEPALIVE int orvalis_menu_state() {
    if (orvweb::thePage == nullptr || orvweb::thePage->run == nullptr) {
        return 0;
    }
    const orv::Game& game = orvweb::thePage->run->game();
    return (game.view.Menu.PauseEnabled ? 1 : 0) | (game.GameState == orv::StatePaused ? 2 : 0) |
           (game.view.Menu.GameOverEnabled ? 4 : 0);
}

}  // extern "C"

int main() {
    using namespace orvweb;
    JsMountStorage(plat::WebHome);
    const std::string play = TakeString(JsParam("play"));
    if (!play.empty()) {
        return Replay(play, TakeString(JsParam("ticks")));
    }
    return Play(TakeString(JsParam("mission")));
}
