// The reference chemicals a screening places the current chemical among:
// persistent organic pollutants (three PCBs, hexachlorobenzene, lindane,
// carbon tetrachloride) and chemicals that are not (benzene, toluene,
// phenol). Their properties are the rows of that name in the chemicals the
// user has (the desktop's database, the page's shipped list), each computed
// in the environment the current chemical is in. Every front end that plots
// a screening takes the list and its computation from here.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/EnvironmentInputs.h"
#include "core/screening/ScreenChemical.h"
#include "core/screening/Screening.h"
#include "core/store/ChemicalColumns.h"

namespace quarn {

struct ReferenceChemical {
    const char* name;   // the row's name in the shipped chemicals
    const char* label;  // the short label on the plot
};

// PCB 28 first: its Pov and CTD are the plot's boundary lines.
const std::vector<ReferenceChemical>& ReferenceChemicals();

// A chemical's row as the texts of its columns, indexed like kChemicalColumns.
using ChemicalCells = std::array<std::string, kChemicalColumns.size()>;

// The texts of a row as the chemical properties screen's boxes would hold
// them (name, molar mass, temperature, type 1, type 2, type 3, half-lives).
ChemicalTexts TextsOfCells(const ChemicalCells& cells);

struct ReferenceResult {
    std::string name;   // as the row names it
    std::string label;  // ReferenceChemical::label
    ScreeningResult result;
};

struct ReferenceScreening {
    std::vector<ReferenceResult> points;  // in the order of ReferenceChemicals(), the ones computed
    std::vector<std::string> missing;     // names not found
    std::vector<std::string> failed;      // "NAME: why" for rows that could not be computed
};

// Finds a reference's row by its name (letter case ignored); nothing when
// there is none.
using FindChemicalRow = std::function<std::optional<ChemicalCells>(std::string_view name)>;

// Looks each reference up with `find` and screens it in `environment`
// (checked by CheckEnvironment beforehand).
ReferenceScreening ScreenReferences(const FindChemicalRow& find, const EnvironmentInputs& environment);

}  // namespace quarn
