/*
 * Checks the text of a font element and the list of font names offered for it. Each of the three
 * attributes is optional, and the tables keep "not set" apart from "set but empty", which is why
 * they use std::optional columns. The font list is checked for its order and for the extra entry
 * Default, which has to appear exactly once.
 */
#include <QtTest>

#include "rules/font_names.h"
#include "rules/font_tag.h"

#include <optional>

using OptionalInt = std::optional<int>;
using OptionalText = std::optional<QString>;
// The short names serve the macros as well: the type is declared to Qt's meta-type system here so
// that it can be a table column.
Q_DECLARE_METATYPE(OptionalInt)
Q_DECLARE_METATYPE(OptionalText)

class FontTagTest : public QObject
{
    Q_OBJECT
private slots:
    void fontTag_data();
    void fontTag();
    void fontList_data();
    void fontList();
};

void FontTagTest::fontTag_data()
{
    QTest::addColumn<OptionalInt>("size");
    QTest::addColumn<OptionalText>("colour");
    QTest::addColumn<OptionalText>("face");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("expected");

    // Empty values with the exact column type; Qt Test compares types when a row is filled, so
    // std::nullopt could not be streamed in directly.
    const OptionalInt noSize;
    const OptionalText noColour;
    const OptionalText noFace;
    QTest::newRow("no box") << noSize << noColour << noFace << "Note" << "<FONT>Note</FONT>";
    QTest::newRow("no box, nothing selected")
        << noSize << noColour << noFace << "" << "<FONT></FONT>";
    // Size and colour are written without quotes, the face always with them, since a font name may
    // contain blanks.
    QTest::newRow("size alone") << OptionalInt(4) << noColour << noFace << "Note"
                                << "<FONT size=4>Note</FONT>";
    QTest::newRow("colour alone")
        << noSize << OptionalText("12AB05") << noFace << "Note"
        << "<FONT color=12AB05>Note</FONT>";
    QTest::newRow("face alone") << noSize << noColour << OptionalText("Times New Roman") << "Note"
                                << "<FONT face=\"Times New Roman\">Note</FONT>";
    QTest::newRow("all three in order")
        << OptionalInt(4) << OptionalText("FF0000")
        << OptionalText(QStringLiteral("ＭＳ Ｐゴシック")) << "Note"
        << QStringLiteral("<FONT size=4 color=FF0000 face=\"ＭＳ Ｐゴシック\">Note</FONT>");
    QTest::newRow("size and face, colour off")
        << OptionalInt(7) << noColour << OptionalText("Arial") << "x"
        << "<FONT size=7 face=\"Arial\">x</FONT>";
    // The optional holds an empty string, so the attribute is written; an optional without a
    // value, such as noFace, leaves it out.
    QTest::newRow("empty face still quoted")
        << noSize << noColour << OptionalText(QString()) << "Note" << "<FONT face=\"\">Note</FONT>";
    QTest::newRow("face with blanks and Japanese copied unchanged")
        << noSize << noColour << OptionalText(QStringLiteral(" ＭＳ 明朝  x ")) << "Note"
        << QStringLiteral("<FONT face=\" ＭＳ 明朝  x \">Note</FONT>");
    // The selection is neither escaped nor changed in its line breaks; its own tags stay tags.
    QTest::newRow("selection over lines kept whole")
        << OptionalInt(1) << noColour << noFace << "a\r\n<B>b</B>"
        << "<FONT size=1>a\r\n<B>b</B></FONT>";
}

void FontTagTest::fontTag()
{
    QFETCH(OptionalInt, size);
    QFETCH(OptionalText, colour);
    QFETCH(OptionalText, face);
    QFETCH(QString, selection);
    QFETCH(QString, expected);

    FontAttributes attributes;
    attributes.size = size;
    attributes.colour = colour;
    attributes.face = face;
    // The element name is passed in, and :: picks the free function hidden by the slot of the same
    // name.
    QCOMPARE(::fontTag(QStringLiteral("FONT"), attributes, selection), expected);
}

void FontTagTest::fontList_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("expected");

    // Default is there even if no font is installed, so the list is never empty.
    QTest::newRow("none installed") << QStringList() << QStringList{"Default"};
    // Default is sorted in like a font name, before DejaVu because f comes before j. A
    // case-sensitive order would put Zapf ahead of arial.
    QTest::newRow("case does not count, Default takes its place")
        << QStringList{"times New Roman", "arial", "Zapf", "DejaVu Sans", "ＭＳ Ｐゴシック"}
        << QStringList{"arial", "Default", "DejaVu Sans", "times New Roman", "Zapf",
                       QStringLiteral("ＭＳ Ｐゴシック")};
    // Ignoring case the two names are equal, so a second, case-sensitive comparison has to decide.
    // The input has abc first, which shows that the result does not depend on the order given.
    QTest::newRow("names differing only in case keep a fixed order")
        << QStringList{"abc", "ABC"} << QStringList{"ABC", "abc", "Default"};
    QTest::newRow("an installed Default is not doubled")
        << QStringList{"Default", "Courier"} << QStringList{"Courier", "Default"};
}

void FontTagTest::fontList()
{
    QFETCH(QStringList, families);
    QFETCH(QStringList, expected);
    QCOMPARE(fontListOf(families), expected);
}

QTEST_APPLESS_MAIN(FontTagTest)
#include "tst_font_tag.moc"
