#pragma once
#include <QString>

// The ratio list of a frameset: sizes separated by commas. Only its
// characters are checked (digits, ',', '%', '*'), never its entries.
bool ratioListValid(const QString& ratios);
// One frame per entry: the commas plus one, empty entries included.
qsizetype frameCount(const QString& ratios);

// The settings of one of the first two frames.
struct FrameSettings {
    QString source;
    QString scrolling;  // the chosen item; empty while none is chosen
    QString name;
    bool noResize = false;
    bool hideBorder = false;
};

// A whole frameset document, CR LF line breaks. The first two frames get
// their settings, every later one a bare FRAME line.
QString framesetDocument(bool columns, const QString& ratios, const FrameSettings& first,
                         const FrameSettings& second);
