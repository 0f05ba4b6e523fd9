#include "rules/html_tags.h"

#include "rules/html_scanner.h"

namespace {

class TagWalker
{
public:
    explicit TagWalker(const HtmlTagHandlers& handlers) : handlers_(handlers) {}

    void line(QStringView text, qsizetype offset, const QList<HtmlRun>& runs)
    {
        for (const HtmlRun& run : runs) {
            const QStringView part = text.mid(run.start, run.length);
            const qsizetype at = offset + run.start;
            switch (run.kind) {
            case HtmlKind::Tag:
                tagPunctuation(part, at);
                break;
            case HtmlKind::AttributeName:
                pendingName_ = part;
                break;
            case HtmlKind::AttributeValue:
                if (!pendingName_.isEmpty() && inStartTag_ && handlers_.attribute)
                    handlers_.attribute(element_, pendingName_, at, run.length);
                pendingName_ = {};
                break;
            default:
                break;
            }
        }
    }

private:
    // A Tag run holds "<", "</", element names, "/" and ">", neighbours merged.
    void tagPunctuation(QStringView part, qsizetype at)
    {
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if (c == u'<') {
                qsizetype start = i + 1;
                const bool endTag = start < part.size() && part.at(start) == u'/';
                if (endTag)
                    ++start;
                qsizetype end = start;
                while (end < part.size() && part.at(end) != u'/' && part.at(end) != u'>'
                       && part.at(end) != u'<')
                    ++end;
                element_ = part.mid(start, end - start);
                inStartTag_ = !endTag;
                pendingName_ = {};
                i = end - 1;
            } else if (c == u'>') {
                if (inStartTag_ && handlers_.startTagEnd)
                    handlers_.startTagEnd(element_, at + i + 1);
                inStartTag_ = false;
                pendingName_ = {};
            }
        }
    }

    const HtmlTagHandlers& handlers_;
    QStringView element_;
    QStringView pendingName_;
    bool inStartTag_ = false;
};

} // namespace

void walkHtmlTags(QStringView text, const HtmlTagHandlers& handlers)
{
    TagWalker walker(handlers);
    int state = HtmlTextState;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView line = text.mid(start, end - start);
        HtmlLineScan scan = scanHtmlLine(line, state);
        state = scan.state;
        walker.line(line, start, scan.runs);
        if (end == text.size())
            return;
        start = end + 1;
    }
}
