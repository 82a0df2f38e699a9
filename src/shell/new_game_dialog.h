#pragma once
// TfmNew, the new-game dialog. Its check boxes and radio group are the new-game options: the
// game reads them when it needs them, and a loaded game sets them again. Created once, it keeps
// its settings for the whole run. Tag: 1 after each activation, 2 when closed with "Play".

#include "engine/ports.h"
#include "platform/qt/brikko_dialog.h"

class QCheckBox;
class QPushButton;

namespace brikko {

class Bevel;
class GroupFrame;
class Panel;
class RadioGroup;

class TfmNew : public BrikkoDialog {
    Q_OBJECT
public:
    explicit TfmNew(QWidget* parent = nullptr);

    // The selected starting level, 0 to 9 ("Level 1" to "Level 10").
    int levelIndex() const;
    void setLevelIndex(int index);

    bool isChecked(Option option) const;
    // Setting "Colors" also enables or disables "Random color", as a click on it does.
    void setChecked(Option option, bool checked);
    void setRndColorEnabled(bool enabled);
    bool rndColorEnabled() const;

    void bbPlayClick();
    void bbCancelClick();
    void cbColorsClick();

    Bevel* Bevel1;
    RadioGroup* rgLevel;
    GroupFrame* GroupBox1;
    QCheckBox* cbNext;
    QCheckBox* cbColors;
    QCheckBox* cbRndColor;
    QCheckBox* cbDownKey;
    QCheckBox* cbSuper;
    QCheckBox* cbRules;
    Bevel* Bevel2;
    Bevel* Bevel3;
    Panel* Panel1;
    Panel* Panel2;
    QPushButton* bbPlay;
    QPushButton* bbCancel;

protected:
    void FormActivate() override;

private:
    QCheckBox* checkBox(Option option) const;
};

} // namespace brikko
