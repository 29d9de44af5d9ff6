// The file "Save Results…" of the uncertainty window writes: every statistic,
// sensitivity coefficient and share of variance of one run, as UTF-8 text a
// spreadsheet opens. Three tables one after another, each with its heading
// row, a blank line between them:
//   the run      Chemical, Samples, Seed, Samples used, Samples faulted,
//                Draws redrawn (one name,value line each);
//   the inputs   Input, Description, Value, Cf;
//   the outputs  Output, Description, Unit, Value, Mean, P2.5, P5, P50, P95,
//                P97.5, Cf_out, Cf_out analytic, then "S <input>" and
//                "Share <input>" for every input in the order of the inputs.
// Numbers are written with a point and as many digits as read back to the
// same double; a value that is not defined (NaN) is an empty cell. A text
// holding a comma, a double quote or a line break is quoted, inner quotes
// doubled. The file starts with the UTF-8 byte order mark, by which
// spreadsheet programs tell UTF-8 ("µ", "³") from an 8-bit code page, and its
// lines end in CR LF, like the results file.
#pragma once

#include <cstdint>
#include <string>

#include "core/uncertainty/Uncertainty.h"

namespace quarn {

std::string UncertaintyCsvText(const UncertaintyResult& result, const std::string& chemName, std::uint64_t seed);

}  // namespace quarn
