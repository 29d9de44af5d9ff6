// The environments in the Python module: the parameters of the one table,
// their rules, the environments of a database, and the environment a call
// computes in. The package's quarn/_environment.py stands on these.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "core/batch/RowCompute.h"

namespace quarn::python {

// The environment of a call: None for QUARN Standard, or a tuple (name,
// notes, {parameter: value or None}) with a value for every parameter the
// caller gives (the others are the Standard's). A broken rule raises
// ValueError with the rule's message.
std::shared_ptr<const batch::RowEnvironment> EnvironmentOf(const pybind11::object& environment);

// Adds environment_parameters, check_environment and read_environments.
void AddEnvironmentBindings(pybind11::module_& m);

}  // namespace quarn::python
