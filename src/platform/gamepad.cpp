#include "platform/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/file_read.h"
#include "platform/pad_keys.h"

namespace plat {

namespace {

std::optional<PadControl> ControlOfButton(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadControl::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadControl::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadControl::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadControl::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadControl::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadControl::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadControl::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadControl::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadControl::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadControl::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadControl::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadControl::DpadRight;
        default:
            return std::nullopt;
    }
}

}  // namespace

struct Gamepad::Impl {
    explicit Impl(const PadLayout& layout) : keys(layout) {}

    bool available = false;
    std::string mappingsProblem;
    // The player's own mappings. SDL's database takes a line in time linear in its size, so a
    // big file would hold the start for minutes: only the lines of pads actually plugged in
    // are handed over, when they appear.
    std::unordered_map<std::string, std::string> userMappings;
    SDL_GameController* pad = nullptr;
    SDL_JoystickID padId = -1;
    PadKeys keys;

    void Open(int deviceIndex) {
        pad = SDL_GameControllerOpen(deviceIndex);
        if (pad != nullptr) {
            padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        }
    }

    // Gives SDL the player's mapping for the device, if there is one.
    void AddUserMapping(int deviceIndex) {
        if (userMappings.empty()) {
            return;
        }
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
        if (const auto it = userMappings.find(guid); it != userMappings.end()) {
            SDL_GameControllerAddMapping(it->second.c_str());
        }
    }

    void OpenFirst() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            AddUserMapping(i);
        }
        for (int i = 0; i < SDL_NumJoysticks() && pad == nullptr; ++i) {
            if (SDL_IsGameController(i)) {
                Open(i);
            }
        }
    }

    void Close() {
        if (pad != nullptr) {
            SDL_GameControllerClose(pad);
        }
        pad = nullptr;
        padId = -1;
        // An unplugged pad lets go of its keys; nothing it held counts as released on purpose.
        keys.Unplugged();
    }

    // Events of the pad in use while it is still plugged in. Unplugging makes SDL let go of
    // every button first; those are not presses released on purpose (Start would pause).
    bool Ours(SDL_JoystickID which) const {
        return pad != nullptr && which == padId && SDL_GameControllerGetAttached(pad);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_JOYDEVICEADDED:
                // SDL decided whether it is a pad before this event came out: one that only
                // the player's mapping makes a pad is opened here.
                AddUserMapping(e.jdevice.which);
                if (pad == nullptr && SDL_IsGameController(e.jdevice.which)) {
                    Open(e.jdevice.which);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (pad == nullptr) {
                    Open(e.cdevice.which);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad != nullptr && e.cdevice.which == padId) {
                    Close();
                    OpenFirst();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (Ours(e.cbutton.which)) {
                    if (const auto control = ControlOfButton(e.cbutton.button)) {
                        keys.Set(*control, e.cbutton.state == SDL_PRESSED);
                    }
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (Ours(e.caxis.which)) {
                    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                        keys.Axis(PadControl::StickLeft, PadControl::StickRight, e.caxis.value);
                    } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                        // Stick pushed forward reads negative.
                        keys.Axis(PadControl::StickUp, PadControl::StickDown, e.caxis.value);
                    }
                }
                break;
            default:
                break;
        }
    }
};

namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "GUID,name,a:b0,...": a GUID of 32 hex digits, a name, then at least one "element:binding".
// Returns the GUID in lower case, or nothing for a line that is no mapping.
std::optional<std::string> MappingGuid(std::string_view line) {
    const size_t comma = line.find(',');
    if (comma != 32 || !std::all_of(line.begin(), line.begin() + 32, IsHex)) {
        return std::nullopt;
    }
    const size_t nameEnd = line.find(',', comma + 1);
    if (nameEnd == std::string_view::npos || nameEnd == comma + 1 ||
        line.find(':', nameEnd) == std::string_view::npos) {
        return std::nullopt;
    }
    std::string guid(line.substr(0, 32));
    for (char& c : guid) {
        c = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return guid;
}

// The mapping file's lines for this system, by GUID (a later line of a GUID replaces an
// earlier one, as in SDL's own database); problem gets what was wrong, if anything.
std::unordered_map<std::string, std::string> ReadUserMappings(const std::string& path,
                                                              std::string* problem) {
    std::unordered_map<std::string, std::string> mappings;
    constexpr size_t MaxMappingBytes = 4u << 20;  // the whole community database is ~0.5 MB
    const FileRead file = ReadRegularFile(path, MaxMappingBytes);
    if (file.missing) {
        return mappings;
    }
    if (!file.ok) {
        *problem = "cannot read the pad mappings " + path + ": " + file.error;
        return mappings;
    }
    const std::string_view text = file.bytes;
    int lineNo = 0;
    int bad = 0;
    int firstBad = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(
            pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
        ++lineNo;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // A shared file holds every system's lines; only this one's count.
        const size_t platform = line.find("platform:");
        if (platform != std::string_view::npos &&
            line.compare(platform, 15, "platform:Linux,") != 0 &&
            line.substr(platform) != "platform:Linux") {
            continue;
        }
        if (const auto guid = MappingGuid(line)) {
            mappings.insert_or_assign(*guid, std::string(line));
        } else {
            firstBad = bad++ == 0 ? lineNo : firstBad;
        }
    }
    if (bad > 0) {
        *problem = path + ": " + std::to_string(bad) + (bad == 1 ? " line is" : " lines are") +
                   " no pad mapping (the first is line " + std::to_string(firstBad) +
                   "); the others are used";
    }
    return mappings;
}

}  // namespace

Gamepad::Gamepad(const PadLayout& layout, const std::string& userMappings)
    : impl_(std::make_unique<Impl>(layout)) {
    // Otherwise SDL takes over SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    impl_->available = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (impl_->available) {
        if (!userMappings.empty()) {
            impl_->userMappings = ReadUserMappings(userMappings, &impl_->mappingsProblem);
        }
        impl_->OpenFirst();
    }
}

Gamepad::~Gamepad() {
    if (impl_->available) {
        impl_->Close();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

std::vector<PadControl> Gamepad::Pump(std::vector<PadControl>* pressed) {
    if (!impl_->available) {
        return impl_->keys.TakeReleased(pressed);  // nothing, but the answer is emptied alike
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        impl_->Handle(e);
    }
    return impl_->keys.TakeReleased(pressed);
}

bool Gamepad::KeyState(Key k) {
    return impl_->keys.KeyState(k);
}

bool Gamepad::Down(PadControl control) const {
    return impl_->keys.Down(control);
}

void Gamepad::SetLayout(const PadLayout& layout) {
    impl_->keys.SetLayout(layout);
}

void Gamepad::ReleaseAll() {
    impl_->keys.LetGoOfAll();
}

bool Gamepad::Available() const {
    return impl_->available;
}

bool Gamepad::Connected() const {
    return impl_->pad != nullptr;
}

void Gamepad::Rumble() {
    if (impl_->pad != nullptr) {
        SDL_GameControllerRumble(impl_->pad, RumbleStrong, RumbleWeak, RumbleMs);
    }
}

std::string Gamepad::Guid() const {
    if (impl_->pad == nullptr) {
        return "";
    }
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(impl_->pad)), text,
                              sizeof text);
    return text;
}

const std::string& Gamepad::MappingsProblem() const {
    return impl_->mappingsProblem;
}

std::string Gamepad::Name() const {
    const char* name = impl_->pad != nullptr ? SDL_GameControllerName(impl_->pad) : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace plat
