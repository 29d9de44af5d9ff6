/*
 * Builds a results workbook: numbered Results sheets, a sheet of refused rows and a sheet
 * describing the run. The constructor fixes a column plan in Parts that governs both the headings
 * and the order of cells in a row. Result rows become XML pieces, ahead of time in Prepare or else
 * inside AddResults, which hands them to the file and opens another sheet when one is full. Commit
 * comes last, as its filters cover the rows counted until then.
 */
#include "core/workbook/SummaryWorkbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/workbook/WorkbookFile.h"

namespace quarn {

// The columns and layout stay as the constructor makes them; the sheets, row counts and scratch
// piece change as rows are added.
struct SummaryWorkbook::Parts {
    WorkbookFile file;
    std::vector<std::string> columns;  // every column of the Results sheet
    SummaryLayout layout;
    std::size_t lead = 0;      // the columns before ChemName
    bool environment = false;  // a column Environment after ChemType
    std::size_t rowsPerSheet;
    lxw_format* heading = nullptr;
    std::vector<lxw_worksheet*> results;  // "Results", "Results 2", ...
    lxw_row_t resultRow = 0;              // the last row written on the last of them
    SheetXmlPiece scratch;                // rows made ready as they are added
    lxw_worksheet* refused = nullptr;
    lxw_row_t refusedRow = 0;

    Parts(const std::string& path, const std::vector<std::string>& summary, std::size_t rows, SummaryLayout how)
        : file(path, true), layout(std::move(how)), rowsPerSheet(rows) {
        // Encode writes its cells in this same order, so the two must change together. With row
        // numbers and two id columns lead is 3: ChemName is column 3, ChemType 4 and Environment,
        // if present, 5.
        if (layout.rowNumbers) columns.emplace_back("Row");
        columns.insert(columns.end(), layout.idColumns.begin(), layout.idColumns.end());
        lead = columns.size();
        columns.insert(columns.end(), summary.begin(), summary.end());
        environment = summary.size() > 2 && summary[2] == "Environment";
        if (layout.error) columns.emplace_back("Error");
    }
};

namespace {

void Heading(lxw_worksheet* sheet, lxw_format* bold, const std::vector<std::string>& names) {
    for (std::size_t c = 0; c < names.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), CellText(names[c]).c_str(), bold);
    }
    worksheet_freeze_panes(sheet, 1, 0);
}

}  // namespace

// A rowsPerSheet of 0 is raised to 1, because AddResults could otherwise take no row on any sheet
// and its loop would not end.
SummaryWorkbook::SummaryWorkbook(const std::string& path, std::vector<std::string> columns,
                                 const std::vector<std::pair<std::string, std::string>>& run, std::size_t rowsPerSheet,
                                 SummaryLayout layout)
    : parts_(std::make_unique<Parts>(path, columns, rowsPerSheet == 0 ? 1 : rowsPerSheet, std::move(layout))) {
    Parts& p = *parts_;
    // Without a book there are no sheets, and the methods that add rows return at once.
    if (p.file.book() == nullptr) return;
    p.heading = workbook_add_format(p.file.book());
    format_set_bold(p.heading);
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>("QUARN batch results");
    properties.author = const_cast<char*>("quarn-batch");
    properties.comments = const_cast<char*>("Written by quarn-batch");
    workbook_set_properties(p.file.book(), &properties);

    NextResultsSheet();
    // In constant memory a sheet is written row after row, so the refused
    // rows and the run each have a sheet of their own from the start.
    p.refused = p.file.AddSheet("Refused");
    lxw_worksheet* runSheet = p.file.AddSheet("Run");
    if (p.refused == nullptr || runSheet == nullptr) return;
    worksheet_set_column(p.refused, 0, 0, 8, nullptr);
    worksheet_set_column(p.refused, 1, 1, 30, nullptr);
    worksheet_set_column(p.refused, 2, 2, 80, nullptr);
    Heading(p.refused, p.heading, {"Row", "ChemName", "Message"});
    worksheet_set_column(runSheet, 0, 0, 16, nullptr);
    worksheet_set_column(runSheet, 1, 1, 60, nullptr);
    Heading(runSheet, p.heading, {"Item", "Value"});
    lxw_row_t row = 0;
    for (const auto& [name, value] : run) {
        ++row;
        worksheet_write_string(runSheet, row, 0, CellText(name).c_str(), p.heading);
        // A quantity, named with its unit in parentheses ("Emission Air
        // (kg/h)"), is written as a number; a version is text.
        double number = 0;
        // The whole value has to parse: 2.5 becomes a number, while 2.5 kg stops early and stays
        // text. The finite check below keeps inf and nan as text too.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (name.ends_with(")") && !value.empty() && ec == std::errc() && end == value.data() + value.size() &&
            std::isfinite(number)) {
            worksheet_write_number(runSheet, row, 1, number, nullptr);
        } else {
            worksheet_write_string(runSheet, row, 1, CellText(value).c_str(), nullptr);
        }
    }
}

SummaryWorkbook::~SummaryWorkbook() = default;

const std::string& SummaryWorkbook::error() const { return parts_->file.error(); }

// If the sheet cannot be added, the list and the row count stay as they were. Otherwise it becomes
// the last of the list, where AddResults writes, and counting restarts at 0.
void SummaryWorkbook::NextResultsSheet() {
    Parts& p = *parts_;
    const std::size_t n = p.results.size() + 1;
    lxw_worksheet* sheet = p.file.AddSheet(n == 1 ? std::string("Results") : "Results " + std::to_string(n));
    if (sheet == nullptr) return;
    p.results.push_back(sheet);
    p.resultRow = 0;
    const lxw_col_t name = static_cast<lxw_col_t>(p.lead);
    if (p.lead > 0) worksheet_set_column(sheet, 0, name - 1, 12, nullptr);
    worksheet_set_column(sheet, name, name, 30, nullptr);
    worksheet_set_column(sheet, name + 1, name + 1, 10, nullptr);
    if (p.columns.size() > p.lead + 2) {
        worksheet_set_column(sheet, name + 2, static_cast<lxw_col_t>(p.columns.size() - 1), 16, nullptr);
    }
    if (p.environment) worksheet_set_column(sheet, name + 2, name + 2, 30, nullptr);
    if (p.layout.error) {
        const lxw_col_t last = static_cast<lxw_col_t>(p.columns.size() - 1);
        worksheet_set_column(sheet, last, last, 60, nullptr);
    }
    Heading(sheet, p.heading, p.columns);
    // The rows under the heading are written by this library, in pieces.
    p.file.StreamRows(sheet);
}

void SummaryWorkbook::AddResult(const std::string& name, int type, const std::vector<double>& numbers) {
    SummaryRow row;
    row.name = name;
    row.type = type;
    row.numbers = numbers;
    AddResult(row);
}

void SummaryWorkbook::AddResult(const SummaryRow& row) {
    SummaryRows rows;
    rows.Add(row);
    AddResults(rows, 1);
}

// Cells carry no references, so a value reaches its column only if each column before it got a
// cell, even an empty one. col keeps count of them for the error at the end.
void SummaryWorkbook::Encode(SheetXmlPiece& x, const SummaryRow& r) const {
    const Parts& p = *parts_;
    x.RowStart();
    std::size_t col = 0;
    if (p.layout.rowNumbers) {
        x.Number(static_cast<double>(r.number));
        ++col;
    }
    for (std::size_t i = 0; i < p.layout.idColumns.size(); ++i, ++col) {
        if (r.ids != nullptr && i < r.ids->size() && !(*r.ids)[i].empty()) {
            x.Text((*r.ids)[i]);
        } else {
            x.Empty();
        }
    }
    if (r.name.empty()) {
        x.Empty();
    } else {
        x.Text(r.name);
    }
    if (r.type > 0) {
        x.Number(r.type);
    } else {
        x.Empty();
    }
    col += 2;
    if (p.environment) {
        if (r.environment.empty()) {
            x.Empty();
        } else {
            x.Text(r.environment);
        }
        ++col;
    }
    for (double v : r.numbers) x.Number(v);  // an empty cell where v is not a number
    col += r.numbers.size();
    if (p.layout.error && !r.error.empty()) {
        // Error is the last column, so a row short of numbers is filled up to it. With 8 columns
        // and col at 5, empty cells go to 5 and 6 and the error to 7.
        for (; col + 1 < p.columns.size(); ++col) x.Empty();
        x.Text(r.error);
    }
    x.RowEnd();
}

// Changes only the batch and reads only the fixed column plan, so separate batches can be prepared
// on separate threads. The rows are held by pointer and must live until AddResults is done, as it
// may encode them again.
void SummaryWorkbook::Prepare(SummaryRows& rows) const {
    rows.piece_.Begin();
    for (const SummaryRow* row : rows.rows_) Encode(rows.piece_, *row);
    rows.piece_.End();
    rows.prepared_ = true;
}

void SummaryWorkbook::AddResults(const SummaryRows& rows, std::size_t count) {
    Parts& p = *parts_;
    count = std::min(count, rows.count());
    if (p.file.book() == nullptr || p.results.empty() || count == 0) return;
    // A finished piece cannot be cut, so it is used only when the whole batch fits. With 1000 rows
    // a sheet and 990 written, a batch of 10 goes in as it is; one of 25 is encoded again as 10
    // and then 15.
    if (rows.prepared_ && count == rows.count() && p.resultRow + count <= p.rowsPerSheet) {
        p.file.AddRows(p.results.back(), rows.piece_, count);
        p.resultRow += static_cast<lxw_row_t>(count);
        return;
    }
    // Rows that cross into the next sheet, or only some of those prepared,
    // are made ready again here.
    for (std::size_t i = 0; i < count;) {
        // A sheet is opened only when a row is waiting for it, so an exactly full one is not
        // followed by a sheet with nothing but a heading.
        if (p.resultRow >= p.rowsPerSheet) {
            NextResultsSheet();
            if (p.file.book() == nullptr) return;
        }
        const std::size_t take = std::min(count - i, p.rowsPerSheet - p.resultRow);
        p.scratch.Begin();
        for (std::size_t k = i; k < i + take; ++k) Encode(p.scratch, *rows.rows_[k]);
        p.scratch.End();
        if (!p.file.AddRows(p.results.back(), p.scratch, take)) return;
        p.resultRow += static_cast<lxw_row_t>(take);
        i += take;
    }
}

void SummaryWorkbook::AddRefused(long rowNumber, const std::string& name, const std::string& message) {
    Parts& p = *parts_;
    if (p.file.book() == nullptr || p.refused == nullptr) return;
    // Counted even when the sheet is full, so the count can pass the last row; Commit limits the
    // filter for that case.
    const lxw_row_t row = ++p.refusedRow;
    if (row >= LXW_ROW_MAX) return;  // a million refusals tell their story; the rest are on standard error
    worksheet_write_number(p.refused, row, 0, static_cast<double>(rowNumber), nullptr);
    worksheet_write_string(p.refused, row, 1, CellText(name).c_str(), nullptr);
    worksheet_write_string(p.refused, row, 2, CellText(message).c_str(), nullptr);
}

std::string SummaryWorkbook::Commit() {
    Parts& p = *parts_;
    if (p.file.book() != nullptr) {
        const lxw_col_t last = static_cast<lxw_col_t>(p.columns.empty() ? 0 : p.columns.size() - 1);
        for (std::size_t i = 0; i < p.results.size(); ++i) {
            // AddResults leaves a sheet only when it is full, so 2500 rows at 1000 a sheet give
            // 1000, 1000 and 500. The heading is row 0, which makes the count the index of the
            // last row too.
            const lxw_row_t rows = i + 1 < p.results.size() ? static_cast<lxw_row_t>(p.rowsPerSheet) : p.resultRow;
            worksheet_autofilter(p.results[i], 0, 0, rows, last);
        }
        if (p.refused != nullptr) {
            worksheet_autofilter(p.refused, 0, 0, p.refusedRow < LXW_ROW_MAX ? p.refusedRow : LXW_ROW_MAX - 1, 2);
        }
    }
    return p.file.Commit();
}

}  // namespace quarn
