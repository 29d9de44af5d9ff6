// Many chemicals for the page's workers: quarn-batch's input and CSV output,
// computed a few rows at a time. Several workers share one file: each reads
// all of it and computes every `shares`-th row from its `share`, so that the
// page puts the rows back in input order from where each row's output ends.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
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
    // text: the file's bytes (a Uint8Array), or its text; this worker
    // computes the rows n (counted from 0) with n % shares == share.
    Batch(const val& text, const val& options, int share, int shares)
        : text_(BytesOf(text)), reader_(text_), share_(share), shares_(shares) {
        if (shares_ < 1 || share_ < 0 || share_ >= shares_) {
            problem_ = "a worker's share of the rows is out of range";
            return;
        }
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
        ends_.push_back(static_cast<std::uint32_t>(csv_.size()));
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
            if ((rowNumber_ - 1) % shares_ != share_) continue;
            ++owned_;
            if (auto refusal = batch::TakeRowCells(fields, header_, row_)) {
                Refuse(row_.cells[0], *refusal);
                ends_.push_back(static_cast<std::uint32_t>(csv_.size()));
                continue;
            }
            batch::RowResult result;
            batch::RowProblem problem;
            if (!batch::ComputeRow(row_, settings_, validation_, result, problem, rowNumber_)) {
                Refuse(row_.cells[0], problem.Text());
                ends_.push_back(static_cast<std::uint32_t>(csv_.size()));
                continue;
            }
            batch::AppendSummaryCsvLine(csv_, result.model, nullptr, nullptr, nullptr, named_);
            ends_.push_back(static_cast<std::uint32_t>(csv_.size()));
            ++computed_;
        }
        val out = val::object();
        out.set("done", done);
        out.set("rows", static_cast<double>(rowNumber_));
        out.set("owned", static_cast<double>(owned_));
        out.set("computed", static_cast<double>(computed_));
        out.set("line", static_cast<double>(reader_.line()));
        out.set("lines", static_cast<double>(totalLines_));
        return out;
    }

    // quarn-batch's CSV output of this worker's rows, as bytes, and its
    // messages for the rows refused.
    val Csv() const { return Bytes(csv_); }
    val Refused() const { return Strings(refused_); }

    // Where each of this worker's rows ends in Csv() (a Uint32Array): the
    // header's end first, then one offset a row computed or refused, so
    // that a refused row's output is empty.
    val Ends() const { return val(emscripten::typed_memory_view(ends_.size(), ends_.data())).call<val>("slice"); }

    // The row numbers (from 1) of the messages in Refused().
    val RefusedRows() const {
        val rows = val::array();
        for (std::size_t i = 0; i < refusedRows_.size(); ++i) rows.set(i, static_cast<double>(refusedRows_[i]));
        return rows;
    }

private:
    void Refuse(const std::string& name, const std::string& why) {
        refused_.push_back(batch::RowMessage(rowNumber_, name, why));
        refusedRows_.push_back(rowNumber_);
    }

    std::string text_;
    CsvReader reader_;
    long share_ = 0;
    long shares_ = 1;
    Validation validation_;
    batch::RowSettings settings_;
    std::string problem_;
    bool named_ = false;
    batch::InputHeader header_;
    batch::ChemicalRow row_;
    long rowNumber_ = 0;
    long owned_ = 0;
    long computed_ = 0;
    long totalLines_ = 0;
    std::string csv_;
    std::vector<std::uint32_t> ends_;
    std::vector<std::string> refused_;
    std::vector<long> refusedRows_;
};

}  // namespace
}  // namespace quarn::web

EMSCRIPTEN_BINDINGS(quarn_batch) {
    using quarn::web::Batch;
    emscripten::class_<Batch>("Batch")
        .constructor<val, val, int, int>()
        .function("problem", &Batch::problem)
        .function("step", &Batch::Step)
        .function("csv", &Batch::Csv)
        .function("refused", &Batch::Refused)
        .function("ends", &Batch::Ends)
        .function("refusedRows", &Batch::RefusedRows);
}
