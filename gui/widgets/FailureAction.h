// What a screen does when one of its input checks fails: the failing box is
// emptied when the check asks for it and painted in the highlight colour, a
// message box tells the user what is wrong, and the focus goes back to the
// box. The chemical, new chemical, emissions and rename screens all answer a
// failed check this one way.
#pragma once

#include <QString>

class QColor;
class QWidget;

namespace quarn {

struct CheckVerdict;
struct Validation;

// The background of a box whose check failed: RGB(0, 192, 192).
const QColor& HighlightColour();

// On: the box's Base role takes the highlight colour. Off: the box drops its
// own palette, so it takes the system's window background again.
void SetHighlight(QWidget* box, bool on);

// The failure action, in this order: empty the box when clear is set (a line
// edit, or the edit text of an editable combo box), highlight it when
// highlight is set, show prompt and title over screen in the catalogue's
// style (Validation.MsgStyle), keep the button code in Validation.Answer, give
// the box the focus and set Validation.ErrorFound. A null box only tells.
void ApplyFailure(QWidget* screen, QWidget* box, bool clear, bool highlight, const QString& prompt,
                  const QString& title, Validation& validation);

// ApplyFailure for a verdict of the input rules: the box is the child of
// screen named by verdict.field, none when the field is empty.
void ApplyVerdict(QWidget* screen, const CheckVerdict& verdict, Validation& validation);

}  // namespace quarn
