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

std::uint16_t gameKeyOf(PadButton button) {
    switch (button) {
    case PadButton::A:
    case PadButton::DpadUp:
        return vk::Up;
    case PadButton::B:
    case PadButton::DpadDown:
        return vk::Space;
    case PadButton::DpadLeft:
        return vk::Left;
    case PadButton::DpadRight:
        return vk::Right;
    case PadButton::Start:
        return vk::F5;
    case PadButton::Back:
        return vk::F4;
    case PadButton::Guide:
        return vk::Back;
    }
    return 0;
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

bool repeatsWhenHeld(std::uint16_t key) {
    return key == vk::Left || key == vk::Right || key == vk::Up || key == vk::Down ||
           key == vk::Space;
}

PadKeys::PadKeys(PadKeyTarget& target, KeyRepeat repeat) : target_(target), repeat_(repeat) {}

void PadKeys::buttonDown(int pad, PadButton button, std::int64_t nowMs) {
    const Holder holder{pad, holderOf(button)};
    if (held_.count(holder)) return;
    // The key is chosen at the press, so its release goes with it even if a dialog opened or
    // closed in between.
    const std::uint16_t key = target_.dialogOpen() ? dialogKeyOf(button) : gameKeyOf(button);
    if (key != 0) press(holder, key, nowMs);
}

void PadKeys::buttonUp(int pad, PadButton button) {
    release({pad, holderOf(button)});
}

void PadKeys::stickX(int pad, int value, std::int64_t nowMs) {
    const Holder left{pad, kStickLeftHolder}, right{pad, kStickRightHolder};
    if (held_.count(left) && value >= -kStickRelease) release(left);
    if (held_.count(right) && value <= kStickRelease) release(right);
    if (value <= -kStickPress && !held_.count(left)) press(left, vk::Left, nowMs);
    if (value >= kStickPress && !held_.count(right)) press(right, vk::Right, nowMs);
}

// A key sent to the target may open a dialog whose event loop brings more pad input; the lists
// are therefore never walked while keys are sent.
void PadKeys::padRemoved(int pad) {
    std::vector<Holder> holders;
    for (const auto& [holder, key] : held_)
        if (holder.first == pad) holders.push_back(holder);
    for (const Holder& holder : holders) release(holder);
}

void PadKeys::press(Holder holder, std::uint16_t key, std::int64_t nowMs) {
    held_[holder] = key;
    HeldKey& held = keys_[key];
    if (++held.holders > 1) return; // already down through another button or the stick
    if (repeatsWhenHeld(key)) held.repeatAt = nowMs + repeat_.delayMs;
    target_.keyDown(key, false);
}

void PadKeys::release(Holder holder) {
    const auto found = held_.find(holder);
    if (found == held_.end()) return;
    const std::uint16_t key = found->second;
    held_.erase(found);
    const auto held = keys_.find(key);
    if (held == keys_.end() || --held->second.holders > 0) return;
    keys_.erase(held);
    target_.keyUp(key);
}

void PadKeys::repeatDue(std::int64_t nowMs) {
    std::vector<std::uint16_t> due;
    for (auto& [key, held] : keys_) {
        if (!held.repeatAt || *held.repeatAt > nowMs) continue;
        // A late wake-up repeats once, as a busy keyboard does, and the next one is an interval
        // from now.
        held.repeatAt = nowMs + repeat_.intervalMs;
        due.push_back(key);
    }
    for (const std::uint16_t key : due)
        if (keys_.count(key)) target_.keyDown(key, true);
}

std::optional<std::int64_t> PadKeys::nextRepeat() const {
    std::optional<std::int64_t> next;
    for (const auto& [key, held] : keys_)
        if (held.repeatAt && (!next || *held.repeatAt < *next)) next = held.repeatAt;
    return next;
}

} // namespace brikko
