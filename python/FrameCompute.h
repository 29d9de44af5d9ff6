// A table of chemicals, held column by column as a data frame holds it,
// checked and computed through the batch pipeline: the same rules, the same
// numbers and the same refusals as the batch tool, without text files in
// between. No Python here: the module's bindings hand in plain arrays, and
// the work runs without the interpreter's lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/batch/RowCompute.h"
#include "core/batch/SummaryColumns.h"

namespace quarn::python {

struct FrameInput {
    std::size_t rows = 0;
    std::vector<std::string> names;  // ChemName of each row
    // The number columns in table order (index 0, the name, unused), each
    // `rows` doubles long; null for a column the frame lacks. A not-a-number
    // is an empty cell.
    std::array<const double*, kChemicalColumns.size()> numbers{};
};

// Where the results go; arrays of `rows` elements, filled for every row
// computed and left as they are for the others.
struct FrameOutput {
    std::int16_t* type = nullptr;                                     // ChemType
    std::array<float*, batch::kSummaryNumbers> summary{};             // the summary's number columns
    std::array<double*, kScreeningFieldCount> screening{};            // with screening
    std::vector<double*> uncertainty;                                 // with uncertainty samples: UncertaintyFields
    std::array<double*, kCharacteristicTimeFieldCount> timeCourse{};  // with the time course: the total's times
};

struct FrameFailure {
    std::size_t row;  // position in the frame
    batch::RowProblem problem;
};

// Computes every row on every core; row i (from 0) is row firstRow + i of a
// run, which keys its uncertainty sampling. With stopAtFirst, the run stops soon
// after the first failed row in frame order and only that failure is kept;
// otherwise every failure is returned, in frame order.
std::vector<FrameFailure> ComputeFrame(const FrameInput& input, const batch::RowSettings& settings,
                                       const FrameOutput& output, bool stopAtFirst, long firstRow = 1);

// One row (the first of `input`) as the batch tool's JSON line, without its
// line end. False when the row fails; `problem` then says why.
bool ComputeRecordJson(const FrameInput& input, const batch::RowSettings& settings, std::string& json,
                       batch::RowProblem& problem);

// A row of the frame as the texts of its cells: a number in the shortest
// form that reads back as the same double, an empty cell for a
// not-a-number or an absent column.
batch::ChemicalRow RowTexts(const FrameInput& input, std::size_t row);

}  // namespace quarn::python
