#include "shell/boss_dialog.h"

#include <QKeyEvent>

#include "platform/qt/cp1252_validator.h"
#include "platform/qt/error_box.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/fonts.h"
#include "platform/qt/icon_file.h"
#include "platform/qt/panels.h"
#include "platform/qt/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace brikko {

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Labels size themselves to their text, so a wider font than the original's still fits.
    label->resize(std::max(place.width(), label->sizeHint().width()), place.height());
    return label;
}

QLineEdit* makeEdit(QWidget* parent, QRect place) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(place);
    // The settings file keeps 255 characters; longer texts are cut when it is written.
    edit->setMaxLength(32767);
    return edit;
}

} // namespace

TfmBoss::TfmBoss(QWidget* parent)
    : BrikkoDialog(parent, QStringLiteral("Boss options"), QSize(279, 131),
                   CaptionStyle::BarWithoutCloseBox) {
    QWidget* area = client();
    Bevel1 = new Bevel(area, QRect(0, 0, 279, 131), Bevel::Shape::Frame);
    Label1 = makeLabel(area, QStringLiteral("BRIKKO Title (on minimize)"), QRect(6, 6, 125, 13));
    eText = makeEdit(area, QRect(6, 20, 267, 21));
    acceptOnlyCp1252(eText);
    Label2 = makeLabel(area, QStringLiteral("BRIKKO Icon (on minimize)"), QRect(6, 52, 126, 13));
    eName = makeEdit(area, QRect(6, 66, 225, 21));

    sbBrowse = new QToolButton(area);
    sbBrowse->setText(QStringLiteral("Browse"));
    sbBrowse->setAutoRaise(true);
    // Reached with Tab like every control, but a click does not take the focus from the edits.
    sbBrowse->setFocusPolicy(Qt::TabFocus);
    sbBrowse->setGeometry(232, 66, 41, 21);

    cbEnabled = new QCheckBox(QStringLiteral("Enabled Boss"), area);
    cbEnabled->setGeometry(7, 102, 87, 17);

    Panel1 = new Panel(area, QRect(187, 96, 85, 28), true);
    sbOk = new QToolButton;
    sbOk->setText(QStringLiteral("Ok"));
    sbOk->setFont(msSansSerifFont(8, Bold));
    sbOk->setFocusPolicy(Qt::TabFocus);
    Panel1->placeChild(sbOk, QRect(0, 0, 81, 24));

    // Tab order: the edits, "Browse" beside the icon's, the check box, "Ok".
    setTabOrder(eText, eName);
    setTabOrder(eName, sbBrowse);
    setTabOrder(sbBrowse, cbEnabled);
    setTabOrder(cbEnabled, sbOk);

    connect(cbEnabled, &QCheckBox::toggled, this, &TfmBoss::cbEnabledClick);
    connect(sbBrowse, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { sbBrowseClick(); }); });
    connect(sbOk, &QToolButton::clicked, this, &TfmBoss::sbOkClick);
}

void TfmBoss::FormCreate(bool enabled, const QString& title, const QString& icon) {
    cbEnabled->setEnabled(true);
    cbEnabled->setChecked(enabled);
    eText->setText(title);
    eName->setText(icon);
    EnableBoss();
}

bool TfmBoss::bossEnabled() const {
    return cbEnabled->isChecked();
}
QString TfmBoss::bossTitle() const {
    return eText->text();
}
QString TfmBoss::bossIcon() const {
    return eName->text();
}

void TfmBoss::FormActivate() {
    EnableBoss();
    // The first control of the tab order that can take the focus.
    if (eText->isEnabled())
        eText->setFocus();
    else
        cbEnabled->setFocus();
}

void TfmBoss::EnableBoss() {
    const bool on = cbEnabled->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(eText), static_cast<QWidget*>(eName),
                             static_cast<QWidget*>(sbBrowse), static_cast<QWidget*>(Label1),
                             static_cast<QWidget*>(Label2)})
        control->setEnabled(on);
}

void TfmBoss::cbEnabledClick() {
    EnableBoss();
}

void TfmBoss::sbBrowseClick() {
    OpenFileRequest request;
    request.owner = this;
    request.title = QStringLiteral("Icon on minimize");
    request.filter = QStringLiteral("*.ico (*.ico)");
    request.defaultSuffix = QStringLiteral("ico");
    if (const std::optional<QString> chosen = chooseOpenFile(request)) eName->setText(*chosen);
}

void TfmBoss::sbOkClick() {
    accept();
}

void TfmBoss::AppMinimize(QWidget* gameWindow) const {
    if (!cbEnabled->isChecked() || !gameWindow) return;
    gameWindow->setWindowTitle(eText->text());
    // A file that is no icon leaves the icon as it is, without a word.
    if (const std::optional<QIcon> icon = loadIconFile(eName->text())) {
        gameWindow->setWindowIcon(*icon);
        QApplication::setWindowIcon(*icon);
    }
}

void TfmBoss::AppRestore(QWidget* gameWindow) const {
    if (!cbEnabled->isChecked() || !gameWindow) return;
    gameWindow->setWindowTitle(QString::fromUtf8(kApplicationTitle));
    const QIcon own = programIcon();
    gameWindow->setWindowIcon(own);
    QApplication::setWindowIcon(own);
}

// Every change takes effect at once and there is nothing to cancel, so Enter and Escape simply
// close the dialog, as "Ok" does; Enter on "Browse" browses.
void TfmBoss::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && sbBrowse->hasFocus()) {
        event->accept();
        sbBrowse->click();
        return;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        sbOkClick();
        return;
    }
    BrikkoDialog::keyPressEvent(event);
}

} // namespace brikko
