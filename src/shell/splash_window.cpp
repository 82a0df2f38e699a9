#include "shell/splash_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "platform/qt/on_screen.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/startup_marks.h"
#include "platform/qt/zoom.h"
#include "window/picture_ratio.h"

namespace brikko {

namespace {

// A splash that the window manager has not mapped by then waits no longer: the game goes on.
constexpr int kOnScreenWaitMs = 250;

} // namespace

TfmMain::TfmMain(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmMain"));
    pbMain = new PaintBox(this, QRect(0, 0, kWidth, kHeight));
    pbMain->setObjectName(QStringLiteral("pbMain"));
    pbMain->setPaintHandler([this](QPainter& painter) { pbMainPaint(painter); });
}

void TfmMain::FormCreate(const EntryExtractor& extract) {
    // At the program's zoom, read before the splash is made.
    zoom_ = zoomFactor(programZoomPercent());
    markWindowZoom(*this, zoom_);
    setFixedSize(zoomed(QSize(kWidth, kHeight), zoom_));
    pbMain->setGeometry(rect());
    splashPicture_ = loadPicture(extract(kSplashPictureEntry), kSplashPictureSize);
    const int ratio = pictureRatioFor(devicePixelRatioF() * zoom_);
    if (ratio > 1) splashPicture_ = splashPictureAtRatio(splashPicture_, ratio, extract);
}

void TfmMain::showCentred() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
}

void TfmMain::waitOnScreen() {
    // The event loop does not run yet: the window manager maps the window and its exposure
    // paints it; the picture reaches the screen before the long creation of the game window.
    const OnScreen shown = waitUntilOnScreen(*this, kOnScreenWaitMs);
    if (shown != OnScreen::Shown)
        qCInfo(lcStartup, "the splash is not on the screen yet: %s",
               shown == OnScreen::Painted ? "the compositor did not present it"
                                          : "the window manager did not map it");
}

void TfmMain::pbMainPaint(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // a fractional screen ratio
    if (zoom_ != 1.0) painter.scale(qreal(width()) / kWidth, qreal(height()) / kHeight);
    painter.drawImage(QPoint(0, 0), splashPicture_);
}

} // namespace brikko
