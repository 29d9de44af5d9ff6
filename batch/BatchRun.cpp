#include "batch/BatchRun.h"

#include <oneapi/tbb/enumerable_thread_specific.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "batch/OutputFile.h"
#include "core/batch/JsonLine.h"
#include "core/batch/RowPipeline.h"
#include "core/batch/SummaryColumns.h"
#include "core/results/FileInFolder.h"
#include "core/results/ResultsFile.h"
#include "core/results/Windows1252.h"
#include "core/text/CsvText.h"
#include "core/text/Utf8Cut.h"

namespace quarn::batch {
namespace {

// The file name of a row's results file: the row number in `width` digits
// (at least four, more when the run has more rows, so that the names sort in
// row order), a dash and the chemical's name, with the characters that a file
// name cannot hold on some system (path separators, wildcards, quotes,
// control characters) and bytes that are no UTF-8 written as '_'. The name is
// cut to 200 bytes as written on the disk, at a character boundary, so that
// with the number and ".csv" it stays within the 255 bytes every file system
// takes.
std::string ResultsFileName(long rowNumber, int width, const std::string& name) {
    char number[32];
    std::snprintf(number, sizeof number, "%0*ld-", width, rowNumber);
    return number + FileBaseName(name) + ".csv";
}

// Whether a results file that could not be given its name failed for that
// name alone (too long, refused by the file system, a folder in its place,
// another user's file in a shared folder): the next row's file may well be
// made. Anything else (a full disk, an input/output error, a read-only file
// system) fails every file alike.
bool OnlyThisName(int error) {
    switch (error) {
        case ENAMETOOLONG:
        case EILSEQ:
        case EINVAL:
        case EISDIR:
        case EPERM:
        case EACCES:
            return true;
        default:
            return false;
    }
}

}  // namespace

BatchRun::BatchRun(OutputFormat format, EmissionRates emissions, std::FILE* out, std::FILE* err)
    : format_(format), out_(out), err_(err), writeBehind_(out != nullptr ? fileno(out) : -1) {
    settings_.emissions = emissions;
    BuildValidationMessages(validation_);
}

void BatchRun::WithRowIds(std::vector<std::string> idColumns, bool rowNumbers) {
    idColumns_ = std::move(idColumns);
    rowNumbers_ = rowNumbers;
    keepRefused_ = rowNumbers_ || !idColumns_.empty();
}

void BatchRun::SetRowCount(long rows) {
    int width = 1;
    for (long n = rows; n >= 10; n /= 10) ++width;
    numberWidth_ = std::max(4, width);
}

void BatchRun::PrepareSettings() {
    // Each environment's settings are made once, before any row.
    runSettings_.assign(std::max<std::size_t>(environments_.size(), 1), settings_);
    for (std::size_t i = 0; i < environments_.size(); ++i) runSettings_[i].environment = environments_[i];
}

void BatchRun::WriteWorkbook(const std::string& path, const std::vector<std::pair<std::string, std::string>>& run) {
    format_ = OutputFormat::Xlsx;
    workbookPath_ = path;
    workbookRun_ = run;
}

void BatchRun::Begin() {
    PrepareSettings();
    if (format_ == OutputFormat::Xlsx) {
        // The columns are those of the CSV summary with the same options.
        SummaryLayout layout;
        layout.rowNumbers = rowNumbers_;
        layout.idColumns = idColumns_;
        layout.error = keepRefused_;
        std::vector<const EnvironmentInputs*> used;
        for (const auto& environment : environments_) used.push_back(&environment->inputs);
        const EnvironmentInputs standard = StandardEnvironmentInputs();
        if (used.empty()) used.push_back(&standard);
        std::vector<std::pair<std::string, std::string>> run = workbookRun_;
        for (auto& item : EnvironmentItems(used)) run.push_back(std::move(item));
        workbook_ = std::make_unique<SummaryWorkbook>(
            workbookPath_,
            SummaryColumnNames(settings_.screening, settings_.timeCourse, settings_.uncertaintySamples > 0,
                               !environments_.empty()),
            run, SummaryWorkbook::kSheetRows, std::move(layout));
        if (!workbook_->error().empty()) {
            workbookError_ = workbook_->error();
            stop_.store(true, std::memory_order_relaxed);
        }
        return;
    }
    if (format_ != OutputFormat::Csv) return;
    std::string line = bom_ ? "\xEF\xBB\xBF" : "";
    if (rowNumbers_) line += "Row,";
    for (const std::string& id : idColumns_) {
        AppendCsvCell(line, id);
        line += ',';
    }
    std::string summary = SummaryCsvHeader(settings_.screening, settings_.timeCourse, settings_.uncertaintySamples > 0,
                                           !environments_.empty());
    if (keepRefused_) {
        summary.pop_back();  // the line end
        summary += ",Error\n";
        // A refused row's cells after ChemName (the empty results and Error):
        // one comma each.
        emptyResults_.assign(static_cast<std::size_t>(std::count(summary.begin(), summary.end(), ',')), ',');
    }
    line += summary;
    Write(line.data(), line.size());
}

void BatchRun::AppendIds(std::string& out, const RowWork& work) const {
    if (format_ == OutputFormat::Csv) {
        if (rowNumbers_) out += std::to_string(work.number) + ",";
        for (std::size_t i = 0; i < idColumns_.size(); ++i) {
            AppendCsvCell(out, i < work.ids.size() ? work.ids[i] : std::string());
            out += ',';
        }
        return;
    }
    if (rowNumbers_) out += "\"Row\":" + std::to_string(work.number) + ",";
    for (std::size_t i = 0; i < idColumns_.size(); ++i) {
        AppendJsonString(out, idColumns_[i]);
        out += ':';
        AppendJsonString(out, i < work.ids.size() ? work.ids[i] : std::string());
        out += ',';
    }
}

void BatchRun::AppendRefused(std::string& out, const RowWork& work, const std::string& problem) const {
    if (format_ == OutputFormat::Csv) {
        AppendIds(out, work);
        AppendCsvCell(out, work.row.cells[0]);
        out += emptyResults_;
        AppendCsvCell(out, problem);
        out += '\n';
        return;
    }
    out += '{';
    AppendIds(out, work);
    out += "\"ChemName\":";
    AppendJsonString(out, work.row.cells[0]);
    out += ",\"Error\":";
    AppendJsonString(out, problem);
    out += "}\n";
}

void BatchRun::Write(const char* data, std::size_t size) {
    if (writeErrno_ != 0 || size == 0) return;
    errno = 0;
    if (std::fwrite(data, 1, size, out_) != size) {
        writeErrno_ = errno != 0 ? errno : EIO;
        return;
    }
    unflushed_ += size;
    if (unflushed_ < static_cast<std::uint64_t>(WriteBehind::kStretchBytes) / 4) return;
    unflushed_ = 0;
    errno = 0;
    if (std::fflush(out_) != 0) {
        writeErrno_ = errno != 0 ? errno : EIO;
        return;
    }
    writeErrno_ = writeBehind_.Written();
}

bool BatchRun::Finish() {
    if (progress_) progress_->Clear();
    if (format_ == OutputFormat::Xlsx) return workbookError_.empty();
    if (writeErrno_ != 0) return false;
    errno = 0;
    // A buffered write fails only when it reaches the file: the flush and the
    // stream's error flag are the last word on whether every result arrived.
    if (std::fflush(out_) != 0 || std::ferror(out_)) writeErrno_ = errno != 0 ? errno : EIO;
    return writeErrno_ == 0;
}

bool BatchRun::CommitOutput() {
    if (format_ != OutputFormat::Xlsx) return true;
    if (workbook_ && workbookError_.empty()) workbookError_ = workbook_->Commit();
    workbook_.reset();
    return workbookError_.empty();
}

std::string BatchRun::OutputError() const {
    if (!workbookError_.empty()) return workbookError_;
    return writeErrno_ != 0 ? std::strerror(writeErrno_) : std::string();
}

void BatchRun::Tell(const std::string& text) {
    if (progress_) progress_->Clear();
    std::fwrite(text.data(), 1, text.size(), err_);
}

// The next row of the Results sheet that work gives, cleared.
static SummaryRow& SheetRow(RowWork& work, const std::string& name) {
    if (work.sheetCount == work.sheetRows.size()) work.sheetRows.emplace_back();
    SummaryRow& row = work.sheetRows[work.sheetCount++];
    row.name = name;
    row.type = 0;
    row.environment.clear();
    row.numbers.clear();
    row.error.clear();
    return row;
}

void BatchRun::Compute(RowWork& work, std::string& out, Validation& validation) const {
    work.ok = false;
    work.message.clear();
    work.resultsFiles.clear();
    work.sheetCount = 0;
    const std::string& name = work.row.cells[0];
    if (Stopped()) return;
    if (!work.refusal.empty()) {
        work.message = RowMessage(work.number, name, work.refusal);
        if (keepRefused_) AppendRefused(out, work, work.refusal);
        if (format_ == OutputFormat::Xlsx) SheetRow(work, name).error = work.refusal;
        return;
    }
    const bool named = !environments_.empty();
    RowResult result;
    RowProblem problem;
    for (const RowSettings& settings : runSettings_) {
        if (Stopped()) return;
        const std::string in = named ? "in \"" + settings.environment->inputs.EnvName + "\": " : std::string();
        if (!ComputeRow(work.row, settings, validation, result, problem, work.number)) {
            work.message += RowMessage(work.number, name, in + problem.Text());
            if (keepRefused_) AppendRefused(out, work, in + problem.Text());
            if (format_ == OutputFormat::Xlsx) SheetRow(work, name).error = in + problem.Text();
            continue;
        }
        const ScreeningResult* screened = settings.screening ? &result.screening : nullptr;
        const CharacteristicTimesResult* times = settings.timeCourse ? &result.timeCourse : nullptr;
        const UncertaintyResult* uncertain = settings.uncertaintySamples > 0 ? &result.uncertainty : nullptr;
        const std::size_t start = out.size();
        if (format_ == OutputFormat::Xlsx) {
            // The numbers are made ready here, on every core; the workbook
            // takes them in input order.
            SummaryRow& row = SheetRow(work, result.model.Chemical.ChemName);
            row.type = result.model.Chemical.ChemType;
            if (named) row.environment = result.model.Environment.EnvName;
            SummaryRowValues(row.numbers, result.model, screened, times, uncertain);
        } else if (format_ == OutputFormat::Csv) {
            AppendIds(out, work);
            AppendSummaryCsvLine(out, result.model, screened, times, uncertain, named);
            if (keepRefused_) out.insert(out.size() - 1, ",");  // an empty Error cell before the line end
        } else {
            AppendJsonLine(out, result.model, screened, times, uncertain, result.asGiven ? &*result.asGiven : nullptr);
            if (keepRefused_) {
                std::string ids;
                AppendIds(ids, work);
                out.insert(start + 1, ids);  // after the object's opening brace
            }
        }
        if (!resultsDir_.empty()) {
            ResultsFileInfo info = resultsInfo_;
            if (result.asGiven) info.DataTempAsGivenC = result.asGiven->DataTempC;
            work.resultsFiles.emplace_back(named ? result.model.Environment.EnvName : std::string(),
                                           ResultsFileText(result.model, info));
        }
        work.ok = true;
    }
}

void BatchRun::Run(const std::function<bool(Batch&)>& fill) {
    if (runSettings_.empty()) PrepareSettings();
    tbb::enumerable_thread_specific<Validation> validations(validation_);
    RunRowPipeline<Batch>(
        [&](Batch& batch) {
            batch.count = 0;
            batch.flush = false;
            return fill(batch);
        },
        [](const Batch& batch) { return batch.count == 0; },
        [&](Batch& batch) {
            Validation& validation = validations.local();
            batch.out.clear();
            for (std::size_t i = 0; i < batch.count; ++i) {
                Compute(batch.rows[i], batch.out, validation);
                batch.rows[i].outEnd = batch.out.size();
            }
            if (workbook_) PrepareSheetRows(batch);
        },
        [&](Batch& batch) { Emit(batch); }, [&] { return Going(); });
}

// The batch's rows of the workbook's Results sheet, made ready on the thread
// that computed them.
void BatchRun::PrepareSheetRows(Batch& batch) const {
    batch.sheet.Clear();
    for (std::size_t i = 0; i < batch.count; ++i) {
        RowWork& work = batch.rows[i];
        for (std::size_t k = 0; k < work.sheetCount; ++k) {
            SummaryRow& row = work.sheetRows[k];
            row.number = work.number;
            row.ids = &work.ids;
            if (row.type != 0 || keepRefused_) batch.sheet.Add(row);
        }
    }
    workbook_->Prepare(batch.sheet);
}

void BatchRun::Emit(Batch& batch) {
    if (!Going()) return;
    std::size_t sheetRows = 0;  // the batch's rows of the Results sheet that go out
    std::size_t written = 0;    // how much of batch.out has gone out
    std::size_t done = 0;       // how much of batch.out belongs to rows done
    for (std::size_t i = 0; i < batch.count; ++i) {
        // A stop between two rows: the rows before it go out whole.
        if (Stopped()) break;
        const RowWork& work = batch.rows[i];
        if (!work.message.empty()) {
            Tell(work.message);
            allOk_ = false;
        }
        if (workbook_) {
            for (std::size_t k = 0; k < work.sheetCount; ++k) {
                const SummaryRow& row = work.sheetRows[k];
                if (row.type == 0) workbook_->AddRefused(work.number, row.name, row.error);
                if (row.type != 0 || keepRefused_) ++sheetRows;
            }
        }
        if (!resultsDir_.empty() && work.ok) {
            // The row's result goes out before its file, as each file is
            // written only once its line is.
            Write(batch.out.data() + written, work.outEnd - written);
            written = work.outEnd;
            WriteResultsFile(work);
        }
        if (work.outEnd > done) ++rowsWritten_;
        done = work.outEnd;
        ++rowsDone_;
        if (!OutputOk()) break;
    }
    if (OutputOk()) Write(batch.out.data() + written, done - written);
    if (workbook_ && sheetRows > 0) {
        workbook_->AddResults(batch.sheet, sheetRows);
        if (!workbook_->error().empty()) workbookError_ = workbook_->error();
    }
    if (batch.flush && writeErrno_ == 0) {
        // The reader waits for more input: whoever sends it may be waiting
        // for these results.
        errno = 0;
        if (std::fflush(out_) != 0) writeErrno_ = errno != 0 ? errno : EIO;
    }
    if (!OutputOk()) {
        stop_.store(true, std::memory_order_relaxed);
        return;
    }
    if (progress_) progress_->Update(rowsDone_, batch.bytesRead);
}

void BatchRun::WriteResultsFiles(const std::string& dir, const ResultsFileInfo& info) {
    resultsDir_ = dir;
    resultsInfo_ = info;
}

void BatchRun::WriteResultsFile(const RowWork& work) {
    for (const auto& [environment, text] : work.resultsFiles) {
        if (!resultsFilesOk_) return;
        // With environments, each file carries its environment's name too.
        const std::string name =
            ResultsFileName(work.number, numberWidth_,
                            environment.empty() ? work.row.cells[0] : work.row.cells[0] + " (" + environment + ")");
        std::string asWritten;
        if (!AppendWindows1252(asWritten, work.row.cells[0])) {
            Tell(RowMessage(
                work.number, work.row.cells[0],
                "warning: the name has characters that Windows-1252 lacks; the results file shows each as ?"));
        }
        const FileInFolderOutcome outcome = WriteFileInFolder(resultsDir_, name, text);
        if (outcome.ok()) continue;
        const std::string path = resultsDir_ + (resultsDir_.back() == '/' ? "" : "/") + name;
        if (outcome.namingFailed && OnlyThisName(outcome.error)) {
            Tell(RowMessage(work.number, work.row.cells[0],
                            "the results file \"" + path + "\" could not be made: " + outcome.why));
            allOk_ = false;
            continue;
        }
        Tell("quarn-batch: the results file \"" + path + "\" could not be written: " + outcome.why + "\n");
        resultsFilesOk_ = false;
    }
}

}  // namespace quarn::batch
