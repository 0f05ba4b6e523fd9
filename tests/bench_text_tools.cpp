// The text tools on the largest document (524288 characters), each beside a
// plain QString pass over the same text that copies it character by
// character: the conversion rules on the whole text, then one command
// through the window beside a bare QPlainTextEdit replacing all its text.
//   QT_QPA_PLATFORM=offscreen ./bench_text_tools
#include "app/Unit1.h"
#include "app/forms.h"
#include "common/large_document.h"
#include "common/bench_timing.h"
#include "editor/document_editor.h"
#include "rules/character_references.h"
#include "rules/convertible_text.h"
#include "rules/unencodable_characters.h"
#include "rules/width_conversions.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace {

constexpr int Rounds = 9;

// What any conversion must at least do: read each character and write one.
QString plainPass(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : text)
        *to++ = c.unicode() == 0xFF21 ? QChar(u'A') : c;
    return out;
}

} // namespace

class TextToolsBenchmark : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void conversions()
    {
        const QString text = largeDocument();
        EncodingCheck check(TextEncoding::ShiftJis);
        const struct {
            const char* name;
            ConversionReach reach;
            TextConversion conversion;
        } conversions[] = {
            {"ToHalfWidthAlnum", ConversionReach::TextAndContent, &toHalfWidthAlnum},
            {"ToFullWidthKana", ConversionReach::TextAndContent, &toFullWidthKana},
            {"ToFullWidthAlnum", ConversionReach::TextAndContent, &toFullWidthAlnum},
            {"EscapeMarkup", ConversionReach::Text, &escapeMarkup},
            {"UnescapeReferences", ConversionReach::Text, &unescapeReferences},
            {"ToCharacterReferences", ConversionReach::TextAndValues,
             [&check](QStringView part) { return toCharacterReferences(part, &check); }},
        };
        for (const auto& entry : conversions) {
            QList<double> ours, plain;
            for (int round = 0; round < Rounds; ++round) {
                ours << timed([&] { QVERIFY(!convertRange(text, 0, text.size(), entry.reach, entry.conversion).isEmpty()); });
                plain << timed([&] { QVERIFY(!plainPass(text).isEmpty()); });
            }
            const double o = median(ours), b = median(plain);
            qInfo("%-22s on %d characters, processor time, median of %d: %.1f ms, plain QString pass %.1f ms; ratio %.1f",
                  entry.name, int(text.size()), Rounds, o, b, o / b);
        }
    }

    // Everything converts, so the whole document is replaced.
    void commandThroughTheWindow()
    {
        createForms(QString());
        const QString text = largeDocument();
        const QString wide = toFullWidthAlnum(text);
        QPlainTextEdit bare;
        QList<double> ours, plain;
        for (int round = 0; round < 3; ++round) {
            Form1->editor()->setPlainText(wide);
            ours << timed([] { Form1->findChild<QAction*>(QStringLiteral("ToHalfWidthAlnum"))->trigger(); });
            bare.setPlainText(wide);
            plain << timed([&] {
                QTextCursor all(bare.document());
                all.select(QTextCursor::Document);
                all.insertText(plainPass(wide));
            });
        }
        destroyForms();
        const double o = median(ours), b = median(plain);
        qInfo("ToHalfWidthAlnum through the window, whole document, median of 3: %.0f ms, bare "
              "QPlainTextEdit replacing its text %.0f ms; ratio %.2f", o, b, o / b);
    }
};

QTEST_MAIN(TextToolsBenchmark)
#include "bench_text_tools.moc"
