#pragma once

// The catalogue of input-check messages: every prompt and title a failed
// check shows, the message box styles, and the shared failure flag. One
// instance lives for the whole run and is handed to every screen.

#include <string>

namespace quarn {

struct Validation {
  // Set by the first failing check of a run; callers clear it before a run.
  bool ErrorFound = false;

  // Prompts. Lines are joined by CR LF; spaces inside lines belong to the text.
  std::string MsgIncompleteField;
  std::string MsgZeroValue;
  std::string MsgOutsideBounds;
  std::string MsgLogKowBounds;
  std::string MsgBelowAbsoluteZero;  // UTF-8: it holds a degree sign
  std::string MsgNonNumeric;
  std::string MsgNegativeValue;
  std::string MsgOutsideRange;
  std::string MsgAtLeastOnePositive;
  std::string MsgNewNameIncomplete;
  std::string MsgNameInUse;
  std::string MsgChemTypeMissing;

  // Titles of the message boxes.
  std::string TitleIncompleteField;
  std::string TitleZeroNotPermitted;
  std::string TitleOutsideBounds;
  std::string TitleNonNumeric;
  std::string TitleNegativeValue;
  std::string TitleNameIncomplete;
  std::string TitleDuplicateName;
  std::string TitleTotalZero;
  std::string TitleChemTypeMissing;

  int MsgStyle = 0;   // 48: warning icon, OK button
  int InfoStyle = 0;  // 64: information icon, OK button

  // Decimal text of the button code the last message box returned ("1" = OK).
  std::string Answer;
};

// Fills every prompt and title and sets the two styles. Run once at start-up;
// running it again writes the same texts.
void BuildValidationMessages(Validation& validation);

// Rewrites the two rename prompts and their titles (the same texts as
// BuildValidationMessages); the rename check does this each time it runs.
void BuildRenameMessages(Validation& validation);

}  // namespace quarn
