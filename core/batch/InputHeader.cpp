/*
 * Turns a header row into a map from column to cell position, then uses that map to move each data
 * row's cells into their places. ReadInputHeader fills the InputHeader and TakeRowCells only reads
 * it, so the header must have been accepted before the first row is taken. After a refusal the map
 * may be half filled and is not fit for use.
 */
#include "core/batch/InputHeader.h"

namespace quarn::batch {
namespace {

// Both positions count from 0 and are shown from 1: first 0 and second 3 read as "cells 1 and 4".
std::string NamedTwice(std::string_view column, int first, std::size_t second) {
    return "the header row names the column \"" + std::string(column) + "\" twice (cells " + std::to_string(first + 1) +
           " and " + std::to_string(second + 1) + ")";
}

}  // namespace

bool EveryChemicalNeeds(std::size_t column) {
    // These are positions in kChemicalColumns, so reordering that table means changing the bounds
    // here too.
    return column < 4 || (column >= 20 && column < kRequiredChemicalColumns);
}

std::optional<std::string> ReadInputHeader(const std::vector<std::string>& fields, InputHeader& header) {
    header.where.fill(-1);
    header.emissionAt.fill(-1);
    header.absent.fill(false);
    header.cells = fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (const auto e = FindEmissionColumn(fields[i])) {
            if (header.emissionAt[*e] >= 0) return NamedTwice(kEmissionColumns[*e], header.emissionAt[*e], i);
            header.emissionAt[*e] = static_cast<int>(i);
            continue;
        }
        // A column named twice would leave one of its cells unread.
        const auto c = FindChemicalColumn(fields[i]);
        if (!c) continue;
        if (header.where[*c] >= 0) return NamedTwice(kChemicalColumns[*c], header.where[*c], i);
        header.where[*c] = static_cast<int>(i);
    }
    std::string missing;
    for (std::size_t c = 0; c < header.where.size(); ++c) {
        if (header.where[c] >= 0) continue;
        // Optional columns are marked as well, but only needed ones enter the message and cause a
        // refusal.
        header.absent[c] = true;
        if (EveryChemicalNeeds(c))
            missing += (missing.empty() ? "\"" : ", \"") + std::string(kChemicalColumns[c]) + "\"";
    }
    if (missing.empty()) return std::nullopt;
    // A file saved by a spreadsheet set to a decimal comma has its cells
    // separated by semicolons: the whole header is then one cell.
    const bool semicolons = header.cells <= 2 && !fields.empty() && fields[0].find(';') != std::string::npos;
    return "the header row lacks the column(s) " + missing +
           (semicolons ? "; its cells seem to be separated by ';': quarn-batch reads comma-separated "
                         "files with a decimal point (save the file as CSV with ',' between cells)"
                       : "");
}

std::string CellCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

std::optional<std::string> TakeRowCells(std::vector<std::string>& fields, const InputHeader& header, ChemicalRow& row) {
    if (fields.size() != header.cells) {
        for (auto& cell : row.cells) cell.clear();
        for (auto& cell : row.emissions) cell.clear();
        // An accepted header has where[0] >= 0, because column 0 is one that every chemical needs;
        // the cast relies on it.
        const auto nameAt = static_cast<std::size_t>(header.where[0]);
        // A row too short to reach the name cell leaves the name empty.
        if (nameAt < fields.size()) row.cells[0].swap(fields[nameAt]);
        return "the row has " + CellCount(fields.size()) + " where the header has " + std::to_string(header.cells);
    }
    for (std::size_t c = 0; c < header.where.size(); ++c) {
        if (header.where[c] >= 0) {
            // Swapping avoids copying the text and leaves the row's old text in `fields`. No cell
            // is taken twice, since each header cell maps to one column at most.
            row.cells[c].swap(fields[static_cast<std::size_t>(header.where[c])]);
        } else {
            // Without this, a reused row would keep the previous chemical's value.
            row.cells[c].clear();
        }
    }
    for (std::size_t e = 0; e < header.emissionAt.size(); ++e) {
        if (header.emissionAt[e] >= 0) {
            row.emissions[e].swap(fields[static_cast<std::size_t>(header.emissionAt[e])]);
        } else {
            row.emissions[e].clear();
        }
    }
    return std::nullopt;
}

}  // namespace quarn::batch
