#pragma once
#include <QList>
#include <QString>
#include <QStringView>

// A page as the preview's browser is given it.
struct PreviewPage {
    QString html;
    // Where each place mark stands in the source text, in order: the mark
    // named PreviewMarkPrefix + its index is just past a start tag that
    // begins a block (or a BR or HR), so a caret can be matched to it. A
    // page with more such tags than PreviewMarkLimit gets marks evenly
    // apart among them: each mark is a text format of its own, and the
    // browser's cost grows with the square of their number.
    QList<qsizetype> marks;
    bool hasFrameset = false;
};
inline constexpr QLatin1StringView PreviewMarkPrefix("pelto-place-");
inline constexpr qsizetype PreviewMarkLimit = 400;

// The text for the preview, from the page's text (lines separated by "\n"):
// colour attributes rewritten as browsers read them (BODY's text and link
// also as a style sheet at the top), and place marks added.
PreviewPage previewPage(QStringView source);

// A colour attribute's value as browsers read it: a colour name (in lower
// case), "#RRGGBB" by the legacy colour rules, or empty for no colour.
QString browserColour(QStringView value);
