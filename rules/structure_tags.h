#pragma once
#include <QString>
#include <optional>

// Texts of the heading, paragraph and rule buttons. The tag name is the
// clicked button's caption; an attribute given as nothing is left out, a
// value is written unquoted and exactly as typed.

// "<H2 align=center>Title</H2>" from "H", "2", "center", "Title".
QString headingTag(const QString& tag, const QString& level, const std::optional<QString>& align,
                   const QString& selection);
QString paragraphTag(const QString& tag, const std::optional<QString>& align,
                     const QString& selection);
// A single tag; the attributes always stand in the order align, size, width.
QString ruleTag(const QString& tag, const std::optional<QString>& align,
                const std::optional<QString>& size, const std::optional<QString>& width);
