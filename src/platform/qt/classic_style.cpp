#include "platform/qt/classic_style.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QProxyStyle>
#include <QRadioButton>

namespace brikko {

namespace {

class ClassicStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 13;
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 12;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

QStyle* classicStyle() {
    static ClassicStyle* style = new ClassicStyle;
    return style;
}

void applyClassicStyle(QWidget* root) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            button->setStyle(classicStyle());
    }
}

} // namespace brikko
