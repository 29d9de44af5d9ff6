// Persistence and travel distance of a chemical given as the texts of its
// properties (a row of the chemical database), in a model of its own: for the
// reference chemicals a screening places the current chemical among.
#pragma once

#include <functional>
#include <string>

#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"
#include "core/rules/FieldRules.h"
#include "core/screening/Screening.h"

namespace quarn {

// The checked texts of a chemical of type 1, 2 or 3 as the model holds
// them: each number read as the chemical properties screen reads its box,
// and only the fields of its type set.
Chemical CheckedChemical(const ChemicalTexts& texts, int type);

struct ChemicalScreening {
    bool ok = false;
    std::string problem;  // why there is no result, in plain words
    ScreeningResult result;
};

// Checks the texts with the chemical properties screen's rules, computes the
// chemical in the standard environment (default emissions) and screens it.
// typeText is the stored chemical type.
ChemicalScreening ScreenChemicalTexts(const ChemicalTexts& texts, const std::string& typeText);

// The same in `environment` (checked by CheckEnvironment beforehand): the
// reference chemicals of a screening computed in the current chemical's
// environment.
// reexpress, when given, turns the checked chemical into the one the model
// computes with in `environment` (at its temperature).
ChemicalScreening ScreenChemicalTexts(const ChemicalTexts& texts, const std::string& typeText,
                                      const EnvironmentInputs& environment,
                                      const std::function<void(Chemical&)>& reexpress = {});

}  // namespace quarn
