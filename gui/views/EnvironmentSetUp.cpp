/*
 * Works out an environment on a copy of the model, at the chemical's temperature re-expressed for
 * the inputs, and keeps it only on success.
 */
#include "gui/views/EnvironmentSetUp.h"

#include "core/environment/Temperature.h"

namespace quarn {

const Chemical& GivenChemical(const AppState& state) {
    return state.ChemicalAsGiven ? *state.ChemicalAsGiven : state.model.Chemical;
}

float SetUpTemperatureK(const AppState& state, const EnvironmentInputs& inputs) {
    // The same re-expression Compute makes; only its temperature is needed.
    return ChemicalInEnvironment(GivenChemical(state), EnergiesOf(state.ChemicalEnergies), inputs).DataTempK;
}

ComputeOutcome SetUpEnvironment(AppState& state, const EnvironmentInputs& inputs) {
    Model scratch = state.model;
    scratch.Chemical.DataTempK = SetUpTemperatureK(state, inputs);
    const ComputeOutcome outcome = SetEnvironment(scratch, inputs);
    // Only the environment is copied back, so the model's chemical keeps its own temperature and a
    // failure changes nothing.
    if (outcome.ok) state.model.Environment = scratch.Environment;
    return outcome;
}

}  // namespace quarn
