// The pieces of every comma-separated file the program writes: a text as one
// cell (as it is, or in double quotes with inner quotes doubled when it holds
// a comma, a double quote or a line break, so a name stays one spreadsheet
// cell), a number as the shortest text that reads back as the same double,
// and a line of cells ended by CR LF, like the results file.
#pragma once

#include <string>
#include <vector>

namespace quarn {

void AppendCsvCell(std::string& out, const std::string& text);

// The text as one cell, quoted where it must be.
std::string CsvCell(const std::string& text);

// The shortest text that reads back as the same double, with a point; an
// empty cell for a value that is not defined (NaN) or not finite.
std::string CsvNumber(double value);

// The cells (each already written as a cell) joined by commas, with CR LF.
std::string CsvLine(const std::vector<std::string>& cells);

}  // namespace quarn
