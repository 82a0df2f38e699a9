#include "pads/pad_keys.h"

#include <vector>

#include "engine/game_engine.h"
#include "platform/virtual_keys.h"

namespace brikko {

namespace {

// Holder numbers: a button's own number, the stick's two directions after them.
constexpr int kStickLeftHolder = 100;
constexpr int kStickRightHolder = 101;

int holderOf(PadButton button) {
    return static_cast<int>(button);
}

} // namespace

void pauseForUnpluggedPad(GameEngine& engine) {
    const GameState& game = engine.State();
    if (game.InGame && !game.Paused) engine.sbPauseClick();
}

std::uint16_t gameKeyOf(PadButton button, const KeyBindings& keys, const PadBindings& pads) {
    const std::optional<KeyCommand> command = pads[padButtonIndex(button)];
    return command ? keys[CommandIndex(*command)][0] : 0;
}

std::uint16_t dialogKeyOf(PadButton button) {
    switch (button) {
    case PadButton::A:
        return vk::Return;
    case PadButton::B:
        return vk::Escape;
    case PadButton::DpadUp:
        return vk::Up;
    case PadButton::DpadDown:
        return vk::Down;
    case PadButton::DpadLeft:
        return vk::Left;
    case PadButton::DpadRight:
        return vk::Right;
    case PadButton::Back:
    case PadButton::Guide:
    case PadButton::Start:
        break;
    }
    return 0;
}

bool repeatsWhenHeld(KeyCommand command) {
    return command == KeyCommand::MoveLeft || command == KeyCommand::MoveRight ||
           command == KeyCommand::Turn || command == KeyCommand::Drop;
}

namespace {

// The arrows of a dialog repeat, as the keyboard's do.
bool repeatsInADialog(std::uint16_t key) {
    return key == vk::Left || key == vk::Right || key == vk::Up || key == vk::Down;
}

} // namespace

PadKeys::PadKeys(PadKeyTarget& target, KeyRepeat repeat) : target_(target), repeat_(repeat) {}

void PadKeys::buttonDown(int pad, PadButton button, std::int64_t nowMs) {
    const Holder holder{pad, holderOf(button)};
    if (held_.count(holder)) return;
    if (target_.takeButton(button)) return;
    // The key is chosen at the press, so its release goes with it even if a dialog opened or
    // closed in between.
    if (target_.dialogOpen()) {
        const std::uint16_t key = dialogKeyOf(button);
        if (key != 0) press(holder, key, repeatsInADialog(key), nowMs);
        return;
    }
    const std::optional<KeyCommand> command = pads_[padButtonIndex(button)];
    const std::uint16_t key = gameKeyOf(button, keys_, pads_);
    if (key != 0) press(holder, key, repeatsWhenHeld(*command), nowMs);
}

void PadKeys::buttonUp(int pad, PadButton button) {
    release({pad, holderOf(button)});
}

void PadKeys::stickX(int pad, int value, std::int64_t nowMs) {
    const Holder left{pad, kStickLeftHolder}, right{pad, kStickRightHolder};
    if (held_.count(left) && value >= -kStickRelease) release(left);
    if (held_.count(right) && value <= kStickRelease) release(right);
    const std::uint16_t leftKey = keys_[CommandIndex(KeyCommand::MoveLeft)][0];
    const std::uint16_t rightKey = keys_[CommandIndex(KeyCommand::MoveRight)][0];
    if (value <= -kStickPress && !held_.count(left) && leftKey) press(left, leftKey, true, nowMs);
    if (value >= kStickPress && !held_.count(right) && rightKey)
        press(right, rightKey, true, nowMs);
}

// A key sent to the target may open a dialog whose event loop brings more pad input; the lists
// are therefore never walked while keys are sent.
void PadKeys::padRemoved(int pad) {
    std::vector<Holder> holders;
    for (const auto& [holder, key] : held_)
        if (holder.first == pad) holders.push_back(holder);
    for (const Holder& holder : holders) release(holder);
}

void PadKeys::setBindings(const KeyBindings& keys, const PadBindings& pads) {
    keys_ = keys;
    pads_ = pads;
}

void PadKeys::press(Holder holder, std::uint16_t key, bool repeats, std::int64_t nowMs) {
    held_[holder] = key;
    HeldKey& held = down_[key];
    if (++held.holders > 1) return; // already down through another button or the stick
    if (repeats) held.repeatAt = nowMs + repeat_.delayMs;
    target_.keyDown(key, false);
}

void PadKeys::release(Holder holder) {
    const auto found = held_.find(holder);
    if (found == held_.end()) return;
    const std::uint16_t key = found->second;
    held_.erase(found);
    const auto held = down_.find(key);
    if (held == down_.end() || --held->second.holders > 0) return;
    down_.erase(held);
    target_.keyUp(key);
}

void PadKeys::repeatDue(std::int64_t nowMs) {
    std::vector<std::uint16_t> due;
    for (auto& [key, held] : down_) {
        if (!held.repeatAt || *held.repeatAt > nowMs) continue;
        // A late wake-up repeats once, as a busy keyboard does, and the next one is an interval
        // from now.
        held.repeatAt = nowMs + repeat_.intervalMs;
        due.push_back(key);
    }
    for (const std::uint16_t key : due)
        if (down_.count(key)) target_.keyDown(key, true);
}

std::optional<std::int64_t> PadKeys::nextRepeat() const {
    std::optional<std::int64_t> next;
    for (const auto& [key, held] : down_)
        if (held.repeatAt && (!next || *held.repeatAt < *next)) next = held.repeatAt;
    return next;
}

} // namespace brikko
