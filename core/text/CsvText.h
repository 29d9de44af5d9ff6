// A text as one cell of a comma-separated file: as it is, or in double quotes
// (inner quotes doubled) when it holds a comma, a double quote or a line
// break, so a name stays one spreadsheet cell.
#pragma once

#include <string>

namespace quarn {

void AppendCsvCell(std::string& out, const std::string& text);

}  // namespace quarn
