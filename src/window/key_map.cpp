/*
 * Reads, changes and writes the player's controls: up to two keys for a command, and at most one
 * command for a pad button. Loading starts from a fresh Controls, lays the preference rows over it
 * and then undoes any key two commands share; a damaged row costs a warning and not the whole
 * load. The assign functions refuse a key or button that another command holds and report that
 * command, so the caller has to free it first. Saving names only what differs from the tables' own
 * controls. Throughout, a key of 0 means an empty place.
 */
#include "window/key_map.h"

#include <QStringList>
#include <vector>

#include "platform/qt/text.h"
#include "platform/qt/virtual_key.h"

namespace brikko {

namespace {

// The group keeps key rows and pad rows apart, even where a command and a pad button have the same
// name.
const QString kKeysGroup = QStringLiteral("keys/");
const QString kPadsGroup = QStringLiteral("pads/");
const QString kNoCommand = QStringLiteral("none");

QString rowName(const QString& group, std::string_view name) {
    // The length is passed along because a string_view need not end in a zero byte.
    return group + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString keysRow(KeyCommand command) {
    return rowName(kKeysGroup, kKeyTable[CommandIndex(command)].name);
}

QString padsRow(PadButton button) {
    return rowName(kPadsGroup, kPadButtons[padButtonIndex(button)].name);
}

std::optional<KeyCommand> commandOfName(const QString& name) {
    // The match is exact, capitals included; loadControls trims the text before asking.
    for (const KeyTableRow& row : kKeyTable)
        if (name == QLatin1String(row.name.data(), qsizetype(row.name.size()))) return row.command;
    return std::nullopt;
}

// A command's keys from the names of its row; nothing when the row is damaged, with the reason.
std::optional<CommandKeys> keysOfRow(const QStringList& names, QString& reason) {
    if (names.isEmpty() || names.size() > qsizetype(kKeysPerCommand)) {
        reason = QStringLiteral("names %1 keys, where a command has one or two").arg(names.size());
        return std::nullopt;
    }
    // Starts as zeros, so a row with one name leaves the second place empty. One bad name rejects
    // the whole row, and the command doesn't end up with half of it.
    CommandKeys keys{};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const std::optional<std::uint16_t> key = virtualKeyOfName(names[i]);
        if (!key || !assignableKey(*key)) {
            reason = QStringLiteral("\"%1\" is not a key a command can have").arg(names[i]);
            return std::nullopt;
        }
        keys[std::size_t(i)] = *key;
    }
    // A single name can't trip this: the second place is then 0, and assignableKey has already
    // refused 0 for the first.
    if (keys[0] == keys[1]) {
        reason = QStringLiteral("names one key twice");
        return std::nullopt;
    }
    return keys;
}

// Two commands sharing a key: the one the file changed goes back to the game's own keys (the
// later one when both were changed), until no key gives two commands. The game's own table has
// no shared key, so this ends.
void settleSharedKeys(KeyBindings& keys, const QString& fileName) {
    const KeyBindings original = OriginalKeys();
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < keys.size() && !changed; ++i) {
            for (const std::uint16_t key : keys[i]) {
                const std::optional<KeyCommand> first = CommandOf(keys, key);
                if (!first || CommandIndex(*first) == i) continue;
                const std::size_t other = CommandIndex(*first);
                // If commands 2 and 5 share a key, 5 goes back when it differs from its own keys,
                // otherwise 2 does. One of them must differ, since the original table shares
                // nothing.
                const std::size_t back = keys[i] != original[i] ? i : other;
                qCWarning(lcPreferences, "%s: %s and %s share the key %s; %s has the game's own",
                          qUtf8Printable(fileName), qUtf8Printable(keysRow(KeyCommand(other))),
                          qUtf8Printable(keysRow(KeyCommand(i))),
                          qUtf8Printable(virtualKeyName(key)),
                          qUtf8Printable(keysRow(KeyCommand(back))));
                keys[back] = original[back];
                // The search starts over from the first command, because the keys just put back
                // may clash with a command already passed.
                changed = true;
                break;
            }
        }
    }
}

} // namespace

// 0 is refused because it marks an empty place. A key without a name is refused because preference
// rows hold keys by name and could not bring it back.
bool assignableKey(std::uint16_t key) {
    if (key == 0 || key == vk::Shift || key == vk::Control || key == vk::Menu || key == vk::Escape)
        return false;
    return !virtualKeyName(key).isEmpty();
}

// Both refusals return before anything is changed, so on NotAKey or Taken the controls are as they
// were.
Assignment assignKey(Controls& controls, KeyCommand command, std::size_t slot, std::uint16_t key) {
    if (!assignableKey(key) || slot >= kKeysPerCommand)
        return {Assignment::Result::NotAKey, std::nullopt};
    const std::optional<KeyCommand> owner = CommandOf(controls.keys, key);
    CommandKeys& keys = controls.keys[CommandIndex(command)];
    if (owner && *owner != command) return {Assignment::Result::Taken, owner};
    if (owner == command) {
        // The command's other key moves into this place: a key is never given twice.
        const std::size_t other = keys[0] == key ? 0 : 1;
        // Here `other` is the place the key has now. With keys {A, B}, giving B to place 0 yields
        // {B, A}; giving it to place 1 changes nothing.
        if (other != slot) std::swap(keys[0], keys[1]);
    } else {
        keys[slot] = key;
    }
    // A lone key belongs in the first place. Giving A to place 1 of {A, 0} makes {0, A} above, and
    // this turns it back into {A, 0}.
    if (keys[0] == 0) std::swap(keys[0], keys[1]);
    return {Assignment::Result::Given, command};
}

// A button has one command, but a command may have several buttons, so its earlier ones stay.
// Giving a button to the command it already has succeeds and changes nothing.
Assignment assignPadButton(Controls& controls, KeyCommand command, PadButton button) {
    std::optional<KeyCommand>& owner = controls.pads[padButtonIndex(button)];
    if (owner && *owner != command) return {Assignment::Result::Taken, owner};
    owner = command;
    return {Assignment::Result::Given, command};
}

void clearSecondKey(Controls& controls, KeyCommand command) {
    // Only the second place is emptied. The first key stays, as keysOfRow would reject a row
    // without any names.
    controls.keys[CommandIndex(command)][1] = 0;
}

void clearPadButtons(Controls& controls, KeyCommand command) {
    for (std::optional<KeyCommand>& owner : controls.pads)
        if (owner == command) owner.reset();
}

QString keysText(const CommandKeys& keys) {
    QStringList texts;
    for (const std::uint16_t key : keys)
        if (key != 0) texts << virtualKeyText(key);
    return texts.join(QStringLiteral(", "));
}

QString padButtonsText(const Controls& controls, KeyCommand command) {
    QStringList texts;
    for (const PadButtonRow& row : kPadButtons)
        if (controls.pads[padButtonIndex(row.button)] == command) texts << qs(row.text);
    return texts.join(QStringLiteral(", "));
}

Controls loadControls(const Preferences& preferences) {
    Controls controls;
    const QString& fileName = preferences.fileName();
    for (const KeyTableRow& row : kKeyTable) {
        const std::optional<QStringList> names = preferences.row(keysRow(row.command));
        // A missing row and a damaged one both leave the command's entry as the fresh Controls has
        // it.
        if (!names) continue;
        QString reason;
        if (const std::optional<CommandKeys> keys = keysOfRow(*names, reason)) {
            controls.keys[CommandIndex(row.command)] = *keys;
        } else {
            qCWarning(lcPreferences, "%s: %s %s; it has the game's own keys",
                      qUtf8Printable(fileName), qUtf8Printable(keysRow(row.command)),
                      qUtf8Printable(reason));
        }
    }
    // This has to wait until all key rows are in. When a file swaps the keys of two commands, they
    // share a key after the first row and no longer do after the second.
    settleSharedKeys(controls.keys, fileName);
    for (const PadButtonRow& row : kPadButtons) {
        const std::optional<QStringList> names = preferences.row(padsRow(row.button));
        if (!names) continue;
        // Several names are joined into one text, so such a row is judged as a whole and not by
        // its first name.
        const QString name = names->join(QStringLiteral(", ")).trimmed();
        if (name == kNoCommand) {
            // "none" takes the button's command away, while a missing row lets the button keep the
            // one it started with.
            controls.pads[padButtonIndex(row.button)].reset();
        } else if (const std::optional<KeyCommand> command = commandOfName(name)) {
            controls.pads[padButtonIndex(row.button)] = command;
        } else {
            qCWarning(lcPreferences, "%s: %s is \"%s\", which is no command; it gives its own",
                      qUtf8Printable(fileName), qUtf8Printable(padsRow(row.button)),
                      qUtf8Printable(name));
        }
    }
    return controls;
}

Preferences::SaveResult saveControls(Preferences& preferences, const Controls& controls) {
    std::vector<Preferences::Row> rows;
    for (const KeyTableRow& row : kKeyTable) {
        const CommandKeys& keys = controls.keys[CommandIndex(row.command)];
        std::optional<QStringList> names;
        // The comparison includes the order, so a command's own two keys in reverse count as a
        // change and are written out.
        if (keys != row.keys) {
            names.emplace();
            for (const std::uint16_t key : keys)
                if (key != 0) names->append(virtualKeyName(key));
        }
        // Unchanged commands are passed on too, with no names, so setRows hears about each row in
        // one call.
        rows.emplace_back(keysRow(row.command), names);
    }
    for (const PadButtonRow& row : kPadButtons) {
        const std::optional<KeyCommand> command = controls.pads[padButtonIndex(row.button)];
        std::optional<QStringList> name;
        // A button without a command differs from a table row that has one and is written as
        // "none", which loadControls reads back as no command.
        if (command != row.command)
            name = QStringList{command ? qs(kKeyTable[CommandIndex(*command)].name) : kNoCommand};
        rows.emplace_back(padsRow(row.button), name);
    }
    return preferences.setRows(rows);
}

} // namespace brikko
