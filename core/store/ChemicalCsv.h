// Chemicals from comma-separated text whose header row names columns of the
// table "Chemicals" (the shipped DataFile/chemicals.csv, the batch tool's
// input file).
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "core/store/ChemicalRecord.h"

namespace quarn {

// Reads `text` (UTF-8) into `rows`, in file order. Header names are matched to
// the columns without regard to letter case; a header the table does not know
// (such as "Source") is skipped, and "ChemName" is required. An empty cell is
// an absent number; any other cell of a number column must be a plain decimal
// number (ParseStoredNumber). Every record must have as many fields as the
// header. On a fault returns false with `rows` empty and `*error` naming the
// line and column.
bool ReadChemicalsCsv(std::string_view text, std::vector<ChemicalRecord>& rows, QString* error);

}  // namespace quarn
