// One chemical of a batch run, from the texts of its table columns to a
// computed model: checked with the chemical properties screen's rules, then
// computed at all three levels (and screened when asked). Every front end
// that runs many chemicals (the batch tool, the Python module) computes a
// row here, so they refuse and compute exactly the same rows.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dynamics/TimeCourse.h"
#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"
#include "core/rules/EnergyRules.h"
#include "core/rules/Validation.h"
#include "core/screening/Screening.h"
#include "core/store/ChemicalColumns.h"
#include "core/uncertainty/Uncertainty.h"

namespace quarn::batch {

// The optional columns of a row's own Level III emissions (kg/h), into air,
// water, soil and sediment. An inventory carries a release estimate per
// chemical; a row that has them is computed with them instead of the run's
// emissions, and an empty cell takes the run's value for that compartment.
inline constexpr std::array<std::string_view, 4> kEmissionColumns = {"Emission_Air_kg_h", "Emission_Water_kg_h",
                                                                     "Emission_Soil_kg_h", "Emission_Sediment_kg_h"};

// The emission column of that name (letter case ignored), if it is one.
std::optional<std::size_t> FindEmissionColumn(std::string_view name);

// One chemical as the texts of its table columns, indexed like kChemicalColumns.
struct ChemicalRow {
    std::array<std::string, kChemicalColumns.size()> cells;
    // The row's own emissions, indexed like kEmissionColumns; all empty (as
    // when the input has no such columns) means the run's emissions.
    std::array<std::string, 4> emissions;
};

// Level III emissions in kg/h, already checked.
using EmissionRates = std::array<float, 4>;

// Checks the emission texts with the emissions screen's rules; on failure
// returns the message for the user, in the program wording of the rules
// ("emission into water: -2 is negative; an emission rate must not be
// negative").
std::optional<std::string> CheckEmissionTexts(const std::array<std::string, 4>& texts, EmissionRates& rates);

// An environment that rows are computed in, made once for a run (or a call
// of the Python module) by MakeRowEnvironment. The id tells it apart from
// every other made in the process, so that a thread's environments set up
// for earlier rows are reused for it and for nothing else.
struct RowEnvironment {
    EnvironmentInputs inputs;  // checked: they keep every rule
    std::uint64_t id = 0;
};

// `inputs`, already checked with CheckEnvironment, for RowSettings.
std::shared_ptr<const RowEnvironment> MakeRowEnvironment(EnvironmentInputs inputs);

// What every row of a run shares.
struct RowSettings {
    EmissionRates emissions{};                           // for rows without emissions of their own
    bool screening = false;                              // also the persistence and travel distance
    bool timeCourse = false;                             // also the characteristic times of the time course
    bool timeCourseCompartments = true;                  // and those of each compartment, not only the total's
    std::array<bool, kChemicalColumns.size()> absent{};  // columns the input lacks, indexed like kChemicalColumns
    // With uncertaintySamples > 0, also the Monte Carlo uncertainty and
    // sensitivity of each row, its random numbers keyed by the seed and the
    // chemical's name (UncertaintyStream), so a chemical draws the same
    // numbers in any run and in the Uncertainty window; the factors named
    // here replace the defaults, and the emission factors vary the row's own
    // emissions.
    long uncertaintySamples = 0;
    std::uint64_t uncertaintySeed = 1;
    std::vector<std::pair<std::string, double>> uncertaintyCf;
    // When set and true, a row's uncertainty sampling stops early and the row
    // fails (a user stopped the run); looked at between blocks of samples.
    const std::atomic<bool>* cancel = nullptr;
    // When set, told a row's uncertainty samples drawn and asked for as the
    // sampling goes on (UncertaintySettings::progress).
    std::function<void(long done, long total)> uncertaintyProgress;
    // The environment of every row (and of its screening, uncertainty and
    // time course); null: QUARN Standard.
    std::shared_ptr<const RowEnvironment> environment;
};

// Why a row has no result: the column (or the quantity of a computation
// fault) and what is wrong with it, on one line. `field` is empty when the
// problem concerns the row as a whole. A refused value is told in the
// rules' program wording (CheckVerdict::program), which shows the value and
// what the rule asks: "MolMass: -78.1 is negative; a molar mass must be above
// 0"; the desktop's message box wording never reaches a program's user.
struct RowProblem {
    std::string field;
    std::string what;

    // "FIELD: WHAT", or WHAT alone.
    std::string Text() const { return field.empty() ? what : field + ": " + what; }
};

// A row's emissions: its own cells, each empty one replaced by the run's
// value, checked with the emissions screen's rules (not negative, total above
// zero). False with `problem` set (field: the emission column, or empty for
// the total) when they fail.
bool RowEmissions(const ChemicalRow& row, const EmissionRates& defaults, EmissionRates& rates, RowProblem& problem);

// The computed row.
struct RowResult {
    Model model;
    EnergyValues energies;  // the chemical's own temperature-dependence energies, kJ/mol
    // The chemical as stored, when the environment's temperature re-expressed
    // it (model.Chemical is then the chemical as the model used it).
    std::optional<Chemical> asGiven;
    ScreeningResult screening;             // with RowSettings::screening
    UncertaintyResult uncertainty;         // with RowSettings::uncertaintySamples
    CharacteristicTimesResult timeCourse;  // with RowSettings::timeCourse
};

// Checks and computes one row. False when the row is refused or its
// computation faults; `problem` then says why. `validation` holds the
// messages (BuildValidationMessages) and is the caller's own: it is written.
// rowNumber (data rows counted from 1) is the caller's count; it no longer
// keys the uncertainty sampling, which follows the chemical's name. One row's uncertainty sampling runs at a time, on
// every core, so that the memory it takes is that of one row.
bool ComputeRow(const ChemicalRow& row, const RowSettings& settings, Validation& validation, RowResult& result,
                RowProblem& problem, long rowNumber = 1);

// The batch tool's line for a row without a result:
// row N ("NAME"): FIELD: WHAT, and a line end.
std::string RowMessage(long rowNumber, const std::string& name, const std::string& problem);

// A chemical name on one line, readable back without doubt: a line break is
// shown as \n, a quote as \" and a backslash as \\ (other control characters
// as \xHH).
std::string EscapedName(const std::string& name);

// A text on one line: each line break becomes a space.
std::string OneLine(std::string text);

}  // namespace quarn::batch
