/*
 * Shows the program's messages and turns the pressed button into an answer code. A handler set
 * through SetMessageHandler takes the place of the window: it gets the text, title and style, and
 * its return value is the answer. ShowMessage goes through ShowMessageWithDetails, so both obey
 * the handler.
 */
#include "gui/widgets/MessageBox.h"

#include <QMessageBox>

#include "gui/widgets/MessageDetails.h"

namespace quarn {
namespace {

MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}

}  // namespace

// An empty handler brings the real message box back.
void SetMessageHandler(MessageHandler handler) { Handler() = std::move(handler); }

int ShowMessage(QWidget* parent, const QString& text, const QString& title, int style) {
    return ShowMessageWithDetails(parent, text, title, style, QString());
}

int ShowMessageWithDetails(QWidget* parent, const QString& text, const QString& title, int style,
                           const QString& details) {
    // The handler gets the text with its line ends as given, and any details joined on after a
    // blank line.
    if (Handler())
        return Handler()(details.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + details, title, style);

    QMessageBox box(parent);
    box.setWindowTitle(title);
    QString shown = text;
    // Both orders of the two-character line end become one newline: "a\r\n\r\nb" is shown as
    // "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    box.setText(shown);
    if (!details.isEmpty()) {
        QString more = details;
        more.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box.setDetailedText(more);
    }
    switch (style) {
        case StyleQuestion:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case StyleYesNo:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        case StyleInfo:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        default:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    const int pressed = box.exec();
    if (style == StyleYesNo) return pressed == QMessageBox::Yes ? AnswerYes : AnswerNo;
    // Esc in a box with only an OK button counts as OK, so Cancel comes from the question style.
    return pressed == QMessageBox::Ok ? AnswerOk : AnswerCancel;
}

}  // namespace quarn
