#include "palettes/Unit3.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

QFont fontOf(const QWidget* widget, const QString& family, int pixels)
{
    QFont font = widget->font();
    font.setFamily(family);
    font.setPixelSize(pixels);
    return font;
}

// A document filled before the editor takes it is laid out when first
// painted. Text set in the editor itself is laid out at once, reading the
// sample's large fonts at start-up for a viewer that may never open.
QTextDocument* documentOf(QPlainTextEdit* editor, const QString& text)
{
    auto* document = new QTextDocument(editor);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(editor->font());
    document->setPlainText(text);
    return document;
}

QPushButton* addButton(QDialog* dialog, const char* name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, dialog);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    // In a dialog a push button would take Enter by default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TFormkerno::TFormkerno(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    setObjectName(QStringLiteral("Formkerno"));
    setWindowTitle(QStringLiteral("kerno 簡易 Viewer"));
    setFont(fontOf(this, gothic, 12));
    setFixedSize(192, 423);
    move(190, 105);

    // Created in their tab order.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 30, 191, 60);
    Memo1->setTabChangesFocus(true);
    Memo1->setFont(fontOf(Memo1, gothic, 21));
    Memo1->setDocument(documentOf(Memo1, QStringLiteral("abcxyzABCXYZ\nｧｱぁあァア亜字")));

    OK = addButton(this, "OK", QStringLiteral("OK"), QRect(70, 5, 60, 20));
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(OK); });

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(0, 90, 191, 330);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(false);
    // The caller sets the list and its selection while the viewer is hidden;
    // while it is shown, only the user's clicks and keys change the selection.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        if (isVisible())
            ListBox1Click(ListBox1);
    });

    Cancel = addButton(this, "Cancel", QStringLiteral("Cancel"), QRect(130, 5, 60, 20));
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(Cancel); });
}

void TFormkerno::setFonts(const QStringList& fonts, int current)
{
    ListBox1->clear();
    ListBox1->addItems(fonts);
    if (current < 0 || current >= fonts.size())
        return;
    ListBox1->setCurrentRow(current);
    QFont sample = Memo1->font();
    sample.setFamily(fonts.at(current));
    Memo1->setFont(sample);
}

int TFormkerno::chosenFont() const
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

void TFormkerno::ListBox1Click(QObject*)
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the name changes; size and text stay.
    QFont font = Memo1->font();
    font.setFamily(selected.first()->text());
    Memo1->setFont(font);
}

void TFormkerno::OKClick(QObject*)
{
    done(QDialog::Accepted);
}

void TFormkerno::CancelClick(QObject*)
{
    done(QDialog::Rejected);
}

void TFormkerno::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    // Enter finds no default button here, so it does nothing either.
    QDialog::keyPressEvent(event);
}
