#pragma once
#include <QList>
#include <QString>
#include <QStringView>

enum class FindingKind : unsigned char { Error, Warning };

// One problem found in a page, at its first character: lines and columns
// count from 1, a column in characters (a surrogate pair and a tab are one
// each), as the status bar counts them.
struct CheckFinding {
    int line = 1;
    int column = 1;
    FindingKind kind = FindingKind::Warning;
    QString message;
    bool operator==(const CheckFinding& other) const
    {
        return line == other.line && column == other.column && kind == other.kind && message == other.message;
    }
};

// By position; findings at one place keep their order.
void sortFindings(QList<CheckFinding>* findings);

// Line and column of offsets into a text whose lines end at "\n".
// Lookups in rising order along a line cost only the distance walked.
class TextPositions
{
public:
    explicit TextPositions(QStringView text);
    // Line and column (from 1) of the UTF-16 offset `offset`.
    std::pair<int, int> at(int offset);

private:
    QStringView text_;
    QList<int> lineStarts_;
    int lastLine_ = -1;
    int lastOffset_ = 0;
    int lastColumn_ = 1;
};
