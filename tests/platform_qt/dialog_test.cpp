/*
 * Builds real dialogs, caption bars and fonts and checks what a player would meet: the painted
 * gradient, the space around the client area, closing, window states and dragging. Every test
 * calls testing::qtApp() before it makes a widget or font, since Qt needs its application object
 * first. Input goes straight to the widgets as synthetic events. The modal test has to queue its
 * steps before exec(), which returns only when the dialog ends.
 */
#include "qt_app.h"

#include "platform/qt/brikko_dialog.h"
#include "platform/qt/caption_bar.h"
#include "platform/qt/fonts.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace brikko {
namespace {

// Within a step of a smooth gradient.
void expectNear(QColor actual, QColor expected) {
    // Each channel may be off by up to 3, so a red of 252 still passes for 255; a pixel at the
    // edge of a gradient need not hold the exact end colour.
    EXPECT_NEAR(actual.red(), expected.red(), 3);
    EXPECT_NEAR(actual.green(), expected.green(), 3);
    EXPECT_NEAR(actual.blue(), expected.blue(), 3);
}

TEST(CaptionBar, GradientRunsFromTheCaptionColourToRed) {
    testing::qtApp();
    BrikkoDialog dialog(nullptr, QStringLiteral("Boss options"), QSize(279, 131),
                        CaptionStyle::BarWithoutCloseBox);
    TMSOfficeCaption* bar = dialog.captionBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Boss options"));
    EXPECT_EQ(bar->endColor(), QColor(255, 0, 0));
    EXPECT_TRUE(bar->captionFont().bold());
    EXPECT_TRUE(bar->captionFont().italic());
    EXPECT_EQ(bar->captionFont().pointSize(), 10);

    const QImage image = bar->grab().toImage();
    // grab() paints the bar without the dialog being shown. The image is measured in device
    // pixels, so 279 also assumes a scale factor of 1.
    ASSERT_EQ(image.width(), 279);
    // The top row holds no text.
    expectNear(image.pixelColor(0, 0), bar->startColor());
    expectNear(image.pixelColor(image.width() - 1, 0), QColor(255, 0, 0));
    // Column 279 / 2 = 139. The strict bounds on both sides rule out a bar filled flat with either
    // end colour.
    const QColor middle = image.pixelColor(image.width() / 2, 0);
    EXPECT_GT(middle.red(), bar->startColor().red());
    EXPECT_LT(middle.red(), 255);
}

// The size given to the constructor is that of the client area; the window grows around it to hold
// the caption and frame.
TEST(BrikkoDialog, ClientAreaLiesBelowTheCaptionBar) {
    testing::qtApp();
    BrikkoDialog framed(nullptr, QStringLiteral("New game"), QSize(301, 185),
                        CaptionStyle::BarWithCloseBox);
    EXPECT_EQ(framed.client()->size(), QSize(301, 185));
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row under the
    // bar.
    EXPECT_EQ(framed.client()->y(), framed.captionBar()->geometry().bottom() + 1);
    EXPECT_TRUE(framed.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(framed.captionBar()->hasCloseBox());

    // The system's plain title bar is ours too, so no window manager adds buttons to it.
    BrikkoDialog plain(nullptr, QStringLiteral("Slots"), QSize(200, 100), CaptionStyle::TitleOnly);
    ASSERT_NE(plain.captionBar(), nullptr);
    EXPECT_EQ(plain.captionBar()->text(), QStringLiteral("Slots"));
    EXPECT_FALSE(plain.captionBar()->hasCloseBox());
    EXPECT_TRUE(plain.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The client starts 1 pixel in and 21 down, and the frame takes 1 pixel at the right and
    // bottom: 1 + 200 + 1 = 202 wide, 21 + 100 + 1 = 122 high.
    EXPECT_EQ(plain.client()->geometry(), QRect(1, 21, 200, 100));
    EXPECT_EQ(plain.size(), QSize(202, 122));
    EXPECT_FALSE(plain.captionBar()->captionFont().italic());
    EXPECT_NE(plain.captionBar()->endColor(), QColor(255, 0, 0));
    // A title changed after construction has to reach the bar too, as a frameless window has no
    // other title to show it.
    plain.setWindowTitle(QStringLiteral("Load game"));
    EXPECT_EQ(plain.captionBar()->text(), QStringLiteral("Load game"));
}

TEST(BrikkoDialog, CloseBoxClosesAndEscapeOnlyWhereThereIsOne) {
    testing::qtApp();
    BrikkoDialog dialog(nullptr, QStringLiteral("About"), QSize(120, 80),
                        CaptionStyle::BarWithCloseBox);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    // The click is sent to the bar itself, so the position must be in the bar's own coordinates,
    // as closeBoxRect() is.
    QTest::mouseClick(dialog.captionBar(), Qt::LeftButton, {},
                      dialog.captionBar()->closeBoxRect().center());
    EXPECT_FALSE(dialog.isVisible());

    BrikkoDialog boss(nullptr, QStringLiteral("Boss"), QSize(120, 80),
                      CaptionStyle::BarWithoutCloseBox);
    boss.show();
    // The same key goes to both dialogs: without a close box it changes nothing, with one it
    // closes the dialog, which is first shown again after the click above.
    QTest::keyClick(&boss, Qt::Key_Escape);
    EXPECT_TRUE(boss.isVisible());
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// Whatever the window manager does with a modal dialog, its loop waits for the player: minimised
// alone, maximised or full screen, it goes back to its place. Minimised with the game window, it
// is away with the whole program, and comes back with it.
TEST(BrikkoDialog, AModalDialogTakenFromItsPlaceGoesBack) {
    testing::qtApp();
    QWidget game;
    game.setGeometry(100, 100, 251, 340);
    game.show();
    BrikkoDialog dialog(&game, QStringLiteral("Load game"), QSize(173, 211),
                        CaptionStyle::TitleOnly);
    // Results are only collected inside the callback and checked after exec(). A failed ASSERT in
    // there would leave the lambda before reject(), and the modal loop would never end.
    std::vector<Qt::WindowStates> after;
    const Qt::WindowState away[] = {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen};
    Qt::WindowStates withTheGame;
    Qt::WindowStates afterTheGame;
    // Queued now, run by the loop that exec() starts.
    QTimer::singleShot(0, [&] {
        for (const Qt::WindowState state : away) {
            dialog.setWindowState(state);
            // Lets pending events run, so that the dialog can answer the change before its state
            // is read.
            QTest::qWait(20);
            after.push_back(dialog.windowState());
        }
        // The game window goes first. In the other order the dialog would for a moment be
        // minimised alone, which is the case that sends it back.
        game.setWindowState(Qt::WindowMinimized);
        dialog.setWindowState(Qt::WindowMinimized);
        QTest::qWait(20);
        withTheGame = dialog.windowState();
        // Only the game window is restored; the test leaves the dialog's own state alone, so its
        // return is not the test's doing.
        game.setWindowState(Qt::WindowNoState);
        QTest::qWait(20);
        afterTheGame = dialog.windowState();
        dialog.reject();
    });
    dialog.exec();
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], Qt::WindowNoState) << "from " << int(away[i]);
    EXPECT_EQ(withTheGame, Qt::WindowMinimized);
    EXPECT_EQ(afterTheGame, Qt::WindowNoState);
    // The trips through other states leave the size as built: 173 + 2 = 175 and 211 + 22 = 233.
    EXPECT_EQ(dialog.size(), QSize(175, 233));

    // Shown without a loop of its own, it may be anything.
    dialog.show();
    dialog.setWindowState(Qt::WindowMinimized);
    QTest::qWait(20);
    EXPECT_EQ(dialog.windowState(), Qt::WindowMinimized);
}

TEST(Fonts, MissingFamiliesFallBackToASans) {
    testing::qtApp();
    const QFont impact =
        makeFont(QStringLiteral("No Such Family 1998"), 8, Bold, {QStringLiteral("Also Missing")});
    EXPECT_EQ(impact.pointSize(), 8);
    EXPECT_TRUE(impact.bold());
    // QFont only repeats what was asked for; QFontInfo names the face really found.
    const QFontInfo info(impact);
    EXPECT_NE(info.family(), QStringLiteral("D050000L")); // a symbol font fontconfig offers
    const QFont arial = arialFont(10, Bold | Italic | Underline);
    EXPECT_TRUE(arial.italic());
    EXPECT_TRUE(arial.underline());
}

} // namespace
} // namespace brikko

namespace brikko {
namespace {

// Delivers one left-button event at once, without moving the real pointer. A move carries no
// button of its own, only those held in buttons. The global position is worked out from where the
// widget stands at the time of the call.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(CaptionBar, DraggingTheBarMovesTheDialog) {
    testing::qtApp();
    BrikkoDialog dialog(nullptr, QStringLiteral("Drag me"), QSize(200, 100),
                        CaptionStyle::BarWithCloseBox);
    dialog.show();
    TMSOfficeCaption* bar = dialog.captionBar();
    const QPoint start = dialog.pos();
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(30, 10), Qt::LeftButton);
    // Where the platform can move the window itself, the moves sent below prove nothing, so the
    // test is skipped. The window handle exists only because the dialog has been shown.
    if (dialog.windowHandle()->startSystemMove()) GTEST_SKIP() << "the window manager moves it";
    // From (30, 10) to (55, 2) is 25 to the right and 8 up, the offset expected of the dialog.
    sendMouse(bar, QEvent::MouseMove, QPoint(55, 2), Qt::LeftButton);
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(55, 2), Qt::NoButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(25, -8));
    // After the release the mouse no longer drags it.
    sendMouse(bar, QEvent::MouseMove, QPoint(90, 10), Qt::NoButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(25, -8));
}

} // namespace
} // namespace brikko
