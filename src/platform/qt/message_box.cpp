#include "platform/qt/message_box.h"

#include "platform/qt/caption_bar.h"
#include "platform/qt/fonts.h"
#include "platform/qt/modal_window.h"
#include "platform/qt/text.h"
#include "platform/qt/zoom.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace brikko {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// A box shows at most this many lines of its text, each cut at this many characters; a longer
// text is shown whole, scrolling, under the box's details.
constexpr int kShownLines = 20;
constexpr int kShownLineLength = 200;

bool isInvisibleControl(char16_t c) {
    if (c == u'\n' || c == u'\t') return false;
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Control characters, the bidirectional ones above all, would make a file name read other than
// it is: they are shown as their code points.
QString visibleControls(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (isInvisibleControl(c.unicode()))
            shown +=
                QStringLiteral("<U+%1>").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

// The part of a text a box shows, so that a box of any text fits on the screen.
QString boundedMessageText(const QString& text) {
    const QString ellipsis(QChar(0x2026));
    QStringList lines = text.split(QLatin1Char('\n'));
    bool cut = false;
    if (lines.size() > kShownLines) {
        lines.resize(kShownLines);
        lines.append(ellipsis);
        cut = true;
    }
    for (QString& line : lines) {
        if (line.size() <= kShownLineLength) continue;
        line = line.left(kShownLineLength) + ellipsis;
        cut = true;
    }
    return cut ? lines.join(QLatin1Char('\n')) : text;
}

// The splash stays on top while the windows are made; a message of that time must not hide
// behind it.
bool stayOnTopWindowShown() {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

// A message box as the system draws one: a plain title bar with only a close box (drawn here,
// since window managers add buttons of their own), the dialogs' face, the buttons centred
// without icons. It stands in the middle of its owner window, or of the screen while the owner
// is not on view (a dialog not shown yet). Qt places a box before it has sized it and measures
// from a hidden owner's unused geometry, which puts boxes off centre or in the screen's corner.
class CentredMessageBox final : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, QString(), QMessageBox::NoButton, owner) {
        // Texts carry file names, which may look like markup: never read them as rich text.
        setTextFormat(Qt::PlainText);
        const QString whole = visibleControls(text);
        const QString shown = boundedMessageText(whole);
        setText(shown);
        if (shown != whole) setDetailedText(whole);
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        keepAsModalDialog(this, DialogFunctions::MoveAndClose);
        // At a zoom the box lays itself out from its zoomed font; its icon and caption follow.
        const double zoom = zoomFactor(programZoomPercent());
        markWindowZoom(*this, zoom);
        setFont(zoomed(msSansSerifFont(8), zoom));
        if (zoom != 1.0) {
            const int side =
                zoomed(style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this), zoom);
            setIconPixmap(style()
                              ->standardIcon(iconOf(icon), nullptr, this)
                              .pixmap(QSize(side, side), devicePixelRatioF()));
        }
        caption_ = TMSOfficeCaption::makeStandard(this, true);
        caption_->setText(caption);
        captionHeight_ = zoomed(TMSOfficeCaption::kHeight, zoom);
        caption_->setFixedHeight(captionHeight_);
        connect(caption_, &TMSOfficeCaption::closeRequested, this, &QDialog::close);
        setContentsMargins(kOutline, kOutline + captionHeight_, kOutline, kOutline);
        if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
        // The owner's place may reach us only a while after the box has come, without a move
        // of the owner (a dialog the window manager is still reparenting): look again shortly.
        settle_.setInterval(100);
        connect(&settle_, &QTimer::timeout, this, [this] {
            if (!isVisible() || shown_.elapsed() > kSettleMs) {
                settle_.stop();
                return;
            }
            if (placeArea() != placedOver_) place();
        });
    }

    QPushButton* addPlainButton(StandardButton which) {
        QPushButton* button = addButton(which);
        button->setIcon(QIcon());
        return button;
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // gives the box its final size
        place();
        shown_.start();
        settle_.start();
        // The window system may tell where the owner stands only after the box has come (a
        // dialog that has just appeared): the box follows it there.
        if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
            owner->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move && parentWidget() &&
            watched == parentWidget()->window() && isVisible())
            place();
        return QMessageBox::eventFilter(watched, event);
    }

    void moveEvent(QMoveEvent* event) override {
        QMessageBox::moveEvent(event);
        // A window manager that maps the box by its own placement rule (openbox on a loaded
        // machine, in its top left corner) moves it away from where it was put: once, just
        // after it has come, it goes back.
        if (event->spontaneous() && !putBack_ && shown_.isValid() && shown_.elapsed() < 1000 &&
            pos() != placedAt_) {
            putBack_ = true;
            move(placedAt_);
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        if (isVisible()) keepOnScreen(); // the details shown or hidden
        caption_->setGeometry(kOutline, kOutline, width() - 2 * kOutline, captionHeight_);
    }

    void paintEvent(QPaintEvent* event) override {
        QMessageBox::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // What the box stands in the middle of: its owner, or the screen.
    QRect placeArea() const {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (owner && owner->isVisible() && !owner->isMinimized()) return owner->frameGeometry();
        if (const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen())
            return shown->availableGeometry();
        return {};
    }

    void place() {
        const QRect area = placeArea();
        if (area.isValid()) move(centredIn(area, frameGeometry().size()));
        keepOnScreen();
        placedAt_ = pos();
        placedOver_ = area;
    }

    void keepOnScreen() {
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!shown) return;
        const QRect area = shown->availableGeometry();
        const QRect box = frameGeometry();
        const int x = std::max(area.left(), std::min(box.left(), area.right() + 1 - box.width()));
        const int y = std::max(area.top(), std::min(box.top(), area.bottom() + 1 - box.height()));
        if (x != box.left() || y != box.top()) move(x, y);
    }

    static QStyle::StandardPixmap iconOf(Icon icon) {
        switch (icon) {
        case Critical:
            return QStyle::SP_MessageBoxCritical;
        case Warning:
            return QStyle::SP_MessageBoxWarning;
        case Question:
            return QStyle::SP_MessageBoxQuestion;
        default:
            return QStyle::SP_MessageBoxInformation;
        }
    }

    static constexpr int kOutline = 1;
    TMSOfficeCaption* caption_;
    int captionHeight_ = TMSOfficeCaption::kHeight;
    QPoint placedAt_;
    QElapsedTimer shown_;
    bool putBack_ = false;
    QRect placedOver_;
    QTimer settle_;
    static constexpr qint64 kSettleMs = 1500;
};

class QtMessagePresenter final : public MessagePresenter {
public:
    MessageAnswer present(const MessageRequest& request) override {
        CentredMessageBox box(qtIcon(request.icon), request.caption, request.text, request.owner);
        if (stayOnTopWindowShown()) box.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (request.buttons == MessageButtons::Ok) {
            box.setDefaultButton(box.addPlainButton(QMessageBox::Ok));
            box.exec();
            return MessageAnswer::Ok;
        }
        QPushButton* yes = box.addPlainButton(QMessageBox::Yes);
        QPushButton* no = box.addPlainButton(QMessageBox::No);
        box.setDefaultButton(request.defaultButton == MessageAnswer::No ? no : yes);
        // A Yes/No box has no cancel: closing it counts as No, as Escape does.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
};

QtMessagePresenter qtPresenter;
MessagePresenter* currentPresenter = &qtPresenter;

} // namespace

QPoint centredIn(const QRect& area, const QSize& size) {
    return {area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2};
}

MessagePresenter* setMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = currentPresenter;
    currentPresenter = presenter ? presenter : &qtPresenter;
    return previous;
}

MessageAnswer showMessage(QWidget* owner, const QString& text, const QString& caption,
                          MessageIcon icon, MessageButtons buttons, MessageAnswer defaultButton) {
    MessageRequest request;
    request.owner = owner;
    request.text = crToLines(text);
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return currentPresenter->present(request);
}

bool answerShownMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->defaultButton()) return false;
    box->defaultButton()->click();
    return true;
}

} // namespace brikko
