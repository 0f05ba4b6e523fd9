#include "rules/command_filter.h"

QString commandSearchText(QStringView text)
{
    // Compatibility composition folds width; case folding then folds case.
    return text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QStringList commandFilterWords(QStringView filter)
{
    // The full-width space becomes an ordinary one on the way.
    return commandSearchText(filter).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool commandMatches(QStringView searchText, const QStringList& words)
{
    for (const QString& word : words) {
        if (!searchText.contains(word))
            return false;
    }
    return true;
}
