/*
 * Turns SDL's event queue into PadEvents and keeps the controllers that were opened. start() must
 * succeed first: until then nextEvent() yields nothing and open() refuses. A plugged-in pad is
 * reported under its instance id, the caller hands that id to open(), and the same id then keys
 * open_ for close() and deviceNode(). An unplugged pad is only reported; its entry stays in open_
 * until close() or the destructor.
 */
#include "pads/sdl_pad_source.h"

#include <SDL.h>

namespace brikko {

namespace {

// Buttons without a PadButton, such as X, Y and the shoulders, give nullopt, and nextEvent() then
// reads on to the next event.
std::optional<PadButton> padButton(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

PadEvent event(PadEvent::Kind kind, int pad) {
    PadEvent made;
    made.kind = kind;
    made.pad = pad;
    return made;
}

} // namespace

void SdlPadSource::failed(const std::string& reason) const {
    if (log_ != nullptr) log_->failed(ModuleLog::Topic::Pads, reason);
}

SdlPadSource::~SdlPadSource() {
    // Controllers are closed while their subsystem still runs, so this comes before the quit.
    for (const auto& [pad, controller] : open_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPadSource::start() {
    // SDL counts the starts of a subsystem; a second one here would outlast the destructor's
    // single quit.
    if (started_) return true;
    // SDL would otherwise install handlers that swallow SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) failed(std::string("No game pads: ") + SDL_GetError());
    return started_;
}

std::optional<PadEvent> SdlPadSource::nextEvent() {
    if (!started_) return std::nullopt;
    SDL_Event sdl;
    // Events of no interest are passed over inside the loop, so nullopt means the queue is empty,
    // not that one event was skipped.
    while (SDL_PollEvent(&sdl)) {
        switch (sdl.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // A device index, good until the next reading; the pad is known by its instance.
            const int index = sdl.cdevice.which;
            if (!SDL_IsGameController(index)) break; // a joystick SDL has no mapping for
            const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
            if (instance >= 0) return event(PadEvent::Kind::Plugged, instance);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // Unlike in the added event, `which` is already the instance id here.
            return event(PadEvent::Kind::Unplugged, sdl.cdevice.which);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = padButton(sdl.cbutton.button)) {
                PadEvent pressed =
                    event(sdl.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::Kind::ButtonDown
                                                               : PadEvent::Kind::ButtonUp,
                          sdl.cbutton.which);
                pressed.button = *button;
                return pressed;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (sdl.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                PadEvent moved = event(PadEvent::Kind::StickX, sdl.caxis.which);
                // Passed on raw; PadKeys applies the thresholds. At 12000, for example, it presses
                // no new key but keeps a right key already held, being between 10000 and 16000.
                moved.stickX = sdl.caxis.value;
                return moved;
            }
            break;
        default:
            break; // the joystick layer's own events, and anything else SDL says
        }
    }
    return std::nullopt;
}

bool SdlPadSource::open(int pad) {
    if (!started_) return false;
    if (open_.count(pad)) return true;
    // Indices shift as devices come and go, so the pad's present index is looked up afresh by its
    // instance id.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) != pad) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (!controller) {
            failed(std::string("Cannot open a game pad: ") + SDL_GetError());
            return false;
        }
        open_[pad] = controller;
        return true;
    }
    return false; // gone again before it was opened
}

void SdlPadSource::close(int pad) {
    const auto found = open_.find(pad);
    if (found == open_.end()) return;
    SDL_GameControllerClose(found->second);
    // Forgotten once closed, so the destructor does not close it a second time.
    open_.erase(found);
}

std::string SdlPadSource::deviceNode(int pad) const {
    const auto found = open_.find(pad);
    if (found == open_.end()) return {};
    const char* path = SDL_GameControllerPath(found->second);
    // SDL gives null when it knows no path, and a std::string must not be built from null.
    return path ? path : "";
}

} // namespace brikko
