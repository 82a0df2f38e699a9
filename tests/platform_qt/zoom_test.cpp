// The zoom's levels and lengths, a window's controls put at a zoom from their places at 1x, and
// a message box and its caption bar at the program's zoom.

#include "platform/qt/zoom.h"

#include "qt_app.h"

#include "platform/qt/caption_bar.h"
#include "platform/qt/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace brikko {
namespace {

TEST(ZoomLevels, OneStepLargerAndSmallerStayingAtTheEnds) {
    struct Case {
        int from, larger, smaller;
    };
    const Case cases[] = {
        {100, 150, 100}, {150, 200, 100}, {200, 300, 150},
        {300, 300, 200}, {125, 150, 100}, // no level: counts as 1x
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largerZoom(c.from), c.larger) << c.from;
        EXPECT_EQ(smallerZoom(c.from), c.smaller) << c.from;
    }
}

// Rectangles that touch at 1x still touch at every zoom, and 1x changes nothing.
TEST(ZoomLevels, RectanglesThatTouchStillTouch) {
    const QRect left(159, 275, 25, 25), right(184, 275, 25, 25), below(159, 300, 25, 25);
    for (const int percent : kZoomPercents) {
        const double zoom = zoomFactor(percent);
        EXPECT_EQ(zoomed(left, zoom).right() + 1, zoomed(right, zoom).left()) << percent;
        EXPECT_EQ(zoomed(left, zoom).bottom() + 1, zoomed(below, zoom).top()) << percent;
    }
    EXPECT_EQ(zoomed(left, 1.0), left);
    EXPECT_EQ(zoomed(QRect(1, 21, 301, 185), 1.5), QRect(2, 32, 451, 277));
}

TEST(ZoomLevels, TheLargestLevelThatFitsTheScreen) {
    struct Case {
        int percent;
        QSize oneX, area;
        int fitting;
    };
    const Case cases[] = {
        {300, {303, 207}, {1000, 800}, 300},
        {300, {333, 417}, {1024, 768}, 150},  // 2x would be 834 high
        {200, {333, 417}, {1920, 1080}, 200}, // never above the program's
        {300, {333, 417}, {1920, 1080}, 200},
        {150, {500, 500}, {300, 300}, 100}, // not even 1x fits: 1x
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittingZoom(c.percent, c.oneX, c.area), c.fitting)
            << c.percent << " " << c.oneX.width() << "x" << c.oneX.height();
}

// A window of fixed size with a control placed by hand, one of fixed size, one in a layout.
struct SmallWindow {
    SmallWindow() {
        window.setFixedSize(200, 100);
        placed = new QLabel(QStringLiteral("placed"), &window);
        placed->setGeometry(10, 20, 60, 15);
        fixed = new QPushButton(QStringLiteral("fixed"), &window);
        fixed->setFixedSize(75, 23);
        fixed->move(100, 60);
        holder = new QWidget(&window);
        holder->setGeometry(100, 0, 90, 50);
        auto* layout = new QVBoxLayout(holder);
        inLayout = new QLabel(QStringLiteral("in a layout"));
        layout->addWidget(inLayout);
        points = window.font().pointSizeF();
    }
    QWidget window;
    QLabel* placed;
    QPushButton* fixed;
    QWidget* holder;
    QLabel* inLayout;
    qreal points;
};

TEST(ZoomWindow, ControlsTakeTheirPlacesSizesAndFontsFromOneTimes) {
    testing::qtApp();
    SmallWindow small;
    zoomWindow(small.window, 2.0);
    EXPECT_EQ(small.window.size(), QSize(400, 200));
    EXPECT_EQ(small.window.minimumSize(), QSize(400, 200));
    EXPECT_EQ(small.placed->geometry(), QRect(20, 40, 120, 30));
    EXPECT_EQ(small.fixed->geometry(), QRect(200, 120, 150, 46));
    EXPECT_EQ(small.fixed->maximumSize(), QSize(150, 46));
    EXPECT_EQ(small.holder->geometry(), QRect(200, 0, 180, 100));
    EXPECT_DOUBLE_EQ(small.inLayout->font().pointSizeF(), small.points * 2);
    EXPECT_EQ(windowZoom(*small.placed), 2.0);

    // 1.5x from the places at 1x, not from those at 2x; and back at 1x exactly as made.
    zoomWindow(small.window, 1.5);
    EXPECT_EQ(small.placed->geometry(), QRect(15, 30, 90, 23));
    EXPECT_DOUBLE_EQ(small.placed->font().pointSizeF(), small.points * 1.5);
    zoomWindow(small.window, 1.0);
    EXPECT_EQ(small.window.size(), QSize(200, 100));
    EXPECT_EQ(small.placed->geometry(), QRect(10, 20, 60, 15));
    EXPECT_EQ(small.fixed->geometry(), QRect(100, 60, 75, 23));
    EXPECT_DOUBLE_EQ(small.placed->font().pointSizeF(), small.points);
}

// A place the program gives a control while the window is zoomed is its new place at 1x.
TEST(ZoomWindow, APlaceGivenSinceTheLastZoomIsTheNewOneTimesPlace) {
    testing::qtApp();
    SmallWindow small;
    zoomWindow(small.window, 2.0);
    small.placed->setGeometry(30, 40, 50, 10);
    zoomWindow(small.window, 3.0);
    EXPECT_EQ(small.placed->geometry(), QRect(90, 120, 150, 30));
    zoomWindow(small.window, 1.0);
    EXPECT_EQ(small.placed->geometry(), QRect(30, 40, 50, 10));
}

// Never zoomed and shown at 1x, a window is left exactly as it was made.
TEST(ZoomWindow, OneTimesTouchesANeverZoomedWindowNot) {
    testing::qtApp();
    SmallWindow small;
    zoomWindow(small.window, 1.0);
    EXPECT_FALSE(small.placed->testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(small.window.property("brikkoZoom").isValid());
}

// A message box lays itself out from its font at the zoom; its caption bar grows with it.
TEST(ZoomWindow, AMessageBoxAndItsCaptionAtTheProgramsZoom) {
    testing::qtApp();
    struct Seen {
        qreal points = 0;
        int captionHeight = 0;
        QSize size;
    };
    auto shown = [](int percent) {
        setProgramZoomPercent(percent);
        Seen seen;
        QTimer::singleShot(0, [&seen] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            const auto bars = box->findChildren<TMSOfficeCaption*>();
            seen.captionHeight = bars.size() == 1 ? bars[0]->height() : -1;
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty()) seen.points = label->font().pointSizeF();
            seen.size = box->size();
            box->close();
        });
        showMessage(nullptr, QStringLiteral("Brikko TOP10 file not found. File recreated."),
                    QStringLiteral("TOP10"), MessageIcon::Error);
        setProgramZoomPercent(kNoZoomPercent);
        return seen;
    };
    const Seen oneX = shown(100);
    const Seen twice = shown(200);
    ASSERT_GT(oneX.points, 0);
    EXPECT_EQ(oneX.captionHeight, TMSOfficeCaption::kHeight);
    EXPECT_DOUBLE_EQ(twice.points, oneX.points * 2);
    EXPECT_EQ(twice.captionHeight, 2 * TMSOfficeCaption::kHeight);
    // (its width is the box's own choice: it wraps a text wider than it likes)
    EXPECT_GT(twice.size.height(), oneX.size.height() * 3 / 2);
}

} // namespace
} // namespace brikko
