#pragma once
// TfmAbout, the About box: version, flag, the author's two link labels and the key layout.

#include "platform/qt/brikko_dialog.h"

#include <QImage>

class QLabel;
class QPushButton;

namespace brikko {

class Bevel;
class Panel;
class PaintBox;

class TfmAbout : public BrikkoDialog {
    Q_OBJECT
public:
    // The texts of the link labels; the mail label is "E-mail: " and the address.
    static const QString kWebAddress;
    static const QString kMailText;
    static const QString kMailSubject;

    explicit TfmAbout(QWidget* parent = nullptr);

    // The flag picture (200 x 100), given by the game window once it has loaded it.
    void setFlagPicture(const QImage& picture);
    QPoint flagOrigin() const { return flagOrigin_; }

    void pbFlagPaint(class QPainter& painter) const;
    void lbWWWClick();
    void lbEMailClick();
    void bbCloseClick();

    Panel* pnOwner;
    QLabel* Label3;
    Panel* pFlag;
    PaintBox* pbFlag;
    QLabel* lbAbout;
    QLabel* lbWWW;
    QLabel* lbEMail;
    Bevel* Bevel3;
    QLabel* Label1;
    QLabel* lbKeys1;
    QLabel* lbKeys2;
    Panel* Panel2;
    QPushButton* bbClose;

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void setLinkStyles(bool wwwUnderlined, bool mailUnderlined);

    QImage flagPicture_;
    QPoint flagOrigin_;
};

} // namespace brikko
