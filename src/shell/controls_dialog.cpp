/*
 * Lets the player give commands their keys and pad buttons, working on a copy, controls_, that
 * setControls fills. waitFor starts a wait; the next key then reaches takeKey through an event
 * filter on the application, while a pad button arrives in padButtonPressed. The press that is
 * taken ends the wait, and its outcome goes into controls_, the rows and the message line. Edits
 * change controls_ at once and Cancel does not undo them, so a caller should read controls() only
 * after the dialog was accepted and call setControls before each showing.
 */
#include "shell/controls_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/qt/fonts.h"
#include "platform/qt/panels.h"
#include "platform/qt/text.h"
#include "platform/qt/virtual_key.h"
#include "records/dialog_parts.h"

namespace brikko {

namespace {

constexpr QSize kClientSize(400, 370);
constexpr QSize kButtonSize(81, 24);
// The buttons' columns: four panels of 85 across the client, 8 from its edges.
constexpr int kButtonColumns[] = {8, 107, 206, 307};
constexpr int kFirstButtonRow = 302;
constexpr int kSecondButtonRow = 334;

enum Column { kCommandColumn, kKeysColumn, kPadColumn };
// The table's width at 1x and its first two columns'; the pad buttons have the rest.
constexpr int kTableWidth = 384;
constexpr int kCommandWidth = 138;
constexpr int kKeysWidth = 118;

QPushButton* makeButton(QWidget* parent, int column, int top, const QString& text,
                        const QString& hint) {
    QPushButton* button =
        makePanelButton(parent, QPoint(kButtonColumns[column], top), kButtonSize, text).button;
    button->setToolTip(hint);
    return button;
}

QString commandText(KeyCommand command) {
    return qs(kKeyTable[CommandIndex(command)].text);
}

const QString kHint = QStringLiteral(
    "Choose a command and press Enter, then the key it is to have. A key or button another "
    "command has is refused.");

} // namespace

TfmControls::TfmControls(QWidget* parent)
    : BrikkoDialog(parent, QStringLiteral("Controls"), kClientSize, CaptionStyle::BarWithCloseBox) {
    setObjectName(QStringLiteral("fmControls"));
    QWidget* area = client();
    new Bevel(area, QRect(QPoint(0, 0), kClientSize), Bevel::Shape::Frame);

    tvKeys = new QTreeWidget(area);
    tvKeys->setObjectName(QStringLiteral("tvKeys"));
    tvKeys->setGeometry(8, 8, kTableWidth, 258);
    tvKeys->setColumnCount(3);
    tvKeys->setHeaderLabels(
        {QStringLiteral("Command"), QStringLiteral("Keys"), QStringLiteral("Pad buttons")});
    tvKeys->setRootIsDecorated(false);
    tvKeys->setUniformRowHeights(true);
    tvKeys->setAllColumnsShowFocus(true);
    tvKeys->setSelectionMode(QAbstractItemView::SingleSelection);
    tvKeys->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tvKeys->header()->setSectionsMovable(false);
    tvKeys->header()->setStretchLastSection(true);
    fitColumns();
    // Rows go in by table order, while showRow and select use CommandIndex as the row number, so
    // kKeyTable has to stay in command order. selected() turns the stored index back into a
    // KeyCommand.
    for (const KeyTableRow& row : kKeyTable) {
        auto* item = new QTreeWidgetItem(tvKeys, {qs(row.text)});
        item->setData(kCommandColumn, Qt::UserRole, int(CommandIndex(row.command)));
    }
    // This filter stays on the table and serves Enter and resizing; the one waitFor puts on the
    // application lasts only as long as a wait.
    tvKeys->installEventFilter(this);

    lbMessage = makePlainLabel(area, QRect(8, 270, 384, 28), Qt::AlignLeft);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);

    bbSetKey = makeButton(area, 0, kFirstButtonRow, QStringLiteral("Set key"),
                          QStringLiteral("The next key pressed replaces the command's first key"));
    bbAddKey = makeButton(area, 1, kFirstButtonRow, QStringLiteral("Add key"),
                          QStringLiteral("The next key pressed is the command's second key"));
    bbPad = makeButton(area, 2, kFirstButtonRow, QStringLiteral("Pad button"),
                       QStringLiteral("The next pad button pressed gives the command"));
    bbClear = makeButton(area, 3, kFirstButtonRow, QStringLiteral("Clear"),
                         QStringLiteral("Takes the second key and the pad buttons away"));
    bbDefaults = makeButton(area, 0, kSecondButtonRow, QStringLiteral("Defaults"),
                            QStringLiteral("The game's own keys and buttons"));
    bbOk = makeButton(area, 2, kSecondButtonRow, QStringLiteral("Ok"),
                      QStringLiteral("Play with these keys"));
    bbCancel = makeButton(area, 3, kSecondButtonRow, QStringLiteral("Cancel"),
                          QStringLiteral("Keep the keys as they were"));
    bbOk->setDefault(true);
    // Tab goes from the table along the buttons, row by row.
    QWidget* previous = tvKeys;
    for (QWidget* next : {static_cast<QWidget*>(bbSetKey), static_cast<QWidget*>(bbAddKey),
                          static_cast<QWidget*>(bbPad), static_cast<QWidget*>(bbClear),
                          static_cast<QWidget*>(bbDefaults), static_cast<QWidget*>(bbOk),
                          static_cast<QWidget*>(bbCancel)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connect(tvKeys, &QTreeWidget::itemDoubleClicked, this, [this] { waitFor(Waiting::FirstKey); });
    // takeKey and padButtonPressed read the selected command only when the press comes, so a wait
    // that outlived a change of row would give the key to the wrong command.
    connect(tvKeys, &QTreeWidget::currentItemChanged, this, [this] {
        if (waiting_ != Waiting::Nothing) stopWaiting();
    });
    connect(bbSetKey, &QPushButton::clicked, this, [this] { waitFor(Waiting::FirstKey); });
    connect(bbAddKey, &QPushButton::clicked, this, [this] { waitFor(Waiting::SecondKey); });
    connect(bbPad, &QPushButton::clicked, this, [this] { waitFor(Waiting::PadButton); });
    connect(bbClear, &QPushButton::clicked, this, &TfmControls::clearClick);
    connect(bbDefaults, &QPushButton::clicked, this, &TfmControls::defaultsClick);
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The rows must exist before showRows and select address them by number. select also makes the
    // current row that waitFor writes its prompt into.
    showRows();
    select(KeyCommand::MoveLeft);
    say(kHint);
}

void TfmControls::setControls(const Controls& controls) {
    controls_ = controls;
    showRows();
}

QString TfmControls::message() const {
    return lbMessage->text();
}

KeyCommand TfmControls::selected() const {
    const QTreeWidgetItem* item = tvKeys->currentItem();
    return item ? KeyCommand(item->data(kCommandColumn, Qt::UserRole).toInt())
                : KeyCommand::MoveLeft;
}

void TfmControls::select(KeyCommand command) {
    tvKeys->setCurrentItem(tvKeys->topLevelItem(int(CommandIndex(command))));
}

// Ends a leftover wait and resets the message, but keeps controls_ and the selected row.
void TfmControls::FormShow() {
    stopWaiting();
    showRows();
    say(kHint);
}

void TfmControls::FormActivate() {
    tvKeys->setFocus();
}

// The columns keep their share of the table at every zoom.
void TfmControls::fitColumns() {
    // Multiplying comes first because 138 / 384 alone is 0 in integers. At a width of 576 the
    // first two columns get 576 * 138 / 384 = 207 and 576 * 118 / 384 = 177.
    const int width = tvKeys->width();
    tvKeys->setColumnWidth(kCommandColumn, width * kCommandWidth / kTableWidth);
    tvKeys->setColumnWidth(kKeysColumn, width * kKeysWidth / kTableWidth);
}

void TfmControls::showRows() {
    for (const KeyTableRow& row : kKeyTable) showRow(row.command);
}

void TfmControls::showRow(KeyCommand command) {
    QTreeWidgetItem* item = tvKeys->topLevelItem(int(CommandIndex(command)));
    item->setText(kKeysColumn, keysText(controls_.keys[CommandIndex(command)]));
    item->setText(kPadColumn, padButtonsText(controls_, command));
}

void TfmControls::say(const QString& text, bool refusal) {
    lbMessage->setText(text);
    QPalette palette = lbMessage->palette();
    // The colour is set for ordinary lines too, or the dark red of a refusal would stay on the
    // next message.
    palette.setColor(QPalette::WindowText, refusal ? QColor(0x80, 0, 0) : QColor(Qt::black));
    lbMessage->setPalette(palette);
}

void TfmControls::waitFor(Waiting what) {
    // Ending an earlier wait first puts its row's text back; going from a key to a pad button
    // would otherwise leave "Press a key..." in the Keys column. With Nothing, this is all that
    // happens.
    stopWaiting();
    if (what == Waiting::Nothing) return;
    waiting_ = what;
    const QString command = commandText(selected());
    QTreeWidgetItem* item = tvKeys->currentItem();
    if (what == Waiting::PadButton) {
        item->setText(kPadColumn, QStringLiteral("Press a button..."));
        say(QStringLiteral("Press the pad button for \"%1\" (Escape: no change).").arg(command));
    } else {
        item->setText(kKeysColumn, QStringLiteral("Press a key..."));
        say(QStringLiteral("Press the %1 for \"%2\" (Escape: no change).")
                .arg(what == Waiting::FirstKey ? QStringLiteral("key")
                                               : QStringLiteral("second key"),
                     command));
    }
    // Every key goes to the wait, Tab and Enter too, whichever control has the focus.
    qApp->installEventFilter(this);
}

// Does nothing without a wait, so handlers can call it unconditionally. The redraw replaces the
// prompt; the message line is left for the caller to set.
void TfmControls::stopWaiting() {
    if (waiting_ == Waiting::Nothing) return;
    waiting_ = Waiting::Nothing;
    qApp->removeEventFilter(this);
    showRows();
}

void TfmControls::takeKey(std::uint16_t key, bool modified) {
    if (waiting_ == Waiting::Nothing) return;
    // A modifier alone may be the start of a combination: the wait goes on.
    if (key == vk::Shift || key == vk::Control || key == vk::Menu) return;
    // Both are read before stopWaiting, which resets waiting_. From here on the wait is over
    // whatever the key was, so after a refusal the player has to start again.
    const Waiting what = waiting_;
    const KeyCommand command = selected();
    stopWaiting();
    // Tested ahead of the other cases so that Escape also cancels a wait for a pad button, even
    // with Shift, Ctrl or Alt held.
    if (key == vk::Escape) {
        say(QStringLiteral("The keys of \"%1\" are as they were.").arg(commandText(command)));
        return;
    }
    if (what == Waiting::PadButton) {
        say(QStringLiteral("That is a key: \"Pad button\" waits for a button of the pad."), true);
        return;
    }
    if (modified) {
        say(QStringLiteral(
                "Keys with Shift, Ctrl or Alt are the window's own: choose a key alone."),
            true);
        return;
    }
    // Slot 0 is the first key and slot 1 the second. The result picks the message, and owner is
    // read only for Taken.
    const Assignment assignment =
        assignKey(controls_, command, what == Waiting::FirstKey ? 0 : 1, key);
    switch (assignment.result) {
    case Assignment::Result::Given:
        say(QStringLiteral("\"%1\" has the key %2.")
                .arg(commandText(command), virtualKeyText(key)));
        break;
    case Assignment::Result::Taken:
        say(QStringLiteral("%1 is already the key of \"%2\": choose another key, or give \"%2\" "
                           "another key first.")
                .arg(virtualKeyText(key), commandText(*assignment.owner)),
            true);
        break;
    case Assignment::Result::NotAKey:
        say(QStringLiteral("That key cannot give a command: choose another."), true);
        break;
    }
    // stopWaiting drew the rows before the assignment, so they are drawn again to show the new
    // key.
    showRows();
}

// Returns false only when no wait is running. During a wait for a key the press changes nothing
// and the wait goes on; during a wait for a button it ends the wait, even when refused.
bool TfmControls::padButtonPressed(PadButton button) {
    if (waiting_ == Waiting::Nothing) return false;
    if (waiting_ != Waiting::PadButton) return true; // a key is awaited: the pad says nothing
    const KeyCommand command = selected();
    stopWaiting();
    const QString buttonText = qs(kPadButtons[padButtonIndex(button)].text);
    const Assignment assignment = assignPadButton(controls_, command, button);
    if (assignment.result == Assignment::Result::Taken) {
        say(QStringLiteral("%1 already gives \"%2\": choose another button, or clear \"%2\" "
                           "first.")
                .arg(buttonText, commandText(*assignment.owner)),
            true);
    } else {
        say(QStringLiteral("%1 gives \"%2\".").arg(buttonText, commandText(command)));
    }
    showRows();
    return true;
}

// The mouse still works during a wait, so this can be clicked in the middle of one; without
// stopWaiting the next key would still be assigned after the clearing.
void TfmControls::clearClick() {
    stopWaiting();
    const KeyCommand command = selected();
    clearSecondKey(controls_, command);
    clearPadButtons(controls_, command);
    showRows();
    say(QStringLiteral("\"%1\" keeps only its first key.").arg(commandText(command)));
}

// Replaces the whole copy with a default-constructed Controls, not just the selected command's
// part.
void TfmControls::defaultsClick() {
    stopWaiting();
    controls_ = Controls{};
    showRows();
    say(QStringLiteral("Every command has the game's own keys and buttons again."));
}

bool TfmControls::eventFilter(QObject* watched, QEvent* event) {
    // During a wait the key events of the whole application pass here. Accepting ShortcutOverride
    // makes Qt deliver the key as a KeyPress instead of running a shortcut, and only the KeyPress
    // is taken, so one press counts once. Repeats are dropped because an Enter still held from
    // starting the wait would otherwise be taken as the new key.
    if (waiting_ != Waiting::Nothing &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        event->accept();
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
            const bool modified =
                key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            takeKey(virtualKey(*key), modified);
        }
        return true;
    }
    // There is no return here, as the table still has to handle its own resize.
    if (watched == tvKeys && event->type() == QEvent::Resize) fitColumns();
    // Enter is consumed here, since passing it on could press the default button, Ok, and close
    // the dialog.
    if (watched == tvKeys && waiting_ == Waiting::Nothing && isEnterKey(event)) {
        waitFor(Waiting::FirstKey);
        return true;
    }
    return BrikkoDialog::eventFilter(watched, event);
}

// accept and reject both come through here, so closing the dialog during a wait also takes the
// filter off the application.
void TfmControls::done(int result) {
    stopWaiting();
    BrikkoDialog::done(result);
}

} // namespace brikko
