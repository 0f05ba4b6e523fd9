#pragma once
#include <QDeadlineTimer>
#include <QList>
#include <QRegularExpression>
#include <QStringMatcher>
#include <QString>
#include <QStringView>

// Finding a pattern in text as the editor holds it, with '\n' for every line
// break, and replacing what was found.

struct SearchOptions {
    bool caseSensitive = false;
    bool wholeWord = false;
    bool regex = false;
};
bool operator==(const SearchOptions&, const SearchOptions&);
bool operator!=(const SearchOptions&, const SearchOptions&);

// Whether a word boundary falls between `before` and `after` (whole code
// points; 0 stands for the edge of the text). Japanese prose has no spaces, so
// a boundary also falls between ASCII letters or digits and kana, kanji or
// full-width forms, and between the Japanese scripts themselves.
bool isWordBoundary(char32_t before, char32_t after);
// Whether [start, end) of `text` stands as a word of its own.
bool isWholeWord(QStringView text, qsizetype start, qsizetype end);

struct TextMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    QStringList captures;  // regular expressions only: group 0 .. the last group
    qsizetype end() const { return start + length; }
};

enum class SearchOutcome { Done, TooSlow };

// A compiled pattern. A broken regular expression leaves it invalid, with
// Qt's reason in error().
class SearchPattern
{
public:
    SearchPattern() = default;
    SearchPattern(const QString& text, const SearchOptions& options);

    bool isEmpty() const { return text_.isEmpty(); }
    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString text() const { return text_; }
    SearchOptions options() const { return options_; }

    // The first match starting at or after `from` and ending by `to`; none
    // when its length is -1. A match never starts or ends inside a surrogate
    // pair. TooSlow: a regular expression gave up on its backtracking limit
    // at one place, or the search took longer than `budgetMs` (0: no limit).
    TextMatch next(QStringView text, qsizetype from, qsizetype to, SearchOutcome* outcome = nullptr,
                   qint64 budgetMs = 0) const;
    // Every match in [from, to), an empty match counting once per position.
    // Gives up with TooSlow after `budgetMs` (0: no limit), keeping what it found.
    QList<TextMatch> all(QStringView text, qsizetype from, qsizetype to, SearchOutcome* outcome = nullptr,
                         qint64 budgetMs = 0, bool withCaptures = false) const;

private:
    enum class Stretch { Wide, Narrow, OnePlace };
    TextMatch nextRegex(QStringView text, qsizetype from, qsizetype last, Stretch stretch,
                        QRegularExpression::MatchOptions check, const QDeadlineTimer& deadline,
                        bool* tooSlow) const;
    TextMatch next(QStringView text, qsizetype from, qsizetype to, SearchOutcome* outcome,
                   QRegularExpression::MatchOptions check, const QDeadlineTimer& deadline) const;

    QString text_;
    SearchOptions options_;
    QRegularExpression regex_;       // the pattern alone, tried at one place at a time
    QRegularExpression wide_;        // tries the places of a long stretch in one call
    QRegularExpression narrow_;      // the same over a short stretch
    QStringMatcher matcher_;
    QString error_;
};

// The replacement for `match`: with a regular expression \1 .. \9 are its
// groups and \\ is a backslash; otherwise the text as it stands.
QString expandReplacement(const QString& replacement, const TextMatch& match, bool regex);

// `text` with every match replaced, in order.
QString replaceMatches(QStringView text, const QList<TextMatch>& matches, const QString& replacement, bool regex);

// What the user is told about a broken regular expression.
QString brokenPatternText(const QString& reason);
// What the user is told when a search gave up.
QString searchTooSlowText();
