#pragma once
#include <QObject>

class Document;
class EditorArea;
class NoticeBar;
struct ReadResult;

// Tells, on a bar above the editor (`ReadNoticeBar`), what reading the
// document's file found that the user must know without being stopped: a
// file that could not be read at all, bytes that did not decode (the file
// is then read-only until the user chooses to edit it), lines with
// different breaks.
class ReadNotice : public QObject
{
    Q_OBJECT
public:
    explicit ReadNotice(EditorArea* area);

private:
    void show(const ReadResult& read);
    void showReopenMenu();

    Document* document_;
    NoticeBar* bar_;
};
