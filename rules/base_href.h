#pragma once
#include <QString>
#include <QStringView>

// The page with <BASE href="`href`"> right after its <HEAD> start tag, or,
// without one, at its top (after a leading DOCTYPE or XML declaration, which
// must stay first). Lines are separated by "\n" or by paragraph separators.
QString withBaseHref(QStringView page, const QString& href);
