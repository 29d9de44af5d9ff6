// The one-row-per-chemical summary of a batch run: its columns and the
// numbers of one computed chemical. The batch tool writes it as CSV; the
// Python module fills number columns of a table with the same numbers.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch/RowCompute.h"

namespace quarn::batch {

// After ChemName and ChemType: the fugacities (Pa), percentages, Level III
// amounts (kg) and residence times (h), every one a single-precision number.
inline constexpr std::size_t kSummaryNumbers = 33;
extern const std::array<std::string_view, kSummaryNumbers> kSummaryNumberColumns;

// The summary's numbers of a computed model, in column order.
std::array<float, kSummaryNumbers> SummaryNumbers(const Model& m);

// Every column of a run's summary, in order: ChemName, ChemType, the number
// columns and those of the options asked for (as SummaryCsvHeader below).
std::vector<std::string> SummaryColumnNames(bool screening, bool timeCourse = false, bool uncertainty = false,
                                            bool environment = false);

// The numbers of a row after ChemName and ChemType, in column order, as the
// CSV line shows them: each the value of the shortest text that reads back as
// the stored single- or double-precision number, NaN where the cell is empty.
// A spreadsheet of them holds the same numbers as the CSV file.
void SummaryRowValues(std::vector<double>& values, const Model& m, const ScreeningResult* screening,
                      const CharacteristicTimesResult* timeCourse = nullptr,
                      const UncertaintyResult* uncertainty = nullptr);

// The CSV header line (with its line end): ChemName, ChemType, the number
// columns, with `screening` the screening fields, with `timeCourse` the
// characteristic times of the total (Rise50_h, Rise95_h, Clear50_h,
// Clear95_h), and with `uncertainty` the uncertainty fields (of the
// screening's outputs too with `screening`). With `environment`, a column
// Environment after ChemType: the name of the environment of the row.
std::string SummaryCsvHeader(bool screening, bool timeCourse = false, bool uncertainty = false,
                             bool environment = false);

// Appends a computed row as a CSV line: numbers in the shortest form that
// reads back as the same value; with `screening`, its fields after the
// others, with `timeCourse` the total's characteristic times after those,
// and with `uncertainty` its fields last (a statistic that has no value, such
// as the Cf of an output whose P2.5 is 0, is an empty cell). With
// `environment`, the model's environment name after the chemical type.
void AppendSummaryCsvLine(std::string& line, const Model& m, const ScreeningResult* screening,
                          const CharacteristicTimesResult* timeCourse = nullptr,
                          const UncertaintyResult* uncertainty = nullptr, bool environment = false);

}  // namespace quarn::batch
