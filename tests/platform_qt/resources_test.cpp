#include "qt_app.h"

#include "platform/qt/resources.h"

#include <QBitmap>
#include <QPixmap>
#include <gtest/gtest.h>

namespace brikko {
namespace {

TEST(Resources, HandCursorAndProgramIconComeFromTheProgramResources) {
    testing::qtApp();
    const QCursor hand = handCursor();
    ASSERT_EQ(hand.shape(), Qt::BitmapCursor) << "crhand.png is not in the program resources";
    EXPECT_EQ(hand.hotSpot(), QPoint(5, 1));
    EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));

    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull()) << "mainicon.ico is not in the program resources";
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
}

} // namespace
} // namespace brikko
