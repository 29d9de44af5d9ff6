// Every message box of the program goes through ShowMessage, so a test can
// replace the boxes by a handler that reads their texts and answers them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quarn {

// Styles: 48 warning with OK, 64 information with OK, 33 question with OK and
// Cancel, 36 question with Yes and No. The result is 1 for OK, 2 for Cancel,
// 6 for Yes and 7 for No (Esc or closing the box answers Cancel or No).
enum MessageStyle : int { StyleWarning = 48, StyleInfo = 64, StyleQuestion = 33, StyleYesNo = 36 };
enum MessageAnswer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// The text's CR LF pairs are shown as line breaks.
int ShowMessage(QWidget* parent, const QString& text, const QString& title, int style);

// Replaces the real boxes (an empty handler restores them). The handler gets
// the text and title exactly as the caller gave them.
using MessageHandler = std::function<int(const QString& text, const QString& title, int style)>;
void SetMessageHandler(MessageHandler handler);

}  // namespace quarn
