/*
 * Writes cells downward through libxlsxwriter, choosing a format for each number and tracking how
 * wide each column must be. Heading and Row hand their cells to Put and then move row_ on by one.
 * Put takes its formats from WorkbookFormats, which keeps one per pattern. The widths are applied
 * in the destructor, so a SheetWriter must end while the workbook is still open.
 */
#include "core/workbook/SheetWriter.h"

#include <algorithm>
#include <cmath>

#include "core/text/FormatNumber.h"

namespace quarn {

WorkbookFormats::WorkbookFormats(lxw_workbook* book)
    : book_(book), bold_(workbook_add_format(book)), dash_(workbook_add_format(book)) {
    format_set_bold(bold_);
    format_set_align(dash_, LXW_ALIGN_RIGHT);
}

lxw_format* WorkbookFormats::NumberFormat(double v) {
    // The window's own display rule decides, so the two never differ.
    const std::string shown = FormatNumber(v, '.');
    std::string pattern = "0.00E+00";
    if (shown.find('E') == std::string::npos) {
        // The decimals shown are counted: "12.50" has 5 characters and its point at 2, so 5 - 2 -
        // 1 = 2 zeros give "0.00".
        const std::size_t point = shown.find('.');
        pattern = point == std::string::npos ? "0" : "0." + std::string(shown.size() - point - 1, '0');
    }
    return Pattern(pattern);
}

lxw_format* WorkbookFormats::Pattern(const std::string& pattern) {
    auto [at, fresh] = numbers_.try_emplace(pattern, nullptr);
    if (fresh) {
        at->second = workbook_add_format(book_);
        format_set_num_format(at->second, pattern.c_str());
    }
    return at->second;
}

SheetWriter::~SheetWriter() {
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths_[c], nullptr);
    }
}

void SheetWriter::Put(lxw_col_t col, const Cell& cell, lxw_format* format) {
    double width = 0;
    switch (cell.kind) {
        case Cell::Empty:
            return;
        case Cell::Number:
            // The cell stays empty, but its neighbours keep their columns.
            if (!std::isfinite(cell.number)) return;  // nothing a cell could hold
            if (format == nullptr) {
                format = cell.pattern != nullptr ? formats_.Pattern(cell.pattern) : formats_.NumberFormat(cell.number);
            }
            worksheet_write_number(sheet_, row_, col, cell.number, format);
            width = 11;
            break;
        case Cell::Text: {
            const std::string text = CellText(cell.text);
            if (format == nullptr && text == "-") format = formats_.dash();
            worksheet_write_string(sheet_, row_, col, text.c_str(), format);
            // Characters, not bytes: a unit's ³ is one.
            width =
                static_cast<double>(std::count_if(
                    text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })) +
                2;
            break;
        }
    }
    // A text of 12 characters asks for 14. No column gets narrower than 8.43 or wider than 60.
    if (widths_.size() <= col) widths_.resize(col + 1, 8.43);
    widths_[col] = std::max(widths_[col], std::min(width, 60.0));
}

void SheetWriter::Title(const std::string& text) {
    // Put is bypassed so that a long title does not widen column 0.
    worksheet_write_string(sheet_, row_, 0, CellText(text).c_str(), formats_.bold());
    ++row_;
}

void SheetWriter::Heading(const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) Put(static_cast<lxw_col_t>(c), Cell(cells[c]), formats_.bold());
    // Only the first heading is frozen, with the rows above it; later tables scroll beneath it.
    if (!frozen_) {
        worksheet_freeze_panes(sheet_, row_ + 1, 0);
        frozen_ = true;
    }
    ++row_;
}

void SheetWriter::Row(const std::vector<Cell>& cells, bool labelBold) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        Put(static_cast<lxw_col_t>(c), cells[c], c == 0 && labelBold ? formats_.bold() : nullptr);
    }
    ++row_;
}

}  // namespace quarn
