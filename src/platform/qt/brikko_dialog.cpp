/*
 * Builds a frameless modal dialog from a caption bar, a client widget below it and a painted
 * outline, and takes each showing through a fixed sequence. showEvent styles the controls once,
 * calls FormShow, zooms the window from its 1x size, centres it and then activates it. Activation
 * runs at once or, for dialogs that asked to wait, through activationPending_, which showEvent
 * sets, the window's expose event acts on and hideEvent clears.
 */
#include "platform/qt/brikko_dialog.h"

#include "platform/qt/caption_bar.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/held_keys.h"
#include "platform/qt/message_box.h"
#include "platform/qt/modal_window.h"
#include "platform/qt/zoom.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QWindow>

namespace brikko {

namespace {
// The frameless dialogs get a one-pixel outline so they stand out from what lies behind.
constexpr int kOutline = 1;
} // namespace

BrikkoDialog::BrikkoDialog(QWidget* parent, const QString& caption, QSize clientSize,
                           CaptionStyle style)
    : QDialog(parent), style_(style) {
    setFont(msSansSerifFont(8));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    keepAsModalDialog(this, style == CaptionStyle::BarWithCloseBox ? DialogFunctions::MoveAndClose
                                                                   : DialogFunctions::Move);
    if (style == CaptionStyle::TitleOnly) {
        caption_ = TMSOfficeCaption::makeStandard(this, false);
    } else {
        caption_ = new TMSOfficeCaption(this);
        caption_->setColorActive(colorFromWindowsValue(255));
        caption_->setCaptionFont(arialFont(10, Bold | Italic));
        caption_->setCloseBox(style == CaptionStyle::BarWithCloseBox);
    }
    caption_->setText(caption);
    // A client of 300 x 200 gives a bar at (1, 1), 300 wide and 20 high, a client area at (1, 21)
    // and a dialog of 302 x 222.
    caption_->setGeometry(kOutline, kOutline, clientSize.width(), TMSOfficeCaption::kHeight);
    connect(caption_, &TMSOfficeCaption::closeRequested, this, &QDialog::close);
    client_ = new QWidget(this);
    client_->setFixedSize(clientSize);
    client_->move(kOutline, kOutline + TMSOfficeCaption::kHeight);
    setFixedSize(clientSize.width() + 2 * kOutline,
                 clientSize.height() + TMSOfficeCaption::kHeight + 2 * kOutline);
    // Kept because size() changes with the zoom, while each showing works out its zoom from the 1x
    // size.
    oneXSize_ = size();
}

void BrikkoDialog::ignoreHeldKeys() {
    ignoresHeldKeys_ = true;
    HeldKeys::instance(); // the application-wide watcher, in place before the first showing
}

void BrikkoDialog::activateOnScreen() {
    activatesOnScreen_ = true;
}

// Centres by the current size, so it has to run after zoomWindow; without a screen the dialog
// stays where it is.
void BrikkoDialog::placeOnShow() {
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    move(centredIn(shown->availableGeometry(), size()));
}

void BrikkoDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising, and is
    // no new showing.
    if (event->spontaneous()) return;
    // Left to the first showing because this constructor runs before a derived class can add its
    // controls.
    if (!styled_) {
        applyClassicStyle(this);
        styled_ = true;
    }
    if (ignoresHeldKeys_) HeldKeys::instance().guard(windowHandle());
    FormShow();
    // At the program's zoom, or the largest below it at which the dialog fits on its screen,
    // from the controls' places at 1x, before it is placed by its size.
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const int percent =
        shown ? fittingZoom(programZoomPercent(), oneXSize_, shown->availableGeometry().size())
              : programZoomPercent();
    zoomWindow(*this, zoomFactor(percent));
    placeOnShow();
    if (!activatesOnScreen_) {
        FormActivate();
        return;
    }
    activationPending_ = true;
    QWindow* window = windowHandle();
    // watchedWindow_ turns null when its window is destroyed, so a replacement window gets the
    // filter too, and the same one never gets it twice.
    if (window && window != watchedWindow_) {
        window->installEventFilter(this);
        watchedWindow_ = window;
    }
    // An exposed window may send no further expose event, so waiting for one could leave
    // FormActivate uncalled.
    if (!window || window->isExposed()) runPendingActivation();
}

bool BrikkoDialog::eventFilter(QObject* watched, QEvent* event) {
    // Queued, so that the dialog has painted itself before a message box takes over the loop.
    if (watched == watchedWindow_ && event->type() == QEvent::Expose && activationPending_ &&
        watchedWindow_->isExposed())
        QMetaObject::invokeMethod(this, &BrikkoDialog::runPendingActivation, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

// Several expose events can queue several calls; the flag lets only the first through. It is
// cleared before FormActivate, which may run a nested event loop where the next queued call
// arrives.
void BrikkoDialog::runPendingActivation() {
    if (!activationPending_ || !isVisible()) return;
    activationPending_ = false;
    FormActivate();
}

void BrikkoDialog::hideEvent(QHideEvent* event) {
    // A dialog closed before it was exposed must not activate later; a spontaneous hide keeps the
    // activation waiting.
    if (!event->spontaneous()) activationPending_ = false;
    if (ignoresHeldKeys_ && !event->spontaneous()) HeldKeys::instance().unguard(windowHandle());
    QDialog::hideEvent(event);
}

void BrikkoDialog::changeEvent(QEvent* event) {
    // caption_ is still null when the constructor sets the title, which is why the constructor
    // also hands the text to the bar itself.
    if (event->type() == QEvent::WindowTitleChange && caption_) caption_->setText(windowTitle());
    QDialog::changeEvent(event);
}

void BrikkoDialog::keyPressEvent(QKeyEvent* event) {
    // Without a close box there is no way to cancel the dialog from the keyboard either.
    if (event->key() == Qt::Key_Escape && style_ == CaptionStyle::BarWithoutCloseBox) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BrikkoDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Shadow), zoomed(kOutline, windowZoom(*this))));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the rectangle's edge, so a thicker one is inset by half its width to
    // stay inside the dialog; at width 1 the inset is 0.
    const int half = zoomed(kOutline, windowZoom(*this)) / 2;
    painter.drawRect(rect().adjusted(half, half, -1 - half, -1 - half));
}

} // namespace brikko
