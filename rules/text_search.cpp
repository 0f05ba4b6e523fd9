#include "rules/text_search.h"

#include <algorithm>

namespace {

// A bound on backtracking, so that a pattern such as (a+)+$ gives up instead
// of holding the window for minutes: a few milliseconds of work compiled
// (about 150 ms where PCRE cannot compile).
const QString BacktrackLimit = QStringLiteral("(*LIMIT_MATCH=1000000)");

// PCRE's limit counts the steps of one attempt at one place, and one call
// tries every place to the end of the text: over short lines of a, (a+)+b spends
// just under the limit at each of half a million places. So one call tries
// the places of a stretch only: \G holds the attempt to the offset, a lazy
// skip walks the stretch inside that one attempt (the limit then bounds the
// whole stretch), and \K starts the match where the pattern itself does.
// A stretch that needs more than the limit is tried again in shorter ones,
// down to one place at a time: only a place that alone needs more gives up.
constexpr int WideStretch = 4096;
constexpr int NarrowStretch = 64;

QString overStretch(const QString& pattern, int places)
{
    return BacktrackLimit + QStringLiteral("\\G(?s:.){0,") + QString::number(places) + QStringLiteral("}?\\K(?:")
        + pattern + QLatin1Char(')');
}

// Neighbours of different classes are separate words, which finds word ends in Japanese text
// written without spaces. None also stands for the edges of the text.
enum class WordClass { None, Alnum, Hiragana, Katakana, Kanji, FullWidth };

WordClass wordClass(char32_t c)
{
    if (c == 0)
        return WordClass::None;
    if (c < 0x80) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        return alnum ? WordClass::Alnum : WordClass::None;
    }
    // Kana, kanji and full-width forms are sorted out before the general letter test at the end,
    // which would call them Alnum.
    if (c >= 0x3041 && c <= 0x309F)
        return WordClass::Hiragana;
    if ((c >= 0x30A1 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return WordClass::Katakana;
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0x20000 && c <= 0x3FFFF) || (c >= 0x3005 && c <= 0x3007))
        return WordClass::Kanji;
    if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
        return WordClass::FullWidth;
    // A combining accent counts as part of the word, so it does not cut a word off from its last
    // letter.
    return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing ? WordClass::Alnum
                                                                                        : WordClass::None;
}

bool startsPair(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

// Whether position i falls between the two halves of a surrogate pair.
bool insidePair(QStringView text, qsizetype i)
{
    return i > 0 && i < text.size() && startsPair(text, i - 1);
}

char32_t codePointAt(QStringView text, qsizetype i)
{
    // 0 falls into WordClass::None, so the end of the text is a word boundary; codePointBefore()
    // does the same at the start.
    if (i >= text.size())
        return 0;
    return startsPair(text, i) ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

char32_t codePointBefore(QStringView text, qsizetype i)
{
    if (i <= 0)
        return 0;
    // With a pair at 3 and 4 and i at 5, position 4 is inside the pair, so both halves are joined.
    return insidePair(text, i - 1) ? QChar::surrogateToUcs4(text[i - 2], text[i - 1]) : text[i - 1].unicode();
}

qsizetype step(QStringView text, qsizetype i)
{
    return startsPair(text, i) ? i + 2 : i + 1;
}

// Kana, kanji and the signs among them have no case, nor has ASCII beside its
// letters, and no other character folds to one of them: a pattern of these
// alone is matched as it stands, which is several times faster.
bool hasNoCase(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return !((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'));
        return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF61 && u <= 0xFF9F);
    });
}

// The place `places` code points after `from`, at most the text's end.
qsizetype advance(QStringView text, qsizetype from, int places)
{
    for (; places > 0 && from < text.size(); --places)
        from = step(text, from);
    return qMin(from, text.size());
}

// PCRE checks the whole text is sound UTF-16 on every call unless told it
// is: checked once a search instead, for a regular expression.
QRegularExpression::MatchOptions subjectCheck(QStringView text, bool regex)
{
    return regex && text.isValidUtf16() ? QRegularExpression::DontCheckSubjectStringMatchOption
                                        : QRegularExpression::NoMatchOption;
}

// The end of a search given `budgetMs` (0: none).
QDeadlineTimer deadlineIn(qint64 budgetMs)
{
    return budgetMs > 0 ? QDeadlineTimer(budgetMs) : QDeadlineTimer(QDeadlineTimer::Forever);
}

TextMatch matchOf(const QRegularExpressionMatch& m)
{
    TextMatch found;
    found.start = m.capturedStart();
    found.length = m.capturedLength();
    found.captures = m.capturedTexts();
    return found;
}

} // namespace

bool operator==(const SearchOptions& a, const SearchOptions& b)
{
    return a.caseSensitive == b.caseSensitive && a.wholeWord == b.wholeWord && a.regex == b.regex;
}

bool operator!=(const SearchOptions& a, const SearchOptions& b)
{
    return !(a == b);
}

bool isWordBoundary(char32_t before, char32_t after)
{
    const WordClass a = wordClass(before);
    const WordClass b = wordClass(after);
    // None makes a boundary even next to another None, so a match that starts or ends with
    // punctuation can be a whole word.
    return a == WordClass::None || b == WordClass::None || a != b;
}

bool isWholeWord(QStringView text, qsizetype start, qsizetype end)
{
    if (start == end)
        return isWordBoundary(codePointBefore(text, start), codePointAt(text, start));
    // "cat" fails in "cats" because t and s share a class, but passes in "猫cat", where kanji meets
    // Alnum.
    return isWordBoundary(codePointBefore(text, start), codePointAt(text, start))
        && isWordBoundary(codePointBefore(text, end), codePointAt(text, end));
}

SearchPattern::SearchPattern(const QString& text, const SearchOptions& options)
    : text_(text)
    , options_(options)
{
    if (!options.regex) {
        const bool exact = options.caseSensitive || hasNoCase(text);
        matcher_ = QStringMatcher(text, exact ? Qt::CaseSensitive : Qt::CaseInsensitive);
        return;
    }
    QRegularExpression::PatternOptions flags =
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::MultilineOption;
    if (!options.caseSensitive)
        flags |= QRegularExpression::CaseInsensitiveOption;
    regex_ = QRegularExpression(BacktrackLimit + text, flags);
    if (!regex_.isValid()) {
        error_ = regex_.errorString();
        return;
    }
    // A pattern that cannot stand inside a group (one ending in a comment of
    // (?x), or starting with its own options) is tried one place at a time.
    wide_ = QRegularExpression(overStretch(text, WideStretch), flags);
    narrow_ = QRegularExpression(overStretch(text, NarrowStretch), flags);
}

TextMatch SearchPattern::nextRegex(QStringView text, qsizetype from, qsizetype last, Stretch stretch,
                                   QRegularExpression::MatchOptions check, const QDeadlineTimer& deadline,
                                   bool* tooSlow) const
{
    TextMatch none;
    none.length = -1;
    while (from <= last) {
        if (deadline.hasExpired()) {
            *tooSlow = true;
            return none;
        }
        if (stretch == Stretch::OnePlace) {
            const QRegularExpressionMatch m = regex_.match(text, from, QRegularExpression::NormalMatch,
                                                           check | QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.isValid()) {
                *tooSlow = true;
                return none;
            }
            if (m.hasMatch())
                return matchOf(m);
            from = step(text, from);
            continue;
        }
        const bool wide = stretch == Stretch::Wide;
        const QRegularExpressionMatch m =
            (wide ? wide_ : narrow_).match(text, from, QRegularExpression::NormalMatch, check);
        // A match past `last` is still the first from `from`: the places between were tried.
        if (m.hasMatch())
            return matchOf(m);
        const qsizetype stretchLast = advance(text, from, wide ? WideStretch : NarrowStretch);
        if (!m.isValid()) {
            const TextMatch found = nextRegex(text, from, qMin(stretchLast, last),
                                              wide ? Stretch::Narrow : Stretch::OnePlace, check, deadline, tooSlow);
            if (found.length >= 0 || *tooSlow)
                return found;
        }
        from = step(text, stretchLast);
    }
    return none;
}

TextMatch SearchPattern::next(QStringView text, qsizetype from, qsizetype to, SearchOutcome* outcome,
                              qint64 budgetMs) const
{
    return next(text, from, to, outcome, subjectCheck(text, options_.regex), deadlineIn(budgetMs));
}

TextMatch SearchPattern::next(QStringView text, qsizetype from, qsizetype to, SearchOutcome* outcome,
                              QRegularExpression::MatchOptions check, const QDeadlineTimer& deadline) const
{
    if (outcome)
        *outcome = SearchOutcome::Done;
    TextMatch none;
    none.length = -1;
    if (text_.isEmpty() || !isValid())
        return none;
    to = qMin(to, text.size());
    if (insidePair(text, from))
        ++from;
    while (from <= to) {
        TextMatch found;
        if (options_.regex) {
            bool tooSlow = false;
            found = nextRegex(text, from, text.size(), wide_.isValid() ? Stretch::Wide : Stretch::OnePlace, check,
                              deadline, &tooSlow);
            if (tooSlow) {
                if (outcome)
                    *outcome = SearchOutcome::TooSlow;
                return none;
            }
            if (found.length < 0)
                return none;
        } else {
            found.start = matcher_.indexIn(text, from);
            if (found.start < 0)
                return none;
            found.length = text_.size();
        }
        if (found.end() > to)
            return none;
        const bool splits = insidePair(text, found.start) || insidePair(text, found.end());
        if (!splits && (!options_.wholeWord || isWholeWord(text, found.start, found.end())))
            return found;
        from = step(text, found.start);
    }
    return none;
}

QList<TextMatch> SearchPattern::all(QStringView text, qsizetype from, qsizetype to, SearchOutcome* outcome,
                                    qint64 budgetMs, bool withCaptures) const
{
    if (outcome)
        *outcome = SearchOutcome::Done;
    QList<TextMatch> matches;
    const QDeadlineTimer deadline = deadlineIn(budgetMs);
    const QRegularExpression::MatchOptions check = subjectCheck(text, options_.regex);
    to = qMin(to, text.size());
    while (from <= to) {
        SearchOutcome found = SearchOutcome::Done;
        TextMatch match = next(text, from, to, &found, check, deadline);
        if (found == SearchOutcome::TooSlow || deadline.hasExpired()) {
            if (outcome)
                *outcome = SearchOutcome::TooSlow;
            return matches;
        }
        if (match.length < 0)
            break;
        from = match.length > 0 ? match.end() : step(text, match.start);
        if (!withCaptures)
            match.captures.clear();
        matches.append(std::move(match));
    }
    return matches;
}

QString expandReplacement(const QString& replacement, const TextMatch& match, bool regex)
{
    if (!regex || !replacement.contains(QLatin1Char('\\')))
        return replacement;
    QString result;
    result.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        // After a final backslash this is a null character, so the backslash is kept as typed.
        const QChar following = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        if (c == QLatin1Char('\\') && following >= QLatin1Char('1') && following <= QLatin1Char('9')) {
            // Index 0 is the whole match, so \1 is the first group. A group that does not exist
            // gives empty text.
            result += match.captures.value(following.unicode() - '0');
            ++i;
        } else if (c == QLatin1Char('\\') && following == QLatin1Char('\\')) {
            // Both backslashes are consumed here, so \\1 gives a literal \1 and no group.
            result += c;
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QString replaceMatches(QStringView text, const QList<TextMatch>& matches, const QString& replacement, bool regex)
{
    QString result;
    result.reserve(text.size() + matches.size() * (replacement.size() + 1));
    qsizetype kept = 0;
    // The matches must be in rising order without overlap, as all() returns them, because each
    // copy starts where the last match ended.
    for (const TextMatch& match : matches) {
        result += text.mid(kept, match.start - kept);
        result += expandReplacement(replacement, match, regex);
        kept = match.end();
    }
    // With no matches this copies the whole text.
    result += text.mid(kept);
    return result;
}

QString brokenPatternText(const QString& reason)
{
    return QStringLiteral("正規表現が正しくありません: %1").arg(reason);
}

QString searchTooSlowText()
{
    return QStringLiteral("検索に時間がかかりすぎています");
}
