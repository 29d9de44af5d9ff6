#include "core/rules/Validation.h"

namespace quarn {

namespace {

// Message lines are joined by carriage return and line feed, as the message
// box and the help texts expect; nothing follows the last line.
constexpr const char* kNewLine = "\r\n";

}  // namespace

void BuildRenameMessages(Validation& v) {
  v.MsgNewNameIncomplete = std::string("The New Chemical Name has not") + kNewLine +
                           "been completed.  Please enter.";
  v.MsgNameInUse = std::string("This Chemical Name is already in use.") + kNewLine +
                   "Please enter a different name.";
  v.TitleNameIncomplete = "Chemical Name Incomplete";
  v.TitleDuplicateName = "Duplicate Chemical Name";
}

void BuildValidationMessages(Validation& v) {
  v.MsgIncompleteField = std::string("The highlighted field has not") + kNewLine +
                         "been completed.  Please enter a value.";
  v.MsgZeroValue = std::string("The highlighted field may not hold") + kNewLine +
                   "a zero value.  Please enter a valid number.";
  // The text names 1E-11 and 1E+11 whatever bounds the failing test used.
  v.MsgOutsideBounds = std::string("The value entered for the highlighted field") + kNewLine +
                       "is outside reasonable bounds." + kNewLine + "This value should fall" +
                       kNewLine + "between 1E+11 and 1E-11. Please enter a valid number.";
  v.MsgLogKowBounds = std::string("The value entered for the Log Kow is") + kNewLine +
                      "outside reasonable bounds. This " + kNewLine +
                      "value should fall between -3 and +12." + kNewLine +
                      "Note that this value is the logarithm" + kNewLine +
                      "of \"Kow\". Please enter a valid number.";
  // A temperature has a floor, not a pair of bounds: the bounds text would
  // name 1E-11 and 1E+11, which mean nothing for degrees Celsius.
  v.MsgBelowAbsoluteZero = std::string("The data temperature must be above") + kNewLine +
                           "absolute zero, -273.15 \xC2\xB0" "C. Please enter a valid number.";
  v.MsgNonNumeric = std::string("The highlighted field contains a non-numeric") + kNewLine +
                    "character.  Please enter a numeric value.";
  v.MsgNegativeValue = std::string("The highlighted field may not hold") + kNewLine +
                       "a negative value.  Please enter a valid number.";
  v.MsgOutsideRange = std::string("The value entered for the highlighted field is") + kNewLine +
                      "outside the allowed range of -3E-38 to 3E+38." + kNewLine +
                      "      Please enter a reasonable value.";
  v.MsgAtLeastOnePositive = std::string("At least one of the fields on this form") + kNewLine +
                            "       must be greater than zero.      " + kNewLine +
                            "Please enter at least one positive value.";
  v.MsgChemTypeMissing = std::string("A chemical type has not been selected.") + kNewLine +
                         "Please choose a \"Chemical Type\" option.";

  v.TitleIncompleteField = "Incomplete Field";
  v.TitleZeroNotPermitted = "Zero Not Permitted";
  v.TitleOutsideBounds = "Outside Reasonable Bounds";
  v.TitleNonNumeric = "Non-numeric value";
  v.TitleNegativeValue = "Negative Value Not Permitted";
  v.TitleTotalZero = "Total Must Exceed Zero";
  v.TitleChemTypeMissing = "Incomplete Chemical Type";

  BuildRenameMessages(v);

  v.MsgStyle = 48;
  v.InfoStyle = 64;
}

}  // namespace quarn
