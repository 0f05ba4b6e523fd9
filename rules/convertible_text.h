#pragma once
// A text conversion applied to a range of an HTML document without touching
// its markup.
#include <QString>
#include <QStringView>

#include <functional>

// The parts of a document a conversion may change, besides the text between
// tags. Declarations (<!DOCTYPE ...>) and tag and attribute names never change.
enum class ConversionReach {
    Text,                // markup references mean nothing in comments and scripts
    TextAndContent,      // also inside comments, SCRIPT and STYLE
    TextAndValues,       // also attribute values, where references are read too
};

using TextConversion = std::function<QString(QStringView)>;

// text[from, to) with `convert` applied to each part that `reach` allows,
// the rest as it was. A range that lies inside one attribute value is
// converted whole, whatever the reach. `text` has '\n' line breaks.
QString convertRange(QStringView text, qsizetype from, qsizetype to, ConversionReach reach,
                     const TextConversion& convert);
