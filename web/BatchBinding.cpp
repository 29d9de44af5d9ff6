// Many chemicals for the page's worker: quarn-batch's input and CSV output,
// computed a few rows at a time.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/batch/InputHeader.h"
#include "core/batch/RowCompute.h"
#include "core/batch/SummaryColumns.h"
#include "core/rules/Validation.h"
#include "core/store/CsvReader.h"
#include "web/Binding.h"

using emscripten::val;

namespace quarn::web {
namespace {

// Many chemicals, a few rows at a time so that the worker can tell its
// progress and stop between steps. The input is quarn-batch's: a header row
// naming the columns, then one chemical a row.
class Batch {
public:
    // text: the file's bytes (a Uint8Array), or its text.
    Batch(const val& text, const val& options) : text_(BytesOf(text)), reader_(text_) {
        validation_ = Messages();
        std::string field, problem;
        if (!Settings(options, settings_, field, problem)) {
            problem_ = field + ": " + problem;
            return;
        }
        std::vector<std::string> fields;
        if (!reader_.Next(fields)) {
            problem_ = reader_.error().empty() ? "the input is empty; it needs a header row with the column names"
                                               : reader_.error();
            return;
        }
        if (auto problem = batch::ReadInputHeader(fields, header_)) {
            problem_ = *problem;
            return;
        }
        settings_.absent = header_.absent;
        // As quarn-batch: an environment asked for names itself in a column
        // after ChemType; none (QUARN Standard by default) adds no column.
        named_ = !options["environment"].isUndefined() && !options["environment"].isNull();
        csv_ = batch::SummaryCsvHeader(false, false, false, named_);
        for (char ch : text_) totalLines_ += ch == '\n';
    }

    std::string problem() const { return problem_; }

    // Computes up to `rows` more rows; { done, rows, bytes, total }.
    val Step(int rows) {
        std::vector<std::string> fields;
        bool done = !problem_.empty();
        for (int n = 0; n < rows && !done; ++n) {
            if (!reader_.Next(fields)) {
                done = true;
                if (!reader_.error().empty()) problem_ = reader_.error();
                break;
            }
            ++rowNumber_;
            if (auto refusal = batch::TakeRowCells(fields, header_, row_)) {
                Refuse(row_.cells[0], *refusal);
                continue;
            }
            batch::RowResult result;
            batch::RowProblem problem;
            if (!batch::ComputeRow(row_, settings_, validation_, result, problem, rowNumber_)) {
                Refuse(row_.cells[0], problem.Text());
                continue;
            }
            batch::AppendSummaryCsvLine(csv_, result.model, nullptr, nullptr, nullptr, named_);
            ++computed_;
        }
        val out = val::object();
        out.set("done", done);
        out.set("rows", static_cast<double>(rowNumber_));
        out.set("computed", static_cast<double>(computed_));
        out.set("line", static_cast<double>(reader_.line()));
        out.set("lines", static_cast<double>(totalLines_));
        return out;
    }

    // quarn-batch's CSV output, as bytes, and its messages for the rows refused.
    val Csv() const { return Bytes(csv_); }
    val Refused() const { return Strings(refused_); }

private:
    void Refuse(const std::string& name, const std::string& why) {
        refused_.push_back(batch::RowMessage(rowNumber_, name, why));
    }

    std::string text_;
    CsvReader reader_;
    Validation validation_;
    batch::RowSettings settings_;
    std::string problem_;
    bool named_ = false;
    batch::InputHeader header_;
    batch::ChemicalRow row_;
    long rowNumber_ = 0;
    long computed_ = 0;
    long totalLines_ = 0;
    std::string csv_;
    std::vector<std::string> refused_;
};

}  // namespace
}  // namespace quarn::web

EMSCRIPTEN_BINDINGS(quarn_batch) {
    using quarn::web::Batch;
    emscripten::class_<Batch>("Batch")
        .constructor<val, val>()
        .function("problem", &Batch::problem)
        .function("step", &Batch::Step)
        .function("csv", &Batch::Csv)
        .function("refused", &Batch::Refused);
}
