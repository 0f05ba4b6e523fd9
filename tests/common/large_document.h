#pragma once
#include <QString>

// The largest document the editor holds: 524288 characters of Japanese
// text with tags in 10000 lines ('\n' breaks), for the benchmarks.
QString largeDocument();
