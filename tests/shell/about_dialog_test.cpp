/*
 * Drives a shown TfmAbout with synthetic mouse and key events and reads the outcome from its
 * widgets. The fixture builds the application object, then the dialog, and shows it, so each test
 * starts with the window open. Moves over the links and keyboard focus both show as an underline
 * in a label's font. Followed links end up in the list of a RecordingOpener, where a test can
 * check the addresses and their order.
 */
#include "platform_qt/qt_app.h"

#include "platform/qt/caption_bar.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/panels.h"
#include "platform/qt/url_opener.h"
#include "shell/about_dialog.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brikko {
namespace {

// Puts itself in as the URL opener for as long as it lives. setUrlOpener hands back the opener it
// replaces, and the destructor reinstalls that one, so no pointer to a dead local is left behind
// even when an ASSERT ends the test early. Nested instances must go in reverse order of creation.
class RecordingOpener : public UrlOpener {
public:
    RecordingOpener() : previous_(setUrlOpener(this)) {}
    ~RecordingOpener() override { setUrlOpener(previous_); }
    void open(const QString& address) override { opened.push_back(address); }
    std::vector<QString> opened;

private:
    UrlOpener* previous_;
};

class AboutDialogTest : public ::testing::Test {
protected:
    // Runs after both members are built, so the dialog is complete when it is shown.
    AboutDialogTest() { about.show(); }

    // A mouse move as the window system delivers it to the widget under the cursor.
    void moveOver(QWidget* widget, QPoint at = {2, 2}) {
        // No button is held, which makes this a hover and not a drag. sendEvent delivers before it
        // returns, so the fonts can be checked on the next line.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    bool wwwUnderlined() const { return about.lbWWW->font().underline(); }
    bool mailUnderlined() const { return about.lbEMail->font().underline(); }

    // Must stay declared before the dialog: members are built in this order and destroyed in
    // reverse, and a QWidget needs a living QApplication.
    testing::QtAppFirst app;
    TfmAbout about;
};

TEST_F(AboutDialogTest, ShowsTheVersionLinksAndBothKeyColumns) {
    EXPECT_EQ(about.captionBar()->text(), QStringLiteral("BRIKKO Classic v1.05 FINAL"));
    EXPECT_TRUE(about.captionBar()->hasCloseBox());
    EXPECT_EQ(about.client()->size(), QSize(331, 395));
    EXPECT_EQ(about.lbAbout->text(), QStringLiteral("Brikko Classic version 1.05"));
    EXPECT_EQ(about.Label3->text(), QStringLiteral("Made in RUSSIA"));
    // Set in a condensed heavy face (Impact or its stand-in), not a plain bold.
    const QFontInfo madeIn(about.Label3->font());
    // QFontInfo reports the font really in use, not the one asked for, so a machine without Impact
    // passes if its substitute is bold.
    EXPECT_TRUE(madeIn.family() == QStringLiteral("Impact") || madeIn.bold())
        << madeIn.family().toStdString();
    const QString line = about.Label3->text();
    // Compares the same text in both fonts, so the check does not depend on the screen's
    // resolution: if bold Arial needs 100 pixels, this line must need fewer than 90.
    EXPECT_LT(QFontMetrics(about.Label3->font()).horizontalAdvance(line),
              0.9 * QFontMetrics(arialFont(8, Bold)).horizontalAdvance(line))
        << madeIn.family().toStdString();
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Keyboard layout:"));
    EXPECT_EQ(about.lbWWW->text(), QStringLiteral("https://brikko.example.org/"));
    EXPECT_EQ(about.lbEMail->text(), QStringLiteral("E-mail: brikko@example.org"));
    EXPECT_EQ(about.lbKeys1->text(), QStringLiteral("F1 - this help window\n"
                                                    "F2 - save game\n"
                                                    "F3 - load game\n"
                                                    "F4/ENTER - new game\n"
                                                    "F10 - quit\n"
                                                    "F12 - reset game\n"
                                                    "F8 - sound effects On/Off\n"
                                                    "F9 - music On/Off\n"
                                                    "Alt+ENTER - to screen center"));
    EXPECT_EQ(about.lbKeys2->text(), QStringLiteral("F5/ENTER - pause game\n"
                                                    "F6 - Brikko TOP10\n"
                                                    "LEFT - left\n"
                                                    "RIGHT - right\n"
                                                    "UP - turn\n"
                                                    "SPACE/DOWN - drop\n"
                                                    "F7 - select music from file\n"
                                                    "BACKSPACE - Boss\n"
                                                    "F11 - Boss options"));
    // Each column has nine lines in 126 pixels, 14 to a line, and both start at y 229, so their
    // rows line up. The first covers x 20 to 178 and the second starts at 180.
    EXPECT_EQ(about.lbKeys1->geometry(), QRect(20, 229, 159, 126));
    EXPECT_EQ(about.lbKeys2->geometry(), QRect(180, 229, 145, 126));
    EXPECT_EQ(about.pbFlag->toolTip(), QStringLiteral("National Flag of Russia!!!"));
    EXPECT_EQ(about.lbWWW->toolTip(), QStringLiteral("Visit my WebPages!"));
    EXPECT_EQ(about.lbEMail->toolTip(), QStringLiteral("Mail me!"));
    // A link is marked by its blue colour and bold type from the start; the underline is kept for
    // hover and focus, so both labels begin without it.
    EXPECT_EQ(about.lbWWW->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(about.lbWWW->font().bold());
    EXPECT_FALSE(wwwUnderlined());
    EXPECT_FALSE(mailUnderlined());
    EXPECT_EQ(about.bbClose->text(), QStringLiteral("Close"));
    EXPECT_EQ(about.bbClose->font().pointSize(), 9);
}

TEST_F(AboutDialogTest, FlagIsDrawnOnePixelInFromTheTopLeft) {
    EXPECT_EQ(about.flagOrigin(), QPoint(1, 1));
    QImage flag(200, 100, QImage::Format_RGB32);
    // One solid colour makes each pixel a test of position: red means flag, anything else means
    // border.
    flag.fill(QColor(255, 0, 0));
    about.setFlagPicture(flag);
    const QImage shown = about.pbFlag->grab().toImage();
    // The 200 by 100 flag gets a border of one pixel on each side, hence 202 by 102. grab()
    // returns device pixels, so these numbers hold at a scale factor of 1.
    ASSERT_EQ(shown.size(), QSize(202, 102));
    const QColor red(255, 0, 0);
    EXPECT_NE(shown.pixelColor(0, 0), red);
    EXPECT_NE(shown.pixelColor(0, 50), red);
    EXPECT_NE(shown.pixelColor(100, 0), red);
    EXPECT_EQ(shown.pixelColor(1, 1), red);
    // The flag's last pixel, (199, 99), is moved by the origin (1, 1) to (200, 100); the next one
    // on the diagonal is border again.
    EXPECT_EQ(shown.pixelColor(200, 100), red);
    EXPECT_NE(shown.pixelColor(201, 101), red);
}

TEST_F(AboutDialogTest, HoverMovesTheUnderlineBetweenTheLinks) {
    moveOver(about.lbWWW);
    EXPECT_TRUE(wwwUnderlined());
    EXPECT_FALSE(mailUnderlined());
    moveOver(about.lbEMail);
    EXPECT_FALSE(wwwUnderlined());
    EXPECT_TRUE(mailUnderlined());
    // This label clears the underline, unlike the widgets in the loop below, which leave it as it
    // is.
    moveOver(about.lbAbout);
    EXPECT_FALSE(mailUnderlined());

    // The key help, the flag, the other labels and the button change nothing.
    moveOver(about.lbWWW);
    // The casts give the braced list a single element type, which the range-based for needs to
    // deduce it.
    for (QWidget* other :
         {static_cast<QWidget*>(about.lbKeys1), static_cast<QWidget*>(about.lbKeys2),
          static_cast<QWidget*>(about.pbFlag), static_cast<QWidget*>(about.Label1),
          static_cast<QWidget*>(about.Label3), static_cast<QWidget*>(about.bbClose)})
        moveOver(other);
    // One check after the loop is enough, because nothing in it moves back over the link and could
    // restore a lost underline.
    EXPECT_TRUE(wwwUnderlined());

    // The bare panel between its edge and the key help clears it.
    moveOver(about.pnOwner, QPoint(8, 300));
    EXPECT_FALSE(wwwUnderlined());
    EXPECT_FALSE(mailUnderlined());
    // Taking the underline away must leave the rest of the font alone.
    EXPECT_TRUE(about.lbWWW->font().bold());
}

TEST_F(AboutDialogTest, LinksOpenTheWebPageAndAMailWithTheSubject) {
    RecordingOpener opener;
    QTest::mouseClick(about.lbEMail, Qt::LeftButton);
    QTest::mouseClick(about.lbWWW, Qt::LeftButton);
    // A click on a plain label adds no address, so the count below stays at two.
    QTest::mouseClick(about.lbAbout, Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 2u);
    // The subject reaches the opener with its spaces and apostrophe as they are, not
    // percent-encoded.
    EXPECT_EQ(opener.opened[0],
              QStringLiteral("mailto:brikko@example.org?Subject=From BRIKKO Classic's gamer!"));
    EXPECT_EQ(opener.opened[1], QStringLiteral("https://brikko.example.org/"));
}

// The keyboard reaches the links as the mouse does: Tab from "Close" to each link in turn,
// shown underlined while it has the focus, and Enter or Space follows it.
TEST_F(AboutDialogTest, TabReachesTheLinksAndEnterOrSpaceFollowsThem) {
    RecordingOpener opener;
    about.activateWindow();
    // Without an active window focusWidget() is null, and the key clicks below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    ASSERT_EQ(QApplication::focusWidget(), about.bbClose);
    // Looks the focus up on each call, since each Tab moves it.
    const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    tab();
    ASSERT_EQ(QApplication::focusWidget(), about.lbWWW);
    EXPECT_TRUE(wwwUnderlined());
    QTest::keyClick(about.lbWWW, Qt::Key_Return);
    tab();
    ASSERT_EQ(QApplication::focusWidget(), about.lbEMail);
    EXPECT_TRUE(mailUnderlined());
    EXPECT_FALSE(wwwUnderlined());
    QTest::keyClick(about.lbEMail, Qt::Key_Space);
    // Enter and Space on a link must follow it and not press "Close", so the dialog is still open
    // here.
    EXPECT_TRUE(about.isVisible());
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], QStringLiteral("https://brikko.example.org/"));
    EXPECT_TRUE(opener.opened[1].startsWith(QStringLiteral("mailto:brikko@example.org")));
    // The focus goes round in a ring of three: "Close", web page, mail and back to "Close".
    tab();
    EXPECT_EQ(QApplication::focusWidget(), about.bbClose);
    QTest::keyClick(about.bbClose, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutDialogTest, OnlyTheLinkLabelsShowTheHandCursor) {
    for (QWidget* widget : about.findChildren<QWidget*>()) {
        const bool link = widget == about.lbWWW || widget == about.lbEMail;
        // Qt sets this attribute on a widget that was given a cursor of its own. Asking cursor()
        // instead would also count cursors inherited from a parent.
        EXPECT_EQ(widget->testAttribute(Qt::WA_SetCursor), link)
            << widget->metaObject()->className();
    }
    const QCursor hand = about.lbWWW->cursor();
    // Either form of the hand is accepted: a bitmap cursor, whose hot spot must then be at (5, 1),
    // or the system's pointing hand.
    if (hand.shape() == Qt::BitmapCursor)
        EXPECT_EQ(hand.hotSpot(), QPoint(5, 1));
    else
        EXPECT_EQ(hand.shape(), Qt::PointingHandCursor);
    EXPECT_EQ(about.pbFlag->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AboutDialogTest, CloseButtonAndCloseBoxClose) {
    about.bbClose->click();
    EXPECT_FALSE(about.isVisible());
    about.show();
    // closeBoxRect() is in the caption bar's own coordinates, so its centre can serve as the click
    // position; the empty braces mean no modifier keys.
    QTest::mouseClick(about.captionBar(), Qt::LeftButton, {},
                      about.captionBar()->closeBoxRect().center());
    EXPECT_FALSE(about.isVisible());
}

} // namespace
} // namespace brikko
