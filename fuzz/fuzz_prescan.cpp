// The prescan over arbitrary bytes: it looks no further than 1024 bytes, and
// what it finds is an encoding its own label table knows by that name.
#include "fuzz_support.h"
#include "rules/encoding_detection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CharsetDeclaration found = prescanCharset(bytes);
    check(found == prescanCharset(bytes.first(qMin(bytes.size(), qsizetype(1024)))), "only the first 1024 bytes count");
    if (!found.found())
        return 0;
    check(found == encodingForLabel(found.name.toLatin1()), "the name is a label of the same encoding", {found.name});
    check(found.name != QLatin1String("UTF-16LE") && found.name != QLatin1String("UTF-16BE"),
          "a prescanned stream is no UTF-16", {found.name});
    return 0;
}
