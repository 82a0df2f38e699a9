// The zoom of the whole program: the game window and its dialogs at 1x, 1.5x, 2x and 3x on
// screens of ratios 1, 2 and 1.5, with pictures from the renditions of the ratio the screen and
// the zoom ask for together; the keys and the title strip's menu changing it at once with the
// game going on; the window keeping its corner and its screen; the choice kept. The offscreen
// platform is given the screens of screens.json.

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt/zoom.h"
#include "shell/new_game_dialog.h"
#include "shell/splash_window.h"
#include "window/picture_ratio.h"
#include "window/test_screens.h"
#include "window/window_fixture.h"
#include "window/window_layout.h"

namespace brikko {
namespace {

using testing::state;

// A cell drawn at `ratio` with a line one device pixel wide that only a drawing at that ratio
// has: how wide it shows tells which drawing a picture was made from.
const QColor kFace(200, 70, 60), kGlint(255, 255, 255);

QImage glintCell(int ratio, bool glint) {
    QImage image(18 * ratio, 18 * ratio, QImage::Format_RGB32);
    image.fill(kFace);
    if (glint) {
        QPainter painter(&image);
        painter.fillRect(4 * ratio, 2 * ratio, 1, 10 * ratio, kGlint);
    }
    return image;
}

std::vector<char> bitmapBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

// How many device pixels wide the glint of a cell picture is on its middle row; 0 for none.
int glintWidth(const QImage& cell) {
    int width = 0;
    const int y = cell.height() / 2;
    for (int x = 0; x < cell.width(); ++x) width += cell.pixelColor(x, y) == kGlint;
    return width;
}

// A window restored onto the screen that holds `at`, at `percent`, on an archive whose cell 3
// has renditions at 2x and 3x.
struct ZoomedWindow : testing::WindowFixture {
    ZoomedWindow(QPoint at, int percent)
        : stored(QString::fromStdString((dir.path() / "config/preferences.ini").string())) {
        WindowSettings settingsAt;
        settingsAt.WindowLeft = at.x();
        settingsAt.WindowTop = at.y();
        settingsAt.MusicOn = false;
        settings.stored = settingsAt;
        if (percent != kNoZoomPercent) stored.setValue(Preference::Zoom, percent);
        preferences = &stored;
    }
    TfmGame& makeWithRenditions() {
        testing::ArchiveEntries entries;
        entries.replaced["BLOKO3.BMP"] = bitmapBytes(glintCell(1, false));
        entries.added = {{"BLOKO3@2x.BMP", glintCell(2, true)},
                         {"BLOKO3@3x.BMP", glintCell(3, true)}};
        return make(entries);
    }
    Preferences stored;
};

TEST(Zoom, WindowDialogsAndArtAtEveryLevelOnEveryScreen) {
    struct Case {
        int percent;
        QPoint screen;
        double screenRatio;
        QSize window;       // in window pixels
        QSize dialog;       // the new-game dialog, in window pixels
        int pictureRatio;   // device pixels per 1x window pixel of the pictures
        int renditionRatio; // the drawing the cell comes from; 1: the archive's 1x picture
    };
    const Case cases[] = {
        {100, kOnRatio1, 1, {251, 340}, {303, 207}, 1, 1},
        {150, kOnRatio1, 1, {377, 510}, {455, 311}, 2, 2},
        {200, kOnRatio1, 1, {502, 680}, {606, 414}, 2, 2},
        {300, kOnRatio1, 1, {753, 1020}, {909, 621}, 3, 3},
        {100, kOnRatio2, 2, {251, 340}, {303, 207}, 2, 2},
        {150, kOnRatio2, 2, {377, 510}, {455, 311}, 3, 3},
        {200, kOnRatio2, 2, {502, 680}, {606, 414}, 4, 2},
        {300, kOnRatio2, 2, {753, 1020}, {909, 621}, 6, 3},
        {100, kOnRatio15, 1.5, {251, 340}, {303, 207}, 2, 2},
        {150, kOnRatio15, 1.5, {377, 510}, {455, 311}, 3, 3},
        {200, kOnRatio15, 1.5, {502, 680}, {606, 414}, 3, 3},
        {300, kOnRatio15, 1.5, {753, 1020}, {909, 621}, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + "% on a screen of ratio " +
                     std::to_string(c.screenRatio));
        ZoomedWindow fixture(c.screen, c.percent);
        TfmGame& window = fixture.makeWithRenditions();
        ASSERT_EQ(window.devicePixelRatioF(), c.screenRatio);
        EXPECT_EQ(window.zoomPercent(), c.percent);
        EXPECT_EQ(window.size(), c.window);
        EXPECT_EQ(window.pictureRatio(), c.pictureRatio);

        // Every control at its place times the zoom; the pictures cover their places.
        const double zoom = zoomFactor(c.percent);
        for (const GameControl& place : kGameControls) {
            const QWidget* control = window.findChild<QWidget*>(
                QString::fromUtf8(place.name.data(), qsizetype(place.name.size())));
            ASSERT_NE(control, nullptr);
            const QRect oneX(place.left, place.top, place.width, place.height);
            EXPECT_EQ(control->geometry(), zoomed(oneX, zoom)) << place.name;
        }
        const QImage& title = window.pictures().TitlePicture;
        EXPECT_EQ(title.size(), QSize(251, 340) * c.pictureRatio);
        EXPECT_EQ(title.devicePixelRatio(), c.pictureRatio);

        // The cell comes from the rendition of the ratio, enlarged by whole pixels only where
        // the ratio is a multiple of it: never the 1x picture where a rendition exists.
        const QImage& cell = window.pictures().Pictures[3];
        EXPECT_EQ(cell.size(), QSize(18, 18) * c.pictureRatio);
        if (c.renditionRatio == 1)
            EXPECT_EQ(glintWidth(cell), 0);
        else
            EXPECT_EQ(glintWidth(cell), c.pictureRatio / c.renditionRatio);

        // The dialogs at the same zoom, their controls and fonts with them.
        TfmNew& dialog = *fixture.shell->fmNew();
        auto* play = dialog.findChild<QPushButton*>();
        ASSERT_NE(play, nullptr);
        const QFont oneXFont = play->font();
        dialog.show();
        EXPECT_EQ(dialog.size(), c.dialog);
        EXPECT_DOUBLE_EQ(play->font().pointSizeF(), oneXFont.pointSizeF() * zoom);
        dialog.hide();
    }
}

// A button's glyph at a zoom comes from its drawing at the ratio the screen and the zoom ask
// for, pixel for pixel, or that drawing enlarged by whole pixels where the ratio is a multiple.
TEST(Zoom, GlyphsComeFromTheirDrawingOfTheRatio) {
    struct Case {
        int percent;
        QPoint screen;
        const char* drawing; // the resource
        int enlarged;        // device pixels per pixel of the drawing
    };
    const Case cases[] = {
        {200, kOnRatio1, ":/brikko/glyph-new@2x.png", 1},
        {300, kOnRatio1, ":/brikko/glyph-new@3x.png", 1},
        {150, kOnRatio2, ":/brikko/glyph-new@3x.png", 1},
        {300, kOnRatio2, ":/brikko/glyph-new@3x.png", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + " " + c.drawing);
        ZoomedWindow fixture(c.screen, c.percent);
        TfmGame& window = fixture.make();
        const QImage drawing =
            QImage(QString::fromLatin1(c.drawing)).convertToFormat(QImage::Format_RGB32);
        const int side = drawing.height(); // one of the two images side by side
        ASSERT_GT(side, 18);
        const QImage shot = testing::speedButton(window, "sbNewGame")
                                ->grab()
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        // the glyph centred in the button's 1x pixels, at the zoom, in device pixels
        const int origin = (25 - 18) / 2 * side / 18 * c.enlarged;
        int compared = 0;
        for (int y = 0; y < side * c.enlarged; ++y)
            for (int x = 0; x < side * c.enlarged; ++x) {
                const QRgb pixel = drawing.pixel(x / c.enlarged, y / c.enlarged);
                if (pixel == qRgb(0, 0, 0)) continue; // the transparent colour
                EXPECT_EQ(shot.pixel(origin + x, origin + y), pixel) << x << "," << y;
                ++compared;
            }
        EXPECT_GT(compared, 100);
    }
}

// Shown at one zoom and then another, a dialog is each time as it would be made at that zoom.
TEST(Zoom, ADialogShownAgainAtAnotherZoomTakesItsPlacesFromOneTimes) {
    ZoomedWindow fixture(kOnRatio1, kNoZoomPercent);
    TfmGame& window = fixture.make();
    TfmNew& dialog = *fixture.shell->fmNew();
    std::vector<std::pair<QWidget*, QRect>> oneX;
    std::vector<std::pair<QWidget*, qreal>> oneXPoints;
    dialog.show();
    const QSize oneXSize = dialog.size();
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        oneX.emplace_back(control, control->geometry());
        oneXPoints.emplace_back(control, control->font().pointSizeF());
    }
    dialog.hide();
    ASSERT_GT(oneX.size(), 20u);
    for (const int percent : {300, 150, 200, 100}) {
        SCOPED_TRACE(percent);
        window.setZoom(percent);
        dialog.show();
        const double zoom = zoomFactor(percent);
        EXPECT_EQ(dialog.size(), zoomed(oneXSize, zoom));
        for (const auto& [control, place] : oneX) {
            if (control->parentWidget()->layout()) continue; // placed by its layout
            EXPECT_EQ(control->geometry(), zoomed(place, zoom))
                << control->metaObject()->className();
        }
        for (const auto& [control, points] : oneXPoints) {
            if (points <= 0) continue; // a font sized in pixels
            EXPECT_DOUBLE_EQ(control->font().pointSizeF(), points * zoom);
        }
        dialog.hide();
    }
}

// The game window's keys and the zoom each gives, with a game running and kept as it was.
TEST(Zoom, TheKeysChangeTheZoomAtOnceAndTheGameGoesOn) {
    ZoomedWindow fixture(kOnRatio1, kNoZoomPercent);
    TfmGame& window = fixture.make();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GameState& game = state(window);
    game.InGame = kTrue;
    game.Level = 3;
    game.Score = 4321;
    game.Glass.fill(0);
    game.Glass[GlassIndex(2, 15)] = 5;
    window.pbFieldPaint();
    const auto glass = game.Glass;

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int percent; // after the key
    };
    const Step steps[] = {
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 150},
        {Qt::Key_Equal, Qt::ControlModifier, 200},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 300},
        {Qt::Key_Plus, Qt::ControlModifier, 300}, // the largest stays
        {Qt::Key_Minus, Qt::ControlModifier, 200},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 150},
        {Qt::Key_0, Qt::ControlModifier, 100},
        {Qt::Key_Minus, Qt::ControlModifier, 100}, // the smallest stays
        // none of these is a zoom key
        {Qt::Key_Plus, Qt::NoModifier, 100},
        {Qt::Key_Equal, Qt::ShiftModifier, 100},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier, 100},
        {Qt::Key_1, Qt::ControlModifier, 100},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        QTest::keyClick(&window, step.key, step.modifiers);
        EXPECT_EQ(window.zoomPercent(), step.percent);
        EXPECT_EQ(window.size(), zoomed(QSize(251, 340), zoomFactor(step.percent)));
        EXPECT_EQ(window.pictureRatio(), pictureRatioFor(zoomFactor(step.percent)));
        EXPECT_EQ(fixture.stored.value(Preference::Zoom), step.percent);
        EXPECT_EQ(game.InGame, kTrue);
        EXPECT_EQ(game.Paused, kFalse);
        EXPECT_EQ(game.Score, 4321);
        EXPECT_EQ(game.Glass, glass);
    }
    // The next start reads the last choice.
    window.setZoom(200);
    Preferences next(fixture.stored.fileName());
    ASSERT_EQ(next.load(), Preferences::LoadResult::Read);
    EXPECT_EQ(next.value(Preference::Zoom), 200);
}

// The well drawn at a zoom is the well at 1x, larger: the cell the game drew is where it
// belongs on the shown window.
TEST(Zoom, TheWellShowsItsCellsWhereTheZoomPutsThem) {
    ZoomedWindow fixture(kOnRatio1, 200);
    TfmGame& window = fixture.make();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GameState& game = state(window);
    game.InGame = kTrue;
    game.Glass.fill(0);
    game.Glass[GlassIndex(2, 15)] = 5;
    window.pbFieldPaint();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(502, 680));
    // the middle of cell (2, 15), and of the empty cell beside it, in 2x window pixels
    const QPoint cell(2 * (4 + 18 * 2 + 9), 2 * (47 + 1 + 18 * 15 + 9));
    EXPECT_EQ(shot.pixelColor(cell), testing::cellColor(5));
    EXPECT_EQ(shot.pixelColor(cell + QPoint(2 * 18, 0)), testing::cellColor(0));
}

// The window keeps its top-left corner; a new size that would leave the screen moves it back
// the least distance that puts it wholly on the screen of its corner.
TEST(Zoom, TheWindowKeepsItsCornerAndStaysOnItsScreen) {
    struct Case {
        QPoint corner;
        int percent;
        QPoint expected;
    };
    const Case cases[] = {
        {{100, 50}, 200, {100, 50}},     // fits where it is
        {{700, 100}, 150, {623, 100}},   // past the right edge: back by as much
        {{300, 400}, 200, {300, 120}},   // past the bottom
        {{800, 700}, 300, {247, 0}},     // taller than the screen: its top on the screen
        {{1500, 300}, 200, {1498, 120}}, // on the second screen, kept on that one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.corner.x()) + "," + std::to_string(c.corner.y()));
        ZoomedWindow fixture(c.corner, kNoZoomPercent);
        TfmGame& window = fixture.make();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(window.pos(), c.corner);
        window.setZoom(c.percent);
        EXPECT_EQ(window.pos(), c.expected);
        window.setZoom(kNoZoomPercent); // and back: the corner stays where it now is
        EXPECT_EQ(window.pos(), c.expected);
        EXPECT_EQ(window.size(), QSize(251, 340));
    }
}

// The title strip's menu reaches the zoom by keyboard: the Menu key, Z for its submenu, then a
// level by its digit; the level in use is checked.
TEST(Zoom, TheTitleMenuZoomsByKeyboard) {
    ZoomedWindow fixture(kOnRatio1, 150);
    TfmGame& window = fixture.make();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList levels;
    QString checked;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QTest::keyClick(menu, Qt::Key_Z);
        QTimer::singleShot(0, [&] {
            auto* zoomMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!zoomMenu || zoomMenu->objectName() != QLatin1String("zoomMenu")) return;
            for (QAction* action : zoomMenu->actions()) {
                if (action->isSeparator()) continue;
                levels << action->text();
                if (action->isChecked()) checked = action->text();
            }
            QTest::keyClick(zoomMenu, Qt::Key_3);
        });
    });
    QTest::keyClick(&window, Qt::Key_Menu);
    if (QWidget* left = QApplication::activePopupWidget()) left->close();
    EXPECT_EQ(levels.size(), 6);
    EXPECT_EQ(checked, QStringLiteral("1.&5×"));
    EXPECT_EQ(window.zoomPercent(), 300);
    EXPECT_EQ(window.size(), QSize(753, 1020));
    EXPECT_EQ(fixture.stored.value(Preference::Zoom), 300);
}

// The splash, made after the choice is read, is shown at the zoom with its picture at the ratio.
TEST(Zoom, TheSplashIsShownAtTheZoom) {
    struct Case {
        int percent;
        QSize size;
        int pictureRatio;
    };
    for (const Case& c :
         {Case{100, {263, 134}, 1}, Case{150, {395, 201}, 2}, Case{300, {789, 402}, 3}}) {
        SCOPED_TRACE(c.percent);
        ZoomedWindow fixture(kOnRatio1, c.percent);
        fixture.make(); // the program's zoom is the player's from here on
        TfmMain splash;
        splash.move(kOnRatio1);
        splash.FormCreate(
            [&](const std::string& name) { return fixture.archive->ExpandFile(name); });
        EXPECT_EQ(splash.size(), c.size);
        EXPECT_EQ(splash.pbMain->geometry(), QRect(QPoint(0, 0), c.size));
        EXPECT_EQ(splash.SplashPicture().size(), QSize(263, 134) * c.pictureRatio);
    }
}

// A damaged choice is 1x: the window as it always was.
TEST(Zoom, ADamagedChoiceIsOneTimes) {
    ZoomedWindow fixture(kOnRatio1, kNoZoomPercent);
    const std::string text = "[window]\nzoom=175\n";
    testing::writeBytes("damaged.ini", std::vector<unsigned char>(text.begin(), text.end()));
    Preferences damaged(QString::fromStdString((fixture.dir.path() / "damaged.ini").string()));
    ASSERT_EQ(damaged.load(), Preferences::LoadResult::Read);
    fixture.preferences = &damaged;
    TfmGame& window = fixture.make();
    EXPECT_EQ(window.zoomPercent(), 100);
    EXPECT_EQ(window.size(), QSize(251, 340));
    EXPECT_EQ(window.pictureRatio(), 1);
}

} // namespace
} // namespace brikko
