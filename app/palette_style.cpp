/*
 * Overrides three spacing metrics and passes the others on to the underlying style.
 */
#include "app/palette_style.h"

PaletteStyle::PaletteStyle(QObject* parent)
{
    // QProxyStyle's constructors take a base style, not a parent, so the owner is set here.
    setParent(parent);
}

int PaletteStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_TabBarTabVSpace:  // above and below a caption, together
        return 6;
    case PM_ToolBarFrameWidth:
        return 0;
    case PM_ToolBarItemMargin:
        return 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
