/*
 * Decides which of tidy's messages are left out and what wording the others get, by looking the
 * message key up in two constant tables. isTidyNoise compares the key and, where a row has a
 * pattern, the arguments too; tidyMessageText takes the row for the key and puts the arguments
 * into its text, falling back to the English given. The two lookups don't depend on each other, so
 * a key such as BAD_ATTRIBUTE_VALUE_REPLACED can stand in both tables: some arguments make it
 * noise, the others still need a translation. The compiled patterns are the one thing kept between
 * calls.
 */
#include "rules/tidy_messages.h"

#include <QRegularExpression>

#include <array>
#include <optional>

namespace {

struct Noise {
    const char* key;
    // nullptr: any arguments; else a pattern the arguments, joined by tabs,
    // match whole (case ignored)
    const char* arguments;
    const char* reason;
};

// Each line says why the message is not worth a row.
const Noise noiseTable[] = {
    {"MISSING_ENDTAG_OPTIONAL", nullptr, "HTML 4 lets P, LI, TD, OPTION and others end by themselves"},
    {"MISSING_QUOTEMARK_OPEN", nullptr, "unquoted values are valid HTML 4, and the palette writes them"},
    {"MISSING_ATTRIBUTE", "<table>\tsummary", "a TABLE summary is advice for screen readers, missing on nearly every table"},
    {"MISSING_DOCTYPE", nullptr, "the pages this program starts have none, so every new page would show it"},
    {"REMOVED_HTML5", nullptr, "without a DOCTYPE tidy judges by HTML5, which dropped FONT and CENTER"},
    {"MISMATCHED_ATTRIBUTE_WARN", nullptr, "without a DOCTYPE tidy judges by HTML5, which dropped BGCOLOR, ALIGN, ..."},
    {"MISMATCHED_ATTRIBUTE_ERROR", nullptr, "the same, for attributes HTML5 forbids outright"},
    {"BAD_ATTRIBUTE_VALUE_REPLACED", "<\\w+>\t(bgcolor|color|text|link|vlink|alink)\t[0-9a-f]{6}",
     "the palette writes colours as six digits without \"#\", which browsers read"},
    {"ESCAPED_ILLEGAL_URI", nullptr, "Japanese file names in links, which browsers escape themselves"},
    {"TRIM_EMPTY_ELEMENT", nullptr, "about tidy's own clean-up; an empty <B></B> harms no page"},
    {"MOVED_STYLE_TO_HEAD", nullptr, "about tidy's own clean-up; browsers apply a STYLE in the body"},
    {"PREVIOUS_LOCATION", nullptr, "only points back at the element the message before names"},
    {"MALFORMED_COMMENT_EOS", nullptr, "pelto's own check names the comment never closed, at its start"},
};

// Taken from the table itself, so the pattern array and the loops grow with a new row.
constexpr int noiseCount = int(sizeof noiseTable / sizeof noiseTable[0]);

bool argumentsMatch(int row, const QStringList& arguments)
{
    // Compiled on the first call and kept, since building a QRegularExpression for each message
    // would be costly. Entry i belongs to row i of noiseTable; a row without a pattern keeps an
    // empty expression that is not consulted.
    static const auto patterns = [] {
        std::array<QRegularExpression, noiseCount> compiled;
        for (int i = 0; i < noiseCount; ++i) {
            // anchoredPattern makes the expression cover the joined arguments from end to end. For
            // the colour row, "<td>", "bgcolor", "FF0000" match, while "#FF0000" or "red" as the
            // value does not, so those messages are still shown.
            if (noiseTable[i].arguments)
                compiled[i] = QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(noiseTable[i].arguments)),
                                                 QRegularExpression::CaseInsensitiveOption);
        }
        return compiled;
    }();
    // The null test has to come first: an empty expression matches everything, but skipping it
    // states the rule and saves the join. The tab keeps neighbouring arguments apart, so a pattern
    // can name each by position.
    return !noiseTable[row].arguments || patterns[row].match(arguments.join(QLatin1Char('\t'))).hasMatch();
}

struct Translation {
    const char* key;
    // The numbers may stand in another order than the arguments, as in "%2 の前に </%1>", and an
    // argument may be left out.
    const char* text;  // %1, %2, ...: tidy's arguments in order
};

// The messages a hand-written page meets most.
const Translation translationTable[] = {
    {"MISSING_ENDTAG_FOR", "</%1> がありません"},
    {"MISSING_ENDTAG_BEFORE", "%2 の前に </%1> がありません"},
    {"NON_MATCHING_ENDTAG", "終了タグ </%1> が開始タグと合いません"},
    {"DISCARDING_UNEXPECTED", "ここにあるはずのない %1 を無視します"},
    {"MISSING_STARTTAG", "<%1> がありません"},
    {"COERCE_TO_ENDTAG", "<%1> は </%2> の誤りのようです"},
    {"TAG_NOT_ALLOWED_IN", "%1 は <%2> の中に置けません"},
    {"NESTED_EMPHASIS", "%1 が入れ子になっています"},
    {"INSERTING_TAG", "<%1> を補って読みます"},
    {"UNKNOWN_ELEMENT", "%1 は知られていないタグです"},
    {"PROPRIETARY_ELEMENT", "%1 は HTML にないタグです"},
    {"PROPRIETARY_ATTRIBUTE", "%1 の属性 \"%2\" は HTML にありません"},
    {"REPEATED_ATTRIBUTE", "%1 の属性 \"%3\" が重複しています (値 \"%2\" は使われません)"},
    {"INVALID_ATTRIBUTE", "%1 の属性名 \"%2\" は使えません"},
    {"JOINING_ATTRIBUTE", "%1 の属性 \"%2\" が重複しています"},
    {"BAD_ATTRIBUTE_VALUE", "%1 の属性 \"%2\" の値 \"%3\" が正しくありません"},
    {"BAD_ATTRIBUTE_VALUE_REPLACED", "%1 の属性 \"%2\" の値 \"%3\" が正しくありません"},
    {"UNEXPECTED_QUOTEMARK", "%1 の引用符が余分か重複しています"},
    {"UNEXPECTED_GT", "%1 を閉じる '>' がありません"},
    {"UNEXPECTED_END_OF_FILE", "%1 の属性の途中で文書が終わっています"},
    {"UNKNOWN_ENTITY", "& が文字参照になっていません: %1 (& は &amp; と書きます)"},
    {"UNESCAPED_AMPERSAND", "& は &amp; と書きます"},
    {"MISSING_SEMICOLON", "文字参照 %1 が ; で終わっていません"},
    {"MISSING_ATTRIBUTE", "%1 に \"%2\" 属性がありません"},
    {"MISSING_TITLE_ELEMENT", "<TITLE> がありません"},
    {"CONTENT_AFTER_BODY", "</BODY> の後に内容があります"},
    {"ANCHOR_NOT_UNIQUE", "%1 のアンカー \"%2\" はすでにあります"},
    {"ILLEGAL_URI_CODEPOINT", "%1 の URL に使えない文字があります"},
    {"MALFORMED_COMMENT", "コメントの中に \"--\" があります"},
};

// Fills in %1 to %9 in one pass, so an argument holding "%2" stays as it is;
// nothing when the message has fewer arguments than the text names.
std::optional<QString> filledIn(const QString& text, const QStringList& arguments)
{
    QString out;
    out.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // n is the placeholder's number, or -1 for an ordinary character, a '%' at the very end or
        // a '%' before something that is no digit. Together with "%0" these fall below 1 and are
        // copied as they stand. One digit is read, so "%12" is argument 1 followed by "2".
        const int n = i + 1 < text.size() && text[i] == u'%' ? text[i + 1].digitValue() : -1;
        if (n < 1) {
            out += text[i];
            continue;
        }
        // Placeholders count from 1, the list from 0. With one argument, "%2 の前に" stops here and
        // the half-built text is thrown away, so the caller can use the English message instead.
        if (n > arguments.size())
            return std::nullopt;
        out += arguments[n - 1];
        // Steps onto the digit, and the loop's own step goes past it. In "<%1>" with "td", '<' is
        // copied, "td" replaces "%1" and the loop goes on at '>'.
        ++i;
    }
    return out;
}

} // namespace

bool isTidyNoise(QByteArrayView key, const QStringList& arguments)
{
    for (int i = 0; i < noiseCount; ++i) {
        // A row whose key fits but whose arguments do not leaves the search running, so one key
        // may have several rows with different patterns.
        if (key == QByteArrayView(noiseTable[i].key) && argumentsMatch(i, arguments))
            return true;
    }
    return false;
}

QString tidyMessageText(QByteArrayView key, const QStringList& arguments, const QString& english)
{
    for (const Translation& translation : translationTable) {
        // Keys are compared byte for byte, so case counts. The first row with the key decides; a
        // later row with the same key would not be reached, even when this one cannot be filled
        // in.
        if (key != QByteArrayView(translation.key))
            continue;
        return filledIn(QString::fromUtf8(translation.text), arguments).value_or(english);
    }
    return english;
}
