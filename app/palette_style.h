#pragma once
#include <QProxyStyle>

// The palette's tab captions and tool bars drawn as the application's style
// draws them, with less room around them, so that the whole palette takes
// 54 pixels of the window's height.
class PaletteStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit PaletteStyle(QObject* parent);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

// Heights of the palette, in pixels.
inline constexpr int CoolBarHeight = 54;
inline constexpr int PageControlHeight = 52;
inline constexpr int PaletteToolBarHeight = 29;
