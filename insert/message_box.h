#pragma once
#include <QString>

class QWidget;

enum class MessageButtons { Ok, OkCancel };

// The program's one message box: no icon, the caption as title, OK the
// default button. `details`, where given, stands below the text (a path, the
// system's reason). Returns true when the user answered OK.
bool showMessage(QWidget* parent, const QString& text, const QString& caption,
                 MessageButtons buttons = MessageButtons::Ok, const QString& details = QString());

// How an OK/Cancel box was answered: Escape and the close box are no
// deliberate Cancel, so a question that would throw work away can stop instead.
enum class Answer { Ok, Cancel, Dismissed };
Answer askOkCancel(QWidget* parent, const QString& text, const QString& caption);

// The same box with two answers: `answer` (the default) and キャンセル.
// Returns true when the user chose `answer`.
bool askWithAnswer(QWidget* parent, const QString& text, const QString& caption, const QString& answer);

// An insertion or conversion that would take the document past its length limit.
void showTooLongMessage(QWidget* parent);

namespace Caption {
inline const QString InputError = QStringLiteral("入力エラー");
inline const QString ReadError = QStringLiteral("読み取りエラー");
inline const QString WriteError = QStringLiteral("書き込みエラー");
inline const QString StructureError = QStringLiteral("構造不明エラー");
inline const QString Confirm = QStringLiteral("確認");
inline const QString Cancel = QStringLiteral("キャンセル");
}
