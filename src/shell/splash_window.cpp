#include "shell/splash_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "platform/qt/paint_box.h"
#include "platform/qt/zoom.h"
#include "window/picture_ratio.h"

namespace brikko {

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

void TfmMain::showPainted() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
    repaint();
    // The event loop does not run yet: let the window system map the window and take its
    // paint before the long creation of the game window.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmMain::pbMainPaint(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // a fractional screen ratio
    if (zoom_ != 1.0) painter.scale(qreal(width()) / kWidth, qreal(height()) / kHeight);
    painter.drawImage(QPoint(0, 0), splashPicture_);
}

} // namespace brikko
