// The workbook of a batch run: its summary rows as numbers on "Results"
// (continued on "Results 2", ... past a sheet's row limit), the rows it
// refused on "Refused", and what the run was on "Run". Rows are written as
// they come, in constant memory, whatever the number of chemicals.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/workbook/StreamedSheet.h"

namespace quarn {

class WorkbookFile;

// The columns of the Results sheet around the summary's own, as the CSV
// summary of the same run has them.
struct SummaryLayout {
    bool rowNumbers = false;             // a first column "Row": the input row's number
    std::vector<std::string> idColumns;  // then the input's id columns, their texts as text
    bool error = false;                  // a last column "Error": a refused row's problem
};

// One row of the Results sheet.
struct SummaryRow {
    long number = 0;                                // the input row's number (with rowNumbers)
    const std::vector<std::string>* ids = nullptr;  // the id columns' texts (with idColumns)
    std::string name;
    int type = 0;                 // 0: a refused row, which has no type and no numbers
    std::string environment;      // with a column Environment: the environment's name
    std::vector<double> numbers;  // after ChemType (and Environment), NaN for an empty cell
    std::string error;            // a refused row's problem (with error)
};

// Rows of the Results sheet made ready away from the workbook, on any thread
// (SummaryWorkbook::Prepare), then added in their order (AddResults). The
// rows themselves must live until then.
class SummaryRows {
public:
    void Clear() {
        rows_.clear();
        prepared_ = false;
    }
    void Add(const SummaryRow& row) {
        rows_.push_back(&row);
        prepared_ = false;
    }
    std::size_t count() const { return rows_.size(); }

private:
    friend class SummaryWorkbook;
    std::vector<const SummaryRow*> rows_;
    SheetXmlPiece piece_;
    bool prepared_ = false;
};

class SummaryWorkbook {
public:
    // Data rows a sheet holds under its heading row: the format's limit of
    // 1,048,576 rows less the heading.
    static constexpr std::size_t kSheetRows = 1048575;

    // columns: the summary's column names, ChemName and ChemType first (and
    // Environment third when the rows carry one); layout adds those before
    // and after them. run: the Run sheet's items (name, value), in order; the
    // value of an item named with a unit in parentheses is written as a
    // number. rowsPerSheet is kSheetRows but for tests.
    SummaryWorkbook(const std::string& path, std::vector<std::string> columns,
                    const std::vector<std::pair<std::string, std::string>>& run, std::size_t rowsPerSheet = kSheetRows,
                    SummaryLayout layout = {});
    ~SummaryWorkbook();
    SummaryWorkbook(const SummaryWorkbook&) = delete;
    SummaryWorkbook& operator=(const SummaryWorkbook&) = delete;

    // Empty while the workbook can be written, else why not.
    const std::string& error() const;

    // A computed chemical: its name, its type and the numbers of the other
    // columns in order (NaN for an empty cell).
    void AddResult(const std::string& name, int type, const std::vector<double>& numbers);
    // Any row of the Results sheet, a refused one that keeps its place included.
    void AddResult(const SummaryRow& row);
    // Makes the rows ready for AddResults: their cells as the sheet's text,
    // deflated. Safe on any thread while the workbook is being filled.
    void Prepare(SummaryRows& rows) const;
    // Adds the first `count` of the rows, prepared or not, to the Results
    // sheet (continuing on the next where one is full).
    void AddResults(const SummaryRows& rows, std::size_t count);
    // A refused row: its number in the input, its name and why.
    void AddRefused(long rowNumber, const std::string& name, const std::string& message);

    // Writes the workbook and gives it its name; an empty text, or why not
    // (and any earlier file of that name stays).
    std::string Commit();

private:
    struct Parts;
    void NextResultsSheet();
    void Encode(SheetXmlPiece& piece, const SummaryRow& row) const;

    std::unique_ptr<Parts> parts_;
};

}  // namespace quarn
