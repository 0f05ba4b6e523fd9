// The tokenizer and the open elements over arbitrary text: the tokens cover
// the text without gaps, tags and attributes stay inside their tokens, only
// the last token runs unfinished to the end, element pairs nest, and the
// deepest nesting is found at a tag.
#include "fuzz_support.h"
#include "rules/html_elements.h"
#include "rules/html_tokens.h"

// Decodes the input bytes to text once, then puts that same text through the tokenizer, the
// element pairs, the extent and the end tag completion in turn. The token loop carries the end and
// the unfinished state of one token over to the next. A broken property aborts in check(), so
// later steps can rely on what earlier ones established.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = inputText(data, size);
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    int end = 0;
    bool unfinished = false;
    while (tokenizer.next(&token)) {
        check(!unfinished, "only the last token is unfinished", {text});
        // As each token must also advance, the loop is bound to finish.
        check(token.start == end && token.length > 0, "tokens are contiguous and never empty", {text});
        end = token.end();
        unfinished = !token.closed;
        const bool tag = token.kind == HtmlTokenKind::StartTag || token.kind == HtmlTokenKind::EndTag;
        check(tag == (token.nameStart >= 0), "tags and only tags have names", {text});
        if (!tag)
            continue;
        check(token.nameStart == token.start + (token.kind == HtmlTokenKind::EndTag ? 2 : 1)
                  && token.nameLength > 0 && token.nameStart + token.nameLength <= end,
              "the name follows \"<\" or \"</\" inside the tag", {text});
        // The end of the last part read: in "<a b=c>" it goes from 2 to 4 after "b" and 6 after
        // "c", within the end at 7.
        int after = token.nameStart + token.nameLength;
        for (const HtmlAttribute& attribute : htmlAttributes(text, token)) {
            check(attribute.nameStart >= after && attribute.nameLength > 0, "attributes in order", {text});
            after = attribute.nameStart + attribute.nameLength;
            if (attribute.valueStart >= 0) {
                check(attribute.valueStart >= after, "a value follows its name", {text});
                after = attribute.valueStart + attribute.valueLength;
            }
            check(after <= end, "attributes stay inside the tag", {text});
        }
    }
    check(end == text.size(), "the tokens cover the text", {text});

    const QList<HtmlElementPair> pairs = htmlElementPairs(text);
    for (qsizetype i = 1; i < pairs.size(); ++i) {
        const HtmlElementPair& a = pairs[i - 1];
        const HtmlElementPair& b = pairs[i];
        check(a.startTag.end() <= a.endTag.start, "an element ends after it starts", {text});
        // Outer pairs must come before inner ones: in "<p><b></b></p>" the inner pair ends at 10,
        // just where "</p>" starts.
        check(b.startTag.start >= a.endTag.end() || b.endTag.end() <= a.endTag.start,
              "elements nest or follow one another", {text});
    }
    const HtmlExtent extent = htmlExtent(text);
    // The bound is tested before the text is indexed; depth 0 has no tag to point at.
    check(extent.depth == 0 || (extent.depthAt < text.size() && text[extent.depthAt] == QLatin1Char('<')),
          "the deepest element starts at a tag", {text});
    check(extent.attributes == 0 || text[extent.attributesAt] == QLatin1Char('<'),
          "the tag of most attributes starts at a tag", {text});
    // At position 0 nothing precedes, so only an empty name passes.
    for (const int at : {0, int(text.size()) / 2, int(text.size())}) {
        const QString name = endTagToComplete(text, at);
        check(name.isEmpty() || text.left(at).contains(QLatin1Char('<') + name),
              "the completed name is one written before", {text, name});
    }
    return 0;
}
