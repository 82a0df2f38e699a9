#pragma once
// TfmFinal, the result dialog of every game over: the score, lines and level of the game just
// finished, and "Ok".

#include "platform/qt/brikko_dialog.h"

class QLabel;
class QPushButton;

namespace brikko {

class Bevel;
class Panel;

class TfmFinal : public BrikkoDialog {
    Q_OBJECT
public:
    explicit TfmFinal(QWidget* parent = nullptr);

    // The result text, lines separated by carriage returns.
    void setText(const QString& crText);

    void bbOkClick();

    Bevel* Bevel1;
    QLabel* lbText;
    Panel* Panel1;
    QPushButton* bbOk;
};

} // namespace brikko
