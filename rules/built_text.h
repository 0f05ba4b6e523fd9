#pragma once
#include <QString>

// The answer of a builder that checks what the user typed: either the text
// to insert or the message that refuses the click.
struct BuiltText {
    QString text;
    QString refusal;  // empty when the text may go in

    bool refused() const { return !refusal.isEmpty(); }
    static BuiltText of(const QString& text) { return {text, QString()}; }
    static BuiltText refusedWith(const QString& message) { return {QString(), message}; }
};
