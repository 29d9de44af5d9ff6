// A sheet of tables written top to bottom: bold heading rows with units,
// labels, and numbers that keep every digit but show as the window shows
// them. Columns are made wide enough for what they hold.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/workbook/WorkbookFile.h"

namespace quarn {

// One cell: empty, a number, or a text ("-" where the window shows a dash).
struct Cell {
    enum Kind { Empty, Number, Text } kind = Empty;
    double number = 0;
    std::string text;
    const char* pattern = nullptr;  // a number format of its own, else the window's display rule

    Cell() = default;
    Cell(float v) : kind(Number), number(v) {}  // widened exactly
    Cell(double v) : kind(Number), number(v) {}
    Cell(const char* t) : kind(Text), text(t) {}
    Cell(std::string t) : kind(Text), text(std::move(t)) {}
    // A number the window shows with a fixed pattern ("0.00" for log Kow).
    static Cell Fixed(float v, const char* pattern) {
        Cell cell(v);
        cell.pattern = pattern;
        return cell;
    }
};

// The formats a workbook's sheets share.
class WorkbookFormats {
public:
    explicit WorkbookFormats(lxw_workbook* book);
    lxw_format* bold() const { return bold_; }
    // A dash standing for "no value" among numbers, aligned as they are.
    lxw_format* dash() const { return dash_; }
    // The number format of the window's display of v: 0.00E+00 where it
    // shows the exponent form, else fixed with its number of decimals.
    lxw_format* NumberFormat(double v);
    lxw_format* Pattern(const std::string& pattern);

private:
    lxw_workbook* book_;
    lxw_format* bold_;
    lxw_format* dash_;
    std::map<std::string, lxw_format*> numbers_;
};

class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, WorkbookFormats& formats) : sheet_(sheet), formats_(formats) {}
    ~SheetWriter();  // sets the column widths

    lxw_worksheet* sheet() const { return sheet_; }
    lxw_row_t row() const { return row_; }  // the next row to be written

    // A bold line of text (a table's title).
    void Title(const std::string& text);
    // A bold heading row; the first one of the sheet is frozen.
    void Heading(const std::vector<std::string>& cells);
    // A row of cells; the first is written bold when labelBold.
    void Row(const std::vector<Cell>& cells, bool labelBold = false);
    void Blank() { ++row_; }

private:
    void Put(lxw_col_t col, const Cell& cell, lxw_format* format);

    lxw_worksheet* sheet_;
    WorkbookFormats& formats_;
    lxw_row_t row_ = 0;
    bool frozen_ = false;
    std::vector<double> widths_;
};

}  // namespace quarn
