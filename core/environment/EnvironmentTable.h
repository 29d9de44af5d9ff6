// The one table of an environment's inputs. Every front end derives its list
// of parameters from it: the file reader and writer, the database columns,
// the editor's rows, the Python keys and the batch tool's output. Never
// write the list of names anywhere else.
//
// How others use it:
//   for (const EnvironmentParameter& p : EnvironmentParameters()) {
//       p.name, p.unit, p.group, p.description      // texts for a row or column
//       ParameterValue(inputs, p)                   // the value (empty: not given)
//       SetParameterValue(inputs, p, value)         // write it
//       StandardValue(p)                            // "QUARN Standard"'s value
//   }
//   FindEnvironmentParameter("Area_m2")             // by name, letter case ignored
//   CheckEnvironment(inputs)       core/environment/EnvironmentRules.h
//   ReadEnvironmentCsv / EnvironmentCsvText          core/environment/EnvironmentFile.h
//   SetEnvironment(model, inputs)  core/engine/Engine.h (the engine sets up from it)
// Standard library only: the web page compiles it to WebAssembly.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/engine/EnvironmentInputs.h"

namespace quarn {

// What a parameter's own value must be. Rules between parameters (the water
// area below the region's, the soil and sediment fractions summing to 1) are
// CheckEnvironment's.
enum class EnvironmentRule {
    Positive,      // finite and > 0: areas, depths, densities, air and water residence times
    NonNegative,   // finite and >= 0: the sediment's residence time, transfer velocities
    Fraction,      // in [0, 1]: organic carbon and lipid, soil and sediment volume fractions
    MinorFraction,  // in [0, 0.01): aerosol, suspended particles and fish, since
                    // the air and water fractions are what is left
    Temperature     // in [-100, 100] °C: the environment's temperature
};

struct EnvironmentParameter {
    const char* name;  // the name in files, database columns, Python and CSV output
    // The field of EnvironmentInputs: `value`, or `optionalValue` for the two
    // Level III depths that may be left out (the other pointer is null).
    float EnvironmentInputs::*value;
    std::optional<float> EnvironmentInputs::*optionalValue;
    const char* unit;  // "m²", "m", "kg/m³", "g/g", "h", "m/h", "" for a volume fraction
    EnvironmentRule rule;
    const char* group;        // the tab of the environment screens that shows it
    const char* description;  // a short description for a row label or a tooltip
};

// The groups, as the tabs of the environment screens name them.
inline constexpr const char* kGroupAreasDepths = "Areas and Depths";
inline constexpr const char* kGroupProperties = "Environmental Properties";
inline constexpr const char* kGroupTransport = "Transport Velocities";

// Every parameter, in the order of files and columns.
std::span<const EnvironmentParameter> EnvironmentParameters();

// The parameter of that name, letter case ignored, or null.
const EnvironmentParameter* FindEnvironmentParameter(std::string_view name);

// A parameter's value in `inputs`; empty only for a Level III depth not given.
std::optional<float> ParameterValue(const EnvironmentInputs& inputs, const EnvironmentParameter& parameter);

// Writes a parameter's value; empty leaves a Level III depth not given (and
// is ignored for every other parameter).
void SetParameterValue(EnvironmentInputs& inputs, const EnvironmentParameter& parameter, std::optional<float> value);

// The value of "QUARN Standard" (empty for the Level III depths, which it
// derives from the Level I/II depths).
std::optional<float> StandardValue(const EnvironmentParameter& parameter);

// The two text rows of a file and the database: the name and the notes.
inline constexpr const char* kEnvNameField = "EnvName";
inline constexpr const char* kNotesField = "Notes";
// The text row of the half-life temperature rule ("Q10", "REACH", "None");
// a file or row without it takes "Q10".
inline constexpr const char* kHalfLifeRuleField = "HalfLifeTemperatureRule";

}  // namespace quarn
