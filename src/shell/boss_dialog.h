#pragma once
// TfmBoss, the boss options dialog. Its controls are the live boss settings: minimising the game
// reads them, the close sequence writes them to the settings file. Editing takes effect at once.

#include "platform/qt/brikko_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace brikko {

class Bevel;
class Panel;

class TfmBoss : public BrikkoDialog {
    Q_OBJECT
public:
    explicit TfmBoss(QWidget* parent = nullptr);

    // Copies the loaded settings into the controls, once at start-up.
    void FormCreate(bool enabled, const QString& title, const QString& icon);

    bool bossEnabled() const;
    QString bossTitle() const;
    QString bossIcon() const;

    void EnableBoss();
    void cbEnabledClick();
    // Raises IoError when the current directory cannot be set back; the button's handler shows
    // it in the standard error box.
    void sbBrowseClick();
    void sbOkClick();

    // The game window has just been minimised / restored: with the option ticked, disguise it
    // (title and icon from the edits) or bring back its own title and icon.
    void AppMinimize(QWidget* gameWindow) const;
    void AppRestore(QWidget* gameWindow) const;

    Bevel* Bevel1;
    QLabel* Label1;
    QLineEdit* eText;
    QLabel* Label2;
    QLineEdit* eName;
    QToolButton* sbBrowse;
    QCheckBox* cbEnabled;
    Panel* Panel1;
    QToolButton* sbOk;

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace brikko
