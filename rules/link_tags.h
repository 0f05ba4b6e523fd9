#pragma once
#include <QString>

#include <optional>

// The link: the opening tag with the path and the target when given, then
// the selection, or where nothing is selected the text between the opening
// tag's first two double quotes (the path, up to a quote of its own), then
// the closing tag.
QString linkTag(const QString& element, const QString& path, const std::optional<QString>& target,
                const QString& selection);

// The image tag with the path and the alternative text when given.
QString imageTag(const QString& element, const QString& path, const std::optional<QString>& alt);
