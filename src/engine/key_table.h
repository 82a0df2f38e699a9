#pragma once
// The game's key table: every command a key gives, with its name, its text and the keys the
// game has always given it. The engine plays the keys it is given (GameEngine::SetKeys), these
// unless the player chose others.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/virtual_keys.h"

namespace brikko {

enum class KeyCommand : std::uint8_t {
    MoveLeft,
    MoveRight,
    Turn,
    Drop,
    NewGameOrPause, // a new game without one, the pause in one
    Pause,
    NewGame,
    Save,
    Load,
    Table,
    MusicFile,
    Music,
    Effects,
    Quit,
    BossOptions,
    Reset,
    Boss,
    Help,
};
inline constexpr std::size_t kKeyCommandCount = 18;
// A command has up to two keys; 0 is no key.
inline constexpr std::size_t kKeysPerCommand = 2;
using CommandKeys = std::array<std::uint16_t, kKeysPerCommand>;

struct KeyTableRow {
    KeyCommand command;
    std::string_view name; // stable, for files: lowerCamelCase
    std::string_view text; // what the player reads
    CommandKeys keys;      // the game's own keys
};

inline constexpr std::array<KeyTableRow, kKeyCommandCount> kKeyTable{{
    {KeyCommand::MoveLeft, "moveLeft", "Move left", {vk::Left, 0}},
    {KeyCommand::MoveRight, "moveRight", "Move right", {vk::Right, 0}},
    {KeyCommand::Turn, "turn", "Turn", {vk::Up, 0}},
    {KeyCommand::Drop, "drop", "Drop", {vk::Space, vk::Down}},
    {KeyCommand::NewGameOrPause, "newGameOrPause", "New game or pause", {vk::Return, 0}},
    {KeyCommand::Pause, "pause", "Pause", {vk::F5, 0}},
    {KeyCommand::NewGame, "newGame", "New game", {vk::F4, 0}},
    {KeyCommand::Save, "save", "Save game", {vk::F2, 0}},
    {KeyCommand::Load, "load", "Load game", {vk::F3, 0}},
    {KeyCommand::Table, "table", "Record table", {vk::F6, 0}},
    {KeyCommand::MusicFile, "musicFile", "Music from a file", {vk::F7, 0}},
    {KeyCommand::Music, "music", "Music on/off", {vk::F9, 0}},
    {KeyCommand::Effects, "effects", "Sound effects on/off", {vk::F8, 0}},
    {KeyCommand::Quit, "quit", "Quit", {vk::F10, 0}},
    {KeyCommand::BossOptions, "bossOptions", "Boss options", {vk::F11, 0}},
    {KeyCommand::Reset, "reset", "Reset game", {vk::F12, 0}},
    {KeyCommand::Boss, "boss", "Boss", {vk::Back, 0}},
    {KeyCommand::Help, "help", "Help", {vk::F1, 0}},
}};

constexpr std::size_t CommandIndex(KeyCommand command) {
    return static_cast<std::size_t>(command);
}

// The keys of every command, by CommandIndex.
using KeyBindings = std::array<CommandKeys, kKeyCommandCount>;

constexpr KeyBindings OriginalKeys() {
    KeyBindings keys{};
    for (const KeyTableRow& row : kKeyTable) keys[CommandIndex(row.command)] = row.keys;
    return keys;
}

// The command `key` gives under `keys`; none for 0 and for a key of no command.
constexpr std::optional<KeyCommand> CommandOf(const KeyBindings& keys, std::uint16_t key) {
    if (key == 0) return std::nullopt;
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (const std::uint16_t bound : keys[i])
            if (bound == key) return static_cast<KeyCommand>(i);
    return std::nullopt;
}

namespace key_table_checks {

constexpr bool rowsInOrder() {
    for (std::size_t i = 0; i < kKeyTable.size(); ++i)
        if (CommandIndex(kKeyTable[i].command) != i) return false;
    return true;
}

// No key of the game's own table gives two commands.
constexpr bool keysOnce() {
    const KeyBindings keys = OriginalKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (const std::uint16_t key : keys[i])
            if (key != 0 && CommandOf(keys, key) != static_cast<KeyCommand>(i)) return false;
    return true;
}

static_assert(rowsInOrder(), "the rows of the key table follow KeyCommand");
static_assert(keysOnce(), "each key of the key table gives one command");

} // namespace key_table_checks

} // namespace brikko
