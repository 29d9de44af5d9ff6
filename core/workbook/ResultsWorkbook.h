// The whole simulation as a workbook, beside the results file of Save To
// File: a Summary sheet, the chemical's and the environment's values, and
// the tables of Levels I, II and III, with native charts of the Level III
// amounts and the Level I distribution. Every number is a number (the stored
// single-precision value widened to double) formatted as the window shows
// it, so the sheet looks like the window and computes with every digit.
#pragma once

#include <optional>
#include <string>

#include "core/engine/Model.h"

namespace quarn {

// What the Summary sheet tells beside the model.
struct ResultsWorkbookInfo {
    std::string Version;  // the program's version; empty: this build's
    std::string Date;     // of the save, as the user's locale writes it
    std::string Time;
    std::string SimID;     // the simulation identifier, may be empty
    std::string Comments;  // may be empty
    // °C, the temperature of the environment the model was computed in;
    // empty: the chemical was computed at its own data temperature.
    std::optional<float> TemperatureC;
    std::string HalfLifeRule;  // with a temperature: how the half-lives follow it ("Q10", "REACH", "None")
};

// Writes the workbook at path through the safe path (a temporary file in the
// folder, renamed when complete). Returns an empty text, or the failure in
// words; then any earlier file of that name is unchanged.
std::string WriteResultsWorkbook(const std::string& path, const Model& model, const ResultsWorkbookInfo& info);

}  // namespace quarn
