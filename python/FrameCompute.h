// A table of chemicals, held column by column as a data frame holds it,
// checked and computed through the batch pipeline: the same rules, the same
// numbers and the same refusals as the batch tool, without text files in
// between. No Python here: the module's bindings hand in plain arrays, and
// the work runs without the interpreter's lock.
#pragma once

#include <array>
#include <atomic>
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
    // The row's own emissions (kg/h), indexed like batch::kEmissionColumns,
    // each `rows` doubles long; null for a column the frame lacks. A
    // not-a-number is an empty cell: the run's emission.
    std::array<const double*, batch::kEmissionColumns.size()> emissions{};
};

struct FrameSensitivity;

// Where the results go; arrays of `rows` elements, filled for every row
// computed and left as they are for the others.
struct FrameOutput {
    std::int16_t* type = nullptr;                           // ChemType
    std::array<float*, batch::kSummaryNumbers> summary{};   // the summary's number columns
    std::array<double*, kScreeningFieldCount> screening{};  // with screening
    // With uncertainty samples, kUncertaintyStatistics columns per output
    // (UncertainOutputNames) in the order of UncertaintyStatisticNames, then
    // the samples used, faulted and redrawn.
    std::vector<double*> uncertainty;
    std::array<double*, kCharacteristicTimeFieldCount> timeCourse{};  // with the time course: the total's times
    // When set (with uncertainty samples): every row's coefficients, in frame order.
    std::vector<FrameSensitivity>* sensitivity = nullptr;
};

// The statistics of each output of the uncertainty that a frame can hold,
// named as their column suffixes.
inline constexpr std::size_t kUncertaintyStatistics = 8;
inline constexpr std::array<const char*, kUncertaintyStatistics> kUncertaintyStatisticNames = {
    "Mean", "P2.5", "P5", "P50", "P95", "P97.5", "Cf", "CfAnalytic"};
// The counts after the statistics.
inline constexpr std::array<const char*, 3> kUncertaintyCountNames = {"Uncertainty_Used", "Uncertainty_Faulted",
                                                                      "Uncertainty_Redrawn"};

// One sensitivity coefficient of one row: d ln(output) / d ln(input) at the
// entered values, the input's share of the output's variance and its factor.
struct FrameSensitivity {
    std::size_t row;     // position in the frame
    std::size_t output;  // index into UncertainOutputNames
    std::string input;   // the input's name
    double s, share, cf;
};

struct FrameFailure {
    std::size_t row;  // position in the frame
    batch::RowProblem problem;
};

// Computes every row on every core; row i (from 0) is row firstRow + i of a
// run, which keys its uncertainty sampling. With stopAtFirst, the run stops soon
// after the first failed row in frame order and only that failure is kept;
// otherwise every failure is returned, in frame order. When `cancel` turns
// true, no new row is begun and the uncertainty sampling of a row stops at
// its next block: what was computed is then incomplete.
std::vector<FrameFailure> ComputeFrame(const FrameInput& input, const batch::RowSettings& settings,
                                       const FrameOutput& output, bool stopAtFirst, long firstRow = 1,
                                       const std::atomic<bool>* cancel = nullptr);

// One row (the first of `input`) as the batch tool's JSON line, without its
// line end. False when the row fails; `problem` then says why.
bool ComputeRecordJson(const FrameInput& input, const batch::RowSettings& settings, std::string& json,
                       batch::RowProblem& problem);

// The time course of one row (the first of `input`) under its Level III
// emissions: at `points` times (at least kTimeCourseMinPoints) and the stop.
// False when the row fails or the scenario cannot be computed; `problem`
// then says why.
bool ComputeSeries(const FrameInput& input, const batch::RowSettings& settings, const TimeCourseScenario& scenario,
                   int points, TimeCourseSeries& series, batch::RowProblem& problem);

// A row of the frame as the texts of its cells: a number in the shortest
// form that reads back as the same double, an empty cell for a
// not-a-number or an absent column.
batch::ChemicalRow RowTexts(const FrameInput& input, std::size_t row);

}  // namespace quarn::python
