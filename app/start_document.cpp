/*
 * Supplies the built-in start page, an empty body after the shared head, and the template's path.
 */
#include "app/start_document.h"

#include "rules/file_names.h"
#include "rules/html_head.h"

#include <QCoreApplication>

QString DefaultDocument()
{
    return htmlHead() + QStringLiteral(
        "<BODY>\r\n"
        "\r\n"
        "</BODY>\r\n"
        "</HTML>\r\n");
}

QString TemplateFile()
{
    return templateFilePathFor(QCoreApplication::applicationFilePath());
}
