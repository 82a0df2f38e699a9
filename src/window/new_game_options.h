#pragma once
// The new-game options as the engine reads them: the controls of the new-game dialog, or, until
// that dialog exists, the values it starts with.

#include "engine/ports.h"

namespace brikko {

class TfmNew;

class DialogOptions final : public NewGameOptions {
public:
    void setDialog(TfmNew* dialog) { dialog_ = dialog; }

    std::int32_t LevelIndex() const override;
    bool Checked(Option option) const override;
    void SetChecked(Option option, bool checked) override;
    bool RndColorEnabled() const override;
    void SetRndColorEnabled(bool enabled) override;

private:
    TfmNew* dialog_ = nullptr;
};

} // namespace brikko
