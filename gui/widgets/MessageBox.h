// Every message box of the program goes through ShowMessage, so a test can
// replace the boxes by a handler that reads their texts and answers them.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quarn {

// Styles: 48 warning with OK, 64 information with OK, 33 question with OK and
// Cancel. The result is 1 for OK and 2 for Cancel.
enum MessageStyle : int { StyleWarning = 48, StyleInfo = 64, StyleQuestion = 33 };
enum MessageAnswer : int { AnswerOk = 1, AnswerCancel = 2 };

// The text's CR LF pairs are shown as line breaks.
int ShowMessage(QWidget* parent, const QString& text, const QString& title, int style);

// Replaces the real boxes (an empty handler restores them). The handler gets
// the text and title exactly as the caller gave them.
using MessageHandler = std::function<int(const QString& text, const QString& title, int style)>;
void SetMessageHandler(MessageHandler handler);

}  // namespace quarn
