#pragma once

// The rules of a chemical's optional temperature-dependence energies, the
// columns dHvap_kJ_mol, dHsol_kJ_mol and dUow_kJ_mol: empty means the
// default; a value must be a number within its bounds, and only a type 1
// chemical may give one (a type 2 or 3 chemical keeps its partition
// coefficients at every temperature). Every front end (the chemical screens,
// quarn-batch, the Python module) applies these.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quarn {

// The column names, in table order.
inline constexpr std::array<std::string_view, 3> kEnergyColumnNames = {"dHvap_kJ_mol", "dHsol_kJ_mol", "dUow_kJ_mol"};

// The three energies, kJ/mol; nullopt for an empty box or cell.
using EnergyValues = std::array<std::optional<double>, 3>;

// Bounds, kJ/mol: the enthalpy of vaporisation in (0, 200], the enthalpy of
// dissolution and the internal energy of octanol-water transfer in
// [-100, 100].
inline constexpr double kMaxDHvap = 200;
inline constexpr double kMaxAbsDHsol = 100;
inline constexpr double kMaxAbsDUow = 100;

struct EnergyVerdict {
    bool failed = false;
    std::string column;  // the failing column's name
    std::string what;    // why, in plain words
};

// Reads the three texts (empty = default) and checks them for a chemical of
// the given type; the first failure is returned and `values` holds what was
// read so far.
EnergyVerdict CheckEnergyTexts(const std::array<std::string, 3>& texts, int chemType, EnergyValues& values);

// Checks values already read (from a database, a frame).
EnergyVerdict CheckEnergyValues(const EnergyValues& values, int chemType);

}  // namespace quarn
