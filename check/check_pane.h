#pragma once
#include "rules/check_finding.h"

#include <QObject>

class CheckRunner;
class Document;
class EditorArea;
class QAction;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The HTML check beside the editor: a side pane `CheckPane` listing what
// libtidy and pelto's own checks find (`Problems`, by position), shown and
// hidden by the window command `CheckToggle` (F9) and by the status button
// `StatusProblems`. Both stay hidden until F9 is first pressed. While the
// pane shows, the page is checked off the UI thread when it is opened and
// CheckDelayMs after the last change; a result for an older text is dropped.
class CheckPane : public QObject
{
    Q_OBJECT
public:
    explicit CheckPane(EditorArea* area);

    static constexpr int CheckDelayMs = 500;

    bool isShown() const;
    void setShown(bool shown);

Q_SIGNALS:
    // Findings for the text as it stands are in the list.
    void findingsShown();

private:
    void textChanged();
    void contextChanged();
    void checkNow();
    void takeResult(int revision, const QList<CheckFinding>& findings);
    void showFindings(const QList<CheckFinding>& findings);
    void goTo(const QTreeWidgetItem* item);

    EditorArea* area_;
    Document* document_;
    QWidget* pane_ = nullptr;
    QTreeWidget* problems_ = nullptr;
    QAction* toggle_ = nullptr;
    QToolButton* button_ = nullptr;
    QTimer* pending_;  // `CheckTimer`
    CheckRunner* runner_;
    int revision_ = 0;        // counts changes to the text and to what checks read besides
    int checkedRevision_ = -1;  // the revision the last check was started for
    bool again_ = false;       // a check is due when the running one ends
};
