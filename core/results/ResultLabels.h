// The words and units the results give each quantity of the Level I, II
// and III records ("Fugacity", "Pa"), and the names of the Level III
// transport processes: one table for every front end that labels a result
// by its record field (the web page's tables and their CSV). Standard
// library only; the units are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/Model.h"

namespace quarn {

struct ResultLabel {
    const char* words = "";  // "Rate of Loss by Reaction"
    const char* unit = "";   // "mol/h"; empty for a ratio without unit
};

// The label of a field (its name as VisitFields gives it) of the record of
// `level` (1, 2 or 3); nothing when the record has no such field.
std::optional<ResultLabel> ResultFieldLabel(int level, std::string_view field);

// The label of a screening result's field (ScreeningFields' names:
// "Pov_Air_d", ..., "ExportAir_percent"); nothing for another name.
std::optional<ResultLabel> ScreeningFieldLabel(std::string_view field);

// "Fugacity (Pa)": the words with the unit in brackets, or the words alone.
std::string ResultLabelText(const ResultLabel& label);

// The name of a Level III transport process, as the results file lists the
// process D values ("Air-Water diffusion (air-side)").
const char* ProcessName(Process process);

}  // namespace quarn
