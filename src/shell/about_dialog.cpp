/*
 * Builds the About box and makes two plain labels behave as links. The constructor creates the
 * controls, then FormCreate fills in the texts and cursors. Mouse and keyboard handling for the
 * links sits in eventFilter, which underlines the link under the pointer or with the focus and
 * calls lbWWWClick or lbEMailClick when it is followed. The flag arrives later through
 * setFlagPicture.
 */
#include "shell/about_dialog.h"

#include "platform/qt/fonts.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/panels.h"
#include "platform/qt/resources.h"
#include "platform/qt/text.h"
#include "platform/qt/url_opener.h"
#include "platform/qt/zoom.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace brikko {

const QString TfmAbout::kWebAddress = QStringLiteral("https://brikko.example.org/");
const QString TfmAbout::kMailText = QStringLiteral("E-mail: brikko@example.org");
// Starts with the question mark that opens the query part of a mailto address, so it can be
// appended straight after the address.
const QString TfmAbout::kMailSubject = QStringLiteral("?Subject=From BRIKKO Classic's gamer!");

namespace {

// The size of the flag picture the paint box centres.
constexpr int kFlagWidth = 200;
constexpr int kFlagHeight = 100;

QLabel* makeLabel(QWidget* parent, QRect place, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// Both states share size and weight, so underlining a link does not shift its text.
QFont linkFont(bool underlined) {
    return msSansSerifFont(8, Bold | (underlined ? unsigned(Underline) : 0u));
}

} // namespace

TfmAbout::TfmAbout(QWidget* parent)
    : BrikkoDialog(parent, QStringLiteral("BRIKKO Classic v1.05 FINAL"), QSize(331, 395),
                   CaptionStyle::BarWithCloseBox) {
    pnOwner =
        new Panel(client(), QRect(0, 0, 331, 395), false, BevelCut::Lowered, BevelCut::Raised);

    Label3 = makeLabel(pnOwner, QRect(64, 2, 203, 13), Qt::AlignHCenter);
    Label3->setText(QStringLiteral("Made in RUSSIA"));
    Label3->setFont(impactFont(8));

    pFlag = new Panel(pnOwner, QRect(64, 16, 204, 104), false, BevelCut::Lowered);
    pbFlag = new PaintBox(pFlag, QRect(1, 1, 202, 102));
    pbFlag->setToolTip(QStringLiteral("National Flag of Russia!!!"));
    pbFlag->setPaintHandler([this](QPainter& painter) { pbFlagPaint(painter); });

    lbAbout = makeLabel(pnOwner, QRect(7, 122, 317, 43), Qt::AlignHCenter);
    lbAbout->setFont(msSansSerifFont(9, Bold));

    const QPalette::ColorRole text = QPalette::WindowText;
    lbWWW = makeLabel(pnOwner, QRect(19, 165, 293, 13), Qt::AlignHCenter);
    lbWWW->setToolTip(QStringLiteral("Visit my WebPages!"));
    lbEMail = makeLabel(pnOwner, QRect(83, 179, 165, 13), Qt::AlignHCenter);
    lbEMail->setToolTip(QStringLiteral("Mail me!"));
    // Both links need the same treatment: a place in the tab order, blue text and the plain font
    // that setLinkStyles later switches.
    for (QLabel* link : {lbWWW, lbEMail}) {
        // The links are reached with Tab and followed with Enter or Space, as with a click.
        link->setFocusPolicy(Qt::TabFocus);
        // Starts from the label's own palette, so only the text colour changes.
        QPalette blue = link->palette();
        blue.setColor(text, QColor(0, 0, 255));
        link->setPalette(blue);
        link->setFont(linkFont(false));
    }

    Bevel3 = new Bevel(pnOwner, QRect(1, 198, 328, 2), Bevel::Shape::TopLine);

    Label1 = makeLabel(pnOwner, QRect(3, 212, 324, 13), Qt::AlignHCenter);
    Label1->setText(QStringLiteral("Keyboard layout:"));
    Label1->setFont(msSansSerifFont(9, Bold));
    lbKeys1 = makeLabel(pnOwner, QRect(20, 229, 159, 126), Qt::AlignLeft);
    lbKeys2 = makeLabel(pnOwner, QRect(180, 229, 145, 126), Qt::AlignLeft);

    Panel2 = new Panel(pnOwner, QRect(126, 356, 79, 30), true);
    bbClose = new QPushButton(QStringLiteral("Close"));
    bbClose->setFont(msSansSerifFont(9, Bold));
    Panel2->placeChild(bbClose, QRect(0, 0, 75, 26));
    connect(bbClose, &QPushButton::clicked, this, &TfmAbout::bbCloseClick);
    // Tab goes from the web link to the mail link and then to "Close".
    setTabOrder(lbWWW, lbEMail);
    setTabOrder(lbEMail, bbClose);

    // The two links, and the two surfaces whose mouse moves clear the underline. The casts give
    // the list a single element type.
    for (QWidget* hover : {static_cast<QWidget*>(pnOwner), static_cast<QWidget*>(lbAbout),
                           static_cast<QWidget*>(lbWWW), static_cast<QWidget*>(lbEMail)}) {
        // Without tracking, Qt sends mouse moves only while a button is held, and hovering would
        // go unnoticed.
        hover->setMouseTracking(true);
        hover->installEventFilter(this);
    }
    // Last, because it fills labels and measures the paint box created above.
    FormCreate();
}

void TfmAbout::FormCreate() {
    lbAbout->setText(QStringLiteral("Brikko Classic version 1.05"));
    lbWWW->setText(kWebAddress);
    lbEMail->setText(kMailText);
    // Each key list has nine lines, which gives 14 pixels a line in the label's 126; a longer list
    // needs a taller label.
    lbKeys1->setText(crToLines(joinCr({
        QStringLiteral("F1 - this help window"),
        QStringLiteral("F2 - save game"),
        QStringLiteral("F3 - load game"),
        QStringLiteral("F4/ENTER - new game"),
        QStringLiteral("F10 - quit"),
        QStringLiteral("F12 - reset game"),
        QStringLiteral("F8 - sound effects On/Off"),
        QStringLiteral("F9 - music On/Off"),
        QStringLiteral("Alt+ENTER - to screen center"),
    })));
    lbKeys2->setText(crToLines(joinCr({
        QStringLiteral("F5/ENTER - pause game"),
        QStringLiteral("F6 - Brikko TOP10"),
        QStringLiteral("LEFT - left"),
        QStringLiteral("RIGHT - right"),
        QStringLiteral("UP - turn"),
        QStringLiteral("SPACE/DOWN - drop"),
        QStringLiteral("F7 - select music from file"),
        QStringLiteral("BACKSPACE - Boss"),
        QStringLiteral("F11 - Boss options"),
    })));
    // The box is 202 x 102 and the picture 200 x 100, so the flag is drawn from (1, 1).
    flagOrigin_ = QPoint((pbFlag->width() - kFlagWidth) / 2, (pbFlag->height() - kFlagHeight) / 2);
    const QCursor hand = handCursor();
    lbWWW->setCursor(hand);
    lbEMail->setCursor(hand);
}

void TfmAbout::setFlagPicture(const QImage& picture) {
    flagPicture_ = picture;
    // Schedules the repaint that shows the picture; before that pbFlagPaint finds a null image and
    // draws none.
    pbFlag->update();
}

void TfmAbout::pbFlagPaint(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // a fractional screen ratio
    // Placed at 1x; the picture, drawn at the screen's ratio times the zoom, covers it zoomed.
    const double zoom = windowZoom(*pbFlag);
    if (zoom != 1.0) painter.scale(zoom, zoom);
    if (!flagPicture_.isNull()) painter.drawImage(flagOrigin_, flagPicture_);
}

void TfmAbout::lbWWWClick() {
    openAddress(lbWWW->text());
}

void TfmAbout::lbEMailClick() {
    // mid(8) drops the eight characters of "E-mail: ", leaving the bare address. Changing that
    // prefix in kMailText means changing this number too.
    openAddress(QStringLiteral("mailto:") + lbEMail->text().mid(8) + kMailSubject);
}

void TfmAbout::bbCloseClick() {
    close();
}

void TfmAbout::FormActivate() {
    bbClose->setFocus(); // Enter at once closes the box, as it always did
}

// Sets both labels on each call, so underlining one link also clears the other. The callers here
// never ask for both at once.
void TfmAbout::setLinkStyles(bool wwwUnderlined, bool mailUnderlined) {
    lbWWW->setFont(linkFont(wwwUnderlined));
    lbEMail->setFont(linkFont(mailUnderlined));
}

// Sees the events of the panel, the version label and the two links before they do. Nothing here
// reacts to the pointer leaving a link; the underline goes when a move arrives on the version
// label, the other link or the bare panel.
bool TfmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (watched == lbWWW) {
            setLinkStyles(true, false);
        } else if (watched == lbEMail) {
            setLinkStyles(false, true);
        } else if (watched == lbAbout) {
            setLinkStyles(false, false);
        } else if (watched == pnOwner) {
            // Moves over the other controls reach the panel too; only its bare surface counts.
            const auto* move = static_cast<QMouseEvent*>(event);
            // A move over lbWWW first underlines it and may then be passed up to the panel.
            // childAt finds the label there and the underline stays; without the test it would be
            // cleared at once.
            if (!pnOwner->childAt(move->position().toPoint())) setLinkStyles(false, false);
        }
    } else if (event->type() == QEvent::FocusIn && (watched == lbWWW || watched == lbEMail)) {
        setLinkStyles(watched == lbWWW, watched == lbEMail); // the focus shows as the hover does
    } else if (event->type() == QEvent::FocusOut && (watched == lbWWW || watched == lbEMail)) {
        // When Tab goes from one link to the other, the old link's FocusOut clears the underline
        // and the new link's FocusIn then sets its own.
        setLinkStyles(false, false);
    } else if (event->type() == QEvent::KeyPress && (watched == lbWWW || watched == lbEMail)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (watched == lbWWW) lbWWWClick();
            if (watched == lbEMail) lbEMailClick();
            // Stops the key here, so the dialog does not also act on Enter. Other keys, Tab among
            // them, go on to the base class.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // Null for the panel, which is watched too. The version label passes the cast but matches
        // neither link below.
        auto* label = qobject_cast<QLabel*>(watched);
        // Qt sends the release to the widget that was pressed, even when the pointer has moved off
        // it. The test of the rectangle lets the user drag away to drop the click: on the
        // 293-pixel web link a release at x 300 opens nothing.
        if (release->button() == Qt::LeftButton && label &&
            label->rect().contains(release->position().toPoint())) {
            if (label == lbWWW) lbWWWClick();
            if (label == lbEMail) lbEMailClick();
        }
    }
    // The release is passed on even after a link was followed; only the key branch ends its event.
    return BrikkoDialog::eventFilter(watched, event);
}

} // namespace brikko
