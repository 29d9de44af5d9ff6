// An environment as a file: comma-separated, the header "Parameter,Value",
// then one row per parameter by the names of the table, a row EnvName giving
// the name and an optional row Notes. A parameter left out takes the
// Standard's value.
#pragma once

#include <string>
#include <string_view>

#include "core/engine/EnvironmentInputs.h"

namespace quarn {

struct EnvironmentFileResult {
    bool ok = false;
    EnvironmentInputs inputs;  // the environment read, when ok
    std::string error;         // what is wrong, naming the line or the rule, when not ok
};

// Reads an environment from the text of a file. An unknown or repeated name,
// an empty or non-numeric value, a row without exactly two cells or a
// missing EnvName row is an error naming the line; then the rules of
// CheckEnvironment judge the whole. The Level III soil and sediment depths
// alone may be empty: they are then derived from the Level I/II depths.
EnvironmentFileResult ParseEnvironmentCsv(std::string_view text);

// Reads the file at `path` (UTF-8), as ParseEnvironmentCsv.
EnvironmentFileResult ReadEnvironmentFile(const std::string& path);

// The text of the file: the header, EnvName, Notes, then every parameter in
// table order, each value the shortest text that reads back as the same
// single-precision number; a Level III depth not given is an empty cell.
std::string EnvironmentCsvText(const EnvironmentInputs& inputs);

// Writes EnvironmentCsvText to `path` through a temporary file renamed into
// place, so a failed write never leaves half a file. False with `error` set
// when it cannot.
bool WriteEnvironmentFile(const std::string& path, const EnvironmentInputs& inputs, std::string& error);

}  // namespace quarn
