// The rules an environment must keep before anything is computed or saved.
// One routine judges a typed value, a file, a database row and a Python dict
// alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/EnvironmentInputs.h"
#include "core/environment/EnvironmentTable.h"

namespace quarn {

// The first broken rule: the parameter to mark, and a message that names the
// parameter and the rule ("VolFrac_Fish must be at least 0 and below 0.01;
// it is 0.02.").
struct EnvironmentProblem {
    std::string parameter;  // a parameter's name, or kEnvNameField
    std::string message;
};

// The first rule `inputs` breaks, parameters in table order, then the rules
// between parameters; empty when it keeps them all. A blank name breaks a
// rule too.
std::optional<EnvironmentProblem> CheckEnvironment(const EnvironmentInputs& inputs);

// One parameter's own rule for one value (what an editor checks as the user
// leaves a box); empty when it keeps it.
std::optional<EnvironmentProblem> CheckEnvironmentValue(const EnvironmentParameter& parameter, float value);

// Environment names are the same when they differ only in letter case and
// leading or trailing blanks.
bool SameEnvironmentName(std::string_view a, std::string_view b);

// The name without leading and trailing blanks.
std::string TrimmedEnvironmentName(std::string_view name);

// A value as the files and messages write it: the shortest text that reads
// back as the same single-precision value.
std::string EnvironmentValueText(float value);

}  // namespace quarn
