#include "core/text/FormatNumber.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "core/text/NumberChars.h"

namespace quarn {

namespace {

// Large enough for "-1.79E+308" and for any fixed pattern below 1E+05.
constexpr std::size_t kBufferSize = 48;

// ToChars (std::to_chars) writes the C locale's form ('.' and a lower-case 'e') whatever
// locale the process runs in; the wanted separator and the upper-case E are
// put in afterwards, so the text never depends on setlocale.
std::string Finish(char* first, char* last, char decimalPoint) {
  for (char* p = first; p != last; ++p) {
    if (*p == '.') {
      *p = decimalPoint;
    } else if (*p == 'e') {
      *p = 'E';
    }
  }
  return std::string(first, last);
}

std::string Fixed(double value, int decimals, char decimalPoint) {
  char buffer[kBufferSize];
  const auto result =
      ToChars(buffer, buffer + kBufferSize, value, std::chars_format::fixed, decimals);
  return Finish(buffer, result.ptr, decimalPoint);
}

std::string Scientific(double value, char decimalPoint) {
  char buffer[kBufferSize];
  const auto result =
      ToChars(buffer, buffer + kBufferSize, value, std::chars_format::scientific, 2);
  return Finish(buffer, result.ptr, decimalPoint);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a decimal number found at the start of a text.
struct NumberSpan {
  std::size_t length = 0;         // characters belonging to the number; 0 = none
  std::size_t mantissaStart = 0;  // first character after the sign
  std::size_t exponentStart = 0;  // first character after 'E' and its sign; 0 = no exponent
};

// Longest prefix of the form [sign] digits [. digits] [E [sign] digits] with
// at least one mantissa digit. An 'E' not followed by a digit is left out of
// the number ("1e" is the number 1 followed by the letter e).
NumberSpan ScanNumber(std::string_view text) {
  NumberSpan span;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    ++pos;
  }
  span.mantissaStart = pos;
  std::size_t digits = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    ++pos;
    ++digits;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) {
      ++pos;
      ++digits;
    }
  }
  if (digits == 0) {
    return NumberSpan{};
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t exp = pos + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) {
      ++exp;
    }
    const std::size_t exponentDigits = exp;
    while (exp < text.size() && IsDigit(text[exp])) {
      ++exp;
    }
    if (exp > exponentDigits) {
      span.exponentStart = exponentDigits;
      pos = exp;
    }
  }
  span.length = pos;
  return span;
}

// Whether a number too large or too small for a double is large: the decimal
// order of its first significant digit plus the exponent decides. Only called
// after std::from_chars reported the range error, so the number is not zero.
bool TooLarge(std::string_view number, const NumberSpan& span) {
  long long order = 0;
  bool found = false;
  std::size_t pos = span.mantissaStart;
  while (pos < number.size() && IsDigit(number[pos])) {
    if (!found && number[pos] != '0') {
      found = true;
      order = -1;  // counts the integer digits that follow this one
    }
    if (found) {
      ++order;
    }
    ++pos;
  }
  if (!found && pos < number.size() && number[pos] == '.') {
    ++pos;
    long long fractionPlace = 0;
    while (pos < number.size() && IsDigit(number[pos])) {
      --fractionPlace;
      if (number[pos] != '0') {
        order = fractionPlace;
        break;
      }
      ++pos;
    }
  }
  long long exponent = 0;
  if (span.exponentStart != 0) {
    const bool negative = number[span.exponentStart - 1] == '-';
    // Saturate far beyond any double exponent so a hundred-digit exponent
    // cannot overflow the counter.
    for (std::size_t p = span.exponentStart; p < span.length; ++p) {
      if (exponent < 100000) {
        exponent = exponent * 10 + (number[p] - '0');
      }
    }
    if (negative) {
      exponent = -exponent;
    }
  }
  return order + exponent > 0;
}

// Reads a scanned number (sign included) as a double; a value beyond the
// double range becomes an infinity of its sign, a value below it a zero.
double ReadNumber(std::string_view number, const NumberSpan& span) {
  const bool negative = number[0] == '-';
  // std::from_chars takes a minus sign but never a plus sign.
  const char* first = number.data() + (number[0] == '+' ? 1 : 0);
  const char* last = number.data() + span.length;
  double value = 0.0;
  const auto result = FromChars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    value = TooLarge(number, span) ? HUGE_VAL : 0.0;
    if (negative) {
      value = -value;
    }
  }
  return value;
}

}  // namespace

std::string FormatNumber(double value, char decimalPoint) {
  const double x = value;
  if (!std::isfinite(x)) {
    return std::string();
  }
  // The tests run in this order and the first that holds picks the pattern;
  // negatives between -100 and 0 keep two decimals however small they are,
  // while small positives switch to scientific notation.
  if (x < -100000.0) {
    return Scientific(x, decimalPoint);
  }
  if (x <= -100.0) {
    return Fixed(x, 0, decimalPoint);
  }
  if (x < 0.0) {
    return Fixed(x, 2, decimalPoint);
  }
  if (x == 0.0) {
    return std::string("0");  // also for -0.0, which would otherwise read "-0"
  }
  if (x < 0.01) {
    return Scientific(x, decimalPoint);
  }
  if (x < 0.1) {
    return Fixed(x, 4, decimalPoint);
  }
  if (x < 1.0) {
    return Fixed(x, 3, decimalPoint);
  }
  if (x < 10.0) {
    return Fixed(x, 2, decimalPoint);
  }
  if (x < 100.0) {
    return Fixed(x, 1, decimalPoint);
  }
  if (x < 100000.0) {
    return Fixed(x, 0, decimalPoint);
  }
  return Scientific(x, decimalPoint);
}

std::string GeneralText(float value, char decimalPoint) {
  if (!std::isfinite(value)) {
    return std::string();
  }
  if (value == 0.0f) {
    return std::string("0");
  }
  char buffer[kBufferSize];
  // "general" with a precision is the %.7G conversion: plain notation for
  // decimal exponents -4 to 6, exponent form otherwise, trailing zeros dropped.
  const auto result =
      ToChars(buffer, buffer + kBufferSize, value, std::chars_format::general, 7);
  return Finish(buffer, result.ptr, decimalPoint);
}

FieldValue ParseFieldValue(std::string_view text) {
  FieldValue field;
  if (text.empty()) {
    field.status = FieldParse::Empty;
    return field;
  }
  std::size_t begin = 0;
  while (begin < text.size() && text[begin] == ' ') {
    ++begin;
  }
  std::size_t end = text.size();
  while (end > begin && text[end - 1] == ' ') {
    --end;
  }
  const std::string_view body = text.substr(begin, end - begin);
  const NumberSpan span = ScanNumber(body);
  if (span.length == 0 || span.length != body.size()) {
    field.status = FieldParse::NonNumeric;
    return field;
  }
  const double exact = ReadNumber(body, span);
  if (std::fabs(exact) > static_cast<double>(FLT_MAX)) {
    field.status = FieldParse::Overflow;
    return field;
  }
  field.status = FieldParse::Ok;
  field.exact = exact;
  field.value = static_cast<float>(exact);
  return field;
}

double LeadingNumber(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) {
    ++begin;
  }
  const std::string_view rest = text.substr(begin);
  const NumberSpan span = ScanNumber(rest);
  if (span.length == 0) {
    return 0.0;
  }
  return ReadNumber(rest, span);
}

}  // namespace quarn
