#include "platform/qt/brikko_dialog.h"

#include "platform/qt/caption_bar.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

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
    client_ = new QWidget(this);
    client_->setFixedSize(clientSize);
    if (style == CaptionStyle::Plain) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        client_->move(0, 0);
        setFixedSize(clientSize);
        return;
    }
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    caption_ = new TMSOfficeCaption(this);
    caption_->setText(caption);
    caption_->setColorActive(colorFromWindowsValue(255));
    caption_->setCaptionFont(arialFont(10, Bold | Italic));
    caption_->setCloseBox(style == CaptionStyle::BarWithCloseBox);
    caption_->setGeometry(kOutline, kOutline, clientSize.width(), TMSOfficeCaption::kHeight);
    connect(caption_, &TMSOfficeCaption::closeRequested, this, &QDialog::close);
    client_->move(kOutline, kOutline + TMSOfficeCaption::kHeight);
    setFixedSize(clientSize.width() + 2 * kOutline,
                 clientSize.height() + TMSOfficeCaption::kHeight + 2 * kOutline);
}

void BrikkoDialog::centreOnScreen() {
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    const QRect area = shown->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void BrikkoDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (!styled_) {
        applyClassicStyle(this);
        styled_ = true;
    }
    centreOnScreen();
    FormActivate();
}

void BrikkoDialog::changeEvent(QEvent* event) {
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
    if (!caption_) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace brikko
