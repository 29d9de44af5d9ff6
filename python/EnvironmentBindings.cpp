/*
 * Carries environments between Python and the C++ core. Values coming in pass through InputsOf,
 * which lays them over the standard environment, and then through CheckEnvironment; values going
 * out pass through ValuesOf. EnvironmentOf prepares the environment for a computation, while the
 * functions added to the module list the parameters, check a set of values and read the
 * environments stored in a database.
 */
#include "python/EnvironmentBindings.h"

#include <pybind11/stl.h>

#include <QCoreApplication>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/environment/EnvironmentRules.h"
#include "core/environment/EnvironmentTable.h"
#include "core/environment/Temperature.h"
#include "core/store/EnvironmentStore.h"
#include "python/DatabaseTable.h"

namespace py = pybind11;

namespace quarn::python {
namespace {

// Unknown rule names, unknown parameters and empty values for parameters that need one raise
// ValueError here. Whether the values are acceptable is not tested; the callers run
// CheckEnvironment on the result.
EnvironmentInputs InputsOf(const std::string& name, const std::string& notes,
                           const std::map<std::string, std::optional<double>>& values, const std::string& rule) {
    // Starting from the standard values means a parameter the caller leaves out keeps its standard
    // value.
    EnvironmentInputs inputs = StandardEnvironmentInputs();
    inputs.EnvName = name;
    inputs.Notes = notes;
    const auto named = HalfLifeTemperatureRuleFromName(rule);
    if (!named) throw py::value_error(std::string(kHalfLifeRuleField) + " must be Q10, REACH or None, not " + rule);
    inputs.HalfLifeRule = *named;
    for (const auto& [key, value] : values) {
        const EnvironmentParameter* p = FindEnvironmentParameter(key);
        if (!p) throw py::value_error(key + " is not a parameter of an environment");
        // None is a real setting for an optional parameter: it empties the value, which differs
        // from leaving the key out.
        if (!value && !p->optionalValue) throw py::value_error("the value of " + std::string(p->name) + " is empty");
        // Python's double is narrowed to single precision here, so a value read back may differ in
        // its last digits: 0.1 comes back as about 0.100000001.
        SetParameterValue(inputs, *p, value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt);
    }
    return inputs;
}

// Each parameter gets a key, with None for an empty one, so the dictionary has the shape InputsOf
// accepts.
py::dict ValuesOf(const EnvironmentInputs& inputs) {
    py::dict values;
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        const std::optional<float> value = ParameterValue(inputs, p);
        values[p.name] = value ? py::object(py::float_(*value)) : py::object(py::none());
    }
    return values;
}

}  // namespace

// A null result stands for the standard environment.
std::shared_ptr<const batch::RowEnvironment> EnvironmentOf(const py::object& environment) {
    if (environment.is_none()) return nullptr;
    // The tuple must have exactly these four items in this order; the cast refuses a shorter or
    // longer one.
    const auto [name, notes, values, rule] =
        environment
            .cast<std::tuple<std::string, std::string, std::map<std::string, std::optional<double>>, std::string>>();
    EnvironmentInputs inputs = InputsOf(name, notes, values, rule);
    // A computation cannot go on with a broken rule, so it is raised here, whereas
    // check_environment returns it as a value.
    if (const auto problem = CheckEnvironment(inputs)) throw py::value_error(problem->message);
    return batch::MakeRowEnvironment(std::move(inputs));
}

void AddEnvironmentBindings(py::module_& m) {
    m.def("environment_parameters", [] {
        // (name, unit, group, description, the Standard's value or None)
        std::vector<py::tuple> rows;
        for (const EnvironmentParameter& p : EnvironmentParameters()) {
            const std::optional<float> standard = StandardValue(p);
            rows.push_back(py::make_tuple(p.name, p.unit, p.group, p.description,
                                          standard ? py::object(py::float_(*standard)) : py::object(py::none())));
        }
        return rows;
    });
    m.attr("STANDARD_ENVIRONMENT") = std::string(kStandardEnvironmentName);
    // None, or (parameter, message) of the first broken rule.
    m.def(
        "check_environment",
        [](const std::string& name, const std::string& notes,
           const std::map<std::string, std::optional<double>>& values, const std::string& rule) -> py::object {
            // InputsOf may still raise ValueError, so a misspelt parameter is an exception and not
            // a returned pair.
            const EnvironmentInputs inputs = InputsOf(name, notes, values, rule);
            if (const auto problem = CheckEnvironment(inputs))
                return py::make_tuple(problem->parameter, problem->message);
            return py::none();
        },
        py::arg("name"), py::arg("notes"), py::arg("values"), py::arg("rule") = "Q10");
    // ([(name, notes, read_only, problem, {parameter: value or None}), ...], the store's reason or "").
    m.def(
        "read_environments",
        [](const std::string& path) {
            // The store needs the Qt application object before it opens the database.
            EnsureQtApplication();
            std::vector<StoredEnvironment> all;
            StoreStatus status;
            {
                // Other Python threads may run while the database is read. Nothing inside this
                // block may touch a Python object; the rows are built after its end, when the lock
                // is held again.
                py::gil_scoped_release release;
                status = EnvironmentStore(QString::fromStdString(path), ChemicalStore::kDefaultBusyTimeoutMs,
                                          StoreAccess::ReadOnly)
                             .List(all);
            }
            py::list rows;
            for (const StoredEnvironment& e : all) {
                // The name of the half-life rule follows the values as the sixth item.
                rows.append(py::make_tuple(e.inputs.EnvName, e.inputs.Notes, e.readOnly, e.problem, ValuesOf(e.inputs),
                                           std::string(HalfLifeTemperatureRuleName(e.inputs.HalfLifeRule))));
            }
            // The rows and the reason travel together, so a failed read is reported in the second
            // item and raises nothing; callers have to look at it.
            return py::make_tuple(rows, status.ok ? std::string() : status.reason.toStdString());
        },
        py::arg("path"));
}

}  // namespace quarn::python
