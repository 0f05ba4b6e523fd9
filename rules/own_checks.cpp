/*
 * Walks a page's tokens once and reports mistakes that are easily made when typing HTML with a
 * Japanese input method. Text tokens are searched for full-width brackets, comments for a missing
 * end, and start tags for full-width spaces, typographic quotes, local targets and the charset
 * declaration. The checks share one Findings, which turns offsets into lines and columns, and one
 * LocalFiles, which remembers folder listings for the length of the run. The findings are sorted
 * at the end, because the checks do not add them in order of place.
 */
#include "rules/own_checks.h"

#include "rules/html_tokens.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

constexpr char16_t FullWidthSpace = u'\u3000';

const char* const knownTagNames[] = {
    "A", "ABBR", "ACRONYM", "ADDRESS", "APPLET", "AREA", "B", "BASE", "BASEFONT", "BDO", "BIG",
    "BLINK", "BLOCKQUOTE", "BODY", "BR", "BUTTON", "CAPTION", "CENTER", "CITE", "CODE", "COL",
    "COLGROUP", "DD", "DEL", "DFN", "DIR", "DIV", "DL", "DT", "EM", "EMBED", "FIELDSET", "FONT",
    "FORM", "FRAME", "FRAMESET", "H1", "H2", "H3", "H4", "H5", "H6", "HEAD", "HR", "HTML", "I",
    "IFRAME", "IMG", "INPUT", "INS", "ISINDEX", "KBD", "LABEL", "LEGEND", "LI", "LINK", "MAP",
    "MARQUEE", "MENU", "META", "NOBR", "NOFRAMES", "NOSCRIPT", "OBJECT", "OL", "OPTGROUP",
    "OPTION", "P", "PARAM", "PRE", "Q", "S", "SAMP", "SCRIPT", "SELECT", "SMALL", "SPAN",
    "STRIKE", "STRONG", "STYLE", "SUB", "SUP", "TABLE", "TBODY", "TD", "TEXTAREA", "TFOOT",
    "TH", "THEAD", "TITLE", "TR", "TT", "U", "UL", "VAR",
};

bool isKnownTagName(const QString& upper)
{
    // The comparison is exact and the table is in upper case, so the name must be folded before
    // the call.
    for (const char* name : knownTagNames) {
        if (upper == QLatin1String(name))
            return true;
    }
    return false;
}

// An ASCII letter or digit, or its full-width form, as ASCII; else 0.
char16_t asciiOf(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
        return u;
    // The full-width forms lie 0xFEE0 above their ASCII counterparts: U+FF21 becomes 0x41, "A".
    if ((u >= u'\uFF21' && u <= u'\uFF3A') || (u >= u'\uFF41' && u <= u'\uFF5A') || (u >= u'\uFF10' && u <= u'\uFF19'))
        return char16_t(u - 0xFEE0);
    return 0;
}

bool isTypographicQuote(QChar c)
{
    switch (c.unicode()) {
    case u'\u201C': case u'\u201D': case u'\u2018': case u'\u2019': case u'\u2033': case u'\uFF02': return true;
    default: return false;
    }
}

bool isNamed(QStringView name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

class Findings
{
public:
    explicit Findings(QStringView text) : positions_(text) {}
    void add(int offset, FindingKind kind, const QString& message)
    {
        const auto [line, column] = positions_.at(offset);
        list_.append({line, column, kind, message});
    }
    // Moves the list out, so it is called once, after the last add().
    QList<CheckFinding> take() { return std::move(list_); }

private:
    TextPositions positions_;
    QList<CheckFinding> list_;
};

// "＜B＞", "＜/B＞", "＜／Ｂ＞": full-width brackets around a known tag name.
void checkFullWidthBrackets(QStringView text, const HtmlToken& token, Findings* findings)
{
    const int end = token.end();
    for (int i = token.start; i < end; ++i) {
        if (text[i] != u'\uFF1C')
            continue;
        int j = i + 1;
        if (j < end && (text[j] == u'/' || text[j] == u'\uFF0F'))
            ++j;
        QString name;
        // The name stops growing at 11 characters. The longest known name, BLOCKQUOTE, has 10, so
        // a longer word cannot match and need not be read to its end.
        while (j < end && name.size() <= 10 && asciiOf(text[j]))
            name += QChar(asciiOf(text[j++])).toUpper();
        // The closing bracket must follow the name directly, so a bracketed word with anything
        // else inside is left alone. The message quotes the text from bracket to bracket.
        if (j < end && text[j] == u'\uFF1E' && isKnownTagName(name))
            findings->add(i, FindingKind::Error,
                          QStringLiteral("全角の括弧はタグになりません: %1").arg(text.mid(i, j + 1 - i)));
    }
}

// Full-width spaces where only ASCII white space parts a tag: after the
// name, between attributes, in unquoted values. One finding per run.
void checkTagSpaces(QStringView text, const HtmlToken& tag, const QList<HtmlAttribute>& attributes,
                    Findings* findings)
{
    int quoted = 0;  // attributes[quoted] is the next whose value may be quoted
    // The whole tag is scanned, not just the gaps between attributes: the tokenizer does not take
    // a full-width space for white space, so it ends up inside an element name, an attribute name
    // or an unquoted value. Both `i` and `quoted` only move forward, which keeps this to one pass.
    for (int i = tag.start; i < tag.end(); ++i) {
        while (quoted < attributes.size()
               && (!attributes[quoted].quote || attributes[quoted].valueStart + attributes[quoted].valueLength <= i))
            ++quoted;
        if (quoted < attributes.size() && i >= attributes[quoted].valueStart) {
            // This is the closing quote's place, and the loop's own step then passes it. In <A
            // HREF="x"> the value starts at 9 with length 1, so `i` becomes 10 and the scan goes
            // on at 11.
            i = attributes[quoted].valueStart + attributes[quoted].valueLength;  // inside quotes
            continue;
        }
        if (text[i] == FullWidthSpace && (i == tag.start || text[i - 1] != FullWidthSpace))
            findings->add(i, FindingKind::Error, QStringLiteral("タグの中に全角スペースがあります"));
    }
}

// Where link and image targets lead, each folder listed once per check.
class LocalFiles
{
public:
    enum class State { Found, Missing, OtherCase };
    struct Result {
        State state = State::Found;
        QString actual;  // OtherCase: the path as the names are on disk
    };

    // `path`: decoded, relative to `folder` or absolute.
    Result find(const QString& folder, const QString& path)
    {
        // The walk goes down one path part at a time, with `dir` as the folder reached so far.
        // Comparing each part with the names listed there shows a difference in letter case even
        // where the file system would accept it.
        QString dir = QDir::isAbsolutePath(path) ? QStringLiteral("/") : folder;
        QStringList parts = path.split(QLatin1Char('/'));
        Result result;
        for (QString& part : parts) {
            // Skipped parts stay in the list, so the path joined at the end keeps its "./" and
            // double slashes as written.
            if (part.isEmpty() || part == QLatin1String("."))
                continue;
            if (part == QLatin1String("..")) {
                // The parent comes from the path's text alone, so `folder` must be given without a
                // trailing slash, or the first ".." would only remove that slash.
                dir = QFileInfo(dir).absolutePath();
                continue;
            }
            // The reference points into the hash and is used only until the next namesIn(), which
            // may insert and move the entries.
            const QStringList& names = namesIn(dir);
            QString name;
            // The exact name is tried first, since a folder may hold both "A.png" and "a.png".
            if (names.contains(part) || (names.isEmpty() && QFileInfo::exists(QDir(dir).filePath(part))))
                name = part;  // an unreadable folder: ask for the file itself
            for (int i = 0; name.isEmpty() && i < names.size(); ++i) {
                if (names[i].compare(part, Qt::CaseInsensitive) == 0)
                    name = names[i];
            }
            if (name.isEmpty())
                return {State::Missing, QString()};
            // The part is corrected in place and the walk goes on: for "Img/a.png" with a folder
            // "img" on disk, the result is OtherCase with "img/a.png". A later part that is not
            // found still turns the whole result into Missing.
            if (name != part) {
                result.state = State::OtherCase;
                part = name;
            }
            dir = QDir(dir).filePath(name);
        }
        result.actual = parts.join(QLatin1Char('/'));
        return result;
    }

private:
    const QStringList& namesIn(const QString& dir)
    {
        auto it = listed_.find(dir);
        // Hidden and system entries are listed too, or a link to one would count as missing. An
        // empty listing is also kept, so a folder that cannot be read is listed only once.
        if (it == listed_.end())
            it = listed_.insert(dir, QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        return *it;
    }

    QHash<QString, QStringList> listed_;
};

// A target in this computer's files: relative, or a "file:" URL; the
// path part only, decoded. Empty for any other target.
QString localPath(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    // Tested before the scheme pattern, which would match "file:" as well and drop it.
    if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(target).toLocalFile();
    // "/x" starts at the web site's top, which only the server knows.
    if (target.isEmpty() || target.startsWith(QLatin1Char('#')) || target.startsWith(QLatin1Char('/'))
        || scheme.match(target).hasMatch())
        return QString();
    // Without "?" or "#" indexOf() gives -1, and left(-1) keeps the whole string. The cut comes
    // before decoding because "%23" stands for a "#" in the file name itself: "a%23b.html#top"
    // leads to "a#b.html".
    const QString path = target.left(target.indexOf(queryOrFragment));
    return QUrl::fromPercentEncoding(path.toUtf8());
}

void checkLinkTarget(QStringView text, const HtmlAttribute& attribute, const QString& folder, LocalFiles* files,
                     Findings* findings)
{
    const QString target = text.mid(attribute.valueStart, attribute.valueLength).toString();
    // Quotes and spaces typed full-width have a finding of their own.
    if (!attribute.quote && (target.contains(FullWidthSpace) || (!target.isEmpty() && isTypographicQuote(target[0]))))
        return;
    const QString path = localPath(target);
    if (path.isEmpty())
        return;
    // The warning below passes both texts to a single arg() call: with chained calls, a code such
    // as "%2F" in the target would be taken for the place of the second text.
    const LocalFiles::Result found = files->find(folder, path);
    if (found.state == LocalFiles::State::Missing)
        findings->add(attribute.valueStart, FindingKind::Error, QStringLiteral("ファイルがありません: %1").arg(target));
    else if (found.state == LocalFiles::State::OtherCase)
        findings->add(attribute.valueStart, FindingKind::Warning,
                      QStringLiteral("大文字小文字が違います: %1 (実際は %2)").arg(target, found.actual));
}

// Where the page names its charset: a META's charset attribute, or
// "charset" in its content.
int declarationOffset(QStringView text, const QList<HtmlAttribute>& attributes)
{
    for (const HtmlAttribute& attribute : attributes) {
        const QStringView name = text.mid(attribute.nameStart, attribute.nameLength);
        if (isNamed(name, "charset"))
            return attribute.nameStart;
        if (isNamed(name, "content") && attribute.valueStart >= 0) {
            // The offset found counts from the start of the value: in "text/html; charset=x" it is
            // 11, which is added to the value's own start.
            const int at = int(text.mid(attribute.valueStart, attribute.valueLength).indexOf(QLatin1String("charset"), 0, Qt::CaseInsensitive));
            if (at >= 0)
                return attribute.valueStart + at;
        }
    }
    return -1;
}

} // namespace

QList<CheckFinding> ownFindings(const PageToCheck& page)
{
    const QStringView text = page.text;
    Findings findings(text);
    LocalFiles files;
    // -2 means there is nothing to report, and a value of 0 or more is the place already reported.
    // Only -1 keeps the search going, so the note is added at most once.
    int declaration = page.declaration.isEmpty() ? -2 : -1;  // -1: still looked for
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(&token)) {
        switch (token.kind) {
        case HtmlTokenKind::Text:
            checkFullWidthBrackets(text, token, &findings);
            break;
        case HtmlTokenKind::Comment:
            if (!token.closed)
                findings.add(token.start, FindingKind::Error, QStringLiteral("コメントが閉じられていません"));
            break;
        case HtmlTokenKind::StartTag: {
            const QList<HtmlAttribute> attributes = htmlAttributes(text, token);
            checkTagSpaces(text, token, attributes, &findings);
            for (const HtmlAttribute& attribute : attributes) {
                if (attribute.valueStart < 0)
                    continue;
                // The tokenizer knows only the two ASCII quotes, so a typographic one shows up as
                // the first character of an unquoted value.
                if (!attribute.quote && attribute.valueLength > 0 && isTypographicQuote(text[attribute.valueStart]))
                    findings.add(attribute.valueStart, FindingKind::Error,
                                 QStringLiteral("属性値の引用符が全角です: %1").arg(text[attribute.valueStart]));
                const QStringView name = text.mid(attribute.nameStart, attribute.nameLength);
                // Without a folder there is nothing to resolve a relative target against.
                if (!page.folder.isEmpty() && (isNamed(name, "href") || isNamed(name, "src")))
                    checkLinkTarget(text, attribute, page.folder, &files, &findings);
            }
            if (declaration == -1 && isNamed(htmlTagName(text, token), "meta")) {
                // A META that does not name a charset returns -1, and the search goes on with the
                // next one.
                declaration = declarationOffset(text, attributes);
                if (declaration >= 0)
                    findings.add(declaration, FindingKind::Warning, page.declarationNote);
            }
            break;
        }
        // Script and style content is passed over, so brackets inside its strings are not
        // reported.
        case HtmlTokenKind::EndTag:
        case HtmlTokenKind::Declaration:
        case HtmlTokenKind::RawText:
            break;
        }
    }
    if (declaration == -1)  // declared where the tokens do not show it
        findings.add(0, FindingKind::Warning, page.declarationNote);
    QList<CheckFinding> list = findings.take();
    sortFindings(&list);
    return list;
}
