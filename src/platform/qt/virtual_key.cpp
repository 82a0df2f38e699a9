#include "platform/qt/virtual_key.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <string_view>

namespace brikko {

namespace {

// The letter keys by their place on a US keyboard, as X11 and Wayland number the keys (the
// kernel's key code + 8): each row's letters from left to right, from the given key on.
struct LetterRow {
    quint32 firstKey;
    const char* letters;
};
constexpr LetterRow kUsLetterRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

uint16_t usLetterAt(quint32 nativeScanCode) {
    for (const LetterRow& row : kUsLetterRows) {
        const std::string_view letters = row.letters;
        if (nativeScanCode >= row.firstKey && nativeScanCode - row.firstKey < letters.size())
            return uint16_t(letters[nativeScanCode - row.firstKey]);
    }
    return 0;
}

} // namespace

uint16_t virtualKey(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return uint16_t('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return uint16_t((keypad ? vk::Numpad0 : '0') + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return uint16_t(vk::F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Return;
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
        return vk::Menu;
    case Qt::Key_Pause:
        return vk::Pause;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_PageUp:
        return vk::Prior;
    case Qt::Key_PageDown:
        return vk::Next;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Insert:
        return vk::Insert;
    case Qt::Key_Delete:
        return vk::Delete;
    default:
        return 0;
    }
}

uint16_t virtualKey(const QKeyEvent& event) {
    const uint16_t code = virtualKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
    if (code != 0) return code;
    // On a non-Latin layout (Russian, Greek, ...) Windows gives a letter key the code of the US
    // letter in its place, so the letter codes can be typed whatever the layout.
    const int key = event.key();
    if (key > 0 && key <= 0xFFFF && QChar(char16_t(key)).isLetter())
        return usLetterAt(event.nativeScanCode());
    return 0;
}

QKeyCombination qtKeyOf(uint16_t key) {
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9)
        return QKeyCombination(Qt::KeypadModifier, Qt::Key(Qt::Key_0 + (key - vk::Numpad0)));
    if (key >= 'A' && key <= 'Z') return QKeyCombination(Qt::Key(Qt::Key_A + (key - 'A')));
    if (key >= '0' && key <= '9') return QKeyCombination(Qt::Key(Qt::Key_0 + (key - '0')));
    if (key >= vk::F1 && key <= vk::F12)
        return QKeyCombination(Qt::Key(Qt::Key_F1 + (key - vk::F1)));
    // The other keys virtualKey knows, each from the first Qt key that gives it.
    static constexpr Qt::Key kOthers[] = {
        Qt::Key_Backspace, Qt::Key_Tab,   Qt::Key_Return, Qt::Key_Shift,  Qt::Key_Control,
        Qt::Key_Alt,       Qt::Key_Pause, Qt::Key_Escape, Qt::Key_Space,  Qt::Key_PageUp,
        Qt::Key_PageDown,  Qt::Key_End,   Qt::Key_Home,   Qt::Key_Left,   Qt::Key_Up,
        Qt::Key_Right,     Qt::Key_Down,  Qt::Key_Insert, Qt::Key_Delete,
    };
    for (const Qt::Key qtKey : kOthers)
        if (key != 0 && virtualKey(qtKey) == key) return QKeyCombination(qtKey);
    return QKeyCombination(Qt::Key_unknown);
}

QString virtualKeyName(uint16_t key) {
    const QKeyCombination combination = qtKeyOf(key);
    if (combination.key() == Qt::Key_unknown) return {};
    return QKeySequence(combination).toString(QKeySequence::PortableText);
}

std::optional<uint16_t> virtualKeyOfName(const QString& name) {
    const QKeySequence sequence =
        QKeySequence::fromString(name.trimmed(), QKeySequence::PortableText);
    if (sequence.count() != 1) return std::nullopt;
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier) return std::nullopt;
    const uint16_t key = virtualKey(combination.key(), modifiers == Qt::KeypadModifier);
    // Only a name as virtualKeyName writes it: "Num+A" or "Enter" are not names of a code.
    if (key == 0 || qtKeyOf(key) != combination) return std::nullopt;
    return key;
}

QString virtualKeyText(uint16_t key) {
    const QKeyCombination combination = qtKeyOf(key);
    if (combination.key() == Qt::Key_unknown) return {};
    return QKeySequence(combination).toString(QKeySequence::NativeText);
}

bool altHeld(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::AltModifier);
}

bool isDeliveredKeyEvent(const QKeyEvent& event) {
    return !(event.type() == QEvent::KeyRelease && event.isAutoRepeat());
}

} // namespace brikko
