#pragma once

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QString;
class QWidget;

// Named controls of the builder dialogs, each made the same way wherever it
// appears.

// An edit field without a length limit of its own (the document's is the one
// that counts).
QLineEdit* makeEdit(QWidget* parent, const char* name);
// A label beside a field, its text centred vertically.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text);
QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& text);
QGroupBox* makeGroup(QWidget* parent, const char* name, const QString& title);
// A push button that Enter in a field does not press.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text);
// A plain-text pane: no wrapping, scroll bars both ways, Tab types a tab.
QPlainTextEdit* makeTextPane(QWidget* parent, const char* name);
