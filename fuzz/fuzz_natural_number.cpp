// The count rule of the row, column and item fields against a plain reading
// of the digits in 64 bits.
#include "fuzz_support.h"
#include "rules/counts.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = inputText(data, size);

    bool digitsOnly = !text.isEmpty();
    for (const QChar c : text)
        digitsOnly = digitsOnly && c.unicode() >= '0' && c.unicode() <= '9';
    const bool accepted = digitsOnly && text.front() != QLatin1Char('0');
    check(NaturalNumberText(text) == accepted, "digits only, no leading zero, not empty", {text});

    const std::optional<int> number = naturalNumber(text);
    if (!accepted) {
        check(!number, "no number for a refused text", {text});
        return 0;
    }
    // Stops as soon as the value leaves the 32-bit range, so 64 bits never overflow.
    qint64 value = 0;
    for (const QChar c : text) {
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            break;
    }
    if (value > std::numeric_limits<int>::max())
        check(!number, "no number beyond the 32-bit range", {text});
    else
        check(number && *number == value, "the number the digits spell", {text});
    return 0;
}
