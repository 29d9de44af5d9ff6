// One chemical's model as one line of JSON, written straight into a text
// without building a document: every record under its name, every field in
// declaration order.
#pragma once

#include <string>

#include "core/dynamics/TimeCourse.h"
#include "core/engine/Model.h"
#include "core/screening/Screening.h"
#include "core/uncertainty/Uncertainty.h"

namespace quarn::batch {

// Appends the object and a line end to `out`. Numbers are written in the
// shortest form that reads back as the same float, with a decimal point or
// an exponent (1000.0, 0.0001, 1e+11); an infinite or not-a-number value as
// null. Texts are escaped as JSON needs, and a byte that is not part of valid
// UTF-8 is written as U+FFFD. With `screening`, a last record "Screening"
// holds its results, as the shortest text that reads back as the same double.
// With `timeCourse`, a record "TimeCourse" holds the characteristic
// times (h) of the total (Rise50_h, Rise95_h, Clear50_h, Clear95_h) and an
// object of the same four for each compartment ("Air", "Water", "Soil",
// "Sediment"); a time that is not applicable (a compartment that receives
// no chemical) is null.
// With `asGiven` (the chemical as stored, when the environment's temperature
// re-expressed it), a record "ChemicalAsGiven" right after "Chemical", which
// is the chemical as the model used it.
// With `uncertainty`, two last records: "Uncertainty" holds the run's
// counts, the inputs with their values and factors, and every statistic of
// each output; "Sensitivity" holds for each output the coefficient and the
// share of variance of each input, with the redraw and fault counts.
void AppendJsonLine(std::string& out, const Model& m, const ScreeningResult* screening = nullptr,
                    const CharacteristicTimesResult* timeCourse = nullptr,
                    const UncertaintyResult* uncertainty = nullptr, const Chemical* asGiven = nullptr);

// The parts, for the tests.
void AppendJsonNumber(std::string& out, float v);
void AppendJsonString(std::string& out, const std::string& text);

}  // namespace quarn::batch
