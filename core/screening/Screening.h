// Screening for persistence and long-range transport: the overall
// persistence (Pov) and the characteristic travel distance (CTD) of the
// model's chemical, from the Level III D values of a computed model.
//
// The chemical is emitted at 1000 kg/h into air, water or soil alone (the
// three emission modes), and the four steady-state balances
//     E_i + sum_j D[j][i] f_j = DT_i f_i
// are solved in double precision. In the closed system the advective
// outflows of air and water are taken away; sediment burial stays, as a loss
// that is not degradation (the soil has no advective outflow).
//   Pov_m   = sum M_i / sum R_i / 24 (d), closed system, M_i = VZ_i f_i and
//             R_i = DReact_i f_i; Pov is the largest of the three modes.
//   CTD_Air = 14.4 km/h * M_air / E from the air mode, CTD_Water =
//             0.072 km/h * M_water / E from the water mode (4 m/s wind, 2 cm/s
//             current), both closed; CTD is the larger.
//   Export by air = 100 * DAdv_air f_air / E (%), open system, air mode.
// Every result is independent of the emitted amount.
#pragma once

#include <array>
#include <string>

#include "core/engine/Model.h"

namespace quarn {

// The compartment each emission mode emits into: Air, Water, Soil.
inline constexpr int kScreeningModes = 3;

struct ScreeningResult {
    std::array<double, kScreeningModes> PovModeD{};  // d, overall persistence per emission mode
    double PovD = 0;                                 // d, the largest of the three
    double CtdAirKm = 0;                             // km, air mode
    double CtdWaterKm = 0;                           // km, water mode
    double CtdKm = 0;                                // km, the larger of the two
    double ExportAirPercent = 0;                     // %, open system, air mode
};

enum class ScreeningFaultKind {
    Singular,    // the four balances have no single solution: nothing leaves some compartments
    NoReaction,  // the chemical reacts nowhere: its persistence has no finite value
    NotFinite    // a result is beyond the range of a double
};

struct ScreeningFault {
    ScreeningFaultKind kind = ScreeningFaultKind::Singular;
    int mode = 0;        // the compartment emitted into
    bool closed = true;  // the closed system (else the standard, open one)
};

struct ScreeningOutcome {
    bool ok = true;
    ScreeningFault fault;
    ScreeningResult result;
    explicit operator bool() const { return ok; }
};

// One result with the name that tables and records of many chemicals give
// it: Pov_Air_d, Pov_Water_d, Pov_Soil_d, Pov_d, CTD_Air_km, CTD_Water_km,
// CTD_km, ExportAir_percent, in that order.
struct ScreeningField {
    const char* name;
    double value;
};
inline constexpr int kScreeningFieldCount = 8;
std::array<ScreeningField, kScreeningFieldCount> ScreeningFields(const ScreeningResult& r);

// The emission of each mode, kg/h.
inline constexpr double kScreeningEmissionKgH = 1000;

// The screening results of a model whose ComputeModel succeeded. Reads the
// chemical's molar mass and the Level III D values and capacities only.
// emissionKgH is what each mode emits; the results do not depend on it.
ScreeningOutcome ComputeScreening(const Model& model, double emissionKgH = kScreeningEmissionKgH);

// A sentence or two in plain words for the user: what could not be computed
// and why.
std::string DescribeScreeningFault(const ScreeningFault& fault);

// The steady-state fugacities (Pa) for the emission rates e (mol/h), in
// double precision, in the closed or the standard system. False when the
// balances are singular.
bool SolveScreeningBalance(const LevelIIIResult& r, const std::array<double, 4>& e, bool closed,
                           std::array<double, 4>& f);

}  // namespace quarn
