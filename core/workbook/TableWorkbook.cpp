/*
 * Turns CSV text and a table of plotted numbers into a two-sheet workbook with a native chart. The
 * CSV passes through CsvTextCells and then, cell by cell, through TableCell, while the series is
 * written straight from its vectors. The chart is given ranges on the series sheet rather than
 * values, so the positions written there and those passed to the chart must change together. The
 * target name is taken only by the Commit at the end.
 */
#include "core/workbook/TableWorkbook.h"

#include <charconv>
#include <cmath>

#include "core/store/CsvReader.h"
#include "core/workbook/SheetWriter.h"
#include "core/workbook/WorkbookFile.h"

namespace quarn {

std::vector<std::vector<std::string>> CsvTextCells(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    CsvReader reader(text, EmptyLines::Keep);
    std::vector<std::string> fields;
    while (reader.Next(fields)) rows.push_back(fields);
    return rows;
}

namespace {

// A CSV cell as a workbook cell: a number when the whole text is one.
Cell TableCell(const std::string& text) {
    if (text.empty()) return {};
    double v = 0;
    // The parse must reach the end of the text: "1.5" becomes a number, but "1.5 mg" stops at the
    // space and stays text. An overflowing "1e999" reports an error, and "nan" or "inf" parse but
    // are not finite, so these stay text too.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(v)) {
        Cell cell(v);
        cell.pattern = "General";  // the file's digits, all of them
        return cell;
    }
    return Cell(text);
}

}  // namespace

std::string WriteTableWorkbook(const std::string& path, const std::string& title, const std::string& tableSheet,
                               const std::string& csvText, const std::string& seriesSheet, const WorkbookSeries& series,
                               const WorkbookChart& chart) {
    WorkbookFile file(path, false);
    if (file.book() == nullptr) return file.error();
    const std::string comments = std::string("Written by QUARN ") + QUARN_VERSION;
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.c_str());
    properties.author = const_cast<char*>("QUARN");
    properties.comments = const_cast<char*>(comments.c_str());
    workbook_set_properties(file.book(), &properties);
    WorkbookFormats formats(file.book());
    lxw_worksheet* tables = file.AddSheet(tableSheet);
    lxw_worksheet* plotted = file.AddSheet(seriesSheet);
    // One test covers both sheets: once an AddSheet fails the book is given up, the next call
    // returns null, and error() keeps the first reason.
    if (tables == nullptr || plotted == nullptr) return file.error();
    {
        SheetWriter s(tables, formats);
        bool heading = true;  // the first line of each table
        for (const std::vector<std::string>& line : CsvTextCells(csvText)) {
            if (line.empty()) {
                s.Blank();
                heading = true;
                continue;
            }
            if (heading) {
                s.Heading(line);
                heading = false;
                continue;
            }
            std::vector<Cell> cells;
            for (const std::string& text : line) cells.push_back(TableCell(text));
            s.Row(cells);
        }
    }
    // The heading takes row 0, so the count of data rows is also the index of the last one: 3 rows
    // fill rows 1 to 3.
    const lxw_row_t rows = static_cast<lxw_row_t>(series.rows.size());
    {
        SheetWriter s(plotted, formats);
        s.Heading(series.headings);
        for (std::size_t r = 0; r < series.rows.size(); ++r) {
            std::vector<Cell> cells;
            // Labels that run out are padded with empty text; otherwise the numbers of later rows
            // would slide one column left, out of the chart's ranges.
            if (!series.labels.empty()) cells.emplace_back(r < series.labels.size() ? series.labels[r] : std::string());
            for (double v : series.rows[r]) {
                Cell cell(v);
                cell.pattern = "General";
                cells.push_back(std::isfinite(v) ? cell : Cell());
            }
            s.Row(cells);
        }
    }
    if (rows > 0 && !chart.yColumns.empty()) {
        // A line chart is a scatter chart with straight segments, so points are spaced by their x
        // values and not evenly as categories would be.
        const uint8_t kind = chart.kind == WorkbookChart::Column ? LXW_CHART_COLUMN
                             : chart.kind == WorkbookChart::Line ? LXW_CHART_SCATTER_STRAIGHT
                                                                 : LXW_CHART_SCATTER;
        lxw_chart* c = workbook_add_chart(file.book(), kind);
        const std::string sheetName = seriesSheet;
        for (int y : chart.yColumns) {
            lxw_chart_series* s = chart_add_series(c, nullptr, nullptr);
            chart_series_set_categories(s, sheetName.c_str(), 1, static_cast<lxw_col_t>(chart.xColumn), rows,
                                        static_cast<lxw_col_t>(chart.xColumn));
            chart_series_set_values(s, sheetName.c_str(), 1, static_cast<lxw_col_t>(y), rows,
                                    static_cast<lxw_col_t>(y));
            // The series name refers to the heading cell in row 0, just above the values.
            chart_series_set_name_range(s, sheetName.c_str(), 0, static_cast<lxw_col_t>(y));
        }
        chart_title_set_name(c, chart.title.c_str());
        if (!chart.xTitle.empty()) chart_axis_set_name(c->x_axis, chart.xTitle.c_str());
        if (!chart.yTitle.empty()) chart_axis_set_name(c->y_axis, chart.yTitle.c_str());
        if (chart.logX && chart.kind != WorkbookChart::Column) chart_axis_set_log_base(c->x_axis, 10);
        if (chart.logY) chart_axis_set_log_base(c->y_axis, 10);
        if (chart.yColumns.size() == 1) chart_legend_set_position(c, LXW_CHART_LEGEND_NONE);
        lxw_chart_options where{};
        where.x_scale = 1.5;
        where.y_scale = 1.5;
        // Leaves one empty column beside the data: with 3 headings in columns 0 to 2, the chart
        // starts at column 4.
        worksheet_insert_chart_opt(plotted, 1, static_cast<lxw_col_t>(series.headings.size() + 1), c, &where);
    }
    return file.Commit();
}

}  // namespace quarn
