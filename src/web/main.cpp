// The browser page's program: the same run of the game as the desktop window, with the page's
// canvas for the picture, its keyboard and pads for input, HTML dialogs for the questions and the
// browser's storage for the settings file and the ranking.
//
// The game asks its questions in the middle of a tick and waits for the answer; in the browser
// the program gives the page back meanwhile (Asyncify) and resumes with the answer. Everything
// that reaches the game runs on the main loop between frames: the page's events go to the run's
// input (game/live_input.h), which changes what is held and queues what the game must hear.
#include <dirent.h>
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/client_size.h"
#include "game/controls.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "game/game_run.h"
#include "game/pad_layout.h"
#include "platform/dom_key_codes.h"
#include "platform/gamepad.h"
#include "platform/key_latch.h"
#include "platform/language.h"
#include "platform/present.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/warning.h"
#include "platform/web/web_paths.h"
#include "web/dialogs_web.h"

namespace orvweb {

namespace {

using orv::ClientHeight;
using orv::ClientWidth;

// clang-format off
EM_ASYNC_JS(void, JsMountStorage, (const char* home), {
    await Module.orvalisMountStorage(UTF8ToString(home));
});

EM_JS(void, JsSyncStorage, (), { Module.orvalisSyncStorage(); });

// Sleeps about wait milliseconds and gives the time then (milliseconds); the page times the work
// between two.
EM_ASYNC_JS(double, JsNextFrame, (double wait), { return await Module.orvalisNextFrame(wait); });

// Gives the page a moment (replays run as fast as they can, but the page stays alive). A message
// to itself, not setTimeout(0): timers set from timers wait at least 4 ms once nested.
EM_ASYNC_JS(void, JsYield, (), {
    await new Promise(resolve => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    });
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

// Why a replay cannot be played, over the picture.
EM_JS(void, JsPlayError, (const char* text), { Module.orvalisPlayError(UTF8ToString(text)); });

// The pop-up menu at the middle of the picture: the pad's way in.
EM_JS(void, JsOpenMenu, (), { Module.orvalisOpenMenu(); });

EM_JS(void, JsSetSettingsPath, (const char* path), { Module.orvalisSettingsPath = UTF8ToString(path); });

EM_JS(void, JsEnded, (), { Module.orvalisEnded(); });

// The languages the browser asks for, most wanted first ("en-US,en").
EM_JS(char*, JsLanguages, (), {
    const list = (navigator.languages || [navigator.language || ""]).join(",");
    const size = lengthBytesUTF8(list) + 1;
    const ptr = _malloc(size);
    stringToUTF8(list, ptr, size);
    return ptr;
});

EM_JS(void, JsTexts, (const char* language), { Module.orvalisTexts(UTF8ToString(language)); });

// clang-format on

std::string TakeString(char* p) {
    std::string s = p != nullptr ? p : "";
    std::free(p);
    return s;
}

class Page final : public orv::Host {
  public:
    bool hidden = false;
    // A replay shows its picture only now and then, between runs of ticks.
    bool replaying = false;
    bool quitAsked = false;  // the menu's End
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
        const double now = JsNow();
        const double until = run != nullptr ? run->Input().Pacer().HoldUntil(now, ms) : now + ms;
        JsSleep(std::max(0, static_cast<int>(until - now)));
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
    void Rumble() override {
        if (run != nullptr) {
            run->Input().Rumble();
        }
    }
    void ReleaseSplash() override {
        JsSplash(-1);
        splashGone_ = true;
    }
    void ShowError(const std::string& message) override {
        Warn(message);
        JsErrorBox(message.c_str());
    }
    void Warn(const std::string& message) override {
        plat::PrintWarning(message);
        lastWarning_ = message;
    }
    const std::string& LastWarning() const { return lastWarning_; }
    void TextsChanged() override {
        if (run != nullptr) {
            JsTexts(run->game().TextLanguage.c_str());
        }
    }

    // ---- Questions: the page's dialogs, built from the one description of them.
    bool AskQuit() override { return dialogs.AskQuit(); }
    std::string AskPilotName(const std::string& caption) override {
        return dialogs.AskName(caption);
    }
    bool ShowOptionsDialog(orv::OptionsDialogState& state) override {
        return dialogs.Options(state);
    }
    WebDialogs dialogs;

    // The game's picture, panels included, as the desktop window shows it.
    void Blit() {
        if (run == nullptr) {
            return;
        }
        orv::Game& game = run->game();
        game.DrawPanels();
        const plat::Surface& window = game.res.Window;
        if (JsPresentsBgra() != 0) {
            JsBlit(window.Bits(), window.Width(), window.Height());
        } else {
            const size_t count = static_cast<size_t>(window.Width()) * window.Height();
            rgba_.resize(count);
            const uint32_t* in = window.Bits();
            // Bytes R, G, B, 255 are the little-endian word 0xFFBBGGRR: red and blue swap places.
            // Whole words, so the loop vectorises.
            for (size_t i = 0; i < count; ++i) {
                const uint32_t p = in[i];
                rgba_[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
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

  private:
    plat::SoundPlayer sound_;
    std::vector<uint32_t> rgba_;  // the picture as the 2D canvas takes it: bytes R, G, B, A
    std::string lastWarning_;
    bool dirty_ = true;
    bool splashGone_ = false;
    bool cursorHidden_ = false;
};

// The page the event handlers and the menu's calls reach.
Page* thePage = nullptr;
uint64_t ticksRun = 0;  // ticks played in this page, for the pace test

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
// page, as --play with --dump-state gives it. What goes wrong is said over the picture.
int Replay(const std::string& url, const std::string& ticks) {
    orv::RunOptions options;
    options.exePath = plat::WebExePath;
    options.scriptPath = "/tmp/replay.txt";
    options.automated = true;
    options.builtInSettings = true;
    options.timedemo = true;  // as fast as the browser allows: the same cap as a timedemo
    options.languages = plat::WantedLanguagesOfBrowser(TakeString(JsLanguages()));
    if (!ticks.empty()) {
        const auto n = plat::ParseInteger(ticks, 1, LONG_MAX);
        if (!n) {
            JsPlayError(("ticks needs a number of ticks from 1 to " + std::to_string(LONG_MAX) +
                         ", not '" + ticks.substr(0, 40) + "'")
                            .c_str());
            return 2;
        }
        options.ticks = static_cast<long>(*n);
    }
    if (JsFetchTo(url.c_str(), options.scriptPath.c_str()) == 0) {
        JsPlayError(("cannot fetch " + url.substr(0, 200)).c_str());
        return 2;
    }
    Page page;
    thePage = &page;
    page.replaying = true;
    orv::GameRun run(page, options);
    page.run = &run;
    page.dialogs.SetTexts(&run.game().Texts);
    if (!run.Start()) {
        const std::string why =
            page.LastWarning().empty() ? "the recording cannot be played" : page.LastWarning();
        JsPlayError(why.c_str());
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

// The longest the page sleeps between two looks at keys and the menu (ms): one default tick.
constexpr double kLongestSleep = 20;

// ?mission=N (1..12): straight into that mission, as the desktop's --mission.
int Play(const std::string& mission) {
    Page page;
    thePage = &page;
    orv::RunOptions options;
    options.exePath = plat::WebExePath;
    if (const long n = std::strtol(mission.c_str(), nullptr, 10); n >= 1 && n <= 12) {
        options.mission = static_cast<int>(n);
    }
    options.languages = plat::WantedLanguagesOfBrowser(TakeString(JsLanguages()));
    orv::GameRun run(page, options);
    page.run = &run;
    page.dialogs.SetTexts(&run.game().Texts);
    orv::Game& game = run.game();
    JsSetSettingsPath(game.IniPath.c_str());
    if (!run.Start()) {
        JsEnded();
        return run.ExitStatus();
    }
    orv::LiveInput& input = run.Input();
    plat::Gamepad pad(orv::PadLayoutOf(game.bindings));
    input.UsePad(&pad, [] { JsOpenMenu(); });
    page.dialogs.UsePad(&pad);

    std::string savedStamp = StorageStamp(game);
    bool problemsShown = false;
    while (!run.Closed()) {
        // The program sleeps until its next tick is due, as the desktop's timer does, rather
        // than waking on every frame of the screen: a browser shows a changed canvas on its next
        // frame anyway, and each wake costs the page more than the tick itself. Keys and the
        // menu are answered within a wake, so it sleeps no longer than kLongestSleep.
        const double next = input.Pacer().Next();
        const double now = JsNextFrame(
            next < 0 ? kLongestSleep : std::clamp(next - JsNow(), 0.0, kLongestSleep));
        if (input.Deliver()) {
            page.Present(false);
        }
        if (page.quitAsked && !run.Closed()) {
            page.quitAsked = false;
            if (run.MayClose(true)) {
                run.Close();
            }
        }
        if (run.Closed()) {
            break;
        }
        if (page.SplashGone() && !problemsShown) {
            problemsShown = true;
            game.ReportSettingsProblems();
        }
        const int due =
            input.Pacer().TicksDue(now, game.Timer1.Period(), !page.hidden && game.Timer1.Enabled);
        for (int i = 0; i < due && game.Timer1.Enabled && !run.Closed(); ++i) {
            if (!input.Tick()) {
                run.Close();
            }
            ++ticksRun;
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

// A text of the page in the player's language (see page.js's T).
EMSCRIPTEN_KEEPALIVE const char* orvalis_text(const char* text) {
    static std::string translated;
    if (orvweb::thePage == nullptr || orvweb::thePage->run == nullptr || text == nullptr) {
        return text != nullptr ? text : "";
    }
    translated = orvweb::thePage->run->game().Tr(text);
    return translated.c_str();
}

// A menu item (orv::MenuItem) picked; heard at the next frame, as keys are.
EMSCRIPTEN_KEEPALIVE void orvalis_menu(int item) {
    orvweb::Page* page = orvweb::thePage;
    if (page == nullptr || page->run == nullptr) {
        return;
    }
    if (const auto command = orv::MenuCommand(static_cast<orv::MenuItem>(item))) {
        page->run->Input().Give(*command);
    } else {
        page->quitAsked = true;  // End: the window's close, through the quit question
    }
}

// A key went down (down 1) or came up (0), by its place (KeyboardEvent.code). Bit 0 of the
// answer: the press is fresh, a dialog may act on it; bit 1: the game takes the key, so the page
// does nothing else with it (no scrolling).
EMSCRIPTEN_KEEPALIVE int orvalis_key(const char* code, int down, int repeat) {
    orvweb::Page* page = orvweb::thePage;
    if (page == nullptr || page->run == nullptr || page->run->Closed()) {
        return 0;
    }
    orv::LiveInput& input = page->run->Input();
    const orv::KeyCode key = plat::KeyCodeOfDomCode(code != nullptr ? code : "");
    if (key == 0) {
        return 0;
    }
    int answer = 0;
    if (down != 0) {
        answer |= input.KeyDown(key, repeat != 0) || input.Fresh(key) ? 1 : 0;
    } else {
        input.KeyUp(key);
    }
    if (!input.Modal() && input.Bound(key)) {
        answer |= 2;
    }
    return answer;
}

// The page's focus: focused 0 when the window lost it, 1 when it came back; hidden 1 while the
// tab is not shown (the game then stands still).
EMSCRIPTEN_KEEPALIVE void orvalis_focus(int focused, int hidden) {
    orvweb::Page* page = orvweb::thePage;
    if (page == nullptr || page->run == nullptr) {
        return;
    }
    page->hidden = hidden != 0;
    if (focused != 0) {
        page->run->Input().FocusGained();
    } else {
        page->run->Input().FocusLost();
    }
}

// A box of the page's own or the pop-up menu opens (1) or closes (0): keys held meanwhile act
// in the game only once let go of.
EMSCRIPTEN_KEEPALIVE void orvalis_modal(int open) {
    orvweb::Page* page = orvweb::thePage;
    if (page == nullptr || page->run == nullptr) {
        return;
    }
    if (open != 0) {
        page->run->Input().ModalOpened();
    } else {
        page->run->Input().ModalClosed();
    }
}

// The menu's items as the game has them now: for item i (orv::MenuItem), bit 2i enabled and bit
// 2i + 1 checked.
EMSCRIPTEN_KEEPALIVE int orvalis_menu_state() {
    if (orvweb::thePage == nullptr || orvweb::thePage->run == nullptr) {
        return 0;
    }
    const orv::Game& game = orvweb::thePage->run->game();
    int state = 0;
    for (const orv::MenuRow& row : orv::MenuRows) {
        if (row.name != nullptr) {
            const int bit = 2 * static_cast<int>(row.item);
            state |= (orv::MenuItemEnabled(game, row.item) ? 1 : 0) << bit;
            state |= (orv::MenuItemChecked(game, row.item) ? 1 : 0) << (bit + 1);
        }
    }
    return state;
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
