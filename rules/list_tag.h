#pragma once
#include "rules/built_text.h"

#include <QString>

inline const QString ListCountMessage =
    QStringLiteral("LI数はリストの数です。\n自然数（1以上の整数）を入力してください。");

// The list skeleton: the opening tag of `element` ("OL" or "UL") with the
// button's caption as its type, `count` item tags one a line, and the closing
// tag with no line break after it. Refused with the count message for a bad
// count or a list too long for the editor.
BuiltText listTag(const QString& element, const QString& type, const QString& count);
