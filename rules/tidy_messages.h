#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// How the check pane shows what libtidy says, by tidy's message key (such
// as "MISSING_ENDTAG_FOR") and the message's arguments as text, in order.

// A message every HTML 4.01 Transitional page, or every page this program
// writes, gets although nothing is wrong with it.
bool isTidyNoise(QByteArrayView key, const QStringList& arguments);

// The message in Japanese where it has a translation, else `english`.
QString tidyMessageText(QByteArrayView key, const QStringList& arguments, const QString& english);
