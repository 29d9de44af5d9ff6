// One row of the table "Chemicals": the name and the 23 numbers, each of which
// may be absent (NULL in the table, empty text on a screen).
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

#include "core/store/ChemicalColumns.h"

namespace quarn {

struct ChemicalRecord {
  QString ChemName;
  // The number columns in table order: numbers[i] is column kChemicalColumns[i + 1].
  std::array<std::optional<double>, kChemicalColumns.size() - 1> numbers{};
  // What a number column holds when it is not a number: a text that some other
  // tool wrote there ("n/a", "1,5"), kept so that a checker can say the cell
  // is not a number instead of calling it empty. numbers[i] is then absent.
  // Empty for a number, a NULL or a blank text. Nothing writes it back.
  std::array<QString, kChemicalColumns.size() - 1> notNumbers{};

  // The stored value of a number column, matched without regard to letter
  // case; none when absent, for "ChemName" or for an unknown column.
  std::optional<double> value(QStringView column) const;
  // False (and nothing set) for "ChemName" or an unknown column.
  bool setValue(QStringView column, std::optional<double> number);

  // The column as text, matched without regard to letter case: the name for
  // "ChemName", a number in the form of FormatStoredNumber, or empty text for
  // an absent number or an unknown column.
  QString text(QStringView column) const;
  // Sets the column from a text as the user typed it: the name is taken as it
  // is; a number must be a plain decimal number with a point (see
  // ParseStoredNumber). Empty text makes the number absent. False, and the
  // column unchanged, for an unknown column or a text that is not a number.
  bool setText(QStringView column, const QString& text);

  // "ChemType" as an integer; 0 when absent or not a whole number.
  int type() const;

  friend bool operator==(const ChemicalRecord&, const ChemicalRecord&) = default;
};

// The text of a stored number that parses back to exactly the same double: the
// fewest significant digits that do so, written plainly for 1E-05 <= |v| < 1E+15
// (0.1, 273.15, 100000000000) and in exponent form otherwise (1E+15,
// 1.2345678901234567E-300). Never uses a decimal comma.
QString FormatStoredNumber(double number);

// Reads a number written with a decimal point and optional exponent ("78.11",
// "-5", "+3", ".5", "1E+11", "1.2e-05"), ignoring spaces around it. None for
// anything else, for infinity and not-a-number, and for numbers out of the
// range of a double.
std::optional<double> ParseStoredNumber(QStringView text);

}  // namespace quarn
