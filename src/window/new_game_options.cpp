/*
 * Answers the engine's questions about the new-game options from the dialog's controls once a
 * dialog is set, and from fixed starting values before that. Checkbox reads and writes first
 * translate the engine's option into the dialog's own. Writes made without a dialog are dropped,
 * so the starting values hold until one is set.
 */
#include "window/new_game_options.h"

#include <QCheckBox>

#include "window/new_game_dialog.h"

namespace brikko {

namespace {

NewGameOption DialogOption(Option option) {
    switch (option) {
    case Option::cbNext:
        return NewGameOption::Next;
    case Option::cbColors:
        return NewGameOption::Colors;
    case Option::cbRndColor:
        return NewGameOption::RndColor;
    case Option::cbDownKey:
        return NewGameOption::DownKey;
    case Option::cbSuper:
        return NewGameOption::Super;
    case Option::cbRules:
        return NewGameOption::Rules;
    }
    // Reached only when no case matches; such a value is treated as Next.
    return NewGameOption::Next;
}

// The dialog's state when the program starts.
bool StartChecked(Option option) {
    return option == Option::cbNext || option == Option::cbColors || option == Option::cbRules;
}

} // namespace

std::int32_t DialogOptions::LevelIndex() const {
    return dialog_ ? dialog_->levelIndex() : 0;
}

bool DialogOptions::Checked(Option option) const {
    return dialog_ ? dialog_->isChecked(DialogOption(option)) : StartChecked(option);
}

void DialogOptions::SetChecked(Option option, bool checked) {
    if (dialog_) dialog_->setChecked(DialogOption(option), checked);
}

bool DialogOptions::RndColorEnabled() const {
    return dialog_ ? dialog_->rndColorEnabled() : true;
}

void DialogOptions::SetRndColorEnabled(bool enabled) {
    if (dialog_) dialog_->cbRndColor->setEnabled(enabled);
}

} // namespace brikko
