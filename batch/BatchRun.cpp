#include "batch/BatchRun.h"

#include <oneapi/tbb/enumerable_thread_specific.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/batch/JsonLine.h"
#include "core/batch/RowPipeline.h"
#include "core/batch/SummaryColumns.h"
#include "core/results/FileInFolder.h"
#include "core/results/ResultsFile.h"
#include "core/text/Utf8Cut.h"

namespace quarn::batch {
namespace {

// The file name of a row's results file: the row number in at least four
// digits, a dash and the chemical's name, with the characters that a file
// name cannot hold on some system (path separators, wildcards, quotes,
// control characters) and bytes that are no UTF-8 written as '_'. The name is
// cut to 200 bytes as written on the disk, at a character boundary, so that
// with the number and ".csv" it stays within the 255 bytes every file system
// takes.
std::string ResultsFileName(long rowNumber, const std::string& name) {
    char number[32];
    std::snprintf(number, sizeof number, "%04ld-", rowNumber);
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

void BatchRun::WriteWorkbook(const std::string& path, const std::vector<std::pair<std::string, std::string>>& run) {
    format_ = OutputFormat::Xlsx;
    workbookPath_ = path;
    workbookRun_ = run;
}

void BatchRun::Begin() {
    if (format_ == OutputFormat::Xlsx) {
        // The columns are those of the CSV summary with the same options.
        workbook_ = std::make_unique<SummaryWorkbook>(
            workbookPath_,
            SummaryColumnNames(settings_.screening, settings_.timeCourse, settings_.uncertaintySamples > 0),
            workbookRun_);
        if (!workbook_->error().empty()) {
            workbookError_ = workbook_->error();
            stop_.store(true, std::memory_order_relaxed);
        }
        return;
    }
    if (format_ != OutputFormat::Csv) return;
    const std::string line =
        SummaryCsvHeader(settings_.screening, settings_.timeCourse, settings_.uncertaintySamples > 0);
    Write(line.data(), line.size());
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

void BatchRun::Compute(RowWork& work, std::string& out, Validation& validation) const {
    work.ok = false;
    work.message.clear();
    work.resultsText.clear();
    work.problem.clear();
    const std::string& name = work.row.cells[0];
    if (!work.refusal.empty()) {
        work.message = RowMessage(work.number, name, work.refusal);
        if (format_ == OutputFormat::Xlsx) work.problem = work.refusal;
        return;
    }
    RowResult result;
    RowProblem problem;
    if (!ComputeRow(work.row, settings_, validation, result, problem, work.number)) {
        work.message = RowMessage(work.number, name, problem.Text());
        if (format_ == OutputFormat::Xlsx) work.problem = problem.Text();
        return;
    }
    const ScreeningResult* screened = settings_.screening ? &result.screening : nullptr;
    const CharacteristicTimesResult* times = settings_.timeCourse ? &result.timeCourse : nullptr;
    const UncertaintyResult* uncertain = settings_.uncertaintySamples > 0 ? &result.uncertainty : nullptr;
    if (format_ == OutputFormat::Xlsx) {
        // The numbers are made ready here, on every core; the workbook takes
        // them in input order.
        work.name = result.model.Chemical.ChemName;
        work.type = result.model.Chemical.ChemType;
        SummaryRowValues(work.numbers, result.model, screened, times, uncertain);
    } else if (format_ == OutputFormat::Csv) {
        AppendSummaryCsvLine(out, result.model, screened, times, uncertain);
    } else {
        AppendJsonLine(out, result.model, screened, times, uncertain);
    }
    if (!resultsDir_.empty()) work.resultsText = ResultsFileText(result.model, resultsInfo_);
    work.ok = true;
}

void BatchRun::Run(const std::function<bool(Batch&)>& fill) {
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
        },
        [&](Batch& batch) { Emit(batch); }, [&] { return Going(); });
}

void BatchRun::Emit(Batch& batch) {
    if (!Going()) return;
    std::size_t written = 0;  // how much of batch.out has gone out
    for (std::size_t i = 0; i < batch.count; ++i) {
        const RowWork& work = batch.rows[i];
        if (!work.message.empty()) {
            Tell(work.message);
            allOk_ = false;
        }
        if (workbook_) {
            if (work.ok) {
                workbook_->AddResult(work.name, work.type, work.numbers);
            } else {
                workbook_->AddRefused(work.number, work.row.cells[0], work.problem);
            }
        }
        if (!resultsDir_.empty() && work.ok) {
            // The row's result goes out before its file, as each file is
            // written only once its line is.
            Write(batch.out.data() + written, work.outEnd - written);
            written = work.outEnd;
            WriteResultsFile(work);
        }
        ++rowsDone_;
        if (!OutputOk()) break;
    }
    if (OutputOk()) Write(batch.out.data() + written, batch.out.size() - written);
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
    if (!resultsFilesOk_) return;
    const std::string name = ResultsFileName(work.number, work.row.cells[0]);
    const FileInFolderOutcome outcome = WriteFileInFolder(resultsDir_, name, work.resultsText);
    if (outcome.ok()) return;
    const std::string path = resultsDir_ + (resultsDir_.back() == '/' ? "" : "/") + name;
    if (outcome.namingFailed && OnlyThisName(outcome.error)) {
        Tell(RowMessage(work.number, work.row.cells[0],
                        "the results file \"" + path + "\" could not be made: " + outcome.why));
        allOk_ = false;
        return;
    }
    Tell("quarn-batch: the results file \"" + path + "\" could not be written: " + outcome.why + "\n");
    resultsFilesOk_ = false;
}

}  // namespace quarn::batch
