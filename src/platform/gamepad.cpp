#include "platform/gamepad.h"

#include <SDL.h>

#include <sstream>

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
    SDL_GameController* pad = nullptr;
    SDL_JoystickID padId = -1;
    PadKeys keys;

    void Open(int deviceIndex) {
        pad = SDL_GameControllerOpen(deviceIndex);
        if (pad != nullptr) {
            padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        }
    }

    void OpenFirst() {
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

// The mapping file's lines added to SDL's own database; returns what was wrong, if anything.
std::string AddUserMappings(const std::string& path) {
    constexpr size_t MaxMappingBytes = 4u << 20;  // the whole community database is ~0.5 MB
    const FileRead file = ReadRegularFile(path, MaxMappingBytes);
    if (file.missing) {
        return {};
    }
    if (!file.ok) {
        return "cannot read the pad mappings " + path + ": " + file.error;
    }
    std::istringstream lines(file.bytes);
    std::string line;
    int lineNo = 0;
    int bad = 0;
    int firstBad = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // A shared file holds every system's lines; only this one's count.
        const size_t platform = line.find("platform:");
        if (platform != std::string::npos && line.compare(platform, 15, "platform:Linux,") != 0 &&
            line.compare(platform, 14, "platform:Linux") != 0) {
            continue;
        }
        if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
            firstBad = bad++ == 0 ? lineNo : firstBad;
        }
    }
    if (bad > 0) {
        return path + ": " + std::to_string(bad) + (bad == 1 ? " line is" : " lines are") +
               " no pad mapping (the first is line " + std::to_string(firstBad) +
               "); the others are used";
    }
    return {};
}

}  // namespace

Gamepad::Gamepad(const PadLayout& layout, const std::string& userMappings)
    : impl_(std::make_unique<Impl>(layout)) {
    // Otherwise SDL takes over SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    impl_->available = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (impl_->available) {
        if (!userMappings.empty()) {
            impl_->mappingsProblem = AddUserMappings(userMappings);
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
