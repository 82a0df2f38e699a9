#include "platform/qt/virtual_key.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace brikko {
namespace {

struct KeyCase {
    int qtKey;
    bool keypad;
    uint16_t code;
};

TEST(VirtualKey, QtKeysMapToWindowsCodes) {
    const KeyCase cases[] = {
        {Qt::Key_Backspace, false, 8}, {Qt::Key_Return, false, 13}, {Qt::Key_Enter, true, 13},
        {Qt::Key_Space, false, 32},    {Qt::Key_Left, false, 37},   {Qt::Key_Up, false, 38},
        {Qt::Key_Right, false, 39},    {Qt::Key_Down, false, 40},   {Qt::Key_A, false, 65},
        {Qt::Key_Y, false, 89},        {Qt::Key_Z, false, 90},      {Qt::Key_F1, false, 112},
        {Qt::Key_F10, false, 121},     {Qt::Key_F12, false, 123},   {Qt::Key_Escape, false, 27},
        {Qt::Key_0, false, 48},        {Qt::Key_9, true, 105},      {Qt::Key_Alt, false, 18},
        {Qt::Key_F13, false, 0},       {Qt::Key_Eacute, false, 0},  {Qt::Key_unknown, false, 0},
    };
    for (const KeyCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey,
                              c.keypad ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(virtualKey(event), c.code) << "Qt key 0x" << std::hex << c.qtKey;
    }
}

TEST(VirtualKey, LettersOfANonLatinLayoutTakeTheCodeOfTheUsLetterOnTheirKey) {
    struct Case {
        char16_t letter;  // what the layout gives, upper case as Qt reports it
        quint32 scanCode; // the key, as X11 numbers it
        uint16_t code;
    } cases[] = {
        // A Russian keyboard, row by row: Q to P, A to L, Z to M.
        {u'Й', 24, 'Q'}, {u'Ц', 25, 'W'}, {u'У', 26, 'E'}, {u'К', 27, 'R'}, {u'Е', 28, 'T'},
        {u'Н', 29, 'Y'}, {u'Г', 30, 'U'}, {u'Ш', 31, 'I'}, {u'Щ', 32, 'O'}, {u'З', 33, 'P'},
        {u'Ф', 38, 'A'}, {u'Ы', 39, 'S'}, {u'В', 40, 'D'}, {u'А', 41, 'F'}, {u'П', 42, 'G'},
        {u'Р', 43, 'H'}, {u'О', 44, 'J'}, {u'Л', 45, 'K'}, {u'Д', 46, 'L'}, {u'Я', 52, 'Z'},
        {u'Ч', 53, 'X'}, {u'С', 54, 'C'}, {u'М', 55, 'V'}, {u'И', 56, 'B'}, {u'Т', 57, 'N'},
        {u'Ь', 58, 'M'}, {u'Ξ', 44, 'J'}, // Greek
        {u'Х', 34, 0},                    // a letter on a key that has no letter on a US keyboard
        {u'Ж', 47, 0},
    };
    for (const Case& c : cases) {
        const QString text(QChar(c.letter).toLower());
        const QKeyEvent event(QEvent::KeyPress, c.letter, Qt::NoModifier, c.scanCode, 0, 0, text);
        EXPECT_EQ(virtualKey(event), c.code) << "key " << c.scanCode;
    }

    // A Latin layout keeps its own letters, wherever they are: the French A on the US Q key.
    const QKeyEvent frenchA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 24, 0x61, 0, "a");
    EXPECT_EQ(virtualKey(frenchA), 'A');
    // And what is no letter stays without a code: the French comma on the US M key.
    const QKeyEvent frenchComma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, 58, 0x2c, 0, ",");
    EXPECT_EQ(virtualKey(frenchComma), 0);
}

TEST(VirtualKey, AltIsTheOnlyModifierReported) {
    const QKeyEvent altEnter(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    const QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(altHeld(altEnter));
    EXPECT_FALSE(altHeld(shiftEnter));
    EXPECT_EQ(virtualKey(shiftEnter), 13);
}

TEST(VirtualKey, AutoRepeatReleasesAreDroppedAndRepeatedPressesKept) {
    const auto event = [](QEvent::Type type, bool repeat) {
        return QKeyEvent(type, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
    };
    EXPECT_TRUE(isDeliveredKeyEvent(event(QEvent::KeyPress, false)));
    EXPECT_TRUE(isDeliveredKeyEvent(event(QEvent::KeyPress, true)));
    EXPECT_FALSE(isDeliveredKeyEvent(event(QEvent::KeyRelease, true)));
    EXPECT_TRUE(isDeliveredKeyEvent(event(QEvent::KeyRelease, false)));
}

} // namespace
} // namespace brikko
