#include "gui/widgets/FailureAction.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <string>

#include "core/rules/FieldRules.h"
#include "gui/widgets/MessageBox.h"
#include "core/rules/Validation.h"

namespace quarn {

const QColor& HighlightColour() {
    static const QColor colour(0, 192, 192);
    return colour;
}

void SetHighlight(QWidget* box, bool on) {
    if (on) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, HighlightColour());
        box->setPalette(p);
    } else {
        // An empty palette drops the widget's own colours: the box takes the
        // system window background again.
        box->setPalette(QPalette());
    }
}

void ApplyFailure(QWidget* screen, QWidget* box, bool clear, bool highlight, const QString& prompt,
                  const QString& title, Validation& validation) {
    // Emptying the box runs its edit handler, which may take a highlight off
    // or clear the failure flag; so the box is emptied first and the flag is
    // set last.
    if (box && clear) {
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->clear();
        if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditText(QString());
    }
    if (box && highlight) SetHighlight(box, true);
    validation.Answer = std::to_string(ShowMessage(screen, prompt, title, validation.MsgStyle));
    if (box) box->setFocus();
    validation.ErrorFound = true;
}

void ApplyVerdict(QWidget* screen, const CheckVerdict& verdict, Validation& validation) {
    // An empty name would match any child, so a failure of no box names none.
    QWidget* box = verdict.field.empty() ? nullptr : screen->findChild<QWidget*>(QString::fromStdString(verdict.field));
    ApplyFailure(screen, box, verdict.clear, verdict.highlight, QString::fromStdString(verdict.prompt),
                 QString::fromStdString(verdict.title), validation);
}

}  // namespace quarn
