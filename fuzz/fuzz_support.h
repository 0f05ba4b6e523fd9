#pragma once
// Shared by the fuzz targets: reading the input as text and checking a property.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// A broken property aborts, so libFuzzer keeps the input as a crash artefact.
// The values shown help to read it without a debugger.
inline void check(bool holds, const char* property, std::initializer_list<QString> shown = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    for (const QString& value : shown)
        std::fprintf(stderr, "  \"%s\"\n", value.toUtf8().constData());
    std::abort();
}

// The input as UTF-8 (broken sequences become U+FFFD, as a text field would
// never hold them anyway).
inline QString inputText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The first `count` - 1 lines of the text and then the rest: always `count`
// fields, missing ones empty.
inline QStringList inputFields(const QString& text, int count)
{
    QStringList fields;
    QStringView rest = text;
    for (int i = 1; i < count; ++i) {
        const qsizetype end = rest.indexOf(u'\n');
        fields.append((end < 0 ? rest : rest.first(end)).toString());
        rest = end < 0 ? QStringView() : rest.sliced(end + 1);
    }
    fields.append(rest.toString());
    return fields;
}
