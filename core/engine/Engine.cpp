/*
 * Computes how a chemical spreads over air, water, soil and sediment with a fugacity model at
 * Levels I, II and III, and turns a numerical fault into a sentence for the user. The step
 * functions share one Model and hand their results on through its fields, writing computed values
 * through a Calc that checks their range and remembers the first fault. Order therefore matters:
 * environment, partitioning, rate constants, bulk densities, capacities, then the levels and last
 * the display values. computeModel starts at the partitioning, so the environment has to be set
 * before it. The step and quantity strings recorded with a fault are also what the message
 * functions at the end match on, so renaming one means changing both places.
 */
#include "core/engine/Engine.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

namespace quarn {
namespace {

// Widening a stored single-precision value for a double-precision formula.
inline double d(float x) { return static_cast<double>(x); }

// Carries one calculation: stores results with the range check, divides with
// the zero check, and remembers the first fault. After a fault every further
// store is skipped, so the records keep what they held at the faulting formula.
class Calc {
public:
    explicit Calc(Model& model) : m(model) {}

    // Held by reference, so the model must outlive this object, and each store is visible at once
    // to the formulas that follow.
    Model& m;
    // Name of the running step, copied into the fault by fail. Only the pointer is kept, and it
    // leaves in the outcome after this object is gone, so it should point to a string literal.
    // FaultInput compares several of these texts word for word.
    const char* step = "";

    bool ok() const { return outcome_.ok; }
    const ComputeOutcome& outcome() const { return outcome_; }

    // The common case is one comparison: a finite value within range while no
    // fault has happened (a not-a-number fails the comparison too).
    void put(float& dst, double value, const char* quantity, int i = -1, int j = -1) {
        // An infinity fails this test as well. There is no test at the small end: a double such as
        // 1E-50 is stored as 0 without a fault and shows up only when a later formula divides by
        // it. The limit applies to the double, so a value a hair above FLT_MAX is refused even
        // where rounding would have brought it back to FLT_MAX.
        if (std::fabs(value) <= static_cast<double>(FLT_MAX) && outcome_.ok) [[likely]] {
            dst = static_cast<float>(value);
        } else {
            refuse(value, quantity, i, j);
        }
    }

    // A copy of a stored value, or one operation on two, dst = a op b, done in single
    // precision: the float nearest the exact result, which is also what
    // rounding the double result gives (a double holds more than twice a
    // float's digits). A result short of the largest float cannot have
    // faulted; any other is judged as put judges the double result, so that
    // the faults are the same too.
    void copy(float& dst, float a, const char* quantity, int i = -1, int j = -1) {
        // A copy involves no rounding, so FLT_MAX itself can be accepted here, unlike in the
        // operations below.
        if (std::fabs(a) <= FLT_MAX && outcome_.ok) [[likely]] {
            dst = a;
        } else {
            put(dst, d(a), quantity, i, j);
        }
    }
    void mul(float& dst, float a, float b, const char* quantity, int i = -1, int j = -1) {
        const float r = a * b;
        // The comparison is strict because a rounded result equal to FLT_MAX may come from an
        // exact one slightly above it. Such a case goes to put, which sees the double result and
        // can tell the two apart. After a fault this branch also ends in put, which then stores
        // nothing.
        if (std::fabs(r) < FLT_MAX && outcome_.ok) [[likely]] {
            dst = r;
        } else {
            put(dst, d(a) * d(b), quantity, i, j);
        }
    }
    void add(float& dst, float a, float b, const char* quantity, int i = -1, int j = -1) {
        const float r = a + b;
        if (std::fabs(r) < FLT_MAX && outcome_.ok) [[likely]] {
            dst = r;
        } else {
            put(dst, d(a) + d(b), quantity, i, j);
        }
    }
    void sub(float& dst, float a, float b, const char* quantity, int i = -1, int j = -1) {
        const float r = a - b;
        if (std::fabs(r) < FLT_MAX && outcome_.ok) [[likely]] {
            dst = r;
        } else {
            put(dst, d(a) - d(b), quantity, i, j);
        }
    }

    // dst = a / b, the same way, or a fault when b is zero.
    void quot(float& dst, float a, float b, const char* quantity, int i = -1, int j = -1) {
        // Tested before dividing, so 0 / 0 is reported as a division by zero and not as an invalid
        // number. The target keeps its old value in that case.
        if (b == 0) [[unlikely]] {
            if (outcome_.ok) fail(FaultKind::DivisionByZero, quantity, i, j);
            return;
        }
        const float r = a / b;
        if (std::fabs(r) < FLT_MAX && outcome_.ok) [[likely]] {
            dst = r;
        } else {
            put(dst, d(a) / d(b), quantity, i, j);
        }
    }

    // A value that cannot fault, stored unless a fault came before it. The
    // days and kilograms derived from a stored hours or grams value use it:
    // a float divided by 24 or 1000 in single precision is the float nearest
    // the quotient, which is also what rounding the double quotient gives
    // (a double holds more than twice a float's digits), and it is finite
    // and smaller than what it came from.
    void store(float& dst, float value) {
        if (outcome_.ok) dst = value;
    }

    // num / den, or a fault when den is zero (the caller's store is then skipped).
    double div(double num, double den, const char* quantity, int i = -1, int j = -1) {
        // The 0.0 lets the rest of the caller's expression finish; it never reaches the model
        // through put, since the fault is already recorded. The quotient itself is not
        // range-checked here, so the result has to go through put to be judged.
        if (den == 0.0) [[unlikely]] {
            if (outcome_.ok) fail(FaultKind::DivisionByZero, quantity, i, j);
            return 0.0;
        }
        return num / den;
    }

private:
    // A store that put did not make: after a fault, or of a value that is
    // not a number or beyond single precision.
    [[gnu::noinline, gnu::cold]] void refuse(double value, const char* quantity, int i, int j) {
        // Keeps the first fault: later stores often go wrong just because they read a value the
        // first fault left unset, and reporting them would hide the cause.
        if (!outcome_.ok) return;
        fail(std::isnan(value) ? FaultKind::Invalid : FaultKind::Overflow, quantity, i, j);
    }

    // Overwrites whatever fault is recorded, so callers test outcome_.ok first. The chemical type
    // is saved too because FaultInput, which no longer has the model, needs it to name the right
    // inputs.
    [[gnu::noinline, gnu::cold]] void fail(FaultKind kind, const char* quantity, int i, int j) {
        outcome_.ok = false;
        outcome_.fault = ComputationFault{step, quantity, i, j, kind, m.Chemical.ChemType};
    }

    ComputeOutcome outcome_;
};

// ---------------------------------------------------------------- environment

void calcVolumes(Calc& c) {
    Environment& e = c.m.Environment;
    for (int k = 0; k < 4; ++k) {
        c.mul(e.VolL12[k], e.DepthL12[k], e.Area[k], "Environment.VolL12", k);
        c.mul(e.VolL3[k], e.DepthL3[k], e.Area[k], "Environment.VolL3", k);
    }
    // Suspended particles (4) and fish (5) are shares of the water volume, so the loop above has
    // to come first: 5E-06 x 2E+11 m3 gives 1E+06 m3 of particles. The water volume is not reduced
    // by them.
    c.mul(e.VolL12[4], e.VolFrac[Water][Solids], e.VolL12[Water], "Environment.VolL12", 4);
    c.mul(e.VolL12[5], e.VolFrac[Water][Biota], e.VolL12[Water], "Environment.VolL12", 5);
    // Air gas and water liquid are what the other phases leave over, so they follow any change of
    // the aerosol, particle or fish fraction. For the standard water this is 1 - 5E-06 - 1E-06 =
    // 0.999994.
    c.put(e.VolFrac[Air][Gas], 1.0 - d(e.VolFrac[Air][Solids]), "Environment.VolFrac", 0, 0);
    c.put(e.VolFrac[Water][Liquid], 1.0 - d(e.VolFrac[Water][Solids]) - d(e.VolFrac[Water][Biota]),
          "Environment.VolFrac", 1, 1);

    // The remainder is worked out again in double instead of reading the stored fraction. An
    // aerosol fraction of 2E-11 vanishes when 1 - 2E-11 is rounded to single precision, but still
    // counts in the double.
    c.put(e.SubVolL3[Air][Gas], (1.0 - d(e.VolFrac[Air][Solids])) * d(e.VolL3[Air]), "Environment.SubVolL3", 0, 0);
    c.put(e.SubVolL3[Water][Liquid],
          (1.0 - d(e.VolFrac[Water][Solids]) - d(e.VolFrac[Water][Biota])) * d(e.VolL3[Water]), "Environment.SubVolL3",
          1, 1);
    // Compartment and phase pairs whose volume is a plain fraction of the compartment.
    // Combinations missing both here and above, such as biota in soil, are not written and keep
    // what the model holds.
    static constexpr int cells[][2] = {{0, 2}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
    for (const auto& cell : cells) {
        const int cc = cell[0], p = cell[1];
        c.mul(e.SubVolL3[cc][p], e.VolFrac[cc][p], e.VolL3[cc], "Environment.SubVolL3", cc, p);
    }
}

// Bulk density is the sum of phase density times volume fraction. Standard soil gives about 0.2 x
// 1.2 + 0.3 x 1000 + 0.5 x 2400 = 1500 kg/m3. The running sum is stored in single precision after
// each phase, so changing the order of the phases can change the last digit. Entries 4 and 5 are
// pure phases and take their own density.
void calcBulkDensity(Calc& c) {
    Environment& e = c.m.Environment;
    for (int k = 0; k < 4; ++k) {
        c.put(e.BulkDensity[k], 0.0, "Environment.BulkDensity", k);
        for (int p = 0; p < 4; ++p) {
            c.put(e.BulkDensity[k], d(e.BulkDensity[k]) + d(e.Density[k][p]) * d(e.VolFrac[k][p]),
                  "Environment.BulkDensity", k);
        }
    }
    c.copy(e.BulkDensity[4], e.Density[Water][Solids], "Environment.BulkDensity", 4);
    c.copy(e.BulkDensity[5], e.Density[Water][Biota], "Environment.BulkDensity", 5);
}

void calcAdvectiveFlows(Calc& c) {
    Environment& e = c.m.Environment;
    for (int k = 0; k < 4; ++k) {
        e.AdvFlowL12[k] = 0;
        e.AdvFlowL3[k] = 0;
    }
    // The soil has no advective outflow, and a sediment with a residence time
    // of 0 is not buried: neither residence time 0 is ever a divisor.
    for (int k : {int(Air), int(Water), int(Sediment)}) {
        if (k == Sediment && e.AdvResTimeH[k] == 0) continue;
        c.quot(e.AdvFlowL12[k], e.VolL12[k], e.AdvResTimeH[k], "Environment.AdvFlowL12", k);
        c.quot(e.AdvFlowL3[k], e.VolL3[k], e.AdvResTimeH[k], "Environment.AdvFlowL3", k);
    }
}

// Fills the environment from its inputs and derives volumes, bulk densities
// and day values, in the order the standard environment has always been set
// up, so that its values come out exactly as before.
void setEnvironment(Calc& c, const EnvironmentInputs& in) {
    // The blocks below depend on each other: areas and depths feed calcVolumes, fractions and
    // densities feed calcBulkDensity, and the residence times in hours feed the day values.
    // Advective flows are not derived here; they are computed with the chemical's results.
    Environment& e = c.m.Environment;
    c.step = "environment";
    e.EnvName = in.EnvName;

    c.copy(e.Area[Air], in.Area_m2, "Environment.Area", 0);
    c.copy(e.Area[Water], in.WaterArea_m2, "Environment.Area", 1);
    // Air covers the whole area, and soil is what the water leaves: 1E+11 - 1E+10 = 9E+10 m2 in
    // the standard environment. Sediment lies under all of the water and takes the same area.
    c.sub(e.Area[Soil], e.Area[Air], e.Area[Water], "Environment.Area", 2);
    c.copy(e.Area[Sediment], e.Area[Water], "Environment.Area", 3);

    c.copy(e.DepthL12[Air], in.Depth_Air_m, "Environment.DepthL12", 0);
    c.copy(e.DepthL12[Water], in.Depth_Water_m, "Environment.DepthL12", 1);
    c.copy(e.DepthL12[Soil], in.Depth_Soil_L12_m, "Environment.DepthL12", 2);
    c.copy(e.DepthL12[Sediment], in.Depth_Sediment_L12_m, "Environment.DepthL12", 3);
    c.copy(e.DepthL3[Air], e.DepthL12[Air], "Environment.DepthL3", 0);
    c.copy(e.DepthL3[Water], e.DepthL12[Water], "Environment.DepthL3", 1);
    if (in.Depth_Soil_L3_m) {
        c.copy(e.DepthL3[Soil], *in.Depth_Soil_L3_m, "Environment.DepthL3", 2);
    } else {
        c.put(e.DepthL3[Soil], d(e.DepthL12[Soil]) * 2, "Environment.DepthL3", 2);
    }
    if (in.Depth_Sediment_L3_m) {
        c.copy(e.DepthL3[Sediment], *in.Depth_Sediment_L3_m, "Environment.DepthL3", 3);
    } else {
        c.put(e.DepthL3[Sediment], d(e.DepthL12[Sediment]) * 5, "Environment.DepthL3", 3);
    }

    // Cleared so that phases a compartment does not have count as 0. The sums over four phases in
    // calcBulkDensity and calcZValues rely on this.
    e.VolFrac = Mat4{};
    c.copy(e.VolFrac[Air][Solids], in.VolFrac_Aerosol, "Environment.VolFrac", 0, 2);
    // A provisional value: calcVolumes below replaces it with 1 minus the aerosol fraction.
    c.put(e.VolFrac[Air][Gas], 1, "Environment.VolFrac", 0, 0);
    c.copy(e.VolFrac[Water][Solids], in.VolFrac_SuspendedParticles, "Environment.VolFrac", 1, 2);
    c.copy(e.VolFrac[Water][Biota], in.VolFrac_Fish, "Environment.VolFrac", 1, 3);
    c.copy(e.VolFrac[Soil][Gas], in.VolFrac_SoilAir, "Environment.VolFrac", 2, 0);
    c.copy(e.VolFrac[Soil][Liquid], in.VolFrac_SoilWater, "Environment.VolFrac", 2, 1);
    c.copy(e.VolFrac[Soil][Solids], in.VolFrac_SoilSolids, "Environment.VolFrac", 2, 2);
    c.copy(e.VolFrac[Sediment][Liquid], in.VolFrac_SedimentPoreWater, "Environment.VolFrac", 3, 1);
    c.copy(e.VolFrac[Sediment][Solids], in.VolFrac_SedimentSolids, "Environment.VolFrac", 3, 2);

    calcVolumes(c);

    e.Density = Mat4{};
    // Air density falls with temperature: at 298.15 K it is about 1.19 kg/m3. It uses DataTempK as
    // it stands at this call, so the chemical's temperature must already be set, and 0 K is a
    // division by zero. The air in the soil copies this value further down, so it has to be
    // computed first.
    c.put(e.Density[Air][Gas], c.div(2938.425 / 8.314, d(c.m.Chemical.DataTempK), "Environment.Density", 0, 0),
          "Environment.Density", 0, 0);
    c.copy(e.Density[Air][Solids], in.Density_Aerosol_kg_m3, "Environment.Density", 0, 2);
    c.copy(e.Density[Water][Liquid], in.Density_Water_kg_m3, "Environment.Density", 1, 1);
    c.copy(e.Density[Water][Solids], in.Density_SuspendedParticles_kg_m3, "Environment.Density", 1, 2);
    c.copy(e.Density[Water][Biota], in.Density_Fish_kg_m3, "Environment.Density", 1, 3);
    c.copy(e.Density[Soil][Gas], e.Density[Air][Gas], "Environment.Density", 2, 0);
    c.copy(e.Density[Soil][Liquid], e.Density[Water][Liquid], "Environment.Density", 2, 1);
    c.copy(e.Density[Soil][Solids], in.Density_SoilSolids_kg_m3, "Environment.Density", 2, 2);
    c.copy(e.Density[Sediment][Liquid], e.Density[Water][Liquid], "Environment.Density", 3, 1);
    c.copy(e.Density[Sediment][Solids], in.Density_SedimentSolids_kg_m3, "Environment.Density", 3, 2);

    calcBulkDensity(c);

    // Entry 0 stays 0, since there is no organic carbon fraction for air; 1 is for suspended
    // particles, not for the water itself.
    e.OrgCarbonFrac = Vec4{};
    c.copy(e.OrgCarbonFrac[1], in.OrgCarbon_SuspendedParticles, "Environment.OrgCarbonFrac", 1);
    c.copy(e.OrgCarbonFrac[2], in.OrgCarbon_SoilSolids, "Environment.OrgCarbonFrac", 2);
    c.copy(e.OrgCarbonFrac[3], in.OrgCarbon_SedimentSolids, "Environment.OrgCarbonFrac", 3);
    c.copy(e.FishLipidFrac, in.FishLipid, "Environment.FishLipidFrac");
    c.copy(e.AdvResTimeH[Air], in.AdvResTime_Air_h, "Environment.AdvResTimeH", 0);
    c.copy(e.AdvResTimeH[Water], in.AdvResTime_Water_h, "Environment.AdvResTimeH", 1);
    c.put(e.AdvResTimeH[Soil], 0, "Environment.AdvResTimeH", 2);  // the soil has no advection
    c.copy(e.AdvResTimeH[Sediment], in.AdvResTime_Sediment_h, "Environment.AdvResTimeH", 3);
    for (int k = 0; k < 4; ++k) {
        c.put(e.AdvResTimeD[k], d(e.AdvResTimeH[k]) / 24, "Environment.AdvResTimeD", k);
    }

    // The order is a contract with calcDValues, which picks velocities by index: 0 and 1 are the
    // two sides of the air-water surface, 2 rain, 3 aerosol deposition, 4 to 6 soil-air exchange,
    // 7 to 9 sediment exchange, 10 and 11 runoff. Moving an entry moves it into another transport
    // process.
    const float velocities[12] = {
        in.MTC_AirSide_AirWater_m_h, in.MTC_WaterSide_AirWater_m_h, in.RainRate_m_h,
        in.AerosolDeposition_m_h,    in.MTC_SoilAirDiffusion_m_h,   in.MTC_SoilWaterDiffusion_m_h,
        in.MTC_SoilAirBoundary_m_h,  in.MTC_SedimentWater_m_h,      in.SedimentDeposition_m_h,
        in.SedimentResuspension_m_h, in.SoilWaterRunoff_m_h,        in.SoilSolidsRunoff_m_h};
    for (int i = 0; i < 12; ++i) {
        c.copy(e.TransVelMH[i], velocities[i], "Environment.TransVelMH", i);
        c.put(e.TransVelMY[i], d(e.TransVelMH[i]) * 8766, "Environment.TransVelMY", i);
    }
}

// ------------------------------------------------------------- partitioning

void calcPartitionType1(Calc& c) {
    // Type 1 starts from measured properties and derives both the capacities and the partition
    // coefficients. A capacity (Z value) is the concentration in mol/m3 that a phase holds per
    // pascal of fugacity. Densities and organic carbon fractions are read from the environment.
    c.step = "chemical partitioning (type 1)";
    Chemical& ch = c.m.Chemical;
    const Environment& e = c.m.Environment;
    auto& Sub = c.m.ZValues.Sub;

    // Solubility in mol/m3 has to exist before Henry's constant, which is vapour pressure over it,
    // in Pa m3/mol. A solubility of 0 passes this line and stops at the next one, as a division by
    // zero.
    c.quot(ch.WatSol_mol, ch.WatSol_g, ch.MolMass, "Chemical.WatSol_mol");
    c.quot(ch.HenryConst, ch.VapPress, ch.WatSol_mol, "Chemical.HenryConst");
    // A log Kow of 2 gives a Kow of 100, a Koc of 41 and, with 5 % lipid, a fish-water coefficient
    // of 5. A log Kow of 39 no longer fits in single precision and is an overflow.
    c.put(ch.Kow, std::pow(10.0, d(ch.LogKow)), "Chemical.Kow");
    c.put(ch.Koc, 0.41 * d(ch.Kow), "Chemical.Koc");
    c.mul(ch.K_Fish_Water, e.FishLipidFrac, ch.Kow, "Chemical.K_Fish_Water");
    // Kelvin is derived anew from Celsius for this type, before the fugacity ratio and the air
    // capacity that use it. Types 2 and 3 leave DataTempK alone.
    c.put(ch.DataTempK, d(ch.DataTempC) + 273.15, "Chemical.DataTempK");
    // The fugacity ratio applies to a solid only: at or below the melting
    // point's temperature the chemical is a liquid and the ratio is 1.
    if (ch.MeltPtC > ch.DataTempC) {
        // A chemical melting at 80 °C, taken at 25 °C, has a ratio of 353.15 / 298.15 = 1.184,
        // which gives exp(6.79 x -0.184) or about 0.29. The subcooled liquid vapour pressure below
        // is then about 3.5 times the solid's.
        const double ratio = c.div(d(ch.MeltPtC) + 273.15, d(ch.DataTempK), "Chemical.FugRatio");
        c.put(ch.FugRatio, std::exp(6.79 * (1.0 - ratio)), "Chemical.FugRatio");
    } else {
        c.put(ch.FugRatio, 1, "Chemical.FugRatio");
    }
    c.quot(ch.SubcooledVP, ch.VapPress, ch.FugRatio, "Chemical.SubcooledVP");

    // The air capacity is 1/RT, about 4.03E-04 mol/(m3 Pa) at 298.15 K. It comes first because the
    // aerosol capacity is built on it, just as the water capacity 1/H must precede the solids and
    // fish that are multiples of it.
    c.put(Sub[0][0], c.div(1.0, d(ch.DataTempK) * 8.314, "ZValues.Sub", 0, 0), "ZValues.Sub", 0, 0);
    c.put(Sub[0][2], c.div(d(Sub[0][0]) * 6E+06, d(ch.SubcooledVP), "ZValues.Sub", 0, 2), "ZValues.Sub", 0, 2);
    c.put(Sub[1][1], c.div(1.0, d(ch.HenryConst), "ZValues.Sub", 1, 1), "ZValues.Sub", 1, 1);
    // Organic carbon times Koc is a coefficient in L/kg, and density / 1000 turns it into a ratio
    // of volumes. With a Koc of 41, particles of 1500 kg/m3 and 20 % carbon hold 1500 x 0.2 x 41 /
    // 1000 = 12.3 times as much per volume as water.
    c.put(Sub[1][2], d(e.Density[1][2]) * d(Sub[1][1]) * d(e.OrgCarbonFrac[1]) * d(ch.Koc) / 1000, "ZValues.Sub", 1, 2);
    c.put(Sub[1][3], d(e.Density[1][3]) * d(Sub[1][1]) * d(ch.K_Fish_Water) / 1000, "ZValues.Sub", 1, 3);
    c.copy(Sub[2][0], Sub[0][0], "ZValues.Sub", 2, 0);
    c.copy(Sub[2][1], Sub[1][1], "ZValues.Sub", 2, 1);
    c.put(Sub[2][2], d(e.Density[2][2]) * d(Sub[1][1]) * d(e.OrgCarbonFrac[2]) * d(ch.Koc) / 1000, "ZValues.Sub", 2, 2);
    c.copy(Sub[3][1], Sub[1][1], "ZValues.Sub", 3, 1);
    c.put(Sub[3][2], d(e.Density[3][2]) * d(Sub[1][1]) * d(e.OrgCarbonFrac[3]) * d(ch.Koc) / 1000, "ZValues.Sub", 3, 2);

    c.quot(ch.K_Air_Water, Sub[0][0], Sub[1][1], "Chemical.K_Air_Water");
    c.quot(ch.K_Soil_Water, Sub[2][2], Sub[1][1], "Chemical.K_Soil_Water");
    c.quot(ch.K_Sed_Water, Sub[3][2], Sub[1][1], "Chemical.K_Sed_Water");
    c.quot(ch.K_SusSed_Water, Sub[1][2], Sub[1][1], "Chemical.K_SusSed_Water");
    c.quot(ch.K_Aerosol_Air, Sub[0][2], Sub[0][0], "Chemical.K_Aerosol_Air");

    // Back from volume ratios to L/kg by dividing by the density: 12.3 x 1000 / 1500 = 8.2 for the
    // particles above, which is 0.2 x 41. A phase density of 0 is a fault here.
    c.put(ch.K_Soil_Water_Lkg, c.div(d(ch.K_Soil_Water) * 1000, d(e.Density[2][2]), "Chemical.K_Soil_Water_Lkg"),
          "Chemical.K_Soil_Water_Lkg");
    c.put(ch.K_Sed_Water_Lkg, c.div(d(ch.K_Sed_Water) * 1000, d(e.Density[3][2]), "Chemical.K_Sed_Water_Lkg"),
          "Chemical.K_Sed_Water_Lkg");
    c.put(ch.K_SusSed_Water_Lkg, c.div(d(ch.K_SusSed_Water) * 1000, d(e.Density[1][2]), "Chemical.K_SusSed_Water_Lkg"),
          "Chemical.K_SusSed_Water_Lkg");
    c.put(ch.K_Fish_Water_Lkg, c.div(d(ch.K_Fish_Water) * 1000, d(e.Density[1][3]), "Chemical.K_Fish_Water_Lkg"),
          "Chemical.K_Fish_Water_Lkg");
}

// Type 2 starts from coefficients relative to water. Those in L/kg are first made ratios of
// volumes with the phase density, so 8.2 L/kg in soil solids of 2400 kg/m3 becomes 19.68; the
// air-water and aerosol-water coefficients are used as given.
void calcPartitionType2(Calc& c) {
    c.step = "chemical partitioning (type 2)";
    Chemical& ch = c.m.Chemical;
    const Environment& e = c.m.Environment;
    auto& Sub = c.m.ZValues.Sub;

    c.put(ch.K_Soil_Water, d(ch.K_Soil_Water_Lkg) * d(e.Density[2][2]) / 1000, "Chemical.K_Soil_Water");
    c.put(ch.K_Sed_Water, d(ch.K_Sed_Water_Lkg) * d(e.Density[3][2]) / 1000, "Chemical.K_Sed_Water");
    c.put(ch.K_SusSed_Water, d(ch.K_SusSed_Water_Lkg) * d(e.Density[1][2]) / 1000, "Chemical.K_SusSed_Water");
    c.put(ch.K_Fish_Water, d(ch.K_Fish_Water_Lkg) * d(e.Density[1][3]) / 1000, "Chemical.K_Fish_Water");

    // Capacities relative to water.
    c.put(Sub[1][1], 1, "ZValues.Sub", 1, 1);
    // With water set to 1, every capacity here equals its coefficient to water, so the fugacities
    // of such a chemical are on a relative scale and not in pascals. No temperature enters.
    c.mul(Sub[0][0], ch.K_Air_Water, Sub[1][1], "ZValues.Sub", 0, 0);
    c.mul(Sub[0][2], ch.K_Aerosol_Water, Sub[1][1], "ZValues.Sub", 0, 2);
    c.mul(Sub[1][2], ch.K_SusSed_Water, Sub[1][1], "ZValues.Sub", 1, 2);
    c.mul(Sub[1][3], ch.K_Fish_Water, Sub[1][1], "ZValues.Sub", 1, 3);
    c.copy(Sub[2][0], Sub[0][0], "ZValues.Sub", 2, 0);
    c.copy(Sub[2][1], Sub[1][1], "ZValues.Sub", 2, 1);
    c.mul(Sub[2][2], ch.K_Soil_Water, Sub[1][1], "ZValues.Sub", 2, 2);
    c.copy(Sub[3][1], Sub[1][1], "ZValues.Sub", 3, 1);
    c.mul(Sub[3][2], ch.K_Sed_Water, Sub[1][1], "ZValues.Sub", 3, 2);

    // An involatile chemical (air-water coefficient 0) has no aerosol-air ratio.
    if (Sub[0][0] == 0) {
        ch.K_Aerosol_Air = 0;
    } else {
        c.quot(ch.K_Aerosol_Air, ch.K_Aerosol_Water, ch.K_Air_Water, "Chemical.K_Aerosol_Air");
    }
}

// Type 3 starts from coefficients relative to air. The air capacity 1/RT comes first, and the
// others are multiples of it: a water-air coefficient of 100 at 298.15 K gives a water capacity of
// about 0.0403. DataTempK is read as stored, not derived from Celsius, and 0 is a division by
// zero.
void calcPartitionType3(Calc& c) {
    c.step = "chemical partitioning (type 3)";
    const Chemical& ch = c.m.Chemical;
    auto& Sub = c.m.ZValues.Sub;

    c.put(Sub[0][0], c.div(1.0 / 8.314, d(ch.DataTempK), "ZValues.Sub", 0, 0), "ZValues.Sub", 0, 0);
    c.mul(Sub[1][1], ch.K_Water_Air, Sub[0][0], "ZValues.Sub", 1, 1);
    c.mul(Sub[1][2], ch.K_SusSed_Air, Sub[0][0], "ZValues.Sub", 1, 2);
    c.mul(Sub[1][3], ch.K_Fish_Air, Sub[0][0], "ZValues.Sub", 1, 3);
    c.mul(Sub[0][2], ch.K_Aerosol_Air, Sub[0][0], "ZValues.Sub", 0, 2);
    c.copy(Sub[2][0], Sub[0][0], "ZValues.Sub", 2, 0);
    c.copy(Sub[2][1], Sub[1][1], "ZValues.Sub", 2, 1);
    c.mul(Sub[2][2], ch.K_Soil_Air, Sub[0][0], "ZValues.Sub", 2, 2);
    c.copy(Sub[3][1], Sub[1][1], "ZValues.Sub", 3, 1);
    c.mul(Sub[3][2], ch.K_Sed_Air, Sub[0][0], "ZValues.Sub", 3, 2);
}

// First-order decay: a half-life of 100 h gives 0.693 / 100 = 0.00693 per hour. A half-life of 0
// is a fault, so a compartment without reaction is expressed by a very long half-life.
void calcRateConstants(Calc& c) {
    c.step = "reaction rate constants";
    Chemical& ch = c.m.Chemical;
    for (int k = 0; k < 4; ++k) {
        c.put(ch.HalfLifeD[k], d(ch.HalfLifeH[k]) / 24, "Chemical.HalfLifeD", k);
        // 0.693 is the rounded natural logarithm of 2 the model has always used.
        c.put(ch.RateConst[k], c.div(0.693, d(ch.HalfLifeH[k]), "Chemical.RateConst", k), "Chemical.RateConst", k);
    }
}

void calcZValues(Calc& c) {
    c.step = "fugacity capacities";
    ZValues& z = c.m.ZValues;
    const Environment& e = c.m.Environment;
    c.copy(z.Phase[0], z.Sub[0][0], "ZValues.Phase", 0);
    c.copy(z.Phase[1], z.Sub[1][1], "ZValues.Phase", 1);
    c.copy(z.Phase[2], z.Sub[2][2], "ZValues.Phase", 2);
    c.copy(z.Phase[3], z.Sub[3][2], "ZValues.Phase", 3);
    c.copy(z.Phase[4], z.Sub[1][2], "ZValues.Phase", 4);
    c.copy(z.Phase[5], z.Sub[1][3], "ZValues.Phase", 5);
    for (int k = 0; k < 4; ++k) {
        c.put(z.Bulk[k], 0, "ZValues.Bulk", k);
        for (int p = 0; p < 4; ++p) {
            // Each phase counts by its share of the volume: soil with capacities 1, 10 and 100 for
            // air, water and solids and fractions 0.2, 0.3 and 0.5 has a bulk value of 0.2 + 3 +
            // 50 = 53.2. Phases a compartment lacks have fraction 0, so an old value in Sub adds
            // nothing.
            c.put(z.Bulk[k], d(z.Bulk[k]) + d(e.VolFrac[k][p]) * d(z.Sub[k][p]), "ZValues.Bulk", k);
        }
    }
}

// Concentrations on the solid phases in µg/g, the same at Levels I and II:
// soil and sediment solids by their particle density, suspended particles
// and fish by their bulk density. Air and water have none.
void calcConcOnSolids(Calc& c, const Vec6& concG, Vec6& concUgG, const char* quantity) {
    const Environment& e = c.m.Environment;
    // The two zeros only keep the index equal to the phase number; the loop starts at 2 and never
    // divides by them. Entries 4 and 5 come from calcBulkDensity, which must have run. One g/m3
    // over one kg/m3 is one g/kg, or 1000 µg/g, so 2.4 g/m3 in solids of 2400 kg/m3 is 1 µg/g.
    const double density[6] = {0, 0, d(e.Density[2][2]), d(e.Density[3][2]), d(e.BulkDensity[4]), d(e.BulkDensity[5])};
    for (int k = 2; k < 6; ++k) {
        c.put(concUgG[k], c.div(d(concG[k]) * 1000, density[k], quantity, k), quantity, k);
    }
}

// ------------------------------------------------------------------ Level I

void solveLevelI(Calc& c) {
    c.step = "Level I";
    Model& m = c.m;
    LevelIResult& r = m.LevelIResult;
    const Environment& e = m.Environment;
    const Vec6& Z = m.ZValues.Phase;
    const double mm = d(m.Chemical.MolMass);

    c.put(m.TotalVZ[0], 0, "TotalVZ", 0);
    for (int k = 0; k < 6; ++k) {
        c.mul(r.VZ[k], Z[k], e.VolL12[k], "LevelIResult.VZ", k);
        c.add(m.TotalVZ[0], m.TotalVZ[0], r.VZ[k], "TotalVZ", 0);
    }
    c.put(m.Emissions.AmountL1Mol, c.div(d(m.Emissions.AmountL1Kg) * 1000, mm, "Emissions.AmountL1Mol"),
          "Emissions.AmountL1Mol");
    c.quot(r.Fugacity, m.Emissions.AmountL1Mol, m.TotalVZ[0], "LevelIResult.Fugacity");
    for (int k = 0; k < 6; ++k) {
        c.put(r.ConcG[k], d(r.Fugacity) * d(Z[k]) * mm, "LevelIResult.ConcG", k);
        c.mul(r.ConcMol[k], r.Fugacity, Z[k], "LevelIResult.ConcMol", k);
        c.mul(r.AmountMol[k], r.ConcMol[k], e.VolL12[k], "LevelIResult.AmountMol", k);
        c.put(r.AmountKg[k], mm * d(r.AmountMol[k]) / 1000, "LevelIResult.AmountKg", k);
        // Percent of the given amount, not of the sum of the phase amounts.
        c.put(r.Percent[k], c.div(d(r.AmountKg[k]) * 100, d(m.Emissions.AmountL1Kg), "LevelIResult.Percent", k),
              "LevelIResult.Percent", k);
    }
    calcConcOnSolids(c, r.ConcG, r.ConcUgG, "LevelIResult.ConcUgG");
}

// ----------------------------------------------------------------- Level II

void solveLevelII(Calc& c) {
    // Level II is a steady state with a constant emission and losses by reaction and advection,
    // still with one fugacity. Each loss has a D value, in mol/h per pascal, and the fugacity is
    // the emission over their sum. Needs the rate constants and the advective flows.
    c.step = "Level II";
    Model& m = c.m;
    LevelIIResult& r = m.LevelIIResult;
    Vec6& VZ = m.LevelIResult.VZ;  // shared by Levels I and II
    const Environment& e = m.Environment;
    const Vec6& Z = m.ZValues.Phase;
    const Vec4& k = m.Chemical.RateConst;
    const double mm = d(m.Chemical.MolMass);

    c.put(m.Emissions.RateL2MolH, c.div(d(m.Emissions.RateL2KgH) * 1000, mm, "Emissions.RateL2MolH"),
          "Emissions.RateL2MolH");

    // Suspended particles and fish hold chemical but have no loss terms, so the
    // total covers the four main phases only.
    c.put(m.TotalVZ[0], 0, "TotalVZ", 0);
    for (int i = 0; i < 4; ++i) {
        c.mul(VZ[i], Z[i], e.VolL12[i], "LevelIResult.VZ", i);
        c.add(m.TotalVZ[0], m.TotalVZ[0], VZ[i], "TotalVZ", 0);
    }

    c.put(r.DReactTotal, 0, "LevelIIResult.DReactTotal");
    c.put(r.DAdvTotal, 0, "LevelIIResult.DAdvTotal");
    for (int i = 0; i < 4; ++i) {
        c.mul(r.DReact[i], k[i], VZ[i], "LevelIIResult.DReact", i);
        c.mul(r.DAdv[i], e.AdvFlowL12[i], Z[i], "LevelIIResult.DAdv", i);
        c.add(r.DReactTotal, r.DReactTotal, r.DReact[i], "LevelIIResult.DReactTotal");
        c.add(r.DAdvTotal, r.DAdvTotal, r.DAdv[i], "LevelIIResult.DAdvTotal");
    }
    c.put(r.TotalAmountMol, 0, "LevelIIResult.TotalAmountMol");
    c.put(r.TotalAmountKg, 0, "LevelIIResult.TotalAmountKg");
    c.add(r.DTotal, r.DAdvTotal, r.DReactTotal, "LevelIIResult.DTotal");
    // With neither reaction nor advection DTotal is 0 and no steady state exists, which is
    // reported here as a division by zero.
    c.quot(r.Fugacity, m.Emissions.RateL2MolH, r.DTotal, "LevelIIResult.Fugacity");

    // All six phases take part again, since particles and fish hold chemical at the same fugacity.
    // The residence times below therefore divide an amount that includes them by losses from the
    // four main phases.
    for (int i = 0; i < 6; ++i) {
        c.mul(r.ConcMol[i], r.Fugacity, Z[i], "LevelIIResult.ConcMol", i);
        c.put(r.ConcG[i], mm * d(r.ConcMol[i]), "LevelIIResult.ConcG", i);
        c.mul(r.AmountMol[i], r.ConcMol[i], e.VolL12[i], "LevelIIResult.AmountMol", i);
        c.put(r.AmountKg[i], mm * d(r.AmountMol[i]) / 1000, "LevelIIResult.AmountKg", i);
        c.add(r.TotalAmountMol, r.TotalAmountMol, r.AmountMol[i], "LevelIIResult.TotalAmountMol");
        c.put(r.TotalAmountKg, d(r.TotalAmountMol) * mm / 1000, "LevelIIResult.TotalAmountKg");
    }
    for (int i = 0; i < 6; ++i) {
        // Percent of the sum found above, so it needs a loop of its own after the total is
        // complete. An emission of 0 makes that total 0 and faults here.
        c.put(r.Percent[i], c.div(d(r.AmountMol[i]), d(r.TotalAmountMol), "LevelIIResult.Percent", i) * 100,
              "LevelIIResult.Percent", i);
    }
    calcConcOnSolids(c, r.ConcG, r.ConcUgG, "LevelIIResult.ConcUgG");

    c.put(r.ReactTotalMol, 0, "LevelIIResult.ReactTotalMol");
    c.put(r.ReactTotalKg, 0, "LevelIIResult.ReactTotalKg");
    c.put(r.AdvTotalMol, 0, "LevelIIResult.AdvTotalMol");
    c.put(r.AdvTotalKg, 0, "LevelIIResult.AdvTotalKg");
    for (int i = 0; i < 4; ++i) {
        c.put(r.ReactRateMol[i], d(r.ConcMol[i]) * d(e.VolL12[i]) * d(k[i]), "LevelIIResult.ReactRateMol", i);
        c.put(r.ReactRateKg[i], mm * d(r.ReactRateMol[i]) / 1000, "LevelIIResult.ReactRateKg", i);
        c.add(r.ReactTotalMol, r.ReactTotalMol, r.ReactRateMol[i], "LevelIIResult.ReactTotalMol");
        c.put(r.ReactTotalKg, d(r.ReactTotalMol) * mm / 1000, "LevelIIResult.ReactTotalKg");
        c.mul(r.AdvRateMol[i], r.ConcMol[i], e.AdvFlowL12[i], "LevelIIResult.AdvRateMol", i);
        c.put(r.AdvRateKg[i], mm * d(r.AdvRateMol[i]) / 1000, "LevelIIResult.AdvRateKg", i);
        c.add(r.AdvTotalMol, r.AdvTotalMol, r.AdvRateMol[i], "LevelIIResult.AdvTotalMol");
        c.put(r.AdvTotalKg, d(r.AdvTotalMol) * mm / 1000, "LevelIIResult.AdvTotalKg");
    }
    c.add(r.LossTotalMol, r.ReactTotalMol, r.AdvTotalMol, "LevelIIResult.LossTotalMol");
    c.add(r.LossTotalKg, r.AdvTotalKg, r.ReactTotalKg, "LevelIIResult.LossTotalKg");

    c.put(r.ReactPercentTotal, 0, "LevelIIResult.ReactPercentTotal");
    c.put(r.AdvPercentTotal, 0, "LevelIIResult.AdvPercentTotal");
    for (int i = 0; i < 4; ++i) {
        // Share of the combined loss, not of the loss by this process, so the reaction and
        // advection totals together come to about 100.
        c.put(r.ReactPercent[i], c.div(d(r.ReactRateMol[i]) * 100, d(r.LossTotalMol), "LevelIIResult.ReactPercent", i),
              "LevelIIResult.ReactPercent", i);
        c.put(r.AdvPercent[i], c.div(d(r.AdvRateMol[i]) * 100, d(r.LossTotalMol), "LevelIIResult.AdvPercent", i),
              "LevelIIResult.AdvPercent", i);
        c.add(r.ReactPercentTotal, r.ReactPercentTotal, r.ReactPercent[i], "LevelIIResult.ReactPercentTotal");
        c.add(r.AdvPercentTotal, r.AdvPercentTotal, r.AdvPercent[i], "LevelIIResult.AdvPercentTotal");
    }

    // A process that removes (almost) nothing gets a residence time of
    // 2.4E+12 h (1E+11 d), negligible in the overall time. The reaction test
    // compares with 1E-11 in single precision, the advection test in double.
    if (r.ReactTotalMol < 1E-11f) {
        c.put(r.ResTimeReactH, 2.4E+12, "LevelIIResult.ResTimeReactH");
        c.put(r.ResTimeReactD, 1E+11, "LevelIIResult.ResTimeReactD");
    } else {
        c.quot(r.ResTimeReactH, r.TotalAmountMol, r.ReactTotalMol, "LevelIIResult.ResTimeReactH");
        c.store(r.ResTimeReactD, r.ResTimeReactH / 24.0f);
    }
    if (d(r.AdvTotalMol) < 1E-11) {
        c.put(r.ResTimeAdvH, 2.4E+12, "LevelIIResult.ResTimeAdvH");
        c.put(r.ResTimeAdvD, 1E+11, "LevelIIResult.ResTimeAdvD");
    } else {
        c.quot(r.ResTimeAdvH, r.TotalAmountMol, r.AdvTotalMol, "LevelIIResult.ResTimeAdvH");
        c.store(r.ResTimeAdvD, r.ResTimeAdvH / 24.0f);
    }
    const double inv = c.div(1.0, d(r.ResTimeAdvH), "LevelIIResult.ResTimeOverallH") +
                       c.div(1.0, d(r.ResTimeReactH), "LevelIIResult.ResTimeOverallH");
    c.put(r.ResTimeOverallH, c.div(1.0, inv, "LevelIIResult.ResTimeOverallH"), "LevelIIResult.ResTimeOverallH");
    c.store(r.ResTimeOverallD, r.ResTimeOverallH / 24.0f);
}

// ------------------------------------------------------- Level III D values

void calcDValues(Calc& c) {
    // Level III lets each compartment have its own fugacity, so the transport between them needs D
    // values too. First come the single processes as velocity x area x capacity, then they are
    // combined per direction into DTransfer. Uses the Sub capacities, not the bulk ones.
    c.step = "Level III transport D values";
    Model& m = c.m;
    LevelIIIResult& r = m.LevelIIIResult;
    const Vec4& A = m.Environment.Area;
    const auto& U = m.Environment.TransVelMH;
    const auto& Z = m.ZValues.Sub;
    auto& DP = r.DProcess;
    const char* q = "LevelIIIResult.DProcess";

    // Rain and aerosol deposition appear twice, once on the water area and once on the soil area,
    // so from entry 3 on the process number no longer equals the velocity index. No volume
    // fraction enters these products: changing the aerosol fraction alone does not change entries
    // 4 and 5.
    c.put(DP[0], d(A[1]) * d(U[0]) * d(Z[0][0]), q, 0);
    c.put(DP[1], d(U[1]) * d(A[1]) * d(Z[1][1]), q, 1);
    c.put(DP[2], d(U[2]) * d(A[1]) * d(Z[1][1]), q, 2);
    c.put(DP[3], d(U[2]) * d(A[2]) * d(Z[1][1]), q, 3);
    c.put(DP[4], d(U[3]) * d(A[1]) * d(Z[0][2]), q, 4);
    c.put(DP[5], d(U[3]) * d(A[2]) * d(Z[0][2]), q, 5);
    c.put(DP[6], d(U[4]) * d(A[2]) * d(Z[0][0]), q, 6);
    c.put(DP[7], d(U[5]) * d(A[2]) * d(Z[1][1]), q, 7);
    c.put(DP[8], d(U[6]) * d(A[2]) * d(Z[0][0]), q, 8);
    c.put(DP[9], d(U[7]) * d(A[1]) * d(Z[1][1]), q, 9);
    c.put(DP[10], d(U[8]) * d(A[1]) * d(Z[1][2]), q, 10);
    c.put(DP[11], d(U[9]) * d(A[3]) * d(Z[3][2]), q, 11);
    c.put(DP[12], d(U[10]) * d(A[2]) * d(Z[1][1]), q, 12);
    c.put(DP[13], d(U[11]) * d(A[2]) * d(Z[2][2]), q, 13);

    // Air-water diffusion: the air-side and water-side resistances in series.
    if (Z[0][0] != 0 && DP[0] != 0 && DP[1] != 0) {
        // Resistances 1/D add in series, so D values of 4 and 12 give 1 / (1/4 + 1/12) = 3, less
        // than the smaller one. If either side is 0 nothing diffuses, and the test keeps 1/0 out
        // of the formula.
        c.put(r.DAirWaterDiff, 1.0 / (1.0 / d(DP[0]) + 1.0 / d(DP[1])), "LevelIIIResult.DAirWaterDiff");
    } else {
        r.DAirWaterDiff = 0;
    }
    // Soil-air diffusion: the soil's air and water paths in parallel, in series
    // with the boundary layer.
    if (Z[0][0] != 0) {
        // Parallel paths add directly: 1 and 3 make 4, and with a boundary layer of 12 the result
        // is 1 / (1/4 + 1/12) = 3. Unlike the air-water case, a chemical that has an air capacity
        // faults here when the boundary value or both soil paths are 0.
        const double inner = c.div(1.0, d(DP[7]) + d(DP[6]), "LevelIIIResult.DSoilAirDiff");
        const double outer = c.div(1.0, d(DP[8]), "LevelIIIResult.DSoilAirDiff");
        c.put(r.DSoilAirDiff, c.div(1.0, inner + outer, "LevelIIIResult.DSoilAirDiff"), "LevelIIIResult.DSoilAirDiff");
    } else {
        r.DSoilAirDiff = 0;
    }

    auto& D = r.DTransfer;
    const char* t = "LevelIIIResult.DTransfer";
    // First index is the source, second the destination. Diffusion counts in both directions,
    // while rain, deposition, resuspension and runoff go one way, which is why D[0][1] and D[1][0]
    // differ. Pairs without a path, such as air to sediment, are not written here; the mass
    // balance does not read them, but the equivalent flows do.
    c.put(D[0][1], d(r.DAirWaterDiff) + d(DP[4]) + d(DP[2]), t, 0, 1);
    c.put(D[1][0], d(r.DAirWaterDiff), t, 1, 0);
    c.put(D[0][2], d(r.DSoilAirDiff) + d(DP[3]) + d(DP[5]), t, 0, 2);
    c.put(D[2][0], d(r.DSoilAirDiff), t, 2, 0);
    c.put(D[1][3], d(DP[10]) + d(DP[9]), t, 1, 3);
    c.put(D[3][1], d(DP[11]) + d(DP[9]), t, 3, 1);
    c.put(D[2][1], d(DP[13]) + d(DP[12]), t, 2, 1);
    // The soil receives nothing from the water.
    D[1][2] = 0;
}

// --------------------------------------------------------------- Level III

// `all` false: only what the summary of a Level III result needs (the
// fugacities, amounts, concentrations, loss totals and residence times), for
// a caller that computes one chemical many times. Every formula is the same;
// the others are skipped and keep what they held.
void calcL3Emissions(Calc& c, bool all) {
    Model& m = c.m;
    Emissions& em = m.Emissions;
    const double mm = d(m.Chemical.MolMass);
    // Sets the totals to 0 before adding, because the loop accumulates in the model's own fields
    // and would otherwise continue from the previous run.
    c.put(em.TotalL3MolH, 0, "Emissions.TotalL3MolH");
    c.put(em.TotalL3KgH, 0, "Emissions.TotalL3KgH");
    for (int i = 0; i < 4; ++i) {
        c.put(em.RateL3MolH[i], c.div(d(em.RateL3KgH[i]) * 1000, mm, "Emissions.RateL3MolH", i), "Emissions.RateL3MolH",
              i);
        c.add(em.TotalL3MolH, em.TotalL3MolH, em.RateL3MolH[i], "Emissions.TotalL3MolH");
    }
    // Derived from the mole total, not summed from the kilogram inputs.
    c.put(em.TotalL3KgH, mm * d(em.TotalL3MolH) / 1000, "Emissions.TotalL3KgH");
    // The day values are needed for the full result only. They repeat what setEnvironment derives,
    // so they also follow residence times changed since then.
    if (!all) return;
    for (int i = 0; i < 4; ++i) {
        c.put(m.Environment.AdvResTimeD[i], d(m.Environment.AdvResTimeH[i]) / 24, "Environment.AdvResTimeD", i);
    }
}

// Solves four steady-state balances, one per compartment: emission plus what arrives equals
// fugacity times all losses. Needs VZ from solveLevelIIIParts, the mole emissions, the advective
// flows and DTransfer. The result is the fugacity vector; the flows, half-times and transport
// rates around it are extra output for the full scope.
void solveL3MassBalance(Calc& c, bool all) {
    Model& m = c.m;
    LevelIIIResult& r = m.LevelIIIResult;
    const Vec4& ZB = m.ZValues.Bulk;
    const Vec4& V = m.Environment.VolL3;
    const Vec4& k = m.Chemical.RateConst;
    const Vec4& E = m.Emissions.RateL3MolH;
    const Vec4& flow = m.Environment.AdvFlowL3;
    const auto& D = r.DTransfer;
    Vec4& f = r.Fugacity;
    const double mm = d(m.Chemical.MolMass);

    c.put(r.DAdvTotal, 0, "LevelIIIResult.DAdvTotal");
    c.put(r.DReactTotal, 0, "LevelIIIResult.DReactTotal");
    for (int i = 0; i < 4; ++i) {
        c.mul(r.DReact[i], r.VZ[i], k[i], "LevelIIIResult.DReact", i);
    }
    c.mul(r.DAdv[0], flow[0], ZB[0], "LevelIIIResult.DAdv", 0);
    c.mul(r.DAdv[1], ZB[1], flow[1], "LevelIIIResult.DAdv", 1);
    r.DAdv[2] = 0;  // the soil has no advective outflow
    c.mul(r.DAdv[3], ZB[3], flow[3], "LevelIIIResult.DAdv", 3);
    for (int i = 0; i < 4; ++i) {
        c.add(r.DAdvTotal, r.DAdvTotal, r.DAdv[i], "LevelIIIResult.DAdvTotal");
        c.add(r.DReactTotal, r.DReactTotal, r.DReact[i], "LevelIIIResult.DReactTotal");
    }
    c.add(r.DTotal, r.DReactTotal, r.DAdvTotal, "LevelIIIResult.DTotal");

    for (int i = 0; i < 4 && all; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The flow is the volume of source compartment per hour that would carry the same
            // transport. 0.693 x volume / flow is then the time to halve the content by this path
            // alone: 1000 m3 at 6.93 m3/h takes 100 h.
            c.quot(r.EquivFlow[i][j], D[i][j], ZB[i], "LevelIIIResult.EquivFlow", i, j);
            if (r.EquivFlow[i][j] != 0) {
                c.put(r.TransHalfTimeH[i][j],
                      c.div(d(V[i]) * 0.693, d(r.EquivFlow[i][j]), "LevelIIIResult.TransHalfTimeH", i, j),
                      "LevelIIIResult.TransHalfTimeH", i, j);
            } else {
                r.TransHalfTimeH[i][j] = 0;  // no transport, no half-time
            }
            c.store(r.TransHalfTimeD[i][j], r.TransHalfTimeH[i][j] / 24.0f);
        }
    }

    Vec4& DT = r.DLossTotal;
    const char* qt = "LevelIIIResult.DLossTotal";
    // Everything that leaves a compartment per unit of its fugacity: advection, reaction and each
    // outgoing transfer. A new path between compartments has to be added here, in the solution
    // below and in the list of pairs, or the balance no longer closes.
    c.put(DT[0], d(r.DAdv[0]) + d(r.DReact[0]) + d(D[0][1]) + d(D[0][2]), qt, 0);
    c.put(DT[1], d(r.DAdv[1]) + d(r.DReact[1]) + d(D[1][0]) + d(D[1][2]) + d(D[1][3]), qt, 1);
    c.put(DT[2], d(r.DAdv[2]) + d(r.DReact[2]) + d(D[2][0]) + d(D[2][1]), qt, 2);
    c.put(DT[3], d(r.DAdv[3]) + d(r.DReact[3]) + d(D[3][1]), qt, 3);

    // Soil receives only from air and sediment only from water, so both are
    // substituted into the air and water balances, which are solved together.
    const char* qf = "LevelIIIResult.Fugacity";
    float T1 = 0, T2 = 0, T3 = 0, T4 = 0;
    // With the soil balance put in, the air balance reads T3 x f[0] = T1 + T2 x f[1]. T1 holds the
    // emission into air plus the part of the soil emission that evaporates, and T2 the return from
    // water, both relative to the total loss from air.
    c.put(T1, c.div(d(E[2]) * d(D[2][0]), d(DT[2]) * d(DT[0]), qf, 0) + c.div(d(E[0]), d(DT[0]), qf, 0), qf, 0);
    c.put(T2, c.div(d(D[1][0]), d(DT[0]), qf, 0), qf, 0);
    // The part of the air's loss that does not come back from the soil. With D[0][2] = 4, D[2][0]
    // = 2, DT[2] = 5 and DT[0] = 10 it is 1 - 8/50 = 0.84.
    c.put(T3, 1.0 - c.div(d(D[0][2]) * d(D[2][0]), d(DT[2]) * d(DT[0]), qf, 0), qf, 0);
    // What reaches water per unit of air fugacity, directly and by way of the soil: with D[2][1] =
    // 1 and D[0][1] = 3 added to the numbers above, 4 x 1 / 5 + 3 = 3.8.
    c.put(T4, c.div(d(D[0][2]) * d(D[2][1]), d(DT[2]), qf, 0) + d(D[0][1]), qf, 0);

    // The water balance after replacing air, soil and sediment. The numerator collects the four
    // emissions weighted by the share that reaches water, and the denominator is the loss from
    // water less what air and sediment send back.
    const double num = d(E[1]) + c.div(d(T4) * d(T1), d(T3), qf, 1) + c.div(d(E[2]) * d(D[2][1]), d(DT[2]), qf, 1) +
                       c.div(d(E[3]) * d(D[3][1]), d(DT[3]), qf, 1);
    const double den = d(DT[1]) - c.div(d(T4) * d(T2), d(T3), qf, 1) - c.div(d(D[1][3]) * d(D[3][1]), d(DT[3]), qf, 1);
    // Water is solved first because the others depend on it: air needs f[1], soil needs f[0] and
    // sediment needs f[1]. Changing the order would read fugacities of an earlier run.
    c.put(f[1], c.div(num, den, qf, 1), qf, 1);
    c.put(f[0], c.div(d(T2) * d(f[1]) + d(T1), d(T3), qf, 0), qf, 0);
    c.put(f[2], c.div(d(D[0][2]) * d(f[0]) + d(E[2]), d(DT[2]), qf, 2), qf, 2);
    c.put(f[3], c.div(d(f[1]) * d(D[1][3]) + d(E[3]), d(DT[3]), qf, 3), qf, 3);

    if (!all) return;
    // The paths that carry something; water to soil is left out because its D value is fixed at 0.
    // Other entries of the rate tables are not touched.
    static constexpr int pairs[7][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 3}, {2, 0}, {2, 1}, {3, 1}};
    for (const auto& pr : pairs) {
        const int i = pr[0], j = pr[1];
        c.mul(r.TransRateMol[i][j], D[i][j], f[i], "LevelIIIResult.TransRateMol", i, j);
        c.put(r.TransRateKg[i][j], mm * d(r.TransRateMol[i][j]) / 1000, "LevelIIIResult.TransRateKg", i, j);
    }
}

// Turns the four fugacities into concentrations and amounts. Phases within one compartment share
// its fugacity, so a phase concentration is its own capacity times f[i], and the compartment
// amount is the sum over its phases. Depends on SubVolL3 from calcVolumes.
void calcL3Amounts(Calc& c, bool all) {
    Model& m = c.m;
    LevelIIIResult& r = m.LevelIIIResult;
    const Environment& e = m.Environment;
    const auto& Z = m.ZValues.Sub;
    const Vec4& ZB = m.ZValues.Bulk;
    const Vec4& f = r.Fugacity;
    const double mm = d(m.Chemical.MolMass);

    c.put(r.TotalAmountMol, 0, "LevelIIIResult.TotalAmountMol");
    c.put(r.TotalAmountKg, 0, "LevelIIIResult.TotalAmountKg");
    r.AmountMol = Vec4{};
    for (int i = 0; i < 4; ++i) {
        for (int p = 0; p < 4; ++p) {
            c.mul(r.SubConcMol[i][p], Z[i][p], f[i], "LevelIIIResult.SubConcMol", i, p);
            // The same value for every phase: stored with the first.
            if (p == 0) c.mul(r.ConcMol[i], ZB[i], f[i], "LevelIIIResult.ConcMol", i);
            if (all) {
                c.put(r.SubConcG[i][p], mm * d(r.SubConcMol[i][p]), "LevelIIIResult.SubConcG", i, p);
                c.store(r.SubConcKgM3[i][p], r.SubConcG[i][p] / 1000.0f);
            }
            // Amounts come from the phase volumes and not from bulk concentration times
            // compartment volume. A phase with volume 0 gives 0 whatever concentration was worked
            // out for it.
            c.put(r.SubAmountMol[i][p], d(e.SubVolL3[i][p]) * d(r.SubConcMol[i][p]), "LevelIIIResult.SubAmountMol", i,
                  p);
            c.add(r.AmountMol[i], r.AmountMol[i], r.SubAmountMol[i][p], "LevelIIIResult.AmountMol", i);
            c.put(r.SubAmountG[i][p], mm * d(r.SubAmountMol[i][p]), "LevelIIIResult.SubAmountG", i, p);
            if (all) c.store(r.SubAmountKg[i][p], r.SubAmountG[i][p] / 1000.0f);
        }
        c.put(r.ConcG[i], mm * d(r.ConcMol[i]), "LevelIIIResult.ConcG", i);
        if (all) c.store(r.ConcKgM3[i], r.ConcG[i] / 1000.0f);
        c.put(r.AmountKg[i], mm * d(r.AmountMol[i]) / 1000, "LevelIIIResult.AmountKg", i);
        c.add(r.TotalAmountMol, r.TotalAmountMol, r.AmountMol[i], "LevelIIIResult.TotalAmountMol");
        // The kilogram total is the sum of the compartment kilograms.
        c.add(r.TotalAmountKg, r.TotalAmountKg, r.AmountKg[i], "LevelIIIResult.TotalAmountKg");
    }
    for (int i = 0; i < 4 && all; ++i) {
        for (int p = 0; p < 4; ++p) {
            // Needs the completed total, hence the second loop. If no compartment holds anything,
            // the full scope faults here, while the summary scope skips this block and goes on
            // with zeros.
            c.put(r.SubPercent[i][p],
                  c.div(d(r.SubAmountMol[i][p]) * 100, d(r.TotalAmountMol), "LevelIIIResult.SubPercent", i, p),
                  "LevelIIIResult.SubPercent", i, p);
        }
        c.put(r.Percent[i], c.div(d(r.AmountMol[i]) * 100, d(r.TotalAmountMol), "LevelIIIResult.Percent", i),
              "LevelIIIResult.Percent", i);
    }

    // Concentrations on particles and solids from the gram amounts and the
    // mass of each phase in grams.
    auto onSolids = [&](float& dst, int i, int p, const char* q) {
        // 1E+06 turns grams of chemical into µg, and density x volume x 1000 is the phase's mass
        // in grams. For example 24 g in 10000 m3 of solids at 2400 kg/m3 is 2.4E+07 µg over
        // 2.4E+10 g, or 0.001 µg/g. A phase with no volume or density is a fault, recorded without
        // indices.
        c.put(dst, c.div(d(r.SubAmountG[i][p]) * 1E+06, d(e.Density[i][p]) * d(e.SubVolL3[i][p]) * 1000, q), q);
    };
    if (all) {
        onSolids(r.ConcUgGAerosol, 0, 2, "LevelIIIResult.ConcUgGAerosol");
        onSolids(r.ConcUgGSusPart, 1, 2, "LevelIIIResult.ConcUgGSusPart");
    }
    // Wanted in both scopes, because calcDisplayConcentrationsL3 reads the soil and sediment
    // values.
    onSolids(r.ConcUgGSoilSolids, 2, 2, "LevelIIIResult.ConcUgGSoilSolids");
    onSolids(r.ConcUgGSedSolids, 3, 2, "LevelIIIResult.ConcUgGSedSolids");
}

// Loss rates are the D values from the mass balance times the fugacities, so both must belong to
// the same run. The mole totals are filled in either scope because calcL3ResidenceTimes divides by
// them.
void calcL3Losses(Calc& c, bool all) {
    Model& m = c.m;
    LevelIIIResult& r = m.LevelIIIResult;
    const Vec4& f = r.Fugacity;
    const double mm = d(m.Chemical.MolMass);

    c.put(r.ReactTotalMol, 0, "LevelIIIResult.ReactTotalMol");
    c.put(r.AdvTotalMol, 0, "LevelIIIResult.AdvTotalMol");
    for (int i = 0; i < 4; ++i) {
        c.mul(r.ReactRateMol[i], r.DReact[i], f[i], "LevelIIIResult.ReactRateMol", i);
        if (all) c.put(r.ReactRateKg[i], mm * d(r.ReactRateMol[i]) / 1000, "LevelIIIResult.ReactRateKg", i);
        c.mul(r.AdvRateMol[i], r.DAdv[i], f[i], "LevelIIIResult.AdvRateMol", i);
        if (all) c.put(r.AdvRateKg[i], mm * d(r.AdvRateMol[i]) / 1000, "LevelIIIResult.AdvRateKg", i);
        c.add(r.ReactTotalMol, r.ReactTotalMol, r.ReactRateMol[i], "LevelIIIResult.ReactTotalMol");
        c.add(r.AdvTotalMol, r.AdvTotalMol, r.AdvRateMol[i], "LevelIIIResult.AdvTotalMol");
    }
    if (!all) return;
    c.put(r.ReactTotalKg, mm * d(r.ReactTotalMol) / 1000, "LevelIIIResult.ReactTotalKg");
    c.put(r.AdvTotalKg, mm * d(r.AdvTotalMol) / 1000, "LevelIIIResult.AdvTotalKg");
    c.add(r.LossTotalMol, r.AdvTotalMol, r.ReactTotalMol, "LevelIIIResult.LossTotalMol");
    c.put(r.LossTotalKg, d(r.LossTotalMol) * mm / 1000, "LevelIIIResult.LossTotalKg");

    // Without any loss the percentages are set to 0 and no fault is raised. This also keeps the
    // plain divisions below from dividing by zero, as they do not go through div.
    if (r.LossTotalMol == 0) {
        r.ReactPercent = Vec4{};
        r.AdvPercent = Vec4{};
        r.ReactPercentTotal = 0;
        r.AdvPercentTotal = 0;
        return;
    }
    c.put(r.ReactPercentTotal, 0, "LevelIIIResult.ReactPercentTotal");
    c.put(r.AdvPercentTotal, 0, "LevelIIIResult.AdvPercentTotal");
    for (int i = 0; i < 4; ++i) {
        c.put(r.ReactPercent[i], d(r.ReactRateMol[i]) * 100 / d(r.LossTotalMol), "LevelIIIResult.ReactPercent", i);
        c.put(r.AdvPercent[i], d(r.AdvRateMol[i]) * 100 / d(r.LossTotalMol), "LevelIIIResult.AdvPercent", i);
        c.add(r.ReactPercentTotal, r.ReactPercentTotal, r.ReactPercent[i], "LevelIIIResult.ReactPercentTotal");
        c.add(r.AdvPercentTotal, r.AdvPercentTotal, r.AdvPercent[i], "LevelIIIResult.AdvPercentTotal");
    }
}

// Amount present over loss rate, per process and overall. Runs after both the amounts and the
// losses, in moles throughout, and in either scope.
void calcL3ResidenceTimes(Calc& c) {
    LevelIIIResult& r = c.m.LevelIIIResult;
    // A process that removes (almost) nothing gets 1E+11 h.
    if (r.ReactTotalMol < 1E-11f) {
        r.ResTimeReactH = 1E+11f;
    } else {
        c.quot(r.ResTimeReactH, r.TotalAmountMol, r.ReactTotalMol, "LevelIIIResult.ResTimeReactH");
    }
    if (r.AdvTotalMol < 1E-11f) {
        r.ResTimeAdvH = 1E+11f;
    } else {
        c.quot(r.ResTimeAdvH, r.TotalAmountMol, r.AdvTotalMol, "LevelIIIResult.ResTimeAdvH");
    }
    // Adds the two loss rates as in Level II. When neither process removes anything both times are
    // 1E+11 h, which makes 5E+10 h overall and no fault.
    const double inv = c.div(1.0, d(r.ResTimeAdvH), "LevelIIIResult.ResTimeOverallH") +
                       c.div(1.0, d(r.ResTimeReactH), "LevelIIIResult.ResTimeOverallH");
    c.put(r.ResTimeOverallH, c.div(1.0, inv, "LevelIIIResult.ResTimeOverallH"), "LevelIIIResult.ResTimeOverallH");
    c.store(r.ResTimeAdvD, r.ResTimeAdvH / 24.0f);
    c.store(r.ResTimeReactD, r.ResTimeReactH / 24.0f);
    c.store(r.ResTimeOverallD, r.ResTimeOverallH / 24.0f);
}

// The Level III sequence, where each call reads what the previous ones stored. The step names are
// set here for the functions that do not set their own, so that a fault is reported under the part
// it came from; FaultInput chooses its advice by these names.
void solveLevelIIIParts(Calc& c, bool all) {
    Model& m = c.m;
    c.step = "Level III emissions";
    calcL3Emissions(c, all);

    c.step = "Level III capacities";
    c.put(m.TotalVZ[1], 0, "TotalVZ", 1);
    for (int i = 0; i < 4; ++i) {
        // Capacity times volume of the whole compartment, with the bulk values and Level III
        // volumes. The mass balance multiplies these by the rate constants, so they must be
        // written before it.
        c.mul(m.LevelIIIResult.VZ[i], m.ZValues.Bulk[i], m.Environment.VolL3[i], "LevelIIIResult.VZ", i);
        c.add(m.TotalVZ[1], m.TotalVZ[1], m.LevelIIIResult.VZ[i], "TotalVZ", 1);
    }

    calcDValues(c);
    c.step = "Level III mass balance";
    solveL3MassBalance(c, all);
    c.step = "Level III amounts";
    calcL3Amounts(c, all);
    c.step = "Level III losses";
    calcL3Losses(c, all);
    c.step = "Level III residence times";
    calcL3ResidenceTimes(c);
}

// Gives the full scope the one-parameter form that runStep takes as a template argument.
void solveLevelIII(Calc& c) { solveLevelIIIParts(c, true); }

// Changes units for reading: air from g/m3 to ng/m3, water from g/m3 to ng/L (1E-06 g/m3 is 1
// ng/L), soil and sediment solids from µg/g to ng/g.
void calcDisplayConcentrationsL3(Calc& c) {
    const char* q3 = "LevelIIIResult.ConcDisplay";
    LevelIIIResult& r3 = c.m.LevelIIIResult;
    c.put(r3.ConcDisplay[0], d(r3.ConcG[0]) * 1E+09, q3, 0);
    c.put(r3.ConcDisplay[1], d(r3.ConcG[1]) * 1E+06, q3, 1);
    c.put(r3.ConcDisplay[2], d(r3.ConcUgGSoilSolids) * 1000, q3, 2);
    c.put(r3.ConcDisplay[3], d(r3.ConcUgGSedSolids) * 1000, q3, 3);
}

void calcDisplayConcentrations(Calc& c) {
    c.step = "display concentrations";
    Model& m = c.m;
    const char* q1 = "LevelIResult.ConcDisplay";
    const char* q2 = "LevelIIResult.ConcDisplay";
    LevelIResult& r1 = m.LevelIResult;
    LevelIIResult& r2 = m.LevelIIResult;
    c.put(r1.ConcDisplay[0], d(r1.ConcG[0]) * 1E+09, q1, 0);
    c.put(r1.ConcDisplay[1], d(r1.ConcG[1]) * 1E+09 / 1000, q1, 1);
    c.put(r1.ConcDisplay[2], d(r1.ConcUgG[2]) * 1000, q1, 2);
    c.put(r1.ConcDisplay[3], d(r1.ConcUgG[3]) * 1000, q1, 3);
    c.put(r2.ConcDisplay[0], d(r2.ConcG[0]) * 1E+09, q2, 0);
    c.put(r2.ConcDisplay[1], d(r2.ConcG[1]) * 1E+09 / 1000, q2, 1);
    c.put(r2.ConcDisplay[2], d(r2.ConcUgG[2]) * 1000, q2, 2);
    c.put(r2.ConcDisplay[3], d(r2.ConcUgG[3]) * 1000, q2, 3);
    calcDisplayConcentrationsL3(c);
}

// The environment-only steps give the same results from the same inputs, and
// a run of many chemicals keeps one environment: each thread keeps the last
// inputs and results of these two, so that they are computed once for it.
void keptBulkDensity(Calc& c) {
    // The key is exactly what calcBulkDensity reads, densities and volume fractions. If that
    // function ever uses another input, it must join the key, or a stale result would be returned.
    Environment& e = c.m.Environment;
    struct Kept {
        bool valid = false;
        Mat4 density{}, volFrac{};
        Vec6 bulk{};
    };
    thread_local Kept kept;
    // Compared byte by byte, so a difference such as -0 against 0 merely causes a new computation.
    // After an earlier fault the stored result is not used; the normal path runs instead and its
    // stores are skipped.
    if (c.ok() && kept.valid && std::memcmp(&kept.density, &e.Density, sizeof(Mat4)) == 0 &&
        std::memcmp(&kept.volFrac, &e.VolFrac, sizeof(Mat4)) == 0) {
        e.BulkDensity = kept.bulk;
        return;
    }
    calcBulkDensity(c);
    // Kept only after success, so a half-written vector never becomes a stored answer. Being per
    // thread, it needs no lock.
    if (c.ok()) kept = {true, e.Density, e.VolFrac, e.BulkDensity};
}

// Same scheme for the flows, keyed on both volume vectors and the residence times. The vectors are
// compared whole, so a changed fish volume causes a recomputation although no flow depends on it.
void keptAdvectiveFlows(Calc& c) {
    Environment& e = c.m.Environment;
    struct Kept {
        bool valid = false;
        Vec6 volL12{};
        Vec4 volL3{}, resTimeH{}, flowL12{}, flowL3{};
    };
    thread_local Kept kept;
    if (c.ok() && kept.valid && std::memcmp(&kept.volL12, &e.VolL12, sizeof(Vec6)) == 0 &&
        std::memcmp(&kept.volL3, &e.VolL3, sizeof(Vec4)) == 0 &&
        std::memcmp(&kept.resTimeH, &e.AdvResTimeH, sizeof(Vec4)) == 0) {
        e.AdvFlowL12 = kept.flowL12;
        e.AdvFlowL3 = kept.flowL3;
        return;
    }
    calcAdvectiveFlows(c);
    if (c.ok()) kept = {true, e.VolL12, e.VolL3, e.AdvResTimeH, e.AdvFlowL12, e.AdvFlowL3};
}

// Chooses the derivation by the kind of data known for the chemical. All three leave their
// capacities in ZValues.Sub, so the steps after this need not know the type.
void calcPartition(Calc& c) {
    switch (c.m.Chemical.ChemType) {
        case 1:
            calcPartitionType1(c);
            break;
        case 2:
            calcPartitionType2(c);
            break;
        case 3:
            calcPartitionType3(c);
            break;
        default:
            break;  // an unknown type keeps the previous Z values
    }
}

// Partitioning comes before the capacities that select from it, bulk densities before Level I,
// which needs them for concentrations on particles and fish, and flows before Level II. Volumes
// and densities are not derived here: after changing an environment input, run SetEnvironment
// first.
void computeModel(Calc& c) {
    calcPartition(c);
    calcRateConstants(c);
    c.step = "bulk densities";
    keptBulkDensity(c);
    calcZValues(c);
    solveLevelI(c);
    c.step = "advective flows";
    keptAdvectiveFlows(c);
    solveLevelII(c);
    solveLevelIII(c);
    calcDisplayConcentrations(c);
}

// The steps of computeModel that the Level III results and their display
// concentrations depend on, in the same order; Levels I and II read nothing
// these write after them, and these read nothing Levels I and II write.
void computeLevelIII(Calc& c, bool all) {
    calcPartition(c);
    calcRateConstants(c);
    c.step = "bulk densities";
    keptBulkDensity(c);
    calcZValues(c);
    c.step = "advective flows";
    keptAdvectiveFlows(c);
    solveLevelIIIParts(c, all);
    c.step = "display concentrations";
    calcDisplayConcentrationsL3(c);
}

// Runs one step directly on the model, without a copy to go back to. After a fault the values
// stored before it remain. The label is for steps that do not name themselves; the others
// overwrite it at their start.
template <void (*Step)(Calc&)>
ComputeOutcome runStep(Model& model, const char* step) {
    Calc c(model);
    c.step = step;
    Step(c);
    return c.outcome();
}

// Runs a whole calculation on the model itself and, on a fault, puts back
// the copy taken before it, so that a fault leaves the model as it was and a
// success costs one copy. The text fields are kept aside meanwhile so that
// nothing allocates: the calculation reads neither.
template <typename Whole>
ComputeOutcome runCommittedWith(Model& model, Whole whole) {
    std::string name = std::move(model.Chemical.ChemName);
    std::string env = std::move(model.Environment.EnvName);
    // A moved-from string is valid but may hold anything. Clearing makes both certainly empty, so
    // the copy below has no text to allocate for and the empty test at the end means what it says.
    model.Chemical.ChemName.clear();
    model.Environment.EnvName.clear();
    const Model before = model;

    Calc c(model);
    whole(c);
    if (!c.ok()) [[unlikely]] {
        // Brings back every number at once, including those changed before the fault; the names
        // were empty in the copy and are returned separately.
        model = before;
        model.Environment.EnvName = std::move(env);
    } else if (model.Environment.EnvName.empty()) {
        // The calculation may have named the environment.
        model.Environment.EnvName = std::move(env);
    }
    model.Chemical.ChemName = std::move(name);
    return c.outcome();
}

template <void (*Whole)(Calc&)>
ComputeOutcome runCommitted(Model& model) {
    return runCommittedWith(model, Whole);
}

}  // namespace

// The two Level III depths are not given here; when they are empty, setEnvironment derives 0.2 m
// for soil and 0.05 m for sediment. The phase fractions of soil (0.2, 0.3, 0.5) and of sediment
// (0.8, 0.2) each add up to 1, and should still do so if one is changed.
EnvironmentInputs StandardEnvironmentInputs() {
    EnvironmentInputs in;
    in.EnvName = kStandardEnvironmentName;
    in.Area_m2 = 1E+11f;
    in.WaterArea_m2 = 1E+10f;
    in.Depth_Air_m = 1000;
    in.Depth_Water_m = 20;
    in.Depth_Soil_L12_m = 0.1f;
    in.Depth_Sediment_L12_m = 0.01f;
    in.VolFrac_Aerosol = 2E-11f;
    in.VolFrac_SuspendedParticles = 5E-06f;
    in.VolFrac_Fish = 1E-06f;
    in.VolFrac_SoilAir = 0.2f;
    in.VolFrac_SoilWater = 0.3f;
    in.VolFrac_SoilSolids = 0.5f;
    in.VolFrac_SedimentPoreWater = 0.8f;
    in.VolFrac_SedimentSolids = 0.2f;
    in.Density_Aerosol_kg_m3 = 2000;
    in.Density_Water_kg_m3 = 1000;
    in.Density_SuspendedParticles_kg_m3 = 1500;
    in.Density_Fish_kg_m3 = 1000;
    in.Density_SoilSolids_kg_m3 = 2400;
    in.Density_SedimentSolids_kg_m3 = 2400;
    in.OrgCarbon_SuspendedParticles = 0.2f;
    in.OrgCarbon_SoilSolids = 0.02f;
    in.OrgCarbon_SedimentSolids = 0.04f;
    in.FishLipid = 0.05f;
    in.AdvResTime_Air_h = 100;
    in.AdvResTime_Water_h = 1000;
    in.AdvResTime_Sediment_h = 50000;
    in.MTC_AirSide_AirWater_m_h = 5;
    in.MTC_WaterSide_AirWater_m_h = 0.05f;
    in.RainRate_m_h = 1E-04f;
    in.AerosolDeposition_m_h = 6E-10f;
    in.MTC_SoilAirDiffusion_m_h = 0.02f;
    in.MTC_SoilWaterDiffusion_m_h = 1E-05f;
    in.MTC_SoilAirBoundary_m_h = 5;
    in.MTC_SedimentWater_m_h = 1E-04f;
    in.SedimentDeposition_m_h = 5E-07f;
    in.SedimentResuspension_m_h = 2E-07f;
    in.SoilWaterRunoff_m_h = 5E-05f;
    in.SoilSolidsRunoff_m_h = 1E-08f;
    return in;
}

// All or nothing: a fault leaves the previous environment in place. The chemical's DataTempK must
// be set beforehand, since the air density is taken from it. The lambda refers to the inputs,
// which is fine as it runs before this returns.
ComputeOutcome SetEnvironment(Model& model, const EnvironmentInputs& inputs) {
    return runCommittedWith(model, [&inputs](Calc& c) { setEnvironment(c, inputs); });
}

ComputeOutcome SetStandardEnvironment(Model& model) { return SetEnvironment(model, StandardEnvironmentInputs()); }
// Requires an environment set earlier. On a fault at any level the model is as it was before the
// call.
ComputeOutcome ComputeModel(Model& model) { return runCommitted<computeModel>(model); }

// Takes no copy of the model, which saves time when many chemicals are run but leaves partly new
// results behind on a fault, so the outcome has to be checked before reading them. With a scope
// other than All, the skipped fields still hold values of an earlier run.
ComputeOutcome ComputeLevelIII(Model& model, LevelIIIScope scope) {
    Calc c(model);
    computeLevelIII(c, scope == LevelIIIScope::All);
    return c.outcome();
}

// Entry points for single steps. The caller is responsible for the order computeModel uses, as no
// step checks that its inputs are fresh. Bulk densities and flows called this way are computed
// each time and do not use the per-thread results.
ComputeOutcome CalcVolumes(Model& model) { return runStep<calcVolumes>(model, "volumes"); }
ComputeOutcome CalcBulkDensity(Model& model) { return runStep<calcBulkDensity>(model, "bulk densities"); }
ComputeOutcome CalcPartitionType1(Model& model) { return runStep<calcPartitionType1>(model, ""); }
ComputeOutcome CalcPartitionType2(Model& model) { return runStep<calcPartitionType2>(model, ""); }
ComputeOutcome CalcPartitionType3(Model& model) { return runStep<calcPartitionType3>(model, ""); }
ComputeOutcome CalcRateConstants(Model& model) { return runStep<calcRateConstants>(model, ""); }
ComputeOutcome CalcZValues(Model& model) { return runStep<calcZValues>(model, ""); }
ComputeOutcome SolveLevelI(Model& model) { return runStep<solveLevelI>(model, ""); }
ComputeOutcome CalcAdvectiveFlows(Model& model) { return runStep<calcAdvectiveFlows>(model, "advective flows"); }
ComputeOutcome SolveLevelII(Model& model) { return runStep<solveLevelII>(model, ""); }
ComputeOutcome CalcDValues(Model& model) { return runStep<calcDValues>(model, ""); }
ComputeOutcome SolveLevelIII(Model& model) { return runStep<solveLevelIII>(model, ""); }
ComputeOutcome CalcDisplayConcentrations(Model& model) { return runStep<calcDisplayConcentrations>(model, ""); }

namespace {

// Compares the text and not the pointer, and a null text matches nothing, so a fault without a
// step or quantity can be passed through the functions below.
bool Is(const char* text, std::string_view value) { return text && value == text; }

bool StartsWith(const char* text, std::string_view prefix) {
    // substr stops at the end of a shorter text, which then simply fails to match.
    return text && std::string_view(text).substr(0, prefix.size()) == prefix;
}

// What the chemical's own inputs are called on the chemical properties screen.
std::string ChemicalInputs(int chemType) {
    // The type comes from the model unchecked, so an unknown one gets a general phrase.
    switch (chemType) {
        case 1:
            return "the properties of a type 1 chemical (water solubility, vapour pressure, log Kow, melting "
                   "point, molar mass)";
        case 2:
        case 3:
            return "the partition coefficients of a type " + std::to_string(chemType) + " chemical";
        default:
            return "the chemical's properties";
    }
}

// Plain words for the quantities a user is most likely to meet.
const char* QuantityWords(const char* quantity) {
    // Returned as string literals, so the pointers stay valid. Each phrase has to read well before
    // the endings that DescribeFault adds, such as "is not a number".
    struct Name {
        const char* field;
        const char* words;
    };
    static constexpr Name names[] = {
        {"ZValues.Sub", "a fugacity capacity (Z value)"},
        {"ZValues.Bulk", "a compartment's bulk fugacity capacity"},
        {"ZValues.Phase", "a phase's fugacity capacity"},
        {"LevelIIIResult.EquivFlow", "the equivalent flow between two compartments"},
        {"LevelIIIResult.Fugacity", "a Level III fugacity"},
        {"LevelIResult.Fugacity", "the Level I fugacity"},
        {"LevelIIResult.Fugacity", "the Level II fugacity"},
        {"Chemical.HenryConst", "the Henry's law constant"},
        {"Chemical.FugRatio", "the fugacity ratio of the solid"},
        {"Chemical.SubcooledVP", "the subcooled liquid vapour pressure"},
        {"Chemical.RateConst", "a reaction rate constant"},
        {"Environment.Density", "the density of air"},
        {"Emissions.RateL3MolH", "the emission rate in mol/h"},
    };
    // Exact names first, then whole groups by prefix. The prefixes reach up to the dot, so
    // "LevelIIResult." does not match a Level III name and their order does not matter.
    for (const Name& n : names) {
        if (Is(quantity, n.field)) return n.words;
    }
    if (StartsWith(quantity, "LevelIIIResult.")) return "a Level III result";
    if (StartsWith(quantity, "LevelIIResult.")) return "a Level II result";
    if (StartsWith(quantity, "LevelIResult.")) return "a Level I result";
    if (StartsWith(quantity, "Chemical.K_")) return "a partition coefficient";
    return "an intermediate result";
}

}  // namespace

std::string FaultInput(const ComputationFault& fault) {
    // Works back from the recorded step and quantity to the inputs worth checking. The tests run
    // from the specific to the general and the first match wins, so a new case belongs above any
    // broader one that would also cover it.
    static constexpr const char* compartments[] = {"air", "water", "soil", "sediment"};
    const char* step = fault.step;
    const char* q = fault.quantity;
    // The air density follows the chemical's data temperature, and so does
    // the gas-phase capacity 1/RT; every other value of the environment is
    // the environment's own.
    if ((Is(q, "Environment.Density") && fault.index1 == 0 && fault.index2 == 0) ||
        (Is(q, "ZValues.Sub") && fault.index1 == 0 && fault.index2 == 0)) {
        return "the data temperature";
    }
    // Comes before the tests by step, so an environment value is blamed on the environment even if
    // it was computed inside a chemical or Level III step, such as the day values in
    // calcL3Emissions.
    if (Is(step, "environment") || Is(step, "bulk densities") || Is(step, "advective flows") ||
        StartsWith(q, "Environment.")) {
        return "the values of the environment and the data temperature";
    }
    if (Is(step, "reaction rate constants")) return "the reaction half-lives";
    if (Is(step, "chemical partitioning (type 1)")) {
        if (Is(q, "Chemical.FugRatio")) return "the melting point and the data temperature";
        if (Is(q, "Chemical.SubcooledVP")) return "the vapour pressure, the melting point and the data temperature";
        if (Is(q, "Chemical.HenryConst")) return "the vapour pressure, the water solubility and the molar mass";
        return "the log Kow";
    }
    // Converting one emission records its compartment, so index 2 gives "the Level III emission
    // into soil and the molar mass". The totals carry no index and get the general sentence.
    if (Is(step, "Level III emissions")) {
        if (fault.index1 >= 0 && fault.index1 < 4) {
            return std::string("the Level III emission into ") + compartments[fault.index1] + " and the molar mass";
        }
        return "the Level III emissions and the molar mass";
    }
    // The prefix test also catches Level III values computed under another step name, such as the
    // display concentrations.
    const bool levelIII = StartsWith(step, "Level III") || StartsWith(q, "LevelIIIResult.");
    if (levelIII && fault.kind == FaultKind::Overflow) return "the Level III emissions";
    // The three steps named here divide by capacities and D values, which depend on the chemical
    // and not on the emissions; faults in them fall through to the chemical's inputs below.
    if (levelIII && !Is(step, "Level III mass balance") && !Is(step, "Level III transport D values") &&
        !Is(step, "Level III capacities")) {
        // Rates so small that the amounts they give underflow to nothing.
        return "the Level III emissions (rates too small to give any amount) and " + ChemicalInputs(fault.chemType);
    }
    return ChemicalInputs(fault.chemType);
}

// For a type 1 chemical with a solubility of 0 the text reads: the calculation stopped in the
// chemical partitioning (type 1) step, the Henry's law constant would need a division by zero, and
// the user should check the vapour pressure, the water solubility and the molar mass.
std::string DescribeFault(const ComputationFault& fault) {
    // A null or empty step is worded as the "model" step, so the sentence stays whole.
    const std::string step = fault.step && *fault.step ? fault.step : "model";
    std::string text = "The calculation stopped in the " + step + " step: " + QuantityWords(fault.quantity);
    // Each kind adds the predicate to the sentence begun above. A new kind without a case here
    // would leave it without one.
    switch (fault.kind) {
        case FaultKind::DivisionByZero:
            text +=
                " would need a division by zero, which happens when a compartment or phase has no "
                "capacity for the chemical or a value is too small for the model to hold";
            break;
        case FaultKind::Overflow:
            text += " would be larger than the largest number the model can hold (about 3.4E+38)";
            break;
        case FaultKind::Invalid:
            text += " is not a number";
            break;
    }
    return text + ". Check " + FaultInput(fault) + ".";
}

}  // namespace quarn
