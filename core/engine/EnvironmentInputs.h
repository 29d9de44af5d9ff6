// The inputs of an evaluative environment: the values a user may choose, from
// which SetEnvironment derives every other field of the Environment record.
//
// A plain record of single-precision values named as the files, the database
// columns, the Python module and the CSV output name them. The list of the
// parameters, their units, groups and rules lives in one table,
// core/environment/EnvironmentTable.h; this record only holds the values.
#pragma once

#include <optional>
#include <string>

namespace quarn {

// How a chemical's half-lives follow the environment's temperature (the
// re-expression is core/environment/Temperature.h).
enum class HalfLifeTemperatureRule {
    Q10,    // water, soil, sediment: a factor 2 per 10 K; air: activation energy 6 kJ/mol
    REACH,  // water, soil, sediment: exp(0.08 per K); air unchanged
    None,   // half-lives as stored
};

struct EnvironmentInputs {
    std::string EnvName;  // the name of the environment, "QUARN Standard"
    std::string Notes;    // source and remarks, free text

    float Area_m2 = 0;       // m², the whole region (Environment.Area[0])
    float WaterArea_m2 = 0;  // m², the water surface (Area[1]); the soil has the rest

    float Depth_Air_m = 0;           // m, air height at every level
    float Depth_Water_m = 0;         // m, water depth at every level
    float Depth_Soil_L12_m = 0;      // m, soil depth at Levels I and II
    float Depth_Sediment_L12_m = 0;  // m, sediment depth at Levels I and II
    // m, soil and sediment depths at Level III; not given: 2 × and 5 × the
    // Level I/II depth
    std::optional<float> Depth_Soil_L3_m;
    std::optional<float> Depth_Sediment_L3_m;

    float VolFrac_Aerosol = 0;             // volume fraction in air (VolFrac[0][2])
    float VolFrac_SuspendedParticles = 0;  // in water (VolFrac[1][2])
    float VolFrac_Fish = 0;                // in water (VolFrac[1][3])
    float VolFrac_SoilAir = 0;             // in soil (VolFrac[2][0])
    float VolFrac_SoilWater = 0;           // (VolFrac[2][1])
    float VolFrac_SoilSolids = 0;          // (VolFrac[2][2])
    float VolFrac_SedimentPoreWater = 0;   // in sediment (VolFrac[3][1])
    float VolFrac_SedimentSolids = 0;      // (VolFrac[3][2])

    float Density_Aerosol_kg_m3 = 0;             // kg/m³ (Density[0][2])
    float Density_Water_kg_m3 = 0;               // kg/m³ (Density[1][1], and soil and pore water)
    float Density_SuspendedParticles_kg_m3 = 0;  // kg/m³ (Density[1][2])
    float Density_Fish_kg_m3 = 0;                // kg/m³ (Density[1][3])
    float Density_SoilSolids_kg_m3 = 0;          // kg/m³ (Density[2][2])
    float Density_SedimentSolids_kg_m3 = 0;      // kg/m³ (Density[3][2])

    float OrgCarbon_SuspendedParticles = 0;  // g/g (OrgCarbonFrac[1])
    float OrgCarbon_SoilSolids = 0;          // g/g (OrgCarbonFrac[2])
    float OrgCarbon_SedimentSolids = 0;      // g/g (OrgCarbonFrac[3])
    float FishLipid = 0;                     // g/g (FishLipidFrac)

    float AdvResTime_Air_h = 0;       // h, advective residence time of air
    float AdvResTime_Water_h = 0;     // h, of water
    float AdvResTime_Sediment_h = 0;  // h, burial; 0: no burial (the soil has none at all)

    // m/h, the transport velocity parameters TransVelMH[0..11] in index order
    float MTC_AirSide_AirWater_m_h = 0;
    float MTC_WaterSide_AirWater_m_h = 0;
    float RainRate_m_h = 0;
    float AerosolDeposition_m_h = 0;
    float MTC_SoilAirDiffusion_m_h = 0;
    float MTC_SoilWaterDiffusion_m_h = 0;
    float MTC_SoilAirBoundary_m_h = 0;
    float MTC_SedimentWater_m_h = 0;
    float SedimentDeposition_m_h = 0;
    float SedimentResuspension_m_h = 0;
    float SoilWaterRunoff_m_h = 0;
    float SoilSolidsRunoff_m_h = 0;

    // °C, the temperature of the environment. Empty: each chemical is
    // computed at its own data temperature.
    std::optional<float> Temperature_C;
    // How the half-lives follow that temperature (file and column
    // "HalfLifeTemperatureRule": "Q10", "REACH" or "None").
    HalfLifeTemperatureRule HalfLifeRule = HalfLifeTemperatureRule::Q10;

    // Every field equal: the same name, notes and values (an editor's "has
    // anything changed").
    bool operator==(const EnvironmentInputs&) const = default;
};

// The name of the built-in environment.
inline constexpr const char* kStandardEnvironmentName = "QUARN Standard";

// "QUARN Standard": the values every result was computed with before
// environments could be chosen. The Level III soil and sediment depths are
// not given, so they are 2 × and 5 × the Level I/II depths.
EnvironmentInputs StandardEnvironmentInputs();

}  // namespace quarn
