#pragma once
// The game pads SDL's game-controller layer knows: the joysticks it has a mapping for.

#include <map>

#include "pads/pad_source.h"

struct _SDL_GameController;

namespace brikko {

class SdlPadSource final : public PadSource {
public:
    // What fails is said through `log`, when given.
    explicit SdlPadSource(ModuleLog* log = nullptr) : log_(log) {}
    // Closes the pads still open and lets go of the controller layer.
    ~SdlPadSource() override;
    SdlPadSource(const SdlPadSource&) = delete;
    SdlPadSource& operator=(const SdlPadSource&) = delete;

    bool start() override;
    std::optional<PadEvent> nextEvent() override;
    bool open(int pad) override;
    void close(int pad) override;
    std::string deviceNode(int pad) const override;

private:
    void failed(const std::string& reason) const;

    ModuleLog* log_;
    bool started_ = false;
    std::map<int, _SDL_GameController*> open_; // by SDL's instance id
};

} // namespace brikko
