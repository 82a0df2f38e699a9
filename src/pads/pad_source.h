#pragma once
// Where the game pads come from: a game-controller layer that finds the pads plugged in and
// reports what they do. The program gets the one on SDL from the pads module, brikko-pads.so,
// beside it, so that it starts without SDL; tests can give Gamepads a source of their own.

#include <optional>
#include <string>

#include "pads/pad_button.h"
#include "platform/modules.h"

namespace brikko {

// One thing a pad did. `pad` tells the pads apart for as long as they are plugged in.
struct PadEvent {
    enum class Kind { Plugged, Unplugged, ButtonDown, ButtonUp, StickX };
    Kind kind = Kind::Plugged;
    int pad = -1;
    PadButton button = PadButton::A; // ButtonDown, ButtonUp
    int stickX = 0;                  // StickX: the left stick, -32768 (left) to 32767 (right)
};

class PadSource {
public:
    virtual ~PadSource() = default;

    // Starts the controller layer; false when it cannot, and then nothing else is asked. Pads
    // plugged in before the start are reported as plugged in.
    virtual bool start() = 0;
    // What happened since the last call, one event at a time; nothing once all is told. Only
    // pads the layer can play are reported; only the buttons and stick PadKeys knows.
    virtual std::optional<PadEvent> nextEvent() = 0;
    // Opens a pad reported plugged in, so that its buttons and stick are reported; false when
    // it cannot be opened.
    virtual bool open(int pad) = 0;
    virtual void close(int pad) = 0;
    // The device node an open pad is read from, to wake up for its input; empty when it has
    // none (a virtual pad).
    virtual std::string deviceNode(int pad) const = 0;
};

// The pads module: its file and its one entry, which makes the source on SDL. What fails in it
// (SDL's controller layer that will not start, a pad that will not open) is said through
// `log`, which outlives the source; null, said through `log`, when it cannot be made.
inline constexpr char kPadsModuleName[] = "brikko-pads.so";
inline constexpr char kPadsModuleEntry[] = "brikko_make_pads";
using MakePadsEntry = PadSource* (*)(ModuleLog* log);

} // namespace brikko
