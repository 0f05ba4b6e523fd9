/*
 * Orders findings by place and turns text offsets into lines and columns, using a table of line
 * starts built once and the last answer as a starting point.
 */
#include "rules/check_finding.h"

#include <algorithm>

void sortFindings(QList<CheckFinding>* findings)
{
    std::stable_sort(findings->begin(), findings->end(), [](const CheckFinding& a, const CheckFinding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

TextPositions::TextPositions(QStringView text)
    : text_(text)
{
    lineStarts_.append(0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            lineStarts_.append(int(i + 1));
    }
}

std::pair<int, int> TextPositions::at(int offset)
{
    offset = qBound(0, offset, int(text_.size()));
    const int line = int(std::upper_bound(lineStarts_.cbegin(), lineStarts_.cend(), offset) - lineStarts_.cbegin()) - 1;
    // The last walk can go on only forward in the same line; otherwise counting restarts at the
    // line's start.
    if (line != lastLine_ || offset < lastOffset_) {
        lastLine_ = line;
        lastOffset_ = lineStarts_[line];
        lastColumn_ = 1;
    }
    // The low half of a pair adds nothing: the pair is one character.
    for (int i = lastOffset_; i < offset; ++i) {
        if (!(text_[i].isLowSurrogate() && i > lineStarts_[line] && text_[i - 1].isHighSurrogate()))
            ++lastColumn_;
    }
    lastOffset_ = offset;
    return {line + 1, lastColumn_};
}
