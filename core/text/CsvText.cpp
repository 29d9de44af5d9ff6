/*
 * Turns texts and numbers into finished cells, then joins them into lines; the joining adds no
 * quotes, so each cell must already be escaped.
 */
#include "core/text/CsvText.h"

#include <cmath>

#include "core/text/NumberChars.h"

namespace quarn {

void AppendCsvCell(std::string& out, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char ch : text) {
        // Doubles an inner quote: a"b is written as "a""b".
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

std::string CsvCell(const std::string& text) {
    std::string cell;
    AppendCsvCell(cell, text);
    return cell;
}

std::string CsvNumber(double value) {
    if (!std::isfinite(value)) return {};
    char buffer[32];
    const auto end = ToChars(buffer, buffer + sizeof buffer, value).ptr;
    // The end pointer sets the length; no terminating null is relied on.
    return std::string(buffer, end);
}

std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += cells[i];
    }
    // No cells still give a bare CR LF.
    return line + "\r\n";
}

}  // namespace quarn
