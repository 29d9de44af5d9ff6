// A chemicals table as text (quarn-batch's --input, the web page's dropped
// file): which of its columns are the chemical's and the row's own
// emissions, read from the header row, and each data row's cells put in
// their places. Every front end that reads such a table maps it here, so
// they accept and refuse the same files and rows with the same words.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/batch/RowCompute.h"
#include "core/store/ChemicalColumns.h"

namespace quarn::batch {

struct InputHeader {
    // Where each column of kChemicalColumns (and of kEmissionColumns) sits
    // in a row, counted from 0; -1 when the header does not name it. Other
    // columns (a source note, for instance) are passed over.
    std::array<int, kChemicalColumns.size()> where{};
    std::array<int, kEmissionColumns.size()> emissionAt{};
    // The columns the header lacks, for RowSettings::absent.
    std::array<bool, kChemicalColumns.size()> absent{};
    std::size_t cells = 0;  // the header row's cells: every data row must have as many
};

// Whether every chemical needs the column (index into kChemicalColumns):
// its name, type, molar mass, data temperature and the four half-lives. The
// other columns only chemicals of one type need, so a table without such
// chemicals may leave them out.
bool EveryChemicalNeeds(std::size_t column);

// Reads the header row's cells into `header`. Column names are matched
// without regard to letter case. Returns the problem, for the user, when the
// header names a column twice or lacks a column every chemical needs.
std::optional<std::string> ReadInputHeader(const std::vector<std::string>& fields, InputHeader& header);

// "1 cell", "24 cells".
std::string CellCount(std::size_t count);

// Puts a data row's cells into `row` (fields is taken apart). A row whose cell
// count differs from the header's is refused (an unquoted "1,700" or a
// decimal comma would put every cell after it under the wrong column): the
// refusal is returned, and `row` then holds the chemical's name alone, for
// the message.
std::optional<std::string> TakeRowCells(std::vector<std::string>& fields, const InputHeader& header, ChemicalRow& row);

}  // namespace quarn::batch
