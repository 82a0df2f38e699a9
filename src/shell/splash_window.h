#pragma once
// TfmMain, the splash window: the archive's title picture, shown while the other windows are
// created. No frame, no system menu, always on top, centred on the screen.

#include <QImage>
#include <QWidget>

#include "window/picture_table.h"

namespace brikko {

class PaintBox;

class TfmMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 263;
    static constexpr int kHeight = 134;

    explicit TfmMain(QWidget* parent = nullptr);

    // Sizes the window and loads SplashPicture from "Main.bmp". Raises the extraction's IoError.
    void FormCreate(const EntryExtractor& extract);
    // Asks for the window, centred on the screen.
    void showCentred();
    // Waits until the shown window is mapped, painted and its picture taken by the display (a
    // moment at most), before any event loop runs; the game window is made meanwhile.
    void waitOnScreen();

    void pbMainPaint(class QPainter& painter) const;
    const QImage& SplashPicture() const { return splashPicture_; }

    PaintBox* pbMain;

private:
    QImage splashPicture_;
    double zoom_ = 1.0;
};

} // namespace brikko
