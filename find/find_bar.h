#pragma once
#include "rules/text_search.h"

#include <QTextCursor>
#include <QWidget>

class DocumentEditor;
class EditorArea;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTextDocument;
class QTimer;
class QToolButton;

// The bar below the editor that finds and replaces in the document. Its
// options stay as they are while the program runs; F3 and Shift+F3 repeat
// the last search with the bar hidden too.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(EditorArea* area);

    // Shows the bar (with the replace row when `replacing`) and focuses the
    // text to find.
    void open(bool replacing);
    void close();
    void findNext() { find(true, false); }
    void findPrevious() { find(false, false); }
    void replaceOne();
    void replaceAll();

    // Every match of the current search in the document, or in the selection
    // it was ticked for, as the editor holds it now.
    const QList<TextMatch>& matches();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCheckBox* addOption(const char* name, const QString& text);
    QToolButton* addButton(const char* name, const QString& text, const QString& tip = QString());
    // The text searched: the document with '\n' for its paragraph separators.
    const QString& text();
    const SearchPattern& pattern();
    // Whether there is a pattern to search with; says so when it is broken.
    bool searchable();
    bool inSelection() const;
    // The part of the document searched.
    std::pair<qsizetype, qsizetype> range();
    void patternEdited();
    void optionsChanged();
    void selectionOptionChanged();
    void documentChanged();
    // Counts the matches and marks those in view.
    void refresh();
    void markVisible();
    // Goes to the next (previous) match from the selection, or from where the
    // caret was when the bar opened.
    void find(bool forward, bool fromOpening);
    void select(const TextMatch& match);
    void say(const QString& status);

    EditorArea* area_;
    DocumentEditor* editor_;
    QTextDocument* document_;
    QLineEdit* findText_;
    QLineEdit* replaceText_;
    QCheckBox* case_;
    QCheckBox* word_;
    QCheckBox* regex_;
    QCheckBox* selection_;
    QWidget* replaceRow_;
    QLabel* status_;
    QLabel* count_;
    QTimer* recount_;
    QTextCursor scope_;  // the selection searched, kept in step with edits
    qsizetype opening_ = 0;

    QString text_;
    bool textStale_ = true;
    SearchPattern pattern_;
    QList<TextMatch> matches_;
    bool matchesStale_ = true;
    bool tooSlow_ = false;
};
