// The extension module quarn._quarn: the few entry points the Python package
// builds its tables on. Tables come in and go out as numpy arrays, one per
// column; every computation runs without the interpreter's lock.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/batch/InputHeader.h"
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

// Runs work(cancel) on a thread of its own, without the interpreter's lock,
// while this thread wakes every 50 ms, takes the lock briefly and lets the
// interpreter run its signal handlers (only the main thread can). When a
// handler raises (Ctrl-C's KeyboardInterrupt, a Jupyter interrupt), the work
// is told to stop, is waited for, and the handler's exception is raised here.
template <class Work>
void RunInterruptible(Work&& work) {
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    std::optional<py::error_already_set> interrupted;
    {
        py::gil_scoped_release release;
        std::thread worker([&] {
            try {
                work(cancel);
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
            finished.notify_one();
        });
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            if (interrupted) continue;
            lock.unlock();
            {
                py::gil_scoped_acquire gil;
                if (PyErr_CheckSignals() != 0) interrupted.emplace();  // takes the pending exception
            }
            if (interrupted) cancel.store(true);
            lock.lock();
        }
        lock.unlock();
        worker.join();
    }
    if (interrupted) throw std::move(*interrupted);
    if (failure) std::rethrow_exception(failure);
}

// The input of a frame: its names and its number columns (None for a column
// it lacks), every column as long as the names.
struct BoundInput {
    FrameInput input;
    std::vector<Doubles> keep;  // holds the arrays the pointers point into
};

// `own` is None, when the frame has no emission columns, or one entry per
// column of batch::kEmissionColumns: None for a column the frame lacks, else
// its numbers.
BoundInput BindInput(const py::sequence& names, const py::list& numbers, const py::object& own) {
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
    if (own.is_none()) return b;
    const auto columns = own.cast<py::list>();
    if (py::len(columns) != batch::kEmissionColumns.size())
        throw py::value_error(std::to_string(batch::kEmissionColumns.size()) + " emission columns expected");
    for (std::size_t e = 0; e < batch::kEmissionColumns.size(); ++e) {
        py::handle column = columns[e];
        if (column.is_none()) continue;
        Doubles array = Doubles::ensure(column);
        if (!array || array.ndim() != 1 || static_cast<std::size_t>(array.shape(0)) != b.input.rows) {
            throw py::value_error("column " + std::string(batch::kEmissionColumns[e]) +
                                  ": one number per row expected");
        }
        b.input.emissions[e] = array.data();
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
                  bool sensitivity, const py::object& environment, const py::object& ownEmissions) {
    BoundInput bound = BindInput(names, numbers, ownEmissions);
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
        const std::size_t fields =
            UncertainOutputNames(screening).size() * kUncertaintyStatistics + kUncertaintyCountNames.size();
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
    std::vector<FrameSensitivity> coefficients;
    if (sensitivity) output.sensitivity = &coefficients;
    std::vector<FrameFailure> failures;
    RunInterruptible([&](const std::atomic<bool>& cancel) {
        failures = ComputeFrame(bound.input, settings, output, stopAtFirst, firstRow, &cancel);
    });
    py::list problems;
    for (const FrameFailure& f : failures) problems.append(py::make_tuple(f.row, f.problem.field, f.problem.what));
    py::object sensitivities = py::none();
    if (sensitivity) {
        // (positions, output indexes, input names, S, shares, factors)
        const auto n = static_cast<py::ssize_t>(coefficients.size());
        py::array_t<std::int64_t> rowsOf(n), outputsOf(n);
        py::array_t<double> sOf(n), shareOf(n), cfOf(n);
        py::list inputsOf(n);
        for (py::ssize_t k = 0; k < n; ++k) {
            const FrameSensitivity& c = coefficients[static_cast<std::size_t>(k)];
            rowsOf.mutable_data()[k] = static_cast<std::int64_t>(c.row);
            outputsOf.mutable_data()[k] = static_cast<std::int64_t>(c.output);
            sOf.mutable_data()[k] = c.s;
            shareOf.mutable_data()[k] = c.share;
            cfOf.mutable_data()[k] = c.cf;
            inputsOf[k] = py::str(c.input);
        }
        sensitivities = py::make_tuple(rowsOf, outputsOf, inputsOf, sOf, shareOf, cfOf);
    }
    return py::make_tuple(types, summary, screened ? py::object(*screened) : py::none(),
                          uncertain ? py::object(*uncertain) : py::none(), times ? py::object(*times) : py::none(),
                          problems, sensitivities);
}

// (json text or None, field, what) for the first row.
py::tuple Record(const py::sequence& names, const py::list& numbers, const std::array<std::string, 4>& emissions,
                 bool screening, bool timeCourse, const py::object& ownEmissions) {
    BoundInput bound = BindInput(names, numbers, ownEmissions);
    batch::RowSettings settings = Settings(emissions, screening, bound.input);
    settings.timeCourse = timeCourse;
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

// (times (h), amounts (points x 5: air, water, soil, sediment, total; kg),
// the index of the stop) of the first row, or (None, field, what).
py::tuple Series(const py::sequence& names, const py::list& numbers, const std::array<std::string, 4>& emissions,
                 double tStopH, double tEndH, int points, const py::object& ownEmissions) {
    BoundInput bound = BindInput(names, numbers, ownEmissions);
    const batch::RowSettings settings = Settings(emissions, false, bound.input);
    if (bound.input.rows != 1) throw py::value_error("one row expected");
    const TimeCourseScenario scenario{tStopH, tEndH};
    if (const std::string problem = CheckTimeCourseScenario(scenario); !problem.empty()) {
        return py::make_tuple(py::none(), "", problem);
    }
    TimeCourseSeries series;
    batch::RowProblem problem;
    bool ok;
    {
        py::gil_scoped_release release;
        ok = ComputeSeries(bound.input, settings, scenario, points, series, problem);
    }
    if (!ok) return py::make_tuple(py::none(), problem.field, problem.what);
    const auto n = static_cast<py::ssize_t>(series.timesH.size());
    py::array_t<double> times(n);
    std::copy(series.timesH.begin(), series.timesH.end(), times.mutable_data());
    py::array_t<double, py::array::f_style> amounts({n, static_cast<py::ssize_t>(kTimeCourseParts)});
    double* a = amounts.mutable_data();
    for (int p = 0; p < kTimeCourseParts; ++p) {
        std::copy(series.amountKg[p].begin(), series.amountKg[p].end(), a + p * n);
    }
    return py::make_tuple(times, amounts, series.stopIndex);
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
    std::vector<std::string> everyType;
    for (std::size_t c = 0; c < kChemicalColumns.size(); ++c) {
        if (batch::EveryChemicalNeeds(c)) everyType.emplace_back(kChemicalColumns[c]);
    }
    m.attr("EVERY_TYPE_COLUMNS") = everyType;
    m.attr("EMISSION_COLUMNS") =
        std::vector<std::string>(batch::kEmissionColumns.begin(), batch::kEmissionColumns.end());
    std::vector<std::string> summary(batch::kSummaryNumberColumns.begin(), batch::kSummaryNumberColumns.end());
    m.attr("SUMMARY_COLUMNS") = summary;
    std::vector<std::string> screening;
    for (const ScreeningField& f : ScreeningFields({})) screening.emplace_back(f.name);
    m.attr("SCREENING_COLUMNS") = screening;
    m.def("compute", &python::Compute, py::arg("names"), py::arg("numbers"), py::arg("emissions"), py::arg("screening"),
          py::arg("stop_at_first"), py::arg("samples") = 0, py::arg("seed") = 1,
          py::arg("cf") = std::vector<std::pair<std::string, double>>{}, py::arg("first_row") = 1,
          py::arg("time_course") = false, py::arg("sensitivity") = false, py::arg("environment") = py::none(),
          py::arg("own_emissions") = py::none());
    m.def("uncertain_outputs", &UncertainOutputNames, py::arg("screening"));
    m.attr("UNCERTAINTY_STATISTICS") =
        std::vector<std::string>(python::kUncertaintyStatisticNames.begin(), python::kUncertaintyStatisticNames.end());
    m.attr("UNCERTAINTY_COUNTS") =
        std::vector<std::string>(python::kUncertaintyCountNames.begin(), python::kUncertaintyCountNames.end());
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
    m.def("record", &python::Record, py::arg("names"), py::arg("numbers"), py::arg("emissions"), py::arg("screening"),
          py::arg("time_course") = false, py::arg("own_emissions") = py::none());
    m.def("series", &python::Series, py::arg("names"), py::arg("numbers"), py::arg("emissions"), py::arg("t_stop"),
          py::arg("t_end"), py::arg("points"), py::arg("own_emissions") = py::none());
    m.attr("MIN_SERIES_POINTS") = kTimeCourseMinPoints;
    std::vector<std::string> parts;
    for (int p = 0; p < kTimeCourseParts; ++p) parts.push_back(std::string(TimeCoursePartName(p)) + "_kg");
    m.attr("SERIES_COLUMNS") = parts;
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
