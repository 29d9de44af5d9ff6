// The batch tool's work, apart from its command line: chemicals in as rows of
// field texts, checked with the chemical properties screen's rules, computed
// on every core, and written in input order as JSON lines or a CSV summary.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/Progress.h"
#include "batch/WriteBehind.h"
#include "core/batch/RowCompute.h"
#include "core/results/ResultsFile.h"
#include "core/rules/Validation.h"
#include "core/workbook/SummaryWorkbook.h"

namespace quarn::batch {

enum class OutputFormat { Jsonl, Csv, Xlsx };

// One row on its way through the run.
struct RowWork {
    ChemicalRow row;
    long number = 0;               // data rows counted from 1
    std::string refusal;           // set by the reader: the row is refused with this problem, unchecked
    std::vector<std::string> ids;  // with WithRowIds: the texts of the id columns, in their order
    // Filled by the computation.
    bool ok = false;
    std::size_t outEnd = 0;  // where this row's result ends in Batch::out
    std::string message;     // the row's error lines, if any
    // Its results files, with WriteResultsFiles: the environment's name
    // (empty when the run names none) and the file's text, one per
    // environment the row was computed in.
    std::vector<std::pair<std::string, std::string>> resultsFiles;
    // For a workbook: the row's rows of the Results sheet, in the order of
    // the CSV summary's lines (one per environment computed; one refused
    // with its problem, that goes to the Refused sheet and, with
    // WithRowIds, keeps its place on the Results sheet too). The first
    // `sheetCount` are in use; the others keep their memory.
    std::vector<SummaryRow> sheetRows;
    std::size_t sheetCount = 0;
};

// Rows read together and written together.
struct Batch {
    std::vector<RowWork> rows;  // the first `count` are in use; the others keep their memory
    std::size_t count = 0;
    std::string out;
    SummaryRows sheet;            // for a workbook: the rows' rows of its Results sheet, made ready
    std::uint64_t bytesRead = 0;  // how far the reader was in its input when the batch was full
    bool flush = false;           // its results go out at once: the input has paused after it

    RowWork& Add() {
        if (count == rows.size()) rows.emplace_back();
        RowWork& w = rows[count++];
        w.refusal.clear();
        return w;
    }
};

class BatchRun {
public:
    // Rows a batch holds.
    static constexpr std::size_t kBatchRows = 256;

    BatchRun(OutputFormat format, EmissionRates emissions, std::FILE* out, std::FILE* err);

    // Also writes, for every chemical computed, the results file that Save To
    // File would write, into the folder dir (which must exist), named after
    // the row number and the chemical's name: 0001-Benzene.csv. No file is
    // written through a symbolic link planted under such a name. A file that
    // cannot have its name is the row's failure; any other failure to write
    // one stops the run.
    void WriteResultsFiles(const std::string& dir, const ResultsFileInfo& info);
    bool WritesResultsFiles() const { return !resultsDir_.empty(); }

    // Writes the summary as a workbook at path instead of to the output
    // stream (OutputFormat::Xlsx): the Run sheet holds `run`'s items. The
    // workbook takes its name when Finish succeeds.
    void WriteWorkbook(const std::string& path, const std::vector<std::pair<std::string, std::string>>& run);

    // Also computes each chemical's persistence and travel distance, and
    // writes them after its other results; a chemical for which they cannot
    // be computed is a failed row.
    void WithScreening() { settings_.screening = true; }
    // The CSV summary shows the total's times only, so only those are found.
    void WithTimeCourse() {
        settings_.timeCourse = true;
        settings_.timeCourseCompartments = format_ != OutputFormat::Csv;
    }

    // Also the Monte Carlo uncertainty and sensitivity of each chemical, with
    // `samples` samples, its random numbers keyed by the seed and the row's
    // number; `cf` names the confidence factors that replace the defaults.
    void WithUncertainty(long samples, std::uint64_t seed, std::vector<std::pair<std::string, double>> cf) {
        settings_.uncertaintySamples = samples;
        settings_.uncertaintySeed = seed;
        settings_.uncertaintyCf = std::move(cf);
    }

    // Copies, to the front of every output row, the row's number (a column
    // "Row") when rowNumbers is set and the texts of the named input columns
    // (RowWork::ids). With either, a refused row keeps its place in the
    // output: in CSV with empty results and its message in a last column
    // "Error" (empty for a computed row), in JSON as a record of its ids, its
    // name and "Error", so the output joins back to the input one to one.
    void WithRowIds(std::vector<std::string> idColumns, bool rowNumbers);
    // The id columns' names as the input's header spells them, for the output's header.
    void NameIdColumns(std::vector<std::string> names) { idColumns_ = std::move(names); }

    // Starts CSV output with a UTF-8 byte order mark, by which a spreadsheet
    // opened by double-click knows the text is UTF-8.
    void WithByteOrderMark() { bom_ = true; }

    // Stops the run at the next row boundary once *stop is true (a signal):
    // no row is started or written after that, and rows written are whole.
    void StopWhen(const std::atomic<bool>* stop) {
        stopSignal_ = stop;
        settings_.cancel = stop;
    }
    bool Stopped() const { return stopSignal_ != nullptr && stopSignal_->load(); }

    // Rows written to the output so far (computed rows, and refused rows that
    // keep their place).
    long RowsWritten() const { return rowsWritten_; }

    // The width the results files' numbers are padded to (at least 4): that
    // of the number of rows, when it is known before the run.
    void SetRowCount(long rows);

    // Computes every row in each of these environments, in this order, one
    // result after another, instead of in QUARN Standard alone; the CSV
    // summary then has a column Environment after ChemType, and results
    // files carry the environment's name. A row that fails in one
    // environment is still computed in the others.
    void InEnvironments(std::vector<std::shared_ptr<const RowEnvironment>> environments) {
        environments_ = std::move(environments);
    }

    // Columns the input does not have (indexed like kChemicalColumns): a row
    // whose type needs one of them is refused, naming them.
    void SetAbsentColumns(const std::array<bool, kChemicalColumns.size()>& absent) { settings_.absent = absent; }

    // Shows how far the run is (when standard error is a terminal) while the
    // ShowingProgress lives; its line is erased when it ends.
    class ShowingProgress {
    public:
        ShowingProgress(BatchRun& run, std::uint64_t totalBytes) : run_(run), progress_(run.err_, totalBytes) {
            run_.progress_ = &progress_;
        }
        ~ShowingProgress() {
            progress_.Clear();
            run_.progress_ = nullptr;
        }
        ShowingProgress(const ShowingProgress&) = delete;
        ShowingProgress& operator=(const ShowingProgress&) = delete;

    private:
        BatchRun& run_;
        Progress progress_;
    };

    // Writes what has to precede the first result (the CSV header).
    void Begin();

    // Runs rows through: `fill` is called one batch at a time, in order, and
    // returns false when it has no more rows (the batch it filled is still
    // run). A batch may hold fewer rows than kBatchRows, but never none
    // unless it is the last; one marked `flush` is written and flushed as
    // soon as it is computed. Rows are computed on every core; results and
    // row messages are written in input order. Stops early when output
    // cannot be written.
    void Run(const std::function<bool(Batch&)>& fill);

    // True when rows may still be written (no write has failed).
    bool Going() const { return !stop_.load(std::memory_order_relaxed) && !Stopped(); }

    // False when any row failed its checks or its computation.
    bool AllRowsOk() const { return allOk_; }

    // Prints `text` on the error stream, clear of the progress line.
    void Tell(const std::string& text);

    // False from the first results file that could not be written (the
    // message is on the error stream).
    bool ResultsFilesOk() const { return resultsFilesOk_; }

    // Flushes the results. False when any result could not be written, now
    // or earlier; OutputError() then says why.
    bool Finish();

    // Gives a workbook its name, once the run is complete; false when it
    // could not be written (OutputError() says why). Without one, true.
    bool CommitOutput();

    // False from the first write that failed on: the results are incomplete.
    bool OutputOk() const { return writeErrno_ == 0 && resultsFilesOk_ && workbookError_.empty(); }
    std::string OutputError() const;

private:
    void PrepareSettings();
    void Compute(RowWork& work, std::string& out, Validation& validation) const;
    void PrepareSheetRows(Batch& batch) const;
    void Emit(Batch& batch);
    void Write(const char* data, std::size_t size);
    void WriteResultsFile(const RowWork& work);
    void AppendIds(std::string& out, const RowWork& work) const;
    void AppendRefused(std::string& out, const RowWork& work, const std::string& problem) const;

    OutputFormat format_;
    RowSettings settings_;  // the emissions, the screening, the columns the input lacks
    std::vector<std::shared_ptr<const RowEnvironment>> environments_;  // none: QUARN Standard alone
    std::vector<RowSettings> runSettings_;                             // settings_ for each environment, made by Begin
    std::FILE* out_;
    std::FILE* err_;
    Validation validation_;  // the messages every thread's copy starts from
    Progress* progress_ = nullptr;
    int writeErrno_ = 0;  // errno of the first failed write; 0 while every write succeeded
    WriteBehind writeBehind_;
    std::uint64_t unflushed_ = 0;                // bytes written since the output was last flushed to the file
    std::unique_ptr<SummaryWorkbook> workbook_;  // with OutputFormat::Xlsx
    std::string workbookPath_;
    std::vector<std::pair<std::string, std::string>> workbookRun_;
    std::string workbookError_;  // why the workbook could not be written
    std::string resultsDir_;     // empty: no results files
    ResultsFileInfo resultsInfo_;
    bool resultsFilesOk_ = true;
    bool allOk_ = true;
    long rowsDone_ = 0;
    long rowsWritten_ = 0;
    std::atomic<bool> stop_{false};
    const std::atomic<bool>* stopSignal_ = nullptr;
    std::vector<std::string> idColumns_;
    bool rowNumbers_ = false;
    bool keepRefused_ = false;
    bool bom_ = false;
    std::string emptyResults_;  // the commas of a refused CSV row's empty result cells
    int numberWidth_ = 4;
};

}  // namespace quarn::batch
