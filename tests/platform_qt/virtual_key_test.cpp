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
