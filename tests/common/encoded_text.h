#pragma once
#include "rules/encoding_detection.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Fixture bytes written from Unicode text by the converters themselves.
// Header-only, so tests that link the rules alone can use it too.
inline QByteArray encoded(TextEncoding encoding, const QString& text)
{
    QStringEncoder encoder = strictEncoder(encoding);
    const QByteArray bytes = encoder(text);
    if (encoder.hasError())
        qFatal("fixture text does not fit its encoding");
    return bytes;
}
