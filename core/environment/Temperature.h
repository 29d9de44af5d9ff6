// A chemical's inputs re-expressed at the temperature of an environment.
//
// The stored inputs hold at the chemical's data temperature T0. An
// environment may be colder or warmer: a type 1 chemical's vapour pressure,
// solubility and log Kow follow the van 't Hoff relation from T0 to T through
// the enthalpies of vaporisation and dissolution and the internal energy of
// octanol-water transfer, each given with the chemical or estimated; the
// half-lives follow a published rule. Computed in double precision from the
// stored inputs; the result enters the model as its inputs do, in single
// precision, with the data temperature set to T. Standard library only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"
#include "core/rules/EnergyRules.h"

namespace quarn {

// "Q10", "REACH", "None" (exactly these spellings), and back. nullopt for any
// other text.
std::string_view HalfLifeTemperatureRuleName(HalfLifeTemperatureRule rule);
std::optional<HalfLifeTemperatureRule> HalfLifeTemperatureRuleFromName(std::string_view name);

// What a type 1 chemical may give about its temperature dependence, each in
// kJ/mol; nullopt means the default below.
struct PhaseChangeEnergies {
    std::optional<double> dHvap_kJ_mol;  // enthalpy of vaporisation (default from the vapour pressure)
    std::optional<double> dHsol_kJ_mol;  // enthalpy of dissolution in water (default 10)
    std::optional<double> dUow_kJ_mol;   // internal energy of octanol-water transfer (default 0)
};

inline constexpr double kGasConstant = 8.314;          // J/(mol·K)
inline constexpr double kDefaultDHsol = 10000;         // J/mol
inline constexpr double kDefaultDUow = 0;              // J/mol
inline constexpr double kAirActivationEnergy = 6000;   // J/mol, reaction with OH radicals
inline constexpr double kNegligibleHalfLifeH = 1E+11;  // h, kept at every temperature

// Fugacity ratio of the solid, FR(θ) = exp(6.79·(1 − Tm/θ)) when the melting
// point Tm lies above θ, else 1 (the liquid). Kelvin in, dimensionless out.
double FugacityRatioAt(double meltingPointK, double temperatureK);

// Default enthalpy of vaporisation from the sub-cooled liquid vapour pressure
// at the data temperature: 1000·(70 − 3.82·ln PL0), PL0 in Pa, J/mol out.
double DefaultDHvap(double subcooledVapourPressurePa);

// The enthalpy of vaporisation a type 1 chemical gets when it gives none:
// DefaultDHvap of its sub-cooled liquid vapour pressure VapPress/FR(T0) at
// its data temperature T0, J/mol. nullopt when the vapour pressure is not
// positive or the data temperature not above absolute zero: then there is
// nothing to estimate from.
std::optional<double> DefaultDHvapOf(double vapPressPa, double meltPtC, double dataTempC);

// The factor a half-life is divided by going from T0 to T (ΔT = T − T0 in K,
// T0 in K), for compartment c (0 air, 1 water, 2 soil, 3 sediment).
double HalfLifeDivisor(HalfLifeTemperatureRule rule, int compartment, double deltaTK, double dataTempK);

// Every step of a re-expression, in double precision, for the help, the
// tests and anyone checking a number by hand.
struct TemperatureWorking {
    double T0 = 0;  // K, the data temperature
    double T = 0;   // K, the environment's temperature
    double x = 0;   // 1/K, 1/T − 1/T0
    // Type 1 only; zero otherwise.
    double FR0 = 0;                     // fugacity ratio at T0
    double FR = 0;                      // fugacity ratio at T
    double PL0 = 0;                     // Pa, sub-cooled liquid vapour pressure at T0
    double SL0 = 0;                     // g/m³, sub-cooled liquid solubility at T0
    double dHvap = 0;                   // J/mol, as used
    double dHsol = 0;                   // J/mol, as used
    double dUow = 0;                    // J/mol, as used
    double PL = 0;                      // Pa, at T
    double SL = 0;                      // g/m³, at T
    double VapPress = 0;                // Pa, PL·FR
    double WatSol_g = 0;                // g/m³, SL·FR
    double LogKow = 0;                  // log Kow at T
    std::array<double, 4> HalfLifeH{};  // h, at T [c]
};

// The inputs a re-expression reads, in double precision: a chemical's stored
// inputs, or the values of an earlier re-expression.
struct TemperatureInputs {
    int ChemType = 0;
    double DataTempC = 0;               // °C
    double VapPress = 0;                // Pa (type 1)
    double WatSol_g = 0;                // g/m³ (type 1)
    double LogKow = 0;                  // (type 1)
    double MeltPtC = 0;                 // °C (type 1)
    std::array<double, 4> HalfLifeH{};  // h [c]
};
TemperatureInputs TemperatureInputsOf(const Chemical& stored);

// The re-expression of `in` (inputs at in.DataTempC) at temperatureC (°C),
// in double precision. For types 2 and 3 only the temperatures and the
// half-lives are filled; the energies are not read.
TemperatureWorking ReexpressWorking(const TemperatureInputs& in, const PhaseChangeEnergies& energies,
                                    double temperatureC, HalfLifeTemperatureRule rule);

// The chemical as the model uses it at temperatureC: a copy of `stored` with
// DataTempC = temperatureC, DataTempK = temperatureC + 273.15 and the
// re-expressed inputs, each rounded to single precision (type 1: VapPress,
// WatSol_g, LogKow; all types: HalfLifeH). Types 2 and 3 keep their
// partition coefficients: no enthalpies are known for them. A temperature
// equal to the data temperature returns the inputs unchanged, bit for bit.
// The derived fields are left to the model.
Chemical ChemicalAtTemperature(const Chemical& stored, const PhaseChangeEnergies& energies, double temperatureC,
                               HalfLifeTemperatureRule rule);

// Whether `environment` re-expresses `stored`: it has a temperature and
// that differs from the chemical's data temperature.
bool TemperatureApplies(const Chemical& stored, const EnvironmentInputs& environment);

// The chemical as the model uses it in `environment`: at the environment's
// temperature by its half-life rule when TemperatureApplies, else `stored`
// itself.
Chemical ChemicalInEnvironment(const Chemical& stored, const PhaseChangeEnergies& energies,
                               const EnvironmentInputs& environment);

// The chemical a model computes with in `environment`, and the stored one
// beside it when the two differ. Every front end computes through this: the
// stored chemical stays as it is for saving and for the chemical screens.
struct EnvironmentChemical {
    Chemical used;                    // what the model computes with
    std::optional<Chemical> asGiven;  // the stored chemical, when re-expressed
};
EnvironmentChemical ChemicalForEnvironment(const Chemical& stored, const PhaseChangeEnergies& energies,
                                           const EnvironmentInputs& environment);

// The re-expression of every sampled chemical of an uncertainty run in
// `environment` (UncertaintySettings::reexpress); holds its own copies.
std::function<void(Chemical&)> ReexpressionIn(const PhaseChangeEnergies& energies,
                                              const EnvironmentInputs& environment);

// The line the views, the results file and the report show above a
// chemical's properties when the model used them at another temperature
// than their data's: "Properties at 12 °C (data at 25 °C)" (UTF-8; each
// temperature the shortest text of its single-precision value). Empty when
// the two temperatures are the same. decimalPoint is the separator the
// numbers around the line use (the printed report follows the user's).
std::string TemperatureNote(float usedTempC, float dataTempC, char decimalPoint = '.');

// The energies of the energy columns (core/rules/EnergyRules.h), kJ/mol.
PhaseChangeEnergies EnergiesOf(const EnergyValues& values);

}  // namespace quarn
