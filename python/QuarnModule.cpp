// The extension module quarn._quarn: the few entry points the Python package
// builds its tables on. Tables come in and go out as numpy arrays, one per
// column; every computation runs without the interpreter's lock.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/batch/RowCompute.h"
#include "core/batch/SummaryColumns.h"
#include "core/dynamics/TimeCourse.h"
#include "core/screening/Screening.h"
#include "core/store/ChemicalColumns.h"
#include "core/uncertainty/Uncertainty.h"
#include "python/DatabaseTable.h"
#include "python/EnvironmentBindings.h"
#include "python/FrameCompute.h"

namespace py = pybind11;

namespace quarn::python {
namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The names of a column of any objects: a text as it is, nothing (None or a
// not-a-number) as an empty cell, anything else as its str().
std::vector<std::string> NamesOf(const py::sequence& names) {
    std::vector<std::string> out;
    out.reserve(py::len(names));
    for (const py::handle item : names) {
        if (item.is_none()) {
            out.emplace_back();
        } else if (py::isinstance<py::str>(item)) {
            out.push_back(item.cast<std::string>());
        } else if (py::isinstance<py::float_>(item) && std::isnan(item.cast<double>())) {
            out.emplace_back();
        } else {
            out.push_back(py::str(item).cast<std::string>());
        }
    }
    return out;
}

// The input of a frame: its names and its number columns (None for a column
// it lacks), every column as long as the names.
struct BoundInput {
    FrameInput input;
    std::vector<Doubles> keep;  // holds the arrays the pointers point into
};

BoundInput BindInput(const py::sequence& names, const py::list& numbers) {
    if (py::len(numbers) != kChemicalColumns.size())
        throw py::value_error(std::to_string(kChemicalColumns.size()) + " columns expected");
    BoundInput b;
    b.input.names = NamesOf(names);
    b.input.rows = b.input.names.size();
    for (std::size_t c = 1; c < kChemicalColumns.size(); ++c) {
        py::handle column = numbers[c];
        if (column.is_none()) continue;
        Doubles array = Doubles::ensure(column);
        if (!array || array.ndim() != 1 || static_cast<std::size_t>(array.shape(0)) != b.input.rows) {
            throw py::value_error("column " + std::string(kChemicalColumns[c]) + ": one number per row expected");
        }
        b.input.numbers[c] = array.data();
        b.keep.push_back(std::move(array));
    }
    return b;
}

batch::RowSettings Settings(const std::array<std::string, 4>& emissions, bool screening, const FrameInput& input) {
    batch::RowSettings settings;
    // A row whose type needs a column the frame lacks is refused, naming it.
    for (std::size_t c = 1; c < input.numbers.size(); ++c) settings.absent[c] = input.numbers[c] == nullptr;
    if (auto problem = batch::CheckEmissionTexts(emissions, settings.emissions)) {
        throw py::value_error(*problem);
    }
    settings.screening = screening;
    return settings;
}

// (types, summary numbers (rows x 33), screening (rows x 8) or None,
//  uncertainty (rows x its fields) or None, the total's characteristic times
//  (rows x 4) or None, [(position, field, what), ...]).
// Rows that failed keep type 0 and not-a-number results. With samples > 0,
// also the uncertainty, each row keyed by its number firstRow + position.
py::tuple Compute(const py::sequence& names, const py::list& numbers, const std::array<std::string, 4>& emissions,
                  bool screening, bool stopAtFirst, long samples, std::uint64_t seed,
                  const std::vector<std::pair<std::string, double>>& cf, long firstRow, bool timeCourse,
                  const py::object& environment) {
    BoundInput bound = BindInput(names, numbers);
    batch::RowSettings settings = Settings(emissions, screening, bound.input);
    settings.environment = EnvironmentOf(environment);
    settings.uncertaintySamples = samples;
    settings.uncertaintySeed = seed;
    settings.uncertaintyCf = cf;
    // The total's characteristic times only, as the batch tool's CSV summary.
    settings.timeCourse = timeCourse;
    settings.timeCourseCompartments = false;
    const auto rows = static_cast<py::ssize_t>(bound.input.rows);
    py::array_t<std::int16_t> types(rows);
    py::array_t<float, py::array::f_style> summary({rows, static_cast<py::ssize_t>(batch::kSummaryNumbers)});
    std::optional<py::array_t<double, py::array::f_style>> screened;
    FrameOutput output;
    output.type = types.mutable_data();
    std::fill_n(output.type, rows, std::int16_t{0});
    float* s = summary.mutable_data();
    std::fill_n(s, rows * static_cast<py::ssize_t>(batch::kSummaryNumbers), std::nanf(""));
    for (std::size_t c = 0; c < batch::kSummaryNumbers; ++c) output.summary[c] = s + c * bound.input.rows;
    if (screening) {
        screened.emplace(std::vector<py::ssize_t>{rows, static_cast<py::ssize_t>(kScreeningFieldCount)});
        double* d = screened->mutable_data();
        std::fill_n(d, rows * kScreeningFieldCount, std::nan(""));
        for (std::size_t c = 0; c < kScreeningFieldCount; ++c) output.screening[c] = d + c * bound.input.rows;
    }
    std::optional<py::array_t<double, py::array::f_style>> uncertain;
    if (samples > 0) {
        const std::size_t fields = UncertaintyFields({}, screening).size();
        uncertain.emplace(std::vector<py::ssize_t>{rows, static_cast<py::ssize_t>(fields)});
        double* d = uncertain->mutable_data();
        std::fill_n(d, rows * static_cast<py::ssize_t>(fields), std::nan(""));
        for (std::size_t c = 0; c < fields; ++c) output.uncertainty.push_back(d + c * bound.input.rows);
    }
    std::optional<py::array_t<double, py::array::f_style>> times;
    if (timeCourse) {
        times.emplace(std::vector<py::ssize_t>{rows, static_cast<py::ssize_t>(kCharacteristicTimeFieldCount)});
        double* d = times->mutable_data();
        std::fill_n(d, rows * kCharacteristicTimeFieldCount, std::nan(""));
        for (std::size_t c = 0; c < kCharacteristicTimeFieldCount; ++c) output.timeCourse[c] = d + c * bound.input.rows;
    }
    std::vector<FrameFailure> failures;
    {
        py::gil_scoped_release release;
        failures = ComputeFrame(bound.input, settings, output, stopAtFirst, firstRow);
    }
    py::list problems;
    for (const FrameFailure& f : failures) problems.append(py::make_tuple(f.row, f.problem.field, f.problem.what));
    return py::make_tuple(types, summary, screened ? py::object(*screened) : py::none(),
                          uncertain ? py::object(*uncertain) : py::none(), times ? py::object(*times) : py::none(),
                          problems);
}

// (json text or None, field, what) for the first row.
py::tuple Record(const py::sequence& names, const py::list& numbers, const std::array<std::string, 4>& emissions,
                 bool screening) {
    BoundInput bound = BindInput(names, numbers);
    const batch::RowSettings settings = Settings(emissions, screening, bound.input);
    if (bound.input.rows != 1) throw py::value_error("one row expected");
    std::string json;
    batch::RowProblem problem;
    bool ok;
    {
        py::gil_scoped_release release;
        ok = ComputeRecordJson(bound.input, settings, json, problem);
    }
    if (!ok) return py::make_tuple(py::none(), problem.field, problem.what);
    return py::make_tuple(py::str(json), "", "");
}

// (names, numbers (rows x the number columns)), or (None, the store's reason).
py::tuple ReadDatabase(const std::string& path) {
    DatabaseTable table;
    std::string problem;
    bool ok;
    {
        py::gil_scoped_release release;
        ok = ReadDatabaseTable(path, table, problem);
    }
    if (!ok) return py::make_tuple(py::none(), problem);
    const auto rows = static_cast<py::ssize_t>(table.names.size());
    py::array_t<double> numbers({rows, static_cast<py::ssize_t>(kChemicalColumns.size() - 1)});
    std::copy(table.numbers.begin(), table.numbers.end(), numbers.mutable_data());
    return py::make_tuple(table.names, numbers);
}

}  // namespace
}  // namespace quarn::python

PYBIND11_MODULE(_quarn, m) {
    using namespace quarn;
    m.doc() = "QUARN's computations over columns of chemicals";
    std::vector<std::string> columns(kChemicalColumns.begin(), kChemicalColumns.end());
    m.attr("CHEMICAL_COLUMNS") = columns;
    std::vector<std::string> summary(batch::kSummaryNumberColumns.begin(), batch::kSummaryNumberColumns.end());
    m.attr("SUMMARY_COLUMNS") = summary;
    std::vector<std::string> screening;
    for (const ScreeningField& f : ScreeningFields({})) screening.emplace_back(f.name);
    m.attr("SCREENING_COLUMNS") = screening;
    m.def("compute", &python::Compute, py::arg("names"), py::arg("numbers"), py::arg("emissions"), py::arg("screening"),
          py::arg("stop_at_first"), py::arg("samples") = 0, py::arg("seed") = 1,
          py::arg("cf") = std::vector<std::pair<std::string, double>>{}, py::arg("first_row") = 1,
          py::arg("time_course") = false, py::arg("environment") = py::none());
    python::AddEnvironmentBindings(m);
    m.def("uncertainty_columns", [](bool screening) {
        std::vector<std::string> names;
        for (const UncertaintyField& f : UncertaintyFields({}, screening)) names.push_back(f.name);
        return names;
    });
    std::vector<std::string> times;
    for (const CharacteristicTimeField& f : CharacteristicTimeFields({})) times.emplace_back(f.name);
    m.attr("TIME_COURSE_COLUMNS") = times;
    m.attr("UNCERTAIN_INPUTS") = UncertainInputNames();
    m.def("named_factor_problem", &NamedFactorProblem, py::arg("name"), py::arg("factor"), py::arg("factor_text"));
    m.attr("MAX_UNCERTAINTY_SAMPLES") = kMaxUncertaintySamples;
    m.def("record", &python::Record, py::arg("names"), py::arg("numbers"), py::arg("emissions"), py::arg("screening"));
    m.def("read_database", &python::ReadDatabase, py::arg("path"));
    m.def(
        "default_database",
        [](const std::string& folder) {
            std::string problem;
            std::string path = python::DefaultDatabase(folder, problem);
            return py::make_tuple(path, problem);
        },
        py::arg("executable_folder"));
}
