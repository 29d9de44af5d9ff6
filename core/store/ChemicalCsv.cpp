/*
 * Reads chemicals from CSV text in two stages. The header is first turned into a list giving, for
 * each field position, the table column it fills or none; each later record is then stored through
 * that list. A fault at any point goes through one helper that empties the rows, so a caller gets
 * the complete list or nothing.
 */
#include "core/store/ChemicalCsv.h"

#include <optional>
#include <string>

#include "core/store/CsvReader.h"

namespace quarn {

namespace {

// Returns false so that a caller can report and leave in one statement; `error` may be null.
bool Fail(std::vector<ChemicalRecord>& rows, QString* error, const QString& message) {
  rows.clear();
  if (error) *error = message;
  return false;
}

}  // namespace

bool ReadChemicalsCsv(std::string_view text, std::vector<ChemicalRecord>& rows, QString* error) {
  rows.clear();
  if (error) error->clear();

  CsvReader reader(text);
  std::vector<std::string> header;
  // Next also returns false on malformed text, so the reader's error tells that apart from an
  // empty file.
  if (!reader.Next(header)) {
    return Fail(rows, error,
                reader.error().empty()
                    ? QStringLiteral("the file is empty; a header row is missing")
                    : QString::fromStdString(reader.error()));
  }
  // For each field of a record: the column it fills, or none to skip it.
  std::vector<std::optional<std::size_t>> target(header.size());
  std::vector<bool> seen(kChemicalColumns.size(), false);
  for (std::size_t i = 0; i < header.size(); ++i) {
    target[i] = FindChemicalColumn(header[i]);
    if (!target[i]) continue;
    // Compares columns, not spellings: "MolMass" and "molmass" clash, while unknown headers may
    // repeat.
    if (seen[*target[i]]) {
      return Fail(rows, error,
                  QStringLiteral("line %1: the column \"%2\" appears twice in the header")
                      .arg(reader.line())
                      .arg(QString::fromStdString(header[i])));
    }
    seen[*target[i]] = true;
  }
  if (!seen[0]) {
    return Fail(
        rows, error,
        QStringLiteral("line %1: the header has no column \"ChemName\"").arg(reader.line()));
  }

  std::vector<std::string> fields;
  while (reader.Next(fields)) {
    if (fields.size() != header.size()) {
      return Fail(rows, error,
                  QStringLiteral("line %1: %2 fields where the header has %3")
                      .arg(reader.line())
                      .arg(fields.size())
                      .arg(header.size()));
    }
    ChemicalRecord record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!target[i]) continue;
      const QString cell = QString::fromStdString(fields[i]);
      if (*target[i] == 0) {
        record.ChemName = cell;
        continue;
      }
      if (cell.trimmed().isEmpty()) continue;
      const auto number = ParseStoredNumber(cell);
      if (!number) {
        return Fail(rows, error,
                    QStringLiteral("line %1, column \"%2\": \"%3\" is not a number")
                        .arg(reader.line())
                        .arg(QString::fromStdString(header[i]), cell));
      }
      // The name is column 0 and has no number, so positions shift by one: "MolMass", column 2,
      // goes to numbers[1].
      record.numbers[*target[i] - 1] = number;
    }
    rows.push_back(std::move(record));
  }
  // The loop ends both at the end of the text and on a reader fault; a fault discards the rows
  // already read.
  if (!reader.error().empty()) return Fail(rows, error, QString::fromStdString(reader.error()));
  return true;
}

}  // namespace quarn
