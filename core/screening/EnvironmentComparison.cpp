/*
 * Computes the engine's results and then the screening once per environment, and gathers them as
 * columns in input order. Each pass sets up a local model, runs it, then screens it, so nothing
 * carries over between environments. An engine fault ends its pass early, while a screening fault
 * still leaves the engine's results in the column.
 */
#include "core/screening/EnvironmentComparison.h"

#include "core/engine/Engine.h"

namespace quarn {

std::vector<EnvironmentComparisonColumn> CompareEnvironments(
    const Model& model, const std::vector<EnvironmentInputs>& environments,
    const std::function<Chemical(const EnvironmentInputs&)>& chemicalIn) {
    std::vector<EnvironmentComparisonColumn> columns;
    columns.reserve(environments.size());
    for (const EnvironmentInputs& inputs : environments) {
        EnvironmentComparisonColumn column;
        column.environment = inputs.EnvName;
        // A model of its own: the chemical and emissions as the user gave
        // them, every derived value set up again in this environment.
        Model m;
        // An empty std::function tests false, so the default argument selects the model's own
        // chemical.
        m.Chemical = chemicalIn ? chemicalIn(inputs) : model.Chemical;
        m.Emissions = model.Emissions;
        ComputeOutcome outcome = SetEnvironment(m, inputs);
        // Runs only after a successful set-up, so outcome holds whichever fault came first.
        if (outcome.ok) outcome = ComputeModel(m);
        if (!outcome.ok) {
            column.problem = DescribeFault(outcome.fault);
            columns.push_back(std::move(column));
            continue;
        }
        column.ok = true;
        column.levelIII = m.LevelIIIResult;
        column.levelIFugacityPa = m.LevelIResult.Fugacity;
        column.levelIIFugacityPa = m.LevelIIResult.Fugacity;
        const ScreeningOutcome screening = ComputeScreening(m);
        if (screening.ok) {
            column.screened = true;
            column.screening = screening.result;
        } else {
            // ok stays true here, so readers must test screened before using screening.
            column.screeningProblem = DescribeScreeningFault(screening.fault);
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

}  // namespace quarn
