// The records of one simulation: the standard environment, the chemical, its
// fugacity capacities, the emissions and the results of the three levels.
//
// Every quantity is a single-precision real (the chemical type a 16-bit integer)
// and starts at zero. The formulas that fill them run in double precision and
// round to float when they store, so later formulas read the rounded values.
//
// Index conventions used throughout:
//   compartment c      0 Air, 1 Water, 2 Soil, 3 Sediment                 [4]
//   Level I/II phase k 0 Air, 1 Water, 2 Soil, 3 Sediment,
//                      4 Suspended particles, 5 Fish                      [6]
//   phase matrix       [c][p], p = 0 gas, 1 water, 2 particles/solids, 3 biota
//   intermedia matrix  [from][to] over compartments
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quarn {

using Vec4 = std::array<float, 4>;
using Vec6 = std::array<float, 6>;
using Mat4 = std::array<std::array<float, 4>, 4>;

// Compartments and phase kinds by name, for readable indexing.
enum Compartment : int { Air = 0, Water = 1, Soil = 2, Sediment = 3 };
enum PhaseKind : int { Gas = 0, Liquid = 1, Solids = 2, Biota = 3 };

struct Environment {
    std::string EnvName;          // "QUARN Standard"
    Vec4 Area{};                  // m², horizontal area [c]
    Vec4 DepthL12{};              // m, depth at Levels I and II [c]
    Vec4 DepthL3{};               // m, depth at Level III [c]
    Vec6 VolL12{};                // m³, volume of each Level I/II phase [k]
    Vec4 VolL3{};                 // m³, bulk volume at Level III [c]
    Mat4 SubVolL3{};              // m³, sub-compartment volume at Level III [c][p]
    Mat4 VolFrac{};               // volume fraction of each sub-compartment [c][p]
    Mat4 Density{};               // kg/m³ [c][p]
    Vec6 BulkDensity{};           // kg/m³; 0-3 compartments, 4 suspended particles, 5 fish
    Vec4 OrgCarbonFrac{};         // g/g of the solids: 1 suspended particles, 2 soil, 3 sediment
    float FishLipidFrac = 0;      // g/g
    Vec4 AdvResTimeH{};           // h, advective residence time (soil 0: no advection)
    Vec4 AdvResTimeD{};           // d
    Vec4 AdvFlowL12{};            // m³/h, advective flow at Levels I and II
    Vec4 AdvFlowL3{};             // m³/h, advective flow at Level III
    std::array<float, 12> TransVelMH{};  // m/h, transport velocity parameters
    std::array<float, 12> TransVelMY{};  // m/year
};

struct Chemical {
    std::string ChemName;
    std::int16_t ChemType = 0;    // 1, 2 or 3
    float MolMass = 0;            // g/mol
    float DataTempC = 0;          // °C, temperature of the data
    float DataTempK = 0;          // K
    Vec4 HalfLifeH{};             // h, reaction half-life [c]
    Vec4 HalfLifeD{};             // d
    Vec4 RateConst{};             // 1/h, reaction rate constant [c]
    float WatSol_g = 0;           // g/m³ (type 1)
    float WatSol_mol = 0;         // mol/m³
    float VapPress = 0;           // Pa (type 1)
    float SubcooledVP = 0;        // Pa, sub-cooled liquid vapour pressure
    float LogKow = 0;             // log10 octanol-water (type 1)
    float MeltPtC = 0;            // °C (type 1)
    float HenryConst = 0;         // Pa·m³/mol
    float Kow = 0;
    float Koc = 0;                // L/kg
    float FugRatio = 0;
    float K_Air_Water = 0;        // dimensionless (derived type 1, input type 2)
    float K_Soil_Water = 0;       // dimensionless
    float K_Sed_Water = 0;
    float K_SusSed_Water = 0;
    float K_Fish_Water = 0;
    float K_Aerosol_Water = 0;    // input type 2
    float K_Water_Air = 0;        // inputs of type 3, dimensionless
    float K_Soil_Air = 0;
    float K_Sed_Air = 0;
    float K_SusSed_Air = 0;
    float K_Fish_Air = 0;
    float K_Aerosol_Air = 0;      // derived types 1 and 2, input type 3
    float K_Soil_Water_Lkg = 0;   // L/kg (derived type 1, input type 2)
    float K_Sed_Water_Lkg = 0;
    float K_SusSed_Water_Lkg = 0;
    float K_Fish_Water_Lkg = 0;
};

// Fugacity capacities, mol/(m³·Pa). For a type 2 chemical they are relative
// to water (water's capacity is 1).
struct ZValues {
    Mat4 Sub{};                   // each sub-compartment [c][p]
    Vec6 Phase{};                 // the Level I/II phase list [k]
    Vec4 Bulk{};                  // bulk capacity of each compartment (Level III)
};

struct Emissions {
    float AmountL1Kg = 0;         // kg, Level I amount
    float AmountL1Mol = 0;        // mol
    float RateL2KgH = 0;          // kg/h, Level II emission
    float RateL2MolH = 0;         // mol/h
    Vec4 RateL3KgH{};             // kg/h into each compartment
    Vec4 RateL3MolH{};            // mol/h
    float TotalL3KgH = 0;         // kg/h
    float TotalL3MolH = 0;        // mol/h
};

struct LevelIResult {
    float Fugacity = 0;           // Pa
    Vec6 VZ{};                    // mol/Pa; the same array serves Level II
    Vec6 ConcMol{};               // mol/m³
    Vec6 ConcG{};                 // g/m³
    Vec6 ConcUgG{};               // µg/g, entries 2-5 only
    Vec6 AmountMol{};             // mol
    Vec6 AmountKg{};              // kg
    Vec6 Percent{};               // % of the Level I amount
    Vec4 ConcDisplay{};           // air ng/m³, water ng/L, soil ng/g, sediment ng/g
};

struct LevelIIResult {
    float Fugacity = 0;           // Pa
    Vec6 ConcMol{};               // mol/m³
    Vec6 ConcG{};                 // g/m³
    Vec6 ConcUgG{};               // µg/g, entries 2-5 only
    Vec6 AmountMol{};             // mol
    Vec6 AmountKg{};              // kg
    Vec6 Percent{};               // % of the Level II total amount
    Vec4 ConcDisplay{};           // ng/m³, ng/L, ng/g, ng/g
    float TotalAmountMol = 0;     // mol
    float TotalAmountKg = 0;      // kg
    Vec4 DReact{};                // mol/(Pa·h)
    Vec4 DAdv{};                  // mol/(Pa·h)
    float DReactTotal = 0;        // mol/(Pa·h)
    float DAdvTotal = 0;
    float DTotal = 0;
    Vec4 ReactRateMol{};          // mol/h
    Vec4 AdvRateMol{};            // mol/h
    Vec4 ReactRateKg{};           // kg/h
    Vec4 AdvRateKg{};             // kg/h
    Vec4 ReactPercent{};          // % of the total loss
    Vec4 AdvPercent{};
    float ReactTotalMol = 0;      // mol/h
    float AdvTotalMol = 0;
    float LossTotalMol = 0;
    float ReactTotalKg = 0;       // kg/h
    float AdvTotalKg = 0;
    float LossTotalKg = 0;
    float ReactPercentTotal = 0;  // %
    float AdvPercentTotal = 0;
    float ResTimeReactH = 0;      // h
    float ResTimeAdvH = 0;
    float ResTimeOverallH = 0;
    float ResTimeReactD = 0;      // d
    float ResTimeAdvD = 0;
    float ResTimeOverallD = 0;
};

// The fourteen Level III transport processes, in the order of DProcess.
enum Process : int {
    AirWaterDiffAirSide = 0,
    AirWaterDiffWaterSide,
    RainToWater,
    RainToSoil,
    AerosolToWater,
    AerosolToSoil,
    SoilAirDiffAirPhase,
    SoilAirDiffWaterPhase,
    SoilAirBoundaryLayer,
    WaterSedimentDiff,
    WaterSedimentDeposition,
    SedimentResuspension,
    SoilWaterRunoffWater,
    SoilWaterRunoffSolids,
    ProcessCount
};

struct LevelIIIResult {
    Vec4 Fugacity{};              // Pa
    Vec4 VZ{};                    // mol/Pa
    std::array<float, ProcessCount> DProcess{};  // mol/(Pa·h)
    float DAirWaterDiff = 0;      // mol/(Pa·h)
    float DSoilAirDiff = 0;
    Mat4 DTransfer{};             // mol/(Pa·h) [from][to]
    Vec4 DReact{};                // mol/(Pa·h)
    Vec4 DAdv{};
    Vec4 DLossTotal{};
    float DReactTotal = 0;
    float DAdvTotal = 0;
    float DTotal = 0;
    Mat4 EquivFlow{};             // m³/h [from][to]
    Mat4 TransHalfTimeH{};        // h
    Mat4 TransHalfTimeD{};        // d
    Mat4 TransRateMol{};          // mol/h
    Mat4 TransRateKg{};           // kg/h
    Vec4 AmountMol{};             // mol
    Vec4 AmountKg{};              // kg
    float TotalAmountMol = 0;
    float TotalAmountKg = 0;
    Vec4 Percent{};               // % of the total amount
    Mat4 SubAmountMol{};          // mol [c][p]
    Mat4 SubAmountG{};            // g
    Mat4 SubAmountKg{};           // kg
    Mat4 SubPercent{};            // %
    Vec4 ConcMol{};               // mol/m³, bulk
    Vec4 ConcG{};                 // g/m³
    Vec4 ConcKgM3{};              // kg/m³
    Mat4 SubConcMol{};            // mol/m³ [c][p]
    Mat4 SubConcG{};              // g/m³
    Mat4 SubConcKgM3{};           // kg/m³
    float ConcUgGAerosol = 0;     // µg/g
    float ConcUgGSusPart = 0;
    float ConcUgGSoilSolids = 0;
    float ConcUgGSedSolids = 0;
    Vec4 ReactRateMol{};          // mol/h
    Vec4 AdvRateMol{};
    Vec4 ReactRateKg{};           // kg/h
    Vec4 AdvRateKg{};
    Vec4 ReactPercent{};          // % of the total loss
    Vec4 AdvPercent{};
    float ReactTotalMol = 0;      // mol/h
    float AdvTotalMol = 0;
    float LossTotalMol = 0;
    float ReactTotalKg = 0;       // kg/h
    float AdvTotalKg = 0;
    float LossTotalKg = 0;
    float ReactPercentTotal = 0;  // %
    float AdvPercentTotal = 0;
    float ResTimeReactH = 0;      // h
    float ResTimeAdvH = 0;
    float ResTimeOverallH = 0;
    float ResTimeReactD = 0;      // d
    float ResTimeAdvD = 0;
    float ResTimeOverallD = 0;
    Vec4 ConcDisplay{};           // ng/m³, ng/L, ng/g, ng/g
};

// One simulation's records. The application owns exactly one and hands it to
// every screen; tests build their own.
struct Model {
    quarn::Environment Environment;
    quarn::Chemical Chemical;
    quarn::ZValues ZValues;
    quarn::Emissions Emissions;
    quarn::LevelIResult LevelIResult;
    quarn::LevelIIResult LevelIIResult;
    quarn::LevelIIIResult LevelIIIResult;
    // mol/Pa: [0] the Level I/II total (after a Compute, over the first four
    // phases only), [1] the Level III total.
    std::array<float, 2> TotalVZ{};
};

}  // namespace quarn
