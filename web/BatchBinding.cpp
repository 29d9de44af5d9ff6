// Many chemicals for the page's workers: quarn-batch's input and CSV output,
// computed a few rows at a time. Several workers share one file, each one
// stretch of it: the bytes after the header are cut into equal parts, and a
// worker computes the records that begin in its part. Every worker passes
// over the records before its part with the same reader, so all of them cut
// at the same records, and their outputs put end to end in part order are
// quarn-batch's output of the whole file.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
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

// Records passed over in one step for each row a step may compute: passing
// over costs a small part of computing.
constexpr long kSkippedPerRow = 32;

// Many chemicals, a few rows at a time so that the worker can tell its
// progress and stop between steps. The input is quarn-batch's: a header row
// naming the columns, then one chemical a row.
class Batch {
public:
    // size: the file's length in bytes, which Fill() copies in piece by
    // piece before Start(); this worker computes the records that begin in
    // part `share` (from 0) of `shares`. Part 0 writes the CSV's header row.
    Batch(double size, const val& options, int share, int shares) : share_(share), shares_(shares) {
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
        named_ = !options["environment"].isUndefined() && !options["environment"].isNull();
        // Left uninitialised: memory is slow to touch the first time, and
        // Fill() writes every byte.
        try {
            if (!(size >= 0 && size < static_cast<double>(std::numeric_limits<std::size_t>::max())))
                throw std::bad_alloc();
            size_ = static_cast<std::size_t>(size);
            text_.reset(new char[size_]);
        } catch (const std::bad_alloc&) {
            size_ = 0;
            problem_ = "the file is too large to be read in this page";
        }
    }

    // Copies `bytes` (a Uint8Array) into the file's text at `at`; false when
    // they go beyond the size given.
    bool Fill(double at, const val& bytes) {
        const auto n = bytes["length"].as<std::size_t>();
        if (!(at >= 0 && at <= static_cast<double>(size_)) || n > size_ - static_cast<std::size_t>(at)) return false;
        const auto from = static_cast<std::size_t>(at);
        val(emscripten::typed_memory_view(n, reinterpret_cast<std::uint8_t*>(text_.get() + from)))
            .call<void>("set", bytes);
        filled_ = std::max(filled_, from + n);
        return true;
    }

    // Reads the header row once the text is in, and finds this worker's part.
    void Start() {
        reader_.emplace(std::string_view(text_.get(), filled_));
        if (!problem_.empty()) return;
        std::vector<std::string> fields;
        if (!reader_->Next(fields)) {
            problem_ = reader_->error().empty() ? "the input is empty; it needs a header row with the column names"
                                                : reader_->error();
            return;
        }
        if (auto problem = batch::ReadInputHeader(fields, header_)) {
            problem_ = *problem;
            return;
        }
        settings_.absent = header_.absent;
        // As quarn-batch: an environment asked for names itself in a column
        // after ChemType; none (QUARN Standard by default) adds no column.
        if (share_ == 0) csv_ = batch::SummaryCsvHeader(false, false, false, named_);
        // The part's bounds, in 64 bits: a size times the number of parts
        // may not fit in wasm's 32-bit size_t.
        const std::uint64_t rows = reader_->position();
        const std::uint64_t size = filled_ - rows;
        begin_ = static_cast<std::size_t>(rows + size * share_ / shares_);
        end_ = static_cast<std::size_t>(rows + size * (share_ + 1) / shares_);
    }

    std::string problem() const { return problem_; }

    // Computes up to `rows` more rows of this worker's part, after passing
    // over up to kSkippedPerRow times as many records before it;
    // { done, rows, owned, computed, at, size, csv }: `rows` counts every
    // record read or passed over so far, `at` and `size` the bytes of the
    // part done and in all, `csv` is the output written by this step.
    val Step(int rows) {
        std::vector<std::string> fields;
        bool done = !problem_.empty() || !reader_;
        for (long n = 0; !done && reader_->position() < begin_ && n < rows * kSkippedPerRow; ++n) {
            if (reader_->Skip()) {
                ++rowNumber_;
            } else {
                done = true;
                problem_ = reader_->error();
            }
        }
        for (int n = 0; n < rows && !done && reader_->position() >= begin_; ++n) {
            if (reader_->position() >= end_ || !reader_->Next(fields)) {
                done = true;
                problem_ = reader_->error();
                break;
            }
            ++rowNumber_;
            ++owned_;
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
        const std::size_t at = reader_ ? std::min(std::max(reader_->position(), begin_), end_) : end_;
        val out = val::object();
        out.set("done", done);
        out.set("rows", static_cast<double>(rowNumber_));
        out.set("owned", static_cast<double>(owned_));
        out.set("computed", static_cast<double>(computed_));
        out.set("at", static_cast<double>(done ? end_ - begin_ : at - begin_));
        out.set("size", static_cast<double>(end_ - begin_));
        // The output leaves wasm's memory step by step, which keeps that
        // memory as small as one step's output.
        out.set("csv", Bytes(csv_));
        csv_.clear();
        return out;
    }

    // quarn-batch's messages for the rows of this part refused.
    val Refused() const { return Strings(refused_); }

private:
    void Refuse(const std::string& name, const std::string& why) {
        refused_.push_back(batch::RowMessage(rowNumber_, name, why));
    }

    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
    std::size_t filled_ = 0;
    std::optional<CsvReader> reader_;
    long share_ = 0;
    long shares_ = 1;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    Validation validation_;
    batch::RowSettings settings_;
    std::string problem_;
    bool named_ = false;
    batch::InputHeader header_;
    batch::ChemicalRow row_;
    long rowNumber_ = 0;
    long owned_ = 0;
    long computed_ = 0;
    std::string csv_;
    std::vector<std::string> refused_;
};

}  // namespace
}  // namespace quarn::web

EMSCRIPTEN_BINDINGS(quarn_batch) {
    using quarn::web::Batch;
    emscripten::class_<Batch>("Batch")
        .constructor<double, val, int, int>()
        .function("fill", &Batch::Fill)
        .function("start", &Batch::Start)
        .function("problem", &Batch::problem)
        .function("step", &Batch::Step)
        .function("refused", &Batch::Refused);
}
