// The fugacity model: the standard environment and the Level I, II and III
// solutions for the current chemical.
//
// Every step evaluates its formulas in double precision and rounds each result
// to single precision when it stores it. A division by zero, a result beyond
// the single-precision range or an invalid operation stops the calculation at
// the faulting formula and is reported as a ComputationFault; ComputeModel then
// leaves the model exactly as it was before the call. Nothing here allocates.
#pragma once

#include <string>

#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"

namespace quarn {

enum class FaultKind {
    DivisionByZero,  // a divisor was zero
    Overflow,        // the result does not fit in single precision
    Invalid          // the result is not a number
};

struct ComputationFault {
    const char* step = nullptr;      // the calculation step, e.g. "Level III mass balance"
    const char* quantity = nullptr;  // the field being computed, e.g. "LevelIIIResult.EquivFlow"
    int index1 = -1;                 // first index of the field, -1 for a scalar
    int index2 = -1;                 // second index of a matrix field, else -1
    FaultKind kind = FaultKind::Invalid;
    int chemType = 0;  // the chemical's type when the fault happened
};

// The result of a calculation: ok, or the first fault met.
struct ComputeOutcome {
    bool ok = true;
    ComputationFault fault;
    explicit operator bool() const { return ok; }
};

// The input a user should look at for a fault, in the words of the input
// screens: "the Level III emission into air", "the data temperature", "the
// partition coefficients of a type 3 chemical".
std::string FaultInput(const ComputationFault& fault);

// A few sentences in plain words for the user: what failed and what to check,
// without the model's internal field names.
std::string DescribeFault(const ComputationFault& fault);

// Fills the environment from its inputs and derives volumes, bulk densities
// and day values. Reads Chemical.DataTempK (the air density is the only
// temperature-dependent value). The inputs are trusted: check them first
// with CheckEnvironment (core/environment). On a fault the environment is
// unchanged.
ComputeOutcome SetEnvironment(Model& model, const EnvironmentInputs& inputs);

// SetEnvironment with StandardEnvironmentInputs(): "QUARN Standard".
ComputeOutcome SetStandardEnvironment(Model& model);

// Recomputes partitioning, rate constants, Z values and all three levels from
// the inputs. On a fault no record is changed.
ComputeOutcome ComputeModel(Model& model);

// How much of the Level III result ComputeLevelIII computes.
enum class LevelIIIScope {
    All,     // every field of LevelIIIResult, as ComputeModel
    Summary  // the D values, capacities, fugacities, amounts and concentrations
             // (bulk, per phase in mol/m³, on the solids of soil and sediment),
             // loss totals in mol/h, residence times and display
             // concentrations; the rest (equivalent flows, transfer
             // half-times and rates, percentages, kilogram loss rates, the
             // gram and kilogram forms of the phase concentrations) keep
             // what they held
};

// Recomputes from the inputs only what the Level III results and their
// display concentrations need (partitioning, rate constants, Z values, the
// Level III solution), by the same steps as ComputeModel, so they come out
// equal to its results bit for bit. Levels I and II are left as they were.
// Works in place and copies nothing, for a caller that computes one chemical
// many times: on a fault the model is left part-way and the caller should
// not use its results. A fault of a skipped field (Summary) goes unnoticed.
ComputeOutcome ComputeLevelIII(Model& model, LevelIIIScope scope = LevelIIIScope::All);

// The individual steps, in the order ComputeModel runs them. Each works on the
// model in place; on a fault the fields written before it keep their values.
ComputeOutcome CalcVolumes(Model& model);
ComputeOutcome CalcBulkDensity(Model& model);
ComputeOutcome CalcPartitionType1(Model& model);
ComputeOutcome CalcPartitionType2(Model& model);
ComputeOutcome CalcPartitionType3(Model& model);
ComputeOutcome CalcRateConstants(Model& model);
ComputeOutcome CalcZValues(Model& model);
ComputeOutcome SolveLevelI(Model& model);
ComputeOutcome CalcAdvectiveFlows(Model& model);
ComputeOutcome SolveLevelII(Model& model);
ComputeOutcome CalcDValues(Model& model);
ComputeOutcome SolveLevelIII(Model& model);
ComputeOutcome CalcDisplayConcentrations(Model& model);

}  // namespace quarn
