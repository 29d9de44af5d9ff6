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
constexpr std::int64_t kSkippedPerRow = 32;

// Many chemicals, a few rows at a time so that the worker can tell its
// progress and stop between steps. The input is quarn-batch's: a header row
// naming the columns, then one chemical a row. The file is read as it comes:
// its pieces are appended while the rows that have all come are computed.
class Batch {
public:
    // size: the file's length in bytes; this worker computes the records
    // that begin in part `share` (from 0) of `shares`. Part 0 writes the
    // CSV's header row.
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
        // As quarn-batch: an environment asked for names itself in a column
        // after ChemType; none (QUARN Standard by default) adds no column.
        named_ = !options["environment"].isUndefined() && !options["environment"].isNull();
        // Left uninitialised: memory is slow to touch the first time, and
        // Append() writes every byte.
        try {
            if (!(size >= 0 && size < static_cast<double>(std::numeric_limits<std::size_t>::max())))
                throw std::bad_alloc();
            size_ = static_cast<std::size_t>(size);
            text_.reset(new char[size_]);
        } catch (const std::bad_alloc&) {
            size_ = 0;
            problem_ = "the file is too large to be read in this page";
        }
        reader_.Extend({}, false);
    }

    // Appends the next piece of the file (a Uint8Array); false when it goes
    // beyond the size given.
    bool Append(const val& bytes) {
        const auto n = bytes["length"].as<std::size_t>();
        if (n > size_ - filled_) return false;
        val(emscripten::typed_memory_view(n, reinterpret_cast<std::uint8_t*>(text_.get() + filled_)))
            .call<void>("set", bytes);
        filled_ += n;
        reader_.Extend(std::string_view(text_.get(), filled_), false);
        return true;
    }

    // All of the file has come.
    void Finish() { reader_.Extend(std::string_view(text_.get(), filled_), true); }

    std::string problem() const { return problem_; }

    // Computes up to `rows` more rows of this worker's part, after passing
    // over up to kSkippedPerRow times as many records before it, as far as
    // the file has come; { done, waiting, rows, owned, computed, at, size,
    // csv }: `waiting` when the step stopped for more of the file, `rows`
    // counts every record read or passed over so far, `at` and `size` the
    // bytes of the part done and in all, `csv` is the output of this step.
    val Step(int rows) {
        std::vector<std::string> fields;
        bool done = !problem_.empty();
        bool waiting = false;
        // Stops the step when the next record has not all come, or ends the
        // run at the end of the file or on a malformed record.
        const auto stop = [&] {
            if (reader_.waiting()) {
                waiting = true;
            } else {
                done = true;
                problem_ = reader_.error();
            }
        };
        if (!done && !started_) {
            if (reader_.Next(fields)) {
                Begin(fields);
                done = !problem_.empty();
            } else if (reader_.waiting()) {
                waiting = true;
            } else {
                done = true;
                problem_ = reader_.error().empty() ? "the input is empty; it needs a header row with the column names"
                                                   : reader_.error();
            }
        }
        for (std::int64_t n = 0; !done && !waiting && reader_.position() < begin_ && n < rows * kSkippedPerRow; ++n) {
            if (reader_.Skip()) {
                ++rowNumber_;
            } else {
                stop();
            }
        }
        for (int n = 0; n < rows && !done && !waiting && reader_.position() >= begin_; ++n) {
            if (reader_.position() >= end_) {
                done = true;
                break;
            }
            if (!reader_.Next(fields)) {
                stop();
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
        const std::size_t at = done ? end_ : std::min(std::max(reader_.position(), begin_), end_);
        val out = val::object();
        out.set("done", done);
        out.set("waiting", waiting);
        out.set("rows", static_cast<double>(rowNumber_));
        out.set("owned", static_cast<double>(owned_));
        out.set("computed", static_cast<double>(computed_));
        out.set("at", static_cast<double>(at - begin_));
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
    // Takes the header row and finds this worker's part of the file.
    void Begin(const std::vector<std::string>& fields) {
        started_ = true;
        if (auto problem = batch::ReadInputHeader(fields, header_)) {
            problem_ = *problem;
            return;
        }
        settings_.absent = header_.absent;
        if (share_ == 0) csv_ = batch::SummaryCsvHeader(false, false, false, named_);
        // The part's bounds, in 64 bits: a size times the number of parts
        // may not fit in wasm's 32-bit size_t.
        const std::uint64_t rows = reader_.position();
        const std::uint64_t size = size_ - rows;
        begin_ = static_cast<std::size_t>(rows + size * share_ / shares_);
        end_ = static_cast<std::size_t>(rows + size * (share_ + 1) / shares_);
    }

    void Refuse(const std::string& name, const std::string& why) {
        refused_.push_back(batch::RowMessage(rowNumber_, name, why));
    }

    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
    std::size_t filled_ = 0;
    CsvReader reader_{std::string_view()};
    bool started_ = false;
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
        .function("append", &Batch::Append)
        .function("finish", &Batch::Finish)
        .function("problem", &Batch::problem)
        .function("step", &Batch::Step)
        .function("refused", &Batch::Refused);
}
