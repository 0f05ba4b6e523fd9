// Reading a document from arbitrary bytes: whatever is accepted fits the
// editor and, unless it holds stand-ins for bytes that did not decode, is
// written back byte for byte in the format that was detected.
#include "fuzz_support.h"
#include "rules/document_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Not copied: ASan sees any read past the input's end.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const ReadResult read = decodeDocument(bytes);
    if (!read.ok()) {
        check(!read.error.isEmpty() && read.text.isEmpty(), "a refusal says why and gives no text");
        return 0;
    }
    check(read.error.isEmpty(), "no message for an accepted file");
    check(documentLength(read.text) <= MaxDocumentLength, "fits the editor", {read.text.left(80)});
    check(read.format.lineBreak == LineBreak::Mixed || !read.text.contains(QLatin1Char('\r')),
          "line breaks are '\\n' unless each line keeps its own", {read.text.left(80)});
    check(read.format.encoding == TextEncoding::Utf8 || !read.format.byteOrderMark,
          "a byte-order mark only with UTF-8");

    if (read.undecodable > 0) {
        // Opened read-only with stand-ins: never written back as it stands.
        check(read.text.count(QChar(0xFFFD)) >= read.undecodable, "each undecodable place has its stand-in",
              {read.text.left(80)});
        return 0;
    }

    const EncodeResult written = encodeDocument(read.text, read.format);
    check(written.ok, "an accepted text can be written", {read.text.left(80), written.error});
    check(written.bytes == bytes, "written back byte for byte", {read.text.left(80)});
    return 0;
}
