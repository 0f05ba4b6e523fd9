/*
 * Checks how the encoding of a page is found, from a declared label down to a judgement on the
 * bytes alone. The first tables cover the declaration: a label is mapped to a standard name, and a
 * scan of the first bytes finds the meta element that carries one. The later tables cover
 * undeclared bytes that are valid in more than one encoding. Their texts are written out as
 * Unicode, turned into bytes by encoded(), shown to be ambiguous with decodeStrictly(), and only
 * then given to detectEncoding().
 */
#include <QtTest>

#include "rules/encoding_detection.h"
#include "common/encoded_text.h"

// Table columns go through Qt's meta-type system, so the types used in addColumn and QFETCH are
// declared to it here, at global scope and ahead of their first use.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(std::optional<TextEncoding>)

class TestEncodingDetection : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void prescan_data();
    void prescan();
    void plainlyEucJp_data();
    void plainlyEucJp();
    void validUtf8_data();
    void validUtf8();
};

// A label gives two results. The name is filled for a label that is known at all and empty for an
// unknown one; the encoding is set only if TextEncoding has a value for it.
void TestEncodingDetection::labels_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<TextEncoding>>("encoding");

    // The empty value needs the exact type of the column, because Qt Test checks the type of what
    // is streamed into a row; a bare std::nullopt would not match. The std::optional(...) around
    // the enumerators is there for the same reason.
    const std::optional<TextEncoding> none;
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << "Shift_JIS" << std::optional(TextEncoding::ShiftJis);
    // White space around a label is dropped and case does not count, but blanks inside it, as in
    // "euc jp" further down, make it unknown.
    QTest::newRow("sjis, white space around") << QByteArray(" \tSJIS\n") << "Shift_JIS" << std::optional(TextEncoding::ShiftJis);
    QTest::newRow("x-sjis") << QByteArray("x-sjis") << "Shift_JIS" << std::optional(TextEncoding::ShiftJis);
    QTest::newRow("windows-31j") << QByteArray("Windows-31J") << "Shift_JIS" << std::optional(TextEncoding::ShiftJis);
    QTest::newRow("ms932") << QByteArray("MS932") << "Shift_JIS" << std::optional(TextEncoding::ShiftJis);
    QTest::newRow("cp932") << QByteArray("cp932") << "Shift_JIS" << std::optional(TextEncoding::ShiftJis);
    QTest::newRow("euc-jp") << QByteArray("EUC-JP") << "EUC-JP" << std::optional(TextEncoding::EucJp);
    QTest::newRow("x-euc-jp") << QByteArray("x-euc-jp") << "EUC-JP" << std::optional(TextEncoding::EucJp);
    QTest::newRow("iso-2022-jp") << QByteArray("ISO-2022-JP") << "ISO-2022-JP" << std::optional(TextEncoding::Iso2022Jp);
    QTest::newRow("utf-8") << QByteArray("utf-8") << "UTF-8" << std::optional(TextEncoding::Utf8);
    QTest::newRow("utf8") << QByteArray("UTF8") << "UTF-8" << std::optional(TextEncoding::Utf8);
    // Known by name but without a TextEncoding value: the caller can still tell which encoding the
    // page asked for.
    QTest::newRow("another known encoding") << QByteArray("latin1") << "windows-1252" << none;
    QTest::newRow("unknown label") << QByteArray("shift_jis2004") << QString() << none;
    QTest::newRow("inner white space") << QByteArray("euc jp") << QString() << none;
    QTest::newRow("empty") << QByteArray("  ") << QString() << none;
}

void TestEncodingDetection::labels()
{
    QFETCH(QByteArray, label);
    QFETCH(QString, name);
    QFETCH(std::optional<TextEncoding>, encoding);

    const CharsetDeclaration declaration = encodingForLabel(label);
    QCOMPARE(declaration.name, name);
    QVERIFY(declaration.encoding == encoding);
}

void TestEncodingDetection::prescan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");  // empty: no declaration

    QTest::newRow("meta charset") << QByteArray("<html><head><meta charset=\"euc-jp\">") << "EUC-JP";
    QTest::newRow("unquoted, upper case") << QByteArray("<META CHARSET=Shift_JIS>") << "Shift_JIS";
    // A slash separates attributes just as a blank does, so charset is found right behind
    // "<meta/".
    QTest::newRow("single quotes, slash") << QByteArray("<meta/charset='iso-2022-jp'/>") << "ISO-2022-JP";
    QTest::newRow("http-equiv") << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=EUC-JP\">")
                                << "EUC-JP";
    QTest::newRow("content before http-equiv")
        << QByteArray("<meta content='text/html;charset=x-sjis' http-equiv='content-type'>") << "Shift_JIS";
    QTest::newRow("quoted label in content") << QByteArray("<meta http-equiv=content-type content='text/html; charset=\"euc-jp\"'>")
                                              << "EUC-JP";
    // The first "charset" is followed by an "s" and not by "=", so the search has to go on to the
    // second one. Blanks around the "=" are allowed.
    QTest::newRow("'charset' without '=' first") << QByteArray("<meta http-equiv=Content-Type content=\"charsets; charset = euc-jp\">")
                                                 << "EUC-JP";
    // A charset inside content counts only together with http-equiv=content-type; this row lacks
    // the attribute and the next one has another value in it.
    QTest::newRow("content without http-equiv") << QByteArray("<meta content=\"text/html; charset=euc-jp\">") << "";
    QTest::newRow("another http-equiv") << QByteArray("<meta http-equiv=refresh content=\"0; charset=euc-jp\">") << "";
    QTest::newRow("charset attribute over content")
        << QByteArray("<meta http-equiv=Content-Type content=\"text/html; charset=euc-jp\" charset=shift_jis>") << "Shift_JIS";
    QTest::newRow("repeated attribute: the first counts") << QByteArray("<meta charset=euc-jp charset=shift_jis>") << "EUC-JP";
    QTest::newRow("first declaration wins") << QByteArray("<meta charset=euc-jp><meta charset=shift_jis>") << "EUC-JP";
    // An unknown label does not end the scan, whereas in the next row latin1 is a known one and
    // does, even though TextEncoding has no value for it.
    QTest::newRow("unknown label is passed over") << QByteArray("<meta charset=nonsense><meta charset=euc-jp>") << "EUC-JP";
    QTest::newRow("other known encoding ends it") << QByteArray("<meta charset=latin1><meta charset=euc-jp>") << "windows-1252";
    // A tag that could be read byte by byte as ASCII cannot stand in a UTF-16 page, so the HTML
    // standard takes such a label for UTF-8.
    QTest::newRow("UTF-16 means UTF-8") << QByteArray("<meta charset=utf-16le>") << "UTF-8";
    QTest::newRow("inside a comment") << QByteArray("<!-- <meta charset=\"euc-jp\"> --><meta charset=\"shift_jis\">") << "Shift_JIS";
    QTest::newRow("commented out only") << QByteArray("<!--\n<meta charset=\"euc-jp\">\n-->\n<p>") << "";
    QTest::newRow("'<!-->' is a whole comment") << QByteArray("<!--><meta charset=euc-jp>") << "EUC-JP";
    QTest::newRow("comment never closed") << QByteArray("<!-- <meta charset=euc-jp>") << "";
    // The scan must step over quoted attribute values of other tags; a plain search for "<meta"
    // would answer EUC-JP here.
    QTest::newRow("inside another tag's value") << QByteArray("<p title='<meta charset=euc-jp>'><meta charset=utf-8>") << "UTF-8";
    QTest::newRow("not a meta element") << QByteArray("<metadata charset=euc-jp>") << "";
    QTest::newRow("XML declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"euc-jp\"?>") << "";
    // The element counts only once its closing ">" has been seen, even if the value itself is
    // complete.
    QTest::newRow("cut off inside the element") << QByteArray("<meta charset=\"euc-jp\"") << "";
    // The element is 21 bytes long, so it ends at byte 1021 and lies wholly inside the limit. In
    // the next row it would end at 1031; the first 1024 bytes stop right after "charset=".
    QTest::newRow("within 1024 bytes") << QByteArray(1000, ' ') + "<meta charset=euc-jp>" << "EUC-JP";
    QTest::newRow("past 1024 bytes") << QByteArray(1010, ' ') + "<meta charset=euc-jp>" << "";
}

void TestEncodingDetection::prescan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(prescanCharset(bytes).name, name);
}

// writtenIn only produces the bytes, eucJp is the verdict expected for them. The two may differ: a
// text written in EUC-JP can be too short to be told from Shift_JIS.
void TestEncodingDetection::plainlyEucJp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("writtenIn");
    QTest::addColumn<bool>("eucJp");

    // Every row reads in both encodings; only the text written in EUC-JP may be taken for it.
    QTest::newRow("EUC-JP hiragana") << QStringLiteral("<p>こんにちは</p>") << TextEncoding::EucJp << true;
    QTest::newRow("EUC-JP kanji and kana") << QStringLiteral("<title>お知らせ</title>") << TextEncoding::EucJp << true;
    QTest::newRow("EUC-JP katakana") << QStringLiteral("カタカナ") << TextEncoding::EucJp << true;
    QTest::newRow("EUC-JP half-width katakana")
        << QStringLiteral("<a href=\"menu.html\">ｶﾀｶﾅ ﾃﾞｰﾀ ﾒﾆｭｰ</a>") << TextEncoding::EucJp << true;
    // In EUC-JP each of these letters is 8E and a second byte, 8E B1 to 8E B5, which Shift_JIS
    // reads as five kanji. That is too little evidence, so the answer stays Shift_JIS although the
    // text was written in EUC-JP.
    QTest::newRow("EUC-JP, few half-width katakana") << QStringLiteral("ｱｲｳｴｵ") << TextEncoding::EucJp << false;
    QTest::newRow("Shift_JIS half-width katakana") << QStringLiteral("ｶﾀｶﾅ ﾃﾞｰﾀ ﾒﾆｭｰ") << TextEncoding::ShiftJis << false;
    QTest::newRow("Shift_JIS half-width katakana, one word")
        << QStringLiteral("<h1>ﾎｰﾑﾍﾟｰｼﾞ</h1>") << TextEncoding::ShiftJis << false;
    // The four single bytes C3 DE B0 C0 also read as two EUC-JP kanji, C3DE and B0C0. An even
    // number of katakana in a run is what makes such a row ambiguous.
    QTest::newRow("Shift_JIS half-width katakana, short") << QStringLiteral("ﾃﾞｰﾀ") << TextEncoding::ShiftJis << false;
    // Read as EUC-JP's half-width katakana "ｩｱ", which no word starts with.
    QTest::newRow("Shift_JIS kanji of one row") << QStringLiteral("<b>自治</b>") << TextEncoding::ShiftJis << false;

    // Read as Shift_JIS, EUC-JP's 8E pairs are kanji of one row strung together.
    QTest::newRow("EUC-JP half-width katakana beside kanji and kana")
        << QStringLiteral("<p>ｺﾝﾄﾘﾋﾞｭｰﾀｰや報告者</p>") << TextEncoding::EucJp << true;
    QTest::newRow("EUC-JP half-width katakana before kanji") << QStringLiteral("ﾃﾞｨｽｸ容量") << TextEncoding::EucJp << true;
    QTest::newRow("EUC-JP one half-width word after ASCII")
        << QStringLiteral("<a href=\"fat.html\">FAT</a> ﾌｧｲﾙｼｽ") << TextEncoding::EucJp << true;
    // Read as Shift_JIS, EUC-JP's kanji and signs are half-width katakana out of
    // place and rare kanji.
    QTest::newRow("EUC-JP ASCII-heavy, one kanji word")
        << QStringLiteral("<th style=\"text-align: left\"> 説明 </th>\n<td><code>dpkg -L</code></td>") << TextEncoding::EucJp
        << true;
    QTest::newRow("EUC-JP ASCII-heavy, a word and a full stop")
        << QStringLiteral("<p>See <a href=\"ch02.html\">ch02</a> 参照。</p>") << TextEncoding::EucJp << true;
    // The brackets are A1 D6 A1 D7, which Shift_JIS reads as half-width signs and letters, "｡ﾖ｡ﾗ".
    QTest::newRow("EUC-JP ASCII-heavy, brackets only") << QStringLiteral("<code>echo 「」</code>") << TextEncoding::EucJp << true;
    // The commas are A1 A2 A1 A2, in Shift_JIS a half-width full stop and an opening bracket,
    // twice over.
    QTest::newRow("EUC-JP ASCII-heavy, commas only") << QStringLiteral("a、、b") << TextEncoding::EucJp << true;
}

void TestEncodingDetection::plainlyEucJp()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, writtenIn);
    QFETCH(bool, eucJp);

    const QByteArray bytes = encoded(writtenIn, text);
    // These two checks guard the table: if a row decoded in only one of the encodings, strict
    // decoding would settle it and the row would say nothing about the rule.
    QVERIFY(decodeStrictly(TextEncoding::ShiftJis, bytes));
    QVERIFY(decodeStrictly(TextEncoding::EucJp, bytes));
    QCOMPARE(::plainlyEucJp(bytes), eucJp);
    const Detection detected = detectEncoding(bytes);
    QVERIFY(detected.decoded);
    // The expected encoding follows from the verdict and not from writtenIn, so an undecided text
    // must come out as Shift_JIS.
    QCOMPARE(detected.encoding, eucJp ? TextEncoding::EucJp : TextEncoding::ShiftJis);
}

// Bytes that are valid UTF-8 and valid in a legacy encoding, undeclared:
// UTF-8 stands unless it reads as characters no Japanese page holds there.
void TestEncodingDetection::validUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("writtenIn");

    // ﾌｧ is CC A7, UTF-8 for a combining cedilla after the space.
    QTest::newRow("Shift_JIS, a combining mark after a space")
        << QStringLiteral("<P>/etc/host.conf \" ﾌｧ</P>") << TextEncoding::ShiftJis;
    // ﾂ and the start of 、 are C2 81, UTF-8 for a C1 control.
    QTest::newRow("Shift_JIS, a C1 control") << QStringLiteral("<td>ﾂ、</td>") << TextEncoding::ShiftJis;
    // ﾏｰ is CF B0, UTF-8 for a lone Greek letter.
    QTest::newRow("Shift_JIS, a lone character of another script") << QStringLiteral("<li>ﾏｰ</li>") << TextEncoding::ShiftJis;

    QTest::newRow("UTF-8 Japanese") << QStringLiteral("<p>吾輩は猫である。</p>") << TextEncoding::Utf8;
    QTest::newRow("UTF-8 Latin-1 letters") << QStringLiteral("<p>résumé, naïve</p>") << TextEncoding::Utf8;
    QTest::newRow("UTF-8 Latin-1 letter alone") << QStringLiteral("é") << TextEncoding::Utf8;
    // The mark U+030C follows the letter r, where it belongs; the same kind of character after a
    // space is what speaks against UTF-8 in the first row.
    QTest::newRow("UTF-8 combining mark on a letter") << QStringLiteral("<p>Dvor\u030C\u00E1k</p>") << TextEncoding::Utf8;
    QTest::newRow("UTF-8 Greek word") << QStringLiteral("<p>Ελληνικά</p>") << TextEncoding::Utf8;
    // A single Greek letter is accepted here because kanji stand beside it, unlike the lone one in
    // the Shift_JIS row above.
    QTest::newRow("UTF-8 Greek letter beside kanji") << QStringLiteral("<p>α版</p>") << TextEncoding::Utf8;
}

// Unlike in plainlyEucJp(), detection must return the very encoding a row was written in, and the
// original text with it.
void TestEncodingDetection::validUtf8()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, writtenIn);

    const QByteArray bytes = encoded(writtenIn, text);
    // Without this check a Shift_JIS row that is not valid UTF-8 would pass without touching the
    // rule.
    QVERIFY(decodeStrictly(TextEncoding::Utf8, bytes));
    const Detection detected = detectEncoding(bytes);
    QVERIFY(detected.decoded);
    QCOMPARE(detected.encoding, writtenIn);
    QCOMPARE(detected.text, text);
}

// No application object is created, so the functions tested here must work without one.
QTEST_APPLESS_MAIN(TestEncodingDetection)
#include "tst_encoding_detection.moc"
