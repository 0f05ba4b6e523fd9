// The frameset builder's ratio list: the character check, and for a list
// that passes, one frame line per entry in the document.
#include "fuzz_support.h"
#include "rules/frameset_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString ratios = inputText(data, size);

    bool allowed = !ratios.isEmpty();
    // The range test has to come before the cast to char, which keeps only the low byte: U+0130
    // would turn into 0x30, the digit 0, and pass as allowed.
    for (const QChar c : ratios)
        allowed = allowed && c.unicode() < 128 && QByteArrayView("0123456789,%*").contains(char(c.unicode()));
    check(ratioListValid(ratios) == allowed, "not empty, only digits, ',', '%' and '*'", {ratios});
    // Checked for refused lists too: an empty text still counts as one frame, and "50%,*" as two.
    check(frameCount(ratios) == ratios.count(QLatin1Char(',')) + 1, "one frame per entry", {ratios});
    if (!allowed)
        return 0;

    const FrameSettings first{QStringLiteral("menu.html"), QStringLiteral("auto"), QStringLiteral("menu"), true, false};
    const FrameSettings second{QStringLiteral("main.html"), QString(), QString(), false, true};
    for (const bool columns : {true, false}) {
        const QString document = framesetDocument(columns, ratios, first, second);
        const QString frameset = QLatin1String(columns ? "<FRAMESET cols=\"" : "<FRAMESET rows=\"") + ratios
            + QLatin1String("\">");
        const QStringList lines = document.split(QStringLiteral("\r\n"));
        check(lines.count(frameset) == 1, "the list stands unchanged in the FRAMESET tag", {ratios});
        qsizetype frameLines = 0;
        // Only two frames have settings, so a list such as "1,2,3" needs a third line, and a bare
        // "<FRAME>" counts as well. The FRAMESET line is not counted, since neither form matches
        // it.
        for (const QString& line : lines)
            frameLines += line == QLatin1String("<FRAME>") || line.startsWith(QLatin1String("<FRAME src="));
        check(frameLines == frameCount(ratios), "a frame line per entry", {ratios});
        check(document.endsWith(QLatin1String("</FRAMESET>\r\n")), "the frameset is closed", {ratios});
    }
    return 0;
}
