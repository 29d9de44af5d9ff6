// The columns of the table "Chemicals", in table order, and which of them a
// chemical of each type uses. Standard library only, so that tools without Qt
// (the batch tool's CSV input) can name the columns the same way.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quarn {

inline constexpr std::string_view kChemicalTable = "Chemicals";

// The name comes first; every other column holds a double-precision number.
// The last three, the optional temperature-dependence energies in kJ/mol,
// came later: a table without them is still a chemical table, and every
// chemical in it takes the defaults.
inline constexpr std::array<std::string_view, 27> kChemicalColumns = {
    "ChemName",
    "ChemType",
    "MolMass",
    "DataTempC",
    "WatSol_g",
    "VapPress",
    "LogKow",
    "MeltPtC",
    "K_Air_Water",
    "K_Soil_Water (L/kg)",
    "K_Sed_Water (L/kg)",
    "K_SusSed_Water (L/kg)",
    "K_Fish_Water (L/kg)",
    "K_Aerosol_Water",
    "K_Water_Air",
    "K_Soil_Air",
    "K_Sed_Air",
    "K_SusSed_Air",
    "K_Fish_Air",
    "K_Aerosol_Air",
    "HL_h Air",
    "HL_h Water",
    "HL_h Soil",
    "HL_h Sed",
    "dHvap_kJ_mol",
    "dHsol_kJ_mol",
    "dUow_kJ_mol",
};

// The columns every chemical table has; the ones after them may be missing.
inline constexpr std::size_t kRequiredChemicalColumns = 24;
// The optional energies, kJ/mol (empty = the default), type 1 only.
inline constexpr std::array<std::string_view, 3> kEnergyColumns = {
    "dHvap_kJ_mol",
    "dHsol_kJ_mol",
    "dUow_kJ_mol",
};

// Columns a write fills for a chemical of type 1, 2 or 3, in writing order,
// besides "ChemName", "ChemType" and the four half-lives.
inline constexpr std::array<std::string_view, 6> kType1Columns = {
    "MolMass", "DataTempC", "WatSol_g", "VapPress", "LogKow", "MeltPtC",
};
inline constexpr std::array<std::string_view, 8> kType2Columns = {
    "MolMass",
    "DataTempC",
    "K_Air_Water",
    "K_Soil_Water (L/kg)",
    "K_Sed_Water (L/kg)",
    "K_SusSed_Water (L/kg)",
    "K_Fish_Water (L/kg)",
    "K_Aerosol_Water",
};
inline constexpr std::array<std::string_view, 8> kType3Columns = {
    "MolMass",   "DataTempC",    "K_Water_Air", "K_Soil_Air",
    "K_Sed_Air", "K_SusSed_Air", "K_Fish_Air",  "K_Aerosol_Air",
};
// Air, water, soil, sediment: written for every type.
inline constexpr std::array<std::string_view, 4> kHalfLifeColumns = {
    "HL_h Air",
    "HL_h Water",
    "HL_h Soil",
    "HL_h Sed",
};

// A half-life of exactly this many hours means the process is negligible.
inline constexpr double kNegligibleHalfLife = 1E+11;

// Position of `name` in kChemicalColumns, ignoring the letter case (the names
// are ASCII; the screens address "K_SusSed_Water (L/kg)" as
// "K_Sussed_Water (L/kg)"). None when no column has that name.
constexpr std::optional<std::size_t> FindChemicalColumn(std::string_view name) {
  constexpr auto lower = [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (std::size_t i = 0; i < kChemicalColumns.size(); ++i) {
    const std::string_view column = kChemicalColumns[i];
    if (column.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) same = lower(column[k]) == lower(name[k]);
    if (same) return i;
  }
  return std::nullopt;
}

}  // namespace quarn
