// The environment as the next Compute will set it up. An environment with a
// temperature of its own is set up at that temperature (the air's density
// depends on it); one without is set up at the data temperature of the
// chemical as the user gave it, never at the temperature a previous Compute
// re-expressed the chemical at. The screens that show an environment before
// it is computed (the environmental properties step, the editor's derived
// values) set it up through here, so what they show is what Compute uses.
#pragma once

#include "core/engine/Engine.h"
#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"
#include "gui/widgets/AppState.h"

namespace quarn {

// The chemical as the user gave it: the one kept beside the model's after a
// re-expressing Compute, else the model's own.
const Chemical& GivenChemical(const AppState& state);

// The temperature (K) at which the next Compute sets `inputs` up.
float SetUpTemperatureK(const AppState& state, const EnvironmentInputs& inputs);

// Sets state.model.Environment up from `inputs` at SetUpTemperatureK; the
// model's chemical stays as it is. On a fault nothing changes.
ComputeOutcome SetUpEnvironment(AppState& state, const EnvironmentInputs& inputs);

}  // namespace quarn
