/*
 * Checks the ratio list of a frameset and writes the document built around it. The number of
 * entries in the list decides how many FRAME lines follow and whether the second settings are used
 * at all. Building does not check the list; it goes into the attribute as given.
 */
#include "rules/frameset_text.h"

#include "rules/html_head.h"

namespace {

QString frameLine(const FrameSettings& frame)
{
    QString line = QLatin1String("<FRAME src=\"") + frame.source + QLatin1Char('"');
    if (!frame.scrolling.isEmpty())
        line += QLatin1String(" scrolling=\"") + frame.scrolling + QLatin1Char('"');
    if (!frame.name.isEmpty())
        line += QLatin1String(" name=\"") + frame.name + QLatin1Char('"');
    if (frame.noResize)
        line += QLatin1String(" noresize");
    if (frame.hideBorder)
        line += QLatin1String(" frameborder=\"0\"");
    return line + QLatin1String(">\r\n");
}

} // namespace

bool ratioListValid(const QString& ratios)
{
    // Without this test an empty list would pass, as the loop would find no character to refuse.
    if (ratios.isEmpty())
        return false;
    for (const QChar c : ratios) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',')
            || c == QLatin1Char('%') || c == QLatin1Char('*');
        if (!allowed)
            return false;
    }
    return true;
}

qsizetype frameCount(const QString& ratios)
{
    return ratios.count(QLatin1Char(',')) + 1;
}

QString framesetDocument(bool columns, const QString& ratios, const FrameSettings& first,
                         const FrameSettings& second)
{
    // "1,2,*" has two commas, so three frames: both settings are written and one bare line
    // follows. "*" alone gives one frame and leaves `second` unused.
    const qsizetype frames = frameCount(ratios);
    const QString bareFrame = QStringLiteral("<FRAME>\r\n");
    QString document = htmlHead();
    document += QLatin1String(columns ? "<FRAMESET cols=\"" : "<FRAMESET rows=\"") + ratios
        + QLatin1String("\">\r\n");
    document += frameLine(first);
    if (frames >= 2)
        document += frameLine(second);
    if (frames > 2)
        document += bareFrame.repeated(frames - 2);
    document += QStringLiteral("<NOFRAMES>\r\n <BODY>\r\n"
                               "  このブラウザはフレームに対応していません。\r\n"
                               " </BODY>\r\n</NOFRAMES>\r\n</FRAMESET>\r\n");
    return document;
}
