#include "shell/splash_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "platform/qt/paint_box.h"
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
    setFixedSize(kWidth, kHeight);
    splashPicture_ = loadPicture(extract(kSplashPictureEntry), kSplashPictureSize);
    const int ratio = pictureRatioFor(devicePixelRatioF());
    if (ratio > 1) splashPicture_ = splashPictureAtRatio(splashPicture_, ratio, extract);
}

void TfmMain::showPainted() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
    show();
    repaint();
    // The event loop does not run yet: let the window system map the window and take its
    // paint before the long creation of the game window.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmMain::pbMainPaint(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // a fractional screen ratio
    painter.drawImage(QPoint(0, 0), splashPicture_);
}

} // namespace brikko
