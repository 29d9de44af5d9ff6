#pragma once

// Number text shared by every screen, the results file and the report: the
// magnitude-dependent display format, the general text of a single-precision
// value, and the numeric reading of what the user types into a field.
//
// Nothing here depends on the C locale or on Qt: the caller passes the
// decimal separator it wants to see (the user's, or '.' for the results file).

#include <string>
#include <string_view>

namespace quarn {

// Display text of a number, the pattern picked from its magnitude:
//   x < -100000            scientific      (-2.00E+05)
//   -100000 <= x <= -100   "0"             (-100)
//   -100 < x < 0           "0.00"          (-0.05 -> -0.05, -5 -> -5.00)
//   x == 0                 "0"
//   0 < x < 0.01           scientific      (5.00E-03)
//   0.01 <= x < 0.1        "0.0000"
//   0.1 <= x < 1           "0.000"
//   1 <= x < 10            "0.00"
//   10 <= x < 100          "0.0"
//   100 <= x < 100000      "0"
//   x >= 100000            scientific      (1.00E+05)
// Scientific is one digit, two decimals, 'E', the exponent's sign and at
// least two exponent digits. A value just under a threshold keeps the finer
// pattern even when rounding carries it over (9.999 -> "10.00").
// NaN and the infinities give empty text: no pattern can show them.
std::string FormatNumber(double value, char decimalPoint = '.');

// General text of a single-precision value: at most seven significant
// digits, trailing fraction zeros dropped, "0.5" rather than ".5", and the
// exponent form 1E+11 / 2.5E-05 when the decimal exponent is below -4 or at
// least 7 (the C "%.7G" conversion). Whole numbers carry no separator
// (100, 43830). Negative zero is written "0"; NaN and infinities give empty
// text.
std::string GeneralText(float value, char decimalPoint = '.');

enum class FieldParse {
  Empty,       // the text is exactly empty
  NonNumeric,  // the text does not spell a decimal number (spaces only included)
  Overflow,    // a number, but beyond the single-precision range
  Ok,
};

struct FieldValue {
  FieldParse status = FieldParse::Empty;
  float value = 0.0f;   // the number in single precision; 0 unless status is Ok
  double exact = 0.0;   // the number as read in double precision; 0 unless Ok
};

// The reading of every numeric input field. A number is: optional spaces, an
// optional sign, digits with an optional decimal point ("5." and ".5" count,
// a comma never does), an optional exponent (E or e, optional sign, digits),
// optional spaces. "inf", "nan", hexadecimal and thousands separators are not
// numbers. The text is read in double precision and then narrowed to single;
// a magnitude above the largest single-precision value is an Overflow, while
// a tiny magnitude quietly becomes a tiny or zero float.
FieldValue ParseFieldValue(std::string_view text);

// The number a text begins with, 0 when it begins with none: leading spaces
// and tabs are skipped, then the longest prefix of the form sign, digits, point,
// digits, exponent is read ("12abc" -> 12, "1e3x" -> 1000, "1e" -> 1,
// "abc" -> 0). Used where a box's text is taken for a number without
// checking it first. A prefix beyond the double range gives an infinity of
// its sign.
double LeadingNumber(std::string_view text);

}  // namespace quarn
