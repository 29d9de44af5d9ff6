// The workbook an analysis window saves beside its CSV file: the CSV file's
// tables on one sheet (numbers as numbers, heading rows bold), the series
// the window plots on another, and a native chart of them.
#pragma once

#include <string>
#include <vector>

namespace quarn {

// A chart over the series sheet. Columns count from 0, the label column
// (when there is one) included.
struct WorkbookChart {
    enum Kind { Scatter, Line, Column } kind = Line;
    std::string title;
    std::string xTitle;
    std::string yTitle;
    bool logX = false;  // logarithmic axes (a column chart's category axis never is)
    bool logY = false;
    int xColumn = 0;            // x values, or the categories of a column chart
    std::vector<int> yColumns;  // one series each, named by its heading
};

// The plotted series: an optional first column of labels, then numbers
// (NaN for an empty cell).
struct WorkbookSeries {
    std::vector<std::string> headings;  // every column's, labels' included
    std::vector<std::string> labels;    // empty: no label column
    std::vector<std::vector<double>> rows;
};

// Writes the workbook at path through the safe path. csvText is a CSV file
// of the program (UTF-8, maybe with a byte order mark; tables separated by
// blank lines, each opened by its heading row). Returns an empty text, or
// the failure in words (any earlier file of that name is then unchanged).
std::string WriteTableWorkbook(const std::string& path, const std::string& title, const std::string& tableSheet,
                               const std::string& csvText, const std::string& seriesSheet, const WorkbookSeries& series,
                               const WorkbookChart& chart);

// The cells of a CSV text as core/store/CsvReader reads them, a blank line as
// a row of no cells.
std::vector<std::vector<std::string>> CsvTextCells(const std::string& text);

}  // namespace quarn
