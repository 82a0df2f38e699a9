/*
 * Fixes the indicator sizes of check boxes and radio buttons and scales them with their window's
 * zoom. One shared style object answers the size queries, and applyClassicStyle sets it on the
 * matching buttons below a widget.
 */
#include "platform/qt/classic_style.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QProxyStyle>
#include <QRadioButton>
#include <cmath>

#include "platform/qt/zoom.h"

namespace brikko {

namespace {

class ClassicStyle final : public QProxyStyle {
    // A length of the indicators at the zoom of the window they are in.
    static int zoomed(int length, const QWidget* widget) {
        // Without a widget there is no window to take a zoom from, so the length stays at 1x.
        return widget ? brikko::zoomed(length, windowZoom(*widget)) : length;
    }

public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return zoomed(13, widget);
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return zoomed(12, widget);
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            // The spacing is the base style's own value, only scaled.
            return zoomed(QProxyStyle::pixelMetric(metric, option, widget), widget);
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

QStyle* classicStyle() {
    // setStyle does not take ownership, so the buttons can all share this one object.
    static ClassicStyle* style = new ClassicStyle;
    return style;
}

void applyClassicStyle(QWidget* root) {
    // Searches all levels below root, but reaches only buttons that exist at the time of the call.
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            button->setStyle(classicStyle());
    }
}

} // namespace brikko
