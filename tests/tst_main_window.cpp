// The main window's menus, palette pages, edit commands and version dialog.
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "builders/Unit5.h"
#include "builders/Unit6.h"
#include "insert/Unit4.h"
#include "rules/document_file.h"
#include "support/app_fixture.h"
#include "support/modal.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Each test gets newly created forms without a document, and finds controls and actions by object
// name. Commands are reached by clicks, by triggering their action or by calling the handler
// directly. Dialogs are answered by a function armed with whenModal beforehand, since opening one
// blocks the test until it closes.
class MainWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { createForms(QString()); }
    void cleanup()
    {
        // An answer still armed, for instance after a test that failed before its dialog opened,
        // is dropped before the forms go, so it cannot act on a dialog of the next test.
        cancelPendingModals();
        destroyForms();
    }

    void formsInOrder()
    {
        QVERIFY(Form1 && VersionForm && Formkerno && FormLink && FormFram && FormForm);
        const QStringList names{QStringLiteral("VersionForm"), QStringLiteral("Formkerno"),
                                QStringLiteral("FormLink"), QStringLiteral("FormFram"),
                                QStringLiteral("FormForm")};
        QStringList dialogs;
        // Qt keeps children in the order they were added, so filtering them by name gives the
        // order in which the dialogs were attached. A missing or doubled one fails the comparison
        // too.
        for (QObject* child : Form1->children()) {
            if (names.contains(child->objectName()))
                dialogs << child->objectName();
        }
        QCOMPARE(dialogs, names);
        QCOMPARE(Form1->objectName(), QStringLiteral("Form1"));
        // The title ends after the dash because no document is open.
        QCOMPARE(Form1->windowTitle(), QStringLiteral("pelto   -   "));
    }

    void menuBar()
    {
        const QList<QAction*> bar = Form1->menuBar()->actions();
        // The count comes first: a failed comparison leaves the test, so the indexes below stay in
        // range.
        QCOMPARE(bar.size(), 4);
        QCOMPARE(bar[0]->menu()->objectName(), QStringLiteral("File1"));
        QCOMPARE(bar[0]->text(), QStringLiteral("ファイル(&F)"));
        QCOMPARE(bar[1]->menu()->objectName(), QStringLiteral("Help1"));
        QCOMPARE(bar[1]->text(), QStringLiteral("ヘルプ(&H)"));
        // An item of dashes that only keeps Undo2 apart from the menus; being disabled, it cannot
        // be chosen.
        QCOMPARE(bar[2]->objectName(), QStringLiteral("N3"));
        QCOMPARE(bar[2]->text(), QStringLiteral("----------"));
        QVERIFY(!bar[2]->isEnabled());
        QCOMPARE(bar[3]->objectName(), QStringLiteral("Undo2"));
        // Without a menu of its own, a click on this entry runs the undo directly.
        QVERIFY(!bar[3]->menu());

        QStringList file;
        // Name and caption are joined so that one comparison covers both, and the order as well. A
        // separator has no caption and gives just "N2=".
        for (QAction* a : bar[0]->menu()->actions())
            file << a->objectName() + QLatin1Char('=') + (a->isSeparator() ? QString() : a->text());
        QCOMPARE(file, (QStringList{"New1=新規作成(&N)", "N2=", "Open1=開く(&O)",
                                    "Save2=上書き保存(&S)", "Save1=名前を付けて保存(&A)", "N1=",
                                    "Exit1=終了(&X)"}));
        QCOMPARE(bar[1]->menu()->actions().value(0)->objectName(), QStringLiteral("About1"));
        QCOMPARE(bar[1]->menu()->actions().value(0)->text(), QStringLiteral("バージョン情報(&A)"));

        auto* popup = Form1->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        QVERIFY(popup);
        QStringList items;
        for (QAction* a : popup->actions())
            items << a->objectName() + QLatin1Char('=') + a->text();
        QCOMPARE(items, (QStringList{"Undo1=元に戻す", "Cut1=切り取り", "Copy1=コピー",
                                     "Paste1=貼り付け"}));
        // No menu item has a shortcut (window actions outside the menus may).
        QList<QAction*> menuItems = bar + popup->actions();
        // The bar's own entries and the context menu are already in the list; this adds what lies
        // inside the drop-down menus.
        for (QAction* a : bar) {
            if (a->menu())
                menuItems += a->menu()->actions();
        }
        for (QAction* a : menuItems)
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
    }

    void palettePages()
    {
        auto* pages = Form1->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(pages);
        // Per page: the page's name, its caption, its scroll area and the tool bar inside that.
        const char* expected[][4] = {
            {"TabSheetBody", "BODY", "PageScrollerBody", "ToolBarBody"},
            {"TabSheetChar", "文字系", "PageScrollerFont", "ToolBarChar"},
            {"TabSheetLink", "リンク、イメージ系", "PageScrollerLink", "ToolBarLink"},
            {"TabSheetSent", "文章構成系", "PageScrollerSent", "ToolBarSent"},
            {"TabSheetTable", "テーブル", "PageScrollerTable", "ToolBarTable"},
            {"TabSheetList", "リスト", "PageScrollerList", "ToolBarList"},
            {"TabSheetForm", "フォーム", "PageScrollerForm", "ToolBarForm"},
            {"TabSheetFram", "フレーム", "PageScrollerFram", "ToolBarFram"},
        };
        QCOMPARE(pages->count(), 8);
        for (int i = 0; i < 8; ++i) {
            QWidget* page = pages->widget(i);
            QCOMPARE(page->objectName(), QLatin1String(expected[i][0]));
            QCOMPARE(pages->tabText(i), QString::fromUtf8(expected[i][1]));
            auto* scroller = page->findChild<QScrollArea*>(QLatin1String(expected[i][2]));
            QVERIFY(scroller);
            // The tool bar is itself the scrolled widget, with no container in between.
            QCOMPARE(scroller->widget()->objectName(), QLatin1String(expected[i][3]));
            QVERIFY(qobject_cast<QToolBar*>(scroller->widget()));
        }
        // The palette opens on the second page, not on the first.
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheetChar"));

        QWidget* editor = control("RichEdit1");
        QCOMPARE(editor->toolTip(), QStringLiteral("font viewer の 起動"));
        QCOMPARE(Form1->editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(!Form1->editor()->tabChangesFocus());
    }

    // Undo on the bar acts at once and brings back what the B button wrapped.
    void undoOnMenuBar()
    {
        // Setting the whole text empties the undo history, so the button's insertion is the only
        // step in it.
        Form1->editor()->setPlainText(QStringLiteral("Hello"));
        selectRange(0, 5);
        QTest::mouseClick(control("ToolButtonChar1"), Qt::LeftButton);
        QCOMPARE(editorText(), QStringLiteral("<B>Hello</B>"));
        Form1->findChild<QAction*>(QStringLiteral("Undo2"))->trigger();
        // One undo removes the opening and the closing tag together, since the button makes a
        // single step of them.
        QCOMPARE(editorText(), QStringLiteral("Hello"));
    }

    // An undo changes the text: the document is modified afterwards, also
    // when it is back to the text it was loaded with, so New still asks.
    void undoSetsModified_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Undo2 on the menu bar") << "menu bar";
        QTest::newRow("Undo1 in the context menu") << "context menu";
        QTest::newRow("Ctrl+Z in the editor") << "keys";
    }

    // All three routes to undo must end the same way: old text back, modified flag on, and a
    // question before the document is dropped.
    void undoSetsModified()
    {
        QFETCH(QString, how);
        // The menu bar row clicks at a position on the bar, which needs a shown window with its
        // layout done.
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->editor()->setPlainText(QStringLiteral("Hello"));
        // The starting point is an unmodified "Hello", as if just loaded; typing the exclamation
        // mark makes the one step to undo.
        Form1->setModified(false);
        selectRange(5, 5);
        QTest::keyClick(Form1->editor(), Qt::Key_Exclam, Qt::NoModifier);
        QCOMPARE(editorText(), QStringLiteral("Hello!"));

        if (how == QLatin1String("menu bar")) {
            QMenuBar* bar = Form1->menuBar();
            auto* undo = Form1->findChild<QAction*>(QStringLiteral("Undo2"));
            // Clicks the place where the entry is drawn, so the bar's own mouse handling is tested
            // and not just the action.
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(undo).center());
        } else if (how == QLatin1String("context menu")) {
            Form1->findChild<QAction*>(QStringLiteral("Undo1"))->trigger();
        } else {
            QTest::keyClick(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        }
        QCOMPARE(editorText(), QStringLiteral("Hello"));
        QVERIFY(Form1->Modified());

        // Cancel keeps the document. The record proves that New asked; without a question
        // prompt.seen would stay false.
        ModalRecord prompt;
        whenModal(pressButton(QMessageBox::Cancel), &prompt);
        Form1->New1Click(nullptr);
        QVERIFY(prompt.seen);
        QCOMPARE(prompt.title, QStringLiteral("確認"));
    }

    // The steps build on each other: the clipboard and the text left by one are the start of the
    // next.
    void cutCopyPaste()
    {
        Form1->editor()->setPlainText(QStringLiteral("one two"));
        Form1->setModified(false);
        selectRange(0, 3);
        Form1->findChild<QAction*>(QStringLiteral("Copy1"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
        QCOMPARE(editorText(), QStringLiteral("one two"));
        // Copying only reads, so the flag stays off until the cut below.
        QVERIFY(!Form1->Modified());

        // The range takes in the space before "two", which makes it easy to see where the text
        // lands when pasted.
        selectRange(3, 7);
        Form1->findChild<QAction*>(QStringLiteral("Cut1"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" two"));
        QCOMPARE(editorText(), QStringLiteral("one"));
        QVERIFY(Form1->Modified());

        selectRange(0, 0);
        Form1->findChild<QAction*>(QStringLiteral("Paste1"))->trigger();
        QCOMPARE(editorText(), QStringLiteral(" twoone"));
        // The caret stands behind the pasted text: " two" is four characters, pasted at 0.
        QCOMPARE(Form1->editor()->textCursor().position(), 4);
        Form1->findChild<QAction*>(QStringLiteral("Undo1"))->trigger();
        // Only the paste is taken back; the cut before it is a separate step and remains.
        QCOMPARE(editorText(), QStringLiteral("one"));
    }

    // The forms' corners and font: the main window's frame (not its client
    // area) at 190,105 as the version dialog's, which has the form font too.
    void formsPlacedAndLettered()
    {
        Form1->show();
        // The frame's position is reliable only once the window system has shown the window.
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Form1->frameGeometry().topLeft(), QPoint(190, 105));
        QCOMPARE(Form1->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        // A font set in points would give -1 here, so this also checks that the size is given in
        // pixels.
        QCOMPARE(Form1->font().pixelSize(), 12);

        // Read while the dialog is open, then checked after it has closed. The function must also
        // press the button, or About1Click would not return.
        QPoint versionCorner;
        whenModal([&versionCorner](QWidget* modal) {
            versionCorner = modal->frameGeometry().topLeft();
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        });
        Form1->About1Click(nullptr);
        QCOMPARE(versionCorner, QPoint(190, 105));
        // The labels are checked along with the form, as a font of their own would override the
        // one they inherit.
        for (const QWidget* widget : {static_cast<QWidget*>(VersionForm),
                                      static_cast<QWidget*>(VersionForm->findChild<QLabel*>(QStringLiteral("Label1"))),
                                      static_cast<QWidget*>(VersionForm->findChild<QLabel*>(QStringLiteral("Label2")))}) {
            QCOMPARE(widget->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
            QCOMPARE(widget->font().pixelSize(), 12);
        }
    }

    // The palette is 54 pixels high: the page control 52, each tool bar 29.
    // Within that every tab caption, picture and control is whole.
    void paletteHeight()
    {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(control("CoolBar1")->height(), 54);
        auto* pages = control<QTabWidget>("PageControl1");
        QCOMPARE(pages->height(), 52);
        // Measured in the window: the editor may sit inside the preview's splitter.
        QCOMPARE(control("RichEdit1")->mapTo(Form1, QPoint()).y(),
                 control("CoolBar1")->mapTo(Form1, QPoint()).y() + 54);

        const QTabBar* tabs = pages->tabBar();
        const QFontMetrics captionMetrics(tabs->font());
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const QRect place = tabs->tabRect(tab);
            // A caption needs its font's line height plus four pixels; with a 12 pixel line the
            // tab must be at least 16 high.
            QVERIFY2(place.height() >= captionMetrics.height() + 4, qPrintable(tabs->tabText(tab)));
            QVERIFY2(place.width() > captionMetrics.horizontalAdvance(tabs->tabText(tab)), qPrintable(tabs->tabText(tab)));
        }
        for (int page = 0; page < pages->count(); ++page) {
            // Pages are brought to the front one by one, because a page that has not been shown
            // may not have its final layout yet.
            pages->setCurrentIndex(page);
            auto* bar = pages->widget(page)->findChild<QToolBar*>();
            QVERIFY(bar);
            QCOMPARE(bar->height(), 29);
            // The position is taken relative to the page, as the bar lies inside a scroll area.
            // The whole bar must fit, so a bar starting at 0 needs a page at least 29 high.
            const int top = bar->mapTo(pages->widget(page), QPoint(0, 0)).y();
            QVERIFY(top >= 0 && top + bar->height() <= pages->widget(page)->height());
            QCOMPARE(bar->iconSize(), QSize(16, 16));
            for (QWidget* item : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Skips hidden controls and unnamed children, such as helper widgets that Qt adds
                // to a tool bar itself.
                if (!item->isVisibleTo(bar) || item->objectName().isEmpty())
                    continue;
                const QString name = item->objectName();
                QVERIFY2(bar->rect().contains(item->geometry()), qPrintable(name));
                // A control with a height cap is measured against the cap: a hint of 24 with a
                // maximum of 21 asks for 21. Without a cap the hint counts.
                const int wanted = qMin(item->sizeHint().height(), item->maximumHeight());
                QVERIFY2(item->height() >= wanted, qPrintable(name));
                // Buttons must also hold the 16 pixel picture with four pixels to spare in each
                // direction, so 20 by 20 at least.
                if (auto* button = qobject_cast<QToolButton*>(item))
                    QVERIFY2(button->height() >= 16 + 4 && button->width() >= 16 + 4, qPrintable(name));
            }
        }
    }

    // The same dialog both times, with the same texts.
    void versionDialog()
    {
        // The second round shows that closing only hides the dialog: the same object must come up
        // again.
        for (int round = 0; round < 2; ++round) {
            ModalRecord record;
            QWidget* shown = nullptr;
            whenModal([&shown](QWidget* modal) {
                shown = modal;
                QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
            }, &record);
            Form1->findChild<QAction*>(QStringLiteral("About1"))->trigger();
            // Compares the pointers, so a new dialog with the same look would fail.
            QCOMPARE(shown, static_cast<QWidget*>(VersionForm));
            QCOMPARE(record.title, QStringLiteral("Version情報"));
            QVERIFY(!VersionForm->isVisible());
        }
        QCOMPARE(VersionForm->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("pelto   Ver.0.0.0.4     (beta ver.)"));
        QVERIFY(!VersionForm->findChild<QLabel*>(QStringLiteral("Label2"))->text().isEmpty());
        QCOMPARE(VersionForm->findChild<QPushButton*>(QStringLiteral("Button1"))->text(),
                 QStringLiteral("OK"));

        // Leaving through the window's close box must hide the dialog just as the button does.
        whenModal(closeWindow());
        Form1->About1Click(nullptr);
        QVERIFY(!VersionForm->isVisible());
    }

    // No edit field cuts what is pasted into it: the palette's fields and the
    // path chooser's past Qt's usual 32767 characters, the builders' past
    // the document's own limit, which they once had.
    void editFieldsTakeAnyLength()
    {
        // Each field is paired with the length to paste into it, since the two groups have
        // different old limits to get past.
        QList<QPair<QLineEdit*, int>> fields;
        // The search goes through all levels, so it also finds the line edit inside an editable
        // combo box, such as the link target's.
        for (QLineEdit* field : control<QTabWidget>("PageControl1")->findChildren<QLineEdit*>())
            fields.append({field, 40000});
        for (QLineEdit* field : FormLink->findChildren<QLineEdit*>())
            fields.append({field, 40000});
        for (QWidget* builder : {static_cast<QWidget*>(FormFram), static_cast<QWidget*>(FormForm)}) {
            // One character past the limit is enough to show a cut at exactly that length.
            for (QLineEdit* field : builder->findChildren<QLineEdit*>())
                fields.append({field, MaxDocumentLength + 1});
        }
        // Guards against a search that finds little or nothing, which would let the loop below
        // pass without testing much.
        QVERIFY(fields.size() > 25);
        for (const auto& [field, length] : fields) {
            // Pasting cannot change a read-only field, so the length check would fail on it for no
            // good reason.
            if (field->isReadOnly())
                continue;  // the frameset builder's examples
            // Option fields and the second frame's start off.
            for (QWidget* widget = field; widget; widget = widget->parentWidget())
                widget->setEnabled(true);
            // Enabling the field alone would not do: a widget stays disabled while a parent is,
            // and then takes no keys. It is also emptied, so that the final length depends only on
            // the input below.
            field->clear();
            QGuiApplication::clipboard()->setText(QString(length, QLatin1Char('7')));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            // One more typed character shows that there is still room after the paste: 40000
            // pasted must end as 40001. A field limited to exactly the pasted length would pass
            // without this key.
            QTest::keyClick(field, Qt::Key_8);
            QVERIFY2(field->text().size() == length + 1, qPrintable(field->objectName()));
        }
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
