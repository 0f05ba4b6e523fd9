#pragma once
#include <QObject>

class Document;
class EditorArea;
class NoticeBar;
struct ReadResult;

// Tells, on a bar above the editor (`ReadNoticeBar`), what reading the
// document's file found that the user must know without being stopped: a
// file that could not be read at all, lines with different breaks.
class ReadNotice : public QObject
{
    Q_OBJECT
public:
    explicit ReadNotice(EditorArea* area);

private:
    void show(const ReadResult& read);

    Document* document_;
    NoticeBar* bar_;
};
