// The results file is written in the single-byte code page its readers'
// spreadsheets expect, Windows-1252; the program keeps its texts in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quarn {

// Appends the UTF-8 text to out as Windows-1252 bytes. A character the code
// page has no byte for, and a byte that is not part of valid UTF-8, is
// written as '?'. Returns false when any such replacement was made.
bool AppendWindows1252(std::string& out, std::string_view utf8);

}  // namespace quarn
