/*
 * Ties each environment parameter's name to the field of EnvironmentInputs that holds it, so that
 * reading and writing need no code per parameter. A caller walks the rows or finds one by name,
 * then hands the row to ParameterValue, SetParameterValue or StandardValue, which reach the field
 * through the row's member pointer. Those accessors rely on one of the two pointers in a row being
 * set and the other null. The table is constant, and the one other thing kept between calls is the
 * set of standard inputs that StandardValue builds on first use.
 */
#include "core/environment/EnvironmentTable.h"

#include <algorithm>
#include <cctype>

namespace quarn {
namespace {

using I = EnvironmentInputs;
using R = EnvironmentRule;

// A typed null for the optionalValue column of a row whose field is a plain float. A row for an
// input that may be left out, such as Temperature_C, has nullptr in the value column and its field
// in the next one. A new row must fill one of the two and only one: the accessors test value alone
// and follow optionalValue without a check.
constexpr std::optional<float> I::*kNone = nullptr;

// clang-format off
constexpr EnvironmentParameter kParameters[] = {
    {"Area_m2", &I::Area_m2, kNone, "m²", R::Positive, kGroupAreasDepths, "Area of the region"},
    {"WaterArea_m2", &I::WaterArea_m2, kNone, "m²", R::Positive, kGroupAreasDepths, "Area of the water surface (the soil has the rest)"},
    {"Depth_Air_m", &I::Depth_Air_m, kNone, "m", R::Positive, kGroupAreasDepths, "Height of the air"},
    {"Depth_Water_m", &I::Depth_Water_m, kNone, "m", R::Positive, kGroupAreasDepths, "Depth of the water"},
    {"Depth_Soil_L12_m", &I::Depth_Soil_L12_m, kNone, "m", R::Positive, kGroupAreasDepths, "Depth of the soil, Levels I and II"},
    {"Depth_Sediment_L12_m", &I::Depth_Sediment_L12_m, kNone, "m", R::Positive, kGroupAreasDepths, "Depth of the sediment, Levels I and II"},
    {"Depth_Soil_L3_m", nullptr, &I::Depth_Soil_L3_m, "m", R::Positive, kGroupAreasDepths, "Depth of the soil, Level III (empty: 2 × the Level I/II depth)"},
    {"Depth_Sediment_L3_m", nullptr, &I::Depth_Sediment_L3_m, "m", R::Positive, kGroupAreasDepths, "Depth of the sediment, Level III (empty: 5 × the Level I/II depth)"},
    {"VolFrac_Aerosol", &I::VolFrac_Aerosol, kNone, "", R::MinorFraction, kGroupProperties, "Volume fraction of aerosol in air"},
    {"VolFrac_SuspendedParticles", &I::VolFrac_SuspendedParticles, kNone, "", R::MinorFraction, kGroupProperties, "Volume fraction of suspended particles in water"},
    {"VolFrac_Fish", &I::VolFrac_Fish, kNone, "", R::MinorFraction, kGroupProperties, "Volume fraction of fish in water"},
    {"VolFrac_SoilAir", &I::VolFrac_SoilAir, kNone, "", R::Fraction, kGroupProperties, "Volume fraction of air in soil"},
    {"VolFrac_SoilWater", &I::VolFrac_SoilWater, kNone, "", R::Fraction, kGroupProperties, "Volume fraction of water in soil"},
    {"VolFrac_SoilSolids", &I::VolFrac_SoilSolids, kNone, "", R::Fraction, kGroupProperties, "Volume fraction of solids in soil"},
    {"VolFrac_SedimentPoreWater", &I::VolFrac_SedimentPoreWater, kNone, "", R::Fraction, kGroupProperties, "Volume fraction of pore water in sediment"},
    {"VolFrac_SedimentSolids", &I::VolFrac_SedimentSolids, kNone, "", R::Fraction, kGroupProperties, "Volume fraction of solids in sediment"},
    {"Density_Aerosol_kg_m3", &I::Density_Aerosol_kg_m3, kNone, "kg/m³", R::Positive, kGroupProperties, "Density of aerosol"},
    {"Density_Water_kg_m3", &I::Density_Water_kg_m3, kNone, "kg/m³", R::Positive, kGroupProperties, "Density of water (also soil water and pore water)"},
    {"Density_SuspendedParticles_kg_m3", &I::Density_SuspendedParticles_kg_m3, kNone, "kg/m³", R::Positive, kGroupProperties, "Density of suspended particles"},
    {"Density_Fish_kg_m3", &I::Density_Fish_kg_m3, kNone, "kg/m³", R::Positive, kGroupProperties, "Density of fish"},
    {"Density_SoilSolids_kg_m3", &I::Density_SoilSolids_kg_m3, kNone, "kg/m³", R::Positive, kGroupProperties, "Density of soil solids"},
    {"Density_SedimentSolids_kg_m3", &I::Density_SedimentSolids_kg_m3, kNone, "kg/m³", R::Positive, kGroupProperties, "Density of sediment solids"},
    {"OrgCarbon_SuspendedParticles", &I::OrgCarbon_SuspendedParticles, kNone, "g/g", R::Fraction, kGroupProperties, "Organic carbon fraction of suspended particles"},
    {"OrgCarbon_SoilSolids", &I::OrgCarbon_SoilSolids, kNone, "g/g", R::Fraction, kGroupProperties, "Organic carbon fraction of soil solids"},
    {"OrgCarbon_SedimentSolids", &I::OrgCarbon_SedimentSolids, kNone, "g/g", R::Fraction, kGroupProperties, "Organic carbon fraction of sediment solids"},
    {"FishLipid", &I::FishLipid, kNone, "g/g", R::Fraction, kGroupProperties, "Lipid fraction of fish"},
    {"AdvResTime_Air_h", &I::AdvResTime_Air_h, kNone, "h", R::Positive, kGroupProperties, "Advective residence time of air"},
    {"AdvResTime_Water_h", &I::AdvResTime_Water_h, kNone, "h", R::Positive, kGroupProperties, "Advective residence time of water"},
    {"AdvResTime_Sediment_h", &I::AdvResTime_Sediment_h, kNone, "h", R::NonNegative, kGroupProperties, "Burial residence time of sediment (0: no burial)"},
    {"MTC_AirSide_AirWater_m_h", &I::MTC_AirSide_AirWater_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Air side air-water MTC"},
    {"MTC_WaterSide_AirWater_m_h", &I::MTC_WaterSide_AirWater_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Water side air-water MTC"},
    {"RainRate_m_h", &I::RainRate_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Rain rate"},
    {"AerosolDeposition_m_h", &I::AerosolDeposition_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Aerosol deposition velocity"},
    {"MTC_SoilAirDiffusion_m_h", &I::MTC_SoilAirDiffusion_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Soil air phase diffusion MTC"},
    {"MTC_SoilWaterDiffusion_m_h", &I::MTC_SoilWaterDiffusion_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Soil water phase diffusion MTC"},
    {"MTC_SoilAirBoundary_m_h", &I::MTC_SoilAirBoundary_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Soil air boundary layer MTC"},
    {"MTC_SedimentWater_m_h", &I::MTC_SedimentWater_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Sediment-water MTC"},
    {"SedimentDeposition_m_h", &I::SedimentDeposition_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Sediment deposition velocity"},
    {"SedimentResuspension_m_h", &I::SedimentResuspension_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Sediment resuspension velocity"},
    {"SoilWaterRunoff_m_h", &I::SoilWaterRunoff_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Soil water runoff rate"},
    {"SoilSolidsRunoff_m_h", &I::SoilSolidsRunoff_m_h, kNone, "m/h", R::NonNegative, kGroupTransport, "Soil solids runoff rate"},
    {"Temperature_C", nullptr, &I::Temperature_C, "°C", R::Temperature, kGroupProperties, "Temperature (empty: each chemical at its own data temperature)"},
};
// clang-format on

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes come first because std::equal reads as many characters of b as a has; with a
    // shorter b it would run past the end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is defined for unsigned char values and EOF, and a plain char can be
               // negative for a byte of UTF-8 text, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::span<const EnvironmentParameter> EnvironmentParameters() { return kParameters; }

// Goes through the rows in table order and compares whole names without trimming: "area_M2" finds
// Area_m2, while " Area_m2" gives null. EnvName, Notes and HalfLifeTemperatureRule have no row, so
// a caller that meets them must handle them apart.
const EnvironmentParameter* FindEnvironmentParameter(std::string_view name) {
    // A reference, not a copy, because the address of p is returned and must stay valid after the
    // loop.
    for (const EnvironmentParameter& p : kParameters) {
        if (SameIgnoringCase(p.name, name)) return &p;
    }
    return nullptr;
}

std::optional<float> ParameterValue(const EnvironmentInputs& inputs, const EnvironmentParameter& parameter) {
    // A plain float is wrapped, so the result has a value even when the field is 0.
    if (parameter.value) return inputs.*parameter.value;
    return inputs.*parameter.optionalValue;
}

// Stores the value as it comes; the row's rule is not tested here, so -1 for Area_m2 goes in and
// is a matter for CheckEnvironment.
void SetParameterValue(EnvironmentInputs& inputs, const EnvironmentParameter& parameter, std::optional<float> value) {
    if (parameter.value) {
        if (value) inputs.*parameter.value = *value;
    } else {
        // An empty value is stored here as well, so it clears a number set before, such as a
        // Temperature_C of 12.
        inputs.*parameter.optionalValue = value;
    }
}

std::optional<float> StandardValue(const EnvironmentParameter& parameter) {
    // Built once, on the first call; C++ makes that initialisation thread-safe, and later calls
    // only read it.
    static const EnvironmentInputs standard = StandardEnvironmentInputs();
    return ParameterValue(standard, parameter);
}

}  // namespace quarn
