// Opening and saving the largest document the editor holds: 524288
// characters of Japanese Shift_JIS text in 10000 lines. Reading it with and
// without encoding detection side by side shows what detection costs, and a
// bare QPlainTextEdit taking the same text shows what the editor costs.
// Encoding it for a save runs beside a bare QStringEncoder doing the same,
// which shows what checking that the bytes read back costs.
//   QT_QPA_PLATFORM=offscreen ./bench_file_commands -median 9
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "rules/document_file.h"
#include "app/forms.h"
#include "common/large_document.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

class FileCommandsBenchmark : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;

private Q_SLOTS:
    void initTestCase()
    {
        const QString text = largeDocument();
        QCOMPARE(documentLength(text), MaxDocumentLength);
        const EncodeResult encoded = encodeDocument(text, FileFormat());
        QVERIFY(encoded.ok);
        path = dir.filePath(QStringLiteral("big.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encoded.bytes);
        file.close();
        bytes = encoded.bytes;
        createForms(QString());
    }

    void cleanupTestCase() { destroyForms(); }

    void decodeDetectingEncoding()
    {
        QBENCHMARK {
            QCOMPARE(decodeDocument(bytes).format.encoding, TextEncoding::ShiftJis);
        }
    }

    void decodeInKnownEncoding()
    {
        QBENCHMARK {
            QVERIFY(decodeDocument(bytes, TextEncoding::ShiftJis).ok());
        }
    }

    void bareEditorTakesText()
    {
        const QString text = decodeDocument(bytes).text;
        QPlainTextEdit editor;
        QBENCHMARK {
            editor.setPlainText(text);
        }
    }

    void openIntoEditor()
    {
        QBENCHMARK {
            QVERIFY(Form1->openDocument(path).ok());
        }
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength);
    }

    void encodeForSaving()
    {
        const QString text = largeDocument();
        QBENCHMARK {
            QVERIFY(encodeDocument(text, FileFormat()).ok);
        }
    }

    void bareEncoderEncodes()
    {
        QString text = largeDocument();
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        QByteArray encoded;
        QBENCHMARK {
            QStringEncoder encoder("windows-31j");
            encoded = encoder(text);
        }
        QCOMPARE(encoded, bytes);
    }

    void saveFromEditor()
    {
        QVERIFY(Form1->openDocument(path).ok());
        QBENCHMARK {
            Form1->setModified(true);
            Form1->Save2Click(nullptr);
            QVERIFY(!Form1->Modified());
        }
    }
};

QTEST_MAIN(FileCommandsBenchmark)
#include "bench_file_commands.moc"
