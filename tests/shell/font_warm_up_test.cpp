// The fonts' warm-up thread: it gives up when the program ends before its application exists,
// and fills Qt's font database while the main thread already asks for the same faces, as the
// game window's controls do. Under ThreadSanitizer this is where its thread meets the main one.

#include <QFontInfo>
#include <gtest/gtest.h>

#include "platform/qt/fonts.h"
#include "platform_qt/qt_app.h"
#include "shell/font_warm_up.h"

namespace brikko {
namespace {

// A thread that went on waiting for the application would hang the destructor, and the test
// with it until ctest's time-out.
TEST(FontWarmUp, GivesUpWhenTheProgramEndsBeforeItsApplication) {
    FontWarmUp fonts;
}

TEST(FontWarmUp, TheMainThreadGetsTheSameFacesWhileTheThreadFillsTheDatabase) {
    FontWarmUp fonts;
    testing::qtApp();
    fonts.applicationReady();
    const QFont arial = arialFont(10, Bold);
    const QFont dialogs = msSansSerifFont(8);
    EXPECT_TRUE(arial.bold());
    EXPECT_EQ(arial.pointSize(), 10);
    EXPECT_FALSE(QFontInfo(arial).family().isEmpty());
    EXPECT_EQ(dialogs.pointSize(), 8);
    EXPECT_FALSE(QFontInfo(dialogs).family().isEmpty());
}

} // namespace
} // namespace brikko
