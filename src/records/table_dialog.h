#pragma once
// TfmTable, the table of records: the TOP10 heading, the ten places in four columns (the mark of
// the place just taken, the number, the name, the score), "Ok", "Clear" and "Association". The
// dialog only shows; what its showing and its buttons do is its events' work.

#include "platform/qt/brikko_dialog.h"

#include <QImage>

class QLabel;
class QPainter;
class QPushButton;

namespace brikko {

class Bevel;
class Panel;
class PaintBox;
struct OpenFileRequest;
struct TableTexts;

// What the table dialog's showing and its buttons do; each runs inside the standard error box's
// guard.
class TableDialogEvents {
public:
    virtual ~TableDialogEvents() = default;
    virtual void tableShown() = 0;     // each showing, first (the sounds)
    virtual void tableActivated() = 0; // then, once it is on the screen, the filling of the columns
    virtual void bbClearClick() = 0;   // "Clear"
    virtual void bbAddClick() = 0;     // "Association"
};

class TfmTable : public BrikkoDialog {
    Q_OBJECT
public:
    // Without events the dialog only shows what it was given.
    explicit TfmTable(QWidget* parent = nullptr, TableDialogEvents* events = nullptr);

    // The heading picture (200 x 45), given by the game window once it has loaded it.
    void setTopPicture(const QImage& picture);
    QPoint topOrigin() const { return topOrigin_; }

    // The four columns; the name column's text is Windows-1252, lines end in carriage returns.
    void showTexts(const TableTexts& texts);

    // The request odOpen makes: title, filters and default extension.
    OpenFileRequest odOpen();

    void pbTopPaint(QPainter& painter) const;
    void bbOkClick();

    Bevel* Bevel1;
    PaintBox* pbTop;
    Bevel* Bevel2;
    QLabel* lbYour;
    QLabel* lbNumber;
    QLabel* lbName;
    QLabel* lbScore;
    Panel* Panel1;
    Panel* Panel2;
    Panel* Panel3;
    QPushButton* bbOk;
    QPushButton* bbClear;
    QPushButton* bbAdd;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void run(void (TableDialogEvents::*event)());

    TableDialogEvents* events_;
    QImage topPicture_;
    QPoint topOrigin_;
};

} // namespace brikko
