#pragma once
#include <QString>

// The head every document this program starts with: the start text and the
// frameset document alike.
inline QString htmlHead()
{
    return QStringLiteral(
        "<HTML>\r\n"
        "<HEAD>\r\n"
        "<META name=\"GENERATOR\" content=\"pelto\">\r\n"
        "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
        "<TITLE></TITLE>\r\n"
        "</HEAD>\r\n");
}
