#include "shell/new_game_dialog.h"

#include "platform/qt/fonts.h"
#include "platform/qt/panels.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace brikko {

namespace {

QCheckBox* makeCheckBox(QWidget* group, const QString& text, QRect place, bool checked) {
    auto* box = new QCheckBox(text, group);
    box->setGeometry(place);
    box->setChecked(checked);
    return box;
}

// The option boxes, indexed by Option, which is also their order on the dialog.
struct OptionBox {
    QCheckBox* TfmNew::*box;
    const char* text;
    QRect place;
};
const std::array<OptionBox, kOptionCount> kOptionBoxes{{
    {&TfmNew::cbNext, "Show next figure", QRect(7, 15, 159, 13)},
    {&TfmNew::cbColors, "Colors", QRect(7, 30, 157, 14)},
    {&TfmNew::cbRndColor, "Random color", QRect(21, 46, 146, 14)},
    {&TfmNew::cbDownKey, "Drop while keypressed", QRect(7, 60, 164, 18)},
    {&TfmNew::cbSuper, "SUPER LEVEL", QRect(7, 78, 163, 13)},
    {&TfmNew::cbRules, "Classic rules", QRect(7, 94, 164, 13)},
}};

QPushButton* makeButton(Panel* panel, const QString& text) {
    auto* button = new QPushButton(text);
    button->setFont(msSansSerifFont(8, Bold));
    panel->placeChild(button, QRect(0, 0, 81, 24));
    return button;
}

} // namespace

TfmNew::TfmNew(QWidget* parent)
    : BrikkoDialog(parent, QStringLiteral("New game"), QSize(301, 185),
                   CaptionStyle::BarWithCloseBox) {
    QWidget* area = client();
    Bevel1 = new Bevel(area, QRect(0, 0, 301, 185), Bevel::Shape::Frame);

    QStringList levels;
    for (int i = 1; i <= 10; ++i) levels << QStringLiteral("Level %1").arg(i);
    rgLevel =
        new RadioGroup(area, QRect(9, 8, 102, 170), QStringLiteral(" Starting level "), levels);

    GroupBox1 = new GroupFrame(area, QRect(116, 8, 177, 136), QStringLiteral(" Options "));
    for (const Option option : kOptions) {
        const OptionBox& made = kOptionBoxes[OptionIndex(option)];
        this->*made.box = makeCheckBox(GroupBox1, QString::fromLatin1(made.text), made.place,
                                       StartsChecked(option));
    }
    cbRules->setEnabled(false);
    // The lines that join "Colors" to the indented "Random color".
    Bevel2 = new Bevel(GroupBox1, QRect(12, 42, 1, 11), Bevel::Shape::LeftLine);
    Bevel3 = new Bevel(GroupBox1, QRect(12, 52, 8, 1), Bevel::Shape::TopLine);

    Panel1 = new Panel(area, QRect(117, 150, 85, 28), true);
    bbPlay = makeButton(Panel1, QStringLiteral("Play"));
    Panel2 = new Panel(area, QRect(208, 150, 85, 28), true);
    bbCancel = makeButton(Panel2, QStringLiteral("Cancel"));
    // Enter on an option or a level plays; left alone, the dialog would take the button after
    // the focused one in the tab chain, "Cancel", as its default.
    bbPlay->setDefault(true);

    // Tab order: the level group, the two buttons, then the options.
    QWidget* order[] = {rgLevel->item(0), bbPlay,  bbCancel, cbNext,   cbColors,
                        cbRndColor,       cbSuper, cbRules,  cbDownKey};
    for (int i = 0; i + 1 < int(std::size(order)); ++i) setTabOrder(order[i], order[i + 1]);
    for (int i = 1; i < rgLevel->count(); ++i) setTabOrder(rgLevel->item(i - 1), rgLevel->item(i));
    setTabOrder(rgLevel->item(rgLevel->count() - 1), bbPlay);

    connect(bbPlay, &QPushButton::clicked, this, &TfmNew::bbPlayClick);
    connect(bbCancel, &QPushButton::clicked, this, &TfmNew::bbCancelClick);
    // Any change of "Colors", by a click or by a loaded game, carries "Random color" along.
    connect(cbColors, &QCheckBox::toggled, this, &TfmNew::cbColorsClick);

    rgLevel->setItemIndex(0);
    cbColorsClick();
}

void TfmNew::FormActivate() {
    Tag = 1;
    bbPlay->setFocus();
}

void TfmNew::bbPlayClick() {
    Tag = 2;
    accept();
}

void TfmNew::bbCancelClick() {
    reject();
}

void TfmNew::cbColorsClick() {
    cbRndColor->setEnabled(cbColors->isChecked());
}

int TfmNew::levelIndex() const {
    return rgLevel->itemIndex();
}

void TfmNew::setLevelIndex(int index) {
    rgLevel->setItemIndex(index);
}

QCheckBox* TfmNew::checkBox(Option option) const {
    return this->*kOptionBoxes[OptionIndex(option)].box;
}

bool TfmNew::isChecked(Option option) const {
    return checkBox(option)->isChecked();
}

void TfmNew::setChecked(Option option, bool checked) {
    checkBox(option)->setChecked(checked);
}

void TfmNew::setRndColorEnabled(bool enabled) {
    cbRndColor->setEnabled(enabled);
}

bool TfmNew::rndColorEnabled() const {
    return cbRndColor->isEnabled();
}

} // namespace brikko
