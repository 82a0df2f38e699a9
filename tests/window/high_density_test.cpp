// The game window on screens with more than one device pixel per window pixel: pictures and
// glyphs drawn at the screen's ratio, sharp where the archive has no rendition, the layout the
// same in window pixels, the pictures following the window to a screen of another ratio, and a
// restored window kept on a scaled screen. The offscreen platform is given five screens side by
// side, of ratios 1, 2, 3, 1.25 and 1.5 (screens.json).

#include <QBuffer>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "window/picture_ratio.h"
#include "window/speed_button.h"
#include "window/surface_box.h"
#include "window/test_screens.h"
#include "window/window_fixture.h"
#include "window/window_layout.h"
#include "window/window_placement.h"

namespace brikko {
namespace {

using testing::cellColor;

// A cell with a bevel one window pixel wide, light top and left, dark bottom and right, drawn
// at `ratio`; with `glint`, a line one device pixel wide that only a drawing at that size has.
const QColor kLight(250, 240, 160), kDark(60, 20, 10), kFace(200, 70, 60), kGlint(255, 255, 255);

QImage bevelCell(int ratio, bool glint) {
    const int side = 18 * ratio;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(kFace);
    QPainter painter(&image);
    painter.fillRect(0, 0, side, ratio, kLight);
    painter.fillRect(0, 0, ratio, side, kLight);
    painter.fillRect(0, side - ratio, side, ratio, kDark);
    painter.fillRect(side - ratio, 0, ratio, side, kDark);
    if (glint) painter.fillRect(2 * ratio + 1, 2 * ratio, 1, 4 * ratio, kGlint);
    return image;
}

std::vector<char> bitmapBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

// A fixture whose window is restored onto the screen that holds `at`.
struct WindowOn : testing::WindowFixture {
    explicit WindowOn(QPoint at) {
        WindowSettings stored;
        stored.WindowLeft = at.x();
        stored.WindowTop = at.y();
        stored.MusicOn = false;
        settings.stored = stored;
    }
};

using testing::state;
using testing::surfaceBox;

// Starts a game through the engine without the new-game dialog's window.
void startGame(TfmGame& window) {
    state(window).Level = 1;
    state(window).InGame = kTrue;
    state(window).FigColor = 2;
    window.SetVisible(Box::pbNext, true);
}

// The device pixels of the well cell in `column`, `row` of the window at `ratio`.
QRect cellPixels(int column, int row, int ratio) {
    return QRect((4 + 18 * column) * ratio, (47 + 1 + 18 * row) * ratio, 18 * ratio, 18 * ratio);
}

QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// At 2x the cell comes from its rendition pixel for pixel, or, with none of the right size,
// from the 1x picture enlarged by whole pixels: either way no colour between the bevel and the
// face, as smooth stretching would make.
TEST(HighDensity, CellEdgeIsSharpAtTwiceTheResolution) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, QImage>> added;
        QImage expected;
    };
    const Case cases[] = {
        {"rendition", {{"BLOKO3@2x.BMP", bevelCell(2, true)}}, bevelCell(2, true)},
        {"no rendition", {}, bevelCell(2, false)},
        {"rendition of the wrong size",
         {{"BLOKO3@2x.BMP", bevelCell(3, true)}},
         bevelCell(2, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowOn fixture(kOnRatio2);
        testing::ArchiveEntries entries;
        entries.replaced["BLOKO3.BMP"] = bitmapBytes(bevelCell(1, false));
        entries.added = c.added;
        TfmGame& window = fixture.make(entries);
        ASSERT_EQ(window.devicePixelRatioF(), 2.0);
        EXPECT_EQ(window.pictureRatio(), 2);
        startGame(window);
        state(window).Glass.fill(0);
        state(window).Glass[GlassIndex(2, 15)] = 3; // column 2, bottom row
        window.pbFieldPaint();

        const QImage shot = grabbed(window);
        ASSERT_EQ(shot.size(), QSize(502, 680));
        const QRect cell = cellPixels(2, 15, 2);
        EXPECT_EQ(shot.copy(cell), c.expected);
        // across the right edge: face, then the bevel's two device pixels, then the empty cell
        EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.center().y()), kFace);
        EXPECT_EQ(shot.pixelColor(cell.right() - 1, cell.center().y()), kDark);
        EXPECT_EQ(shot.pixelColor(cell.right(), cell.center().y()), kDark);
        EXPECT_EQ(shot.pixelColor(cell.right() + 2, cell.center().y()), cellColor(0));
    }
}

TEST(HighDensity, RenditionsAreExtractedAfterTheWholeTable) {
    const std::vector<std::string> table{"BLOKO0.BMP", "BLOKO1.BMP", "BLOKO2.BMP", "BLOKO3.BMP",
                                         "BLOKO4.BMP", "BLOKO5.BMP", "BLOKO6.BMP", "BLOKO7.BMP",
                                         "Brikko.bmp", "TOP10.bmp",  "Pause.bmp",  "Deact.bmp",
                                         "rus.bmp"};
    struct Case {
        QPoint at;
        std::string tag; // the renditions asked for, in order; none on a 1x screen
    };
    for (const Case& c : {Case{kOnRatio1, ""}, Case{kOnRatio2, "@2x"}, Case{kOnRatio3, "@3x"},
                          Case{kOnRatio125, "@2x"}}) {
        SCOPED_TRACE(c.tag);
        WindowOn fixture(c.at);
        fixture.make();
        std::vector<std::string> expected{"Music.mid", "Boom.wav", "Down.wav",
                                          "Table.wav", "Cong.wav", "Line.wav"};
        expected.insert(expected.end(), table.begin(), table.end());
        if (!c.tag.empty())
            for (const std::string& name : table) {
                const std::size_t dot = name.rfind('.');
                expected.push_back(name.substr(0, dot) + c.tag + name.substr(dot));
            }
        EXPECT_EQ(fixture.extracted, expected);
    }
}

// Every control keeps its bounds in window pixels; the boxes draw at the ratio rounded up.
TEST(HighDensity, LayoutIsTheSameInWindowPixelsAtEveryRatio) {
    struct Case {
        QPoint at;
        double screenRatio;
        int pictureRatio;
    };
    for (const Case& c : {Case{kOnRatio2, 2, 2}, Case{kOnRatio3, 3, 3}, Case{kOnRatio125, 1.25, 2},
                          Case{kOnRatio15, 1.5, 2}}) {
        SCOPED_TRACE(c.screenRatio);
        WindowOn fixture(c.at);
        TfmGame& window = fixture.make();
        EXPECT_EQ(window.devicePixelRatioF(), c.screenRatio);
        EXPECT_EQ(window.pictureRatio(), c.pictureRatio);
        EXPECT_EQ(window.size(), QSize(251, 340));
        for (const GameControl& place : kGameControls) {
            const QWidget* control = window.findChild<QWidget*>(
                QString::fromUtf8(place.name.data(), qsizetype(place.name.size())));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->geometry(), QRect(place.left, place.top, place.width, place.height))
                << place.name;
        }
        for (const char* name : {"pbField", "pbNext", "pbScore"}) {
            const SurfaceBox* box = surfaceBox(window, name);
            EXPECT_EQ(box->surface().size(), box->size() * c.pictureRatio);
            EXPECT_EQ(box->surface().devicePixelRatio(), c.pictureRatio);
        }
        EXPECT_EQ(window.pictures().TitlePicture.size(), QSize(251, 340) * c.pictureRatio);
        EXPECT_EQ(window.pictures().TopPicture.deviceIndependentSize(), QSizeF(200, 45));
    }
}

// The button glyph at 2x is its 2x drawing from the resources, not the 1x glyph stretched.
TEST(HighDensity, GlyphsAreDrawnFromTheirTwiceSizeDrawing) {
    WindowOn fixture(kOnRatio2);
    TfmGame& window = fixture.make();
    const QImage drawing =
        QImage(":/brikko/glyph-new@2x.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawing.size(), QSize(72, 36));
    const QImage shot = grabbed(*testing::speedButton(window, "sbNewGame"));
    ASSERT_EQ(shot.size(), QSize(50, 50));
    const QPoint origin(2 * ((25 - 18) / 2), 2 * ((25 - 18) / 2)); // centred in window pixels
    int compared = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            const QRgb pixel = drawing.pixel(x, y);
            if (pixel == qRgb(0, 0, 0)) continue; // the transparent colour
            EXPECT_EQ(shot.pixel(origin + QPoint(x, y)), pixel) << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 100);
}

// The panels' text is drawn at the device's resolution: the shine sits one window pixel (two
// device pixels) up and left of the black text, and the strokes are not all 2 x 2 blocks.
TEST(HighDensity, PanelTextIsDrawnAtTheDevicesResolution) {
    WindowOn fixture(kOnRatio2);
    TfmGame& window = fixture.make();
    state(window).Score = 1234;
    window.pbScorePaint();
    const QImage& score = surfaceBox(window, "pbScore")->surface();
    ASSERT_EQ(score.size(), QSize(174, 26));
    QRect black, cyan;
    bool finerThanBlocks = false;
    for (int y = 0; y < score.height(); ++y)
        for (int x = 0; x < score.width(); ++x) {
            const QRgb p = score.pixel(x, y);
            if (p == qRgb(0, 0, 0)) black |= QRect(x, y, 1, 1);
            if (p == qRgb(19, 248, 255)) cyan |= QRect(x, y, 1, 1);
            if (p == qRgb(19, 248, 255) && score.pixel(x ^ 1, y) != p) finerThanBlocks = true;
        }
    ASSERT_FALSE(black.isEmpty());
    ASSERT_FALSE(cyan.isEmpty());
    EXPECT_EQ(black.right(), cyan.right() + 2);
    EXPECT_EQ(black.bottom(), cyan.bottom() + 2);
    EXPECT_GT(cyan.height(), 12); // twice the 1x text's height, about
    EXPECT_TRUE(finerThanBlocks);
}

// Moved to a screen of another whole ratio, the window draws with that ratio's pictures and
// repaints what it showed; a fractional ratio with the same whole ratio changes nothing.
TEST(HighDensity, PicturesFollowTheWindowToAScreenOfAnotherRatio) {
    WindowOn fixture(kOnRatio1);
    TfmGame& window = fixture.make();
    window.show();
    startGame(window);
    state(window).Glass.fill(0);
    state(window).Glass[GlassIndex(2, 15)] = 5;
    window.pbFieldPaint();
    EXPECT_EQ(window.pictureRatio(), 1);

    struct Step {
        QPoint at;
        int ratio;
    };
    for (const Step step :
         {Step{kOnRatio2, 2}, Step{kOnRatio15, 2}, Step{kOnRatio3, 3}, Step{kOnRatio1, 1}}) {
        SCOPED_TRACE(step.ratio);
        const std::size_t extractions = fixture.extracted.size();
        window.move(step.at);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.pictureRatio(), step.ratio);
        const QImage& field = surfaceBox(window, "pbField")->surface();
        EXPECT_EQ(field.size(), QSize(144, 289) * step.ratio);
        const QRect cell =
            cellPixels(2, 15, step.ratio).translated(-4 * step.ratio, -47 * step.ratio);
        EXPECT_EQ(field.pixelColor(cell.center()), cellColor(5));
        EXPECT_EQ(field.pixelColor(cell.center() + QPoint(18 * step.ratio, 0)), cellColor(0));
        if (step.at == kOnRatio15) {
            EXPECT_EQ(fixture.extracted.size(), extractions);
        }
    }
}

TEST(HighDensity, RestoredWindowIsKeptWhollyOnAScaledScreen) {
    const std::vector<QRect> areas{QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)};
    const QSize size(251, 340);
    struct Case {
        const char* name;
        QPoint stored;
        double ratio;
        QPoint expected;
    };
    const Case cases[] = {
        {"1x: taken as stored", {900, 700}, 1.0, {900, 700}},
        {"on the screen", {300, 200}, 2.0, {300, 200}},
        {"past the bottom", {300, 700}, 2.0, {300, 460}},
        {"past the right and the bottom", {1900, 700}, 1.25, {1749, 460}},
        {"across two screens", {900, 100}, 2.0, {749, 100}},
        {"above and left of every screen", {-400, -50}, 2.0, {0, 0}},
        {"beyond every screen", {5000, 5000}, 3.0, {749, 460}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keepOnScreen(c.stored, size, areas, c.ratio), c.expected) << c.name;
    EXPECT_EQ(keepOnScreen({10, 10}, {500, 500}, {QRect(0, 0, 400, 300)}, 2.0), QPoint(0, 0))
        << "larger than the screen";

    WindowOn fixture({1900, 700}); // written at 1x, read on the 2x screen
    EXPECT_EQ(fixture.make().pos(), QPoint(1749, 460));
}

} // namespace
} // namespace brikko
