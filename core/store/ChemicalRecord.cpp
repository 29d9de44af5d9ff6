/*
 * Gives access to a chemical record by column name, as numbers or as texts, and converts between
 * the two. Column names are resolved without regard to letter case, and the name column is handled
 * apart because it holds no number. Texts are written by FormatStoredNumber and read by
 * ParseStoredNumber, which accepts what the former writes for finite numbers, so a value survives
 * the round trip.
 */
#include "core/store/ChemicalRecord.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace quarn {

namespace {

// Index into ChemicalRecord::numbers, or none for the name or an unknown column.
std::optional<std::size_t> NumberIndex(QStringView column) {
  // Kept in a variable because the string_view below points into its bytes.
  const QByteArray utf8 = column.toUtf8();
  const auto index = FindChemicalColumn(std::string_view(utf8.constData(), utf8.size()));
  if (!index || *index == 0) return std::nullopt;
  return *index - 1;
}

bool IsNameColumn(QStringView column) {
  return column.compare(QLatin1StringView("ChemName"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// None can mean an empty cell, the name column or an unknown column; the caller cannot tell which.
std::optional<double> ChemicalRecord::value(QStringView column) const {
  const auto index = NumberIndex(column);
  if (!index) return std::nullopt;
  return numbers[*index];
}

bool ChemicalRecord::setValue(QStringView column, std::optional<double> number) {
  const auto index = NumberIndex(column);
  if (!index) return false;
  numbers[*index] = number;
  return true;
}

QString ChemicalRecord::text(QStringView column) const {
  if (IsNameColumn(column)) return ChemName;
  const auto number = value(column);
  return number ? FormatStoredNumber(*number) : QString();
}

// Blank text clears the number and counts as success. Text that does not parse returns false and
// leaves the old number in place.
bool ChemicalRecord::setText(QStringView column, const QString& text) {
  if (IsNameColumn(column)) {
    ChemName = text;
    return true;
  }
  const auto index = NumberIndex(column);
  if (!index) return false;
  if (text.trimmed().isEmpty()) {
    numbers[*index].reset();
    return true;
  }
  const auto number = ParseStoredNumber(text);
  if (!number) return false;
  numbers[*index] = number;
  return true;
}

int ChemicalRecord::type() const {
  const auto stored = numbers[0];  // "ChemType"
  if (!stored || !std::isfinite(*stored) || std::trunc(*stored) != *stored) return 0;
  // Keeps the cast within the range of int: 1e300 is a whole number too, but converting it would
  // be undefined.
  if (std::fabs(*stored) > 1000.0) return 0;
  return static_cast<int>(*stored);
}

QString FormatStoredNumber(double number) {
  // The shortest scientific form that reads back exactly, e.g. "-1.2345e+02".
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
  const std::string scientific(buffer, result.ptr);
  // Infinity and NaN are written without an exponent, which the steps below depend on.
  if (!std::isfinite(number)) return QString::fromStdString(scientific);

  const bool negative = scientific.front() == '-';
  const std::size_t ePos = scientific.find('e');
  // "-1.2345e+02" becomes the digits "12345" with exponent 2; the sign is put back later.
  std::string digits = scientific.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0));
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int exponent = std::stoi(scientific.substr(ePos + 1));

  // Built by appending only: GCC 12 warns falsely (-Wrestrict) about
  // "literal" + std::string temporaries here.
  std::string out;
  if (negative) out += '-';
  // Plain notation serves magnitudes from 0.00001 up to, but not including, 1E+15.
  if (exponent >= -5 && exponent < 15) {
    const int count = static_cast<int>(digits.size());
    // No digits fall after the point: 1200 has digits "12" and exponent 3, so two zeros are added.
    if (exponent >= count - 1) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
      // The point falls inside the digits: 123.45 has exponent 2, so three digits go before it.
      out.append(digits, 0, static_cast<std::size_t>(exponent) + 1);
      out += '.';
      out.append(digits, static_cast<std::size_t>(exponent) + 1);
    } else {
      // 0.00123 has exponent -3, so two zeros stand between the point and "123".
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    const std::string magnitude = std::to_string(std::abs(exponent));
    out += exponent < 0 ? "E-" : "E+";
    // Pads the exponent to two digits, as in "1E-06".
    if (magnitude.size() < 2) out += '0';
    out += magnitude;
  }
  return QString::fromStdString(out);
}

std::optional<double> ParseStoredNumber(QStringView text) {
  const QByteArray utf8 = text.trimmed().toUtf8();
  const char* first = utf8.constData();
  const char* last = first + utf8.size();
  if (first != last && *first == '+') {
    ++first;  // from_chars takes no plus sign, so a second sign must be refused here
    // Without this test "+-5" would be read as -5.
    if (first != last && (*first == '+' || *first == '-')) return std::nullopt;
  }
  if (first == last) return std::nullopt;
  // from_chars would also accept "inf", "nan" and hexadecimal forms that no
  // one types into a number box; only digits, point, sign and exponent pass.
  for (const char* p = first; p != last; ++p) {
    const char c = *p;
    const bool allowed =
        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!allowed) return std::nullopt;
  }
  double number = 0.0;
  const auto result = std::from_chars(first, last, number, std::chars_format::general);
  // Text left over, as in "1.2.3", is refused, and so is a number beyond the range of a double,
  // such as "1e999".
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

}  // namespace quarn
