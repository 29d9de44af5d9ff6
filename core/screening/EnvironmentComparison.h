// One chemical in several environments, side by side: its Level III state
// with the emissions of the simulation, and its persistence and travel
// distance, computed afresh in each environment. The desktop program's
// "Compare Environments" window shows these rows; nothing here knows a window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"
#include "core/screening/Screening.h"

namespace quarn {

struct EnvironmentComparisonColumn {
    std::string environment;  // the environment's name
    bool ok = false;
    std::string problem;           // why there is no result, in plain words
    LevelIIIResult levelIII;       // the Level III state with the simulation's emissions
    float levelIFugacityPa = 0;    // Pa, Level I
    float levelIIFugacityPa = 0;   // Pa, Level II
    bool screened = false;         // Pov and CTD have values
    std::string screeningProblem;  // why they have none
    ScreeningResult screening;
};

// The chemical and the emissions of `model`, in each environment of
// `environments` in turn, in that order. `model` is not changed. The
// environments are trusted: check them first with CheckEnvironment
// (core/environment). One in which the engine faults gives a column that
// says why; the others are still computed.
// With `chemicalIn`, the chemical of each environment is chemicalIn(that
// environment) (the chemical as given, re-expressed at the environment's
// temperature) in place of the model's.
std::vector<EnvironmentComparisonColumn> CompareEnvironments(
    const Model& model, const std::vector<EnvironmentInputs>& environments,
    const std::function<Chemical(const EnvironmentInputs&)>& chemicalIn = {});

}  // namespace quarn
