// Computing in an environment of one's own: the Standard read from a file
// gives exactly today's results, a larger region gives proportionally more
// chemical at the same fugacities, and a non-standard environment matches a
// hand evaluation of the D values and the four-box mass balance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/engine/Engine.h"
#include "core/environment/EnvironmentFile.h"
#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

// Arrays bind by reference with their full size, so one call covers a whole table. Bytes are
// stricter than ==, as 0 and -0 differ, while identical NaNs match. Use it only for types without
// pointers or padding.
template <typename T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every numeric field of the model, bit for bit.
void ExpectSameModel(const Model& a, const Model& b, const std::string& label) {
    const Environment &x = a.Environment, &y = b.Environment;
    // The environment is compared member by member because it also holds its name, a std::string
    // whose bytes may differ for equal text. The name gets its own comparison by value below.
    EXPECT_TRUE(SameBytes(x.Area, y.Area) && SameBytes(x.DepthL12, y.DepthL12) && SameBytes(x.DepthL3, y.DepthL3) &&
                SameBytes(x.VolL12, y.VolL12) && SameBytes(x.VolL3, y.VolL3) && SameBytes(x.SubVolL3, y.SubVolL3) &&
                SameBytes(x.VolFrac, y.VolFrac) && SameBytes(x.Density, y.Density) &&
                SameBytes(x.BulkDensity, y.BulkDensity) && SameBytes(x.OrgCarbonFrac, y.OrgCarbonFrac) &&
                SameBytes(x.FishLipidFrac, y.FishLipidFrac) && SameBytes(x.AdvResTimeH, y.AdvResTimeH) &&
                SameBytes(x.AdvResTimeD, y.AdvResTimeD) && SameBytes(x.AdvFlowL12, y.AdvFlowL12) &&
                SameBytes(x.AdvFlowL3, y.AdvFlowL3) && SameBytes(x.TransVelMH, y.TransVelMH) &&
                SameBytes(x.TransVelMY, y.TransVelMY))
        << label << ": environment";
    EXPECT_EQ(x.EnvName, y.EnvName) << label;
    EXPECT_TRUE(SameBytes(a.ZValues, b.ZValues)) << label << ": Z values";
    EXPECT_TRUE(SameBytes(a.Emissions, b.Emissions)) << label << ": emissions";
    EXPECT_TRUE(SameBytes(a.LevelIResult, b.LevelIResult)) << label << ": Level I";
    EXPECT_TRUE(SameBytes(a.LevelIIResult, b.LevelIIResult)) << label << ": Level II";
    EXPECT_TRUE(SameBytes(a.LevelIIIResult, b.LevelIIIResult)) << label << ": Level III";
    EXPECT_TRUE(SameBytes(a.TotalVZ, b.TotalVZ)) << label << ": total VZ";
}

Model Computed(const test::ChemicalCase& t, const EnvironmentInputs* inputs, float scale = 1) {
    Model m = test::PreparedModel(t.chem, t.emissionsKgH);
    if (inputs) {
        EXPECT_TRUE(SetEnvironment(m, *inputs).ok);
    }
    // The kg/h rates are scaled before ComputeModel, so that everything derived from them, the
    // mol/h rates included, follows.
    for (float& e : m.Emissions.RateL3KgH) e *= scale;
    const ComputeOutcome out = ComputeModel(m);
    EXPECT_TRUE(out.ok) << t.label << ": " << DescribeFault(out.fault);
    return m;
}

// The Standard's values as the issue of named environments lists them, typed
// by hand, read as a file: every chemical computes exactly as before.
TEST(EnvironmentCompute, StandardFromAFileReproducesTodaysResults) {
    // No row gives a Level III depth, so both are derived from the Level I/II ones: soil 0.1 × 2 =
    // 0.2 m, sediment 0.01 × 5 = 0.05 m. The name must match as well, since the comparison
    // includes it.
    const char* typed =
        "Parameter,Value\nEnvName,QUARN Standard\nArea_m2,1E+11\nWaterArea_m2,1E+10\nDepth_Air_m,1000\n"
        "Depth_Water_m,20\nDepth_Soil_L12_m,0.1\nDepth_Sediment_L12_m,0.01\nVolFrac_Aerosol,2E-11\n"
        "VolFrac_SuspendedParticles,5E-06\nVolFrac_Fish,1E-06\nVolFrac_SoilAir,0.2\nVolFrac_SoilWater,0.3\n"
        "VolFrac_SoilSolids,0.5\nVolFrac_SedimentPoreWater,0.8\nVolFrac_SedimentSolids,0.2\n"
        "Density_Aerosol_kg_m3,2000\nDensity_Water_kg_m3,1000\nDensity_SuspendedParticles_kg_m3,1500\n"
        "Density_Fish_kg_m3,1000\nDensity_SoilSolids_kg_m3,2400\nDensity_SedimentSolids_kg_m3,2400\n"
        "OrgCarbon_SuspendedParticles,0.2\nOrgCarbon_SoilSolids,0.02\nOrgCarbon_SedimentSolids,0.04\n"
        "FishLipid,0.05\nAdvResTime_Air_h,100\nAdvResTime_Water_h,1000\nAdvResTime_Sediment_h,50000\n"
        "MTC_AirSide_AirWater_m_h,5\nMTC_WaterSide_AirWater_m_h,0.05\nRainRate_m_h,1E-04\n"
        "AerosolDeposition_m_h,6E-10\nMTC_SoilAirDiffusion_m_h,0.02\nMTC_SoilWaterDiffusion_m_h,1E-05\n"
        "MTC_SoilAirBoundary_m_h,5\nMTC_SedimentWater_m_h,1E-04\nSedimentDeposition_m_h,5E-07\n"
        "SedimentResuspension_m_h,2E-07\nSoilWaterRunoff_m_h,5E-05\nSoilSolidsRunoff_m_h,1E-08\n";
    const EnvironmentFileResult fromTyped = ParseEnvironmentCsv(typed);
    ASSERT_TRUE(fromTyped.ok) << fromTyped.error;
    // Written out and read back: the text has to carry enough digits for each float to return with
    // the same bits.
    const EnvironmentFileResult exported = ParseEnvironmentCsv(EnvironmentCsvText(StandardEnvironmentInputs()));
    ASSERT_TRUE(exported.ok) << exported.error;
    for (const test::ChemicalCase& t : test::ChemicalTable()) {
        const Model today = Computed(t, nullptr);
        ExpectSameModel(Computed(t, &fromTyped.inputs), today, t.label + ", typed");
        ExpectSameModel(Computed(t, &exported.inputs), today, t.label + ", exported");
    }
}

// The tolerance is relative, so a base of 50 with k = 4 allows 200 ± 4E-4. The added 1E-30 keeps
// it positive when the base is 0.
void ExpectRatio(float scaled, float base, double k, const char* what, int i, const std::string& label) {
    EXPECT_NEAR(double(scaled), k * double(base), 2E-6 * std::fabs(k * double(base)) + 1E-30)
        << label << ": " << what << "[" << i << "]";
}

// Both areas and every emission × k: the same fugacities and concentrations,
// k times the amounts. With k a power of two every product scales without
// rounding, so the fugacities are equal bit for bit.
TEST(EnvironmentCompute, LargerRegionSameFugacitiesProportionalAmounts) {
    // 4 is the power of two that scales exactly. 10 and 0.3 bring in rounding, one above and one
    // below the original size, and get the relative tolerance alone.
    for (const double k : {4.0, 10.0, 0.3}) {
        EnvironmentInputs larger = StandardEnvironmentInputs();
        larger.Area_m2 = static_cast<float>(k * larger.Area_m2);
        // Scaling both areas also scales the soil area, which is their difference. Scaling only
        // one would change the proportions of the region and with them the fugacities.
        larger.WaterArea_m2 = static_cast<float>(k * larger.WaterArea_m2);
        for (const test::ChemicalCase& t : test::ChemicalTable()) {
            const std::string label = t.label + " × " + std::to_string(k);
            const Model base = Computed(t, nullptr);
            // The emissions grow with the region. Every D value and every emission then carries
            // the same factor k, which cancels in the balances; with unchanged emissions the
            // fugacities would fall to 1/k.
            const Model m = Computed(t, &larger, static_cast<float>(k));
            for (int c = 0; c < 4; ++c) {
                if (k == 4.0) {
                    EXPECT_EQ(m.LevelIIIResult.Fugacity[c], base.LevelIIIResult.Fugacity[c]) << label;
                }
                ExpectRatio(m.LevelIIIResult.Fugacity[c], base.LevelIIIResult.Fugacity[c], 1, "Fugacity", c, label);
                ExpectRatio(m.LevelIIIResult.ConcMol[c], base.LevelIIIResult.ConcMol[c], 1, "ConcMol", c, label);
                ExpectRatio(m.LevelIIIResult.ConcDisplay[c], base.LevelIIIResult.ConcDisplay[c], 1, "ConcDisplay", c,
                            label);
                // Amounts are concentration × volume, and the volumes grow by k at unchanged
                // depths.
                ExpectRatio(m.LevelIIIResult.AmountKg[c], base.LevelIIIResult.AmountKg[c], k, "AmountKg", c, label);
                ExpectRatio(m.LevelIIIResult.AmountMol[c], base.LevelIIIResult.AmountMol[c], k, "AmountMol", c, label);
                ExpectRatio(m.LevelIIIResult.Percent[c], base.LevelIIIResult.Percent[c], 1, "Percent", c, label);
            }
            ExpectRatio(m.LevelIIIResult.TotalAmountKg, base.LevelIIIResult.TotalAmountKg, k, "TotalAmountKg", 0,
                        label);
            // Amount over loss rate: both grow by k, so the time stays the same.
            ExpectRatio(m.LevelIIIResult.ResTimeOverallH, base.LevelIIIResult.ResTimeOverallH, 1, "ResTimeOverallH", 0,
                        label);
        }
    }
}

// The non-standard environment of the hand evaluation: every value differs
// from the Standard's, and the Level III sediment depth is given.
EnvironmentInputs HandEnvironment() {
    EnvironmentInputs e;
    e.EnvName = "Hand";
    e.Area_m2 = 2E+11f;
    e.WaterArea_m2 = 3E+10f;
    e.Depth_Air_m = 800;
    e.Depth_Water_m = 15;
    e.Depth_Soil_L12_m = 0.08f;
    e.Depth_Sediment_L12_m = 0.02f;
    // Neither depth equals the one that would be derived, 2 × 0.08 = 0.16 m and 5 × 0.02 = 0.10 m.
    // A model that ignored the given depths would therefore fail the evaluation.
    e.Depth_Soil_L3_m = 0.15f;
    e.Depth_Sediment_L3_m = 0.04f;
    e.VolFrac_Aerosol = 3E-11f;
    e.VolFrac_SuspendedParticles = 1E-05f;
    e.VolFrac_Fish = 2E-06f;
    // The soil fractions add up to 1 (0.25 + 0.25 + 0.5), as do the two sediment fractions (0.7 +
    // 0.3).
    e.VolFrac_SoilAir = 0.25f;
    e.VolFrac_SoilWater = 0.25f;
    e.VolFrac_SoilSolids = 0.5f;
    e.VolFrac_SedimentPoreWater = 0.7f;
    e.VolFrac_SedimentSolids = 0.3f;
    e.Density_Aerosol_kg_m3 = 1800;
    e.Density_Water_kg_m3 = 998;
    e.Density_SuspendedParticles_kg_m3 = 1400;
    e.Density_Fish_kg_m3 = 1050;
    e.Density_SoilSolids_kg_m3 = 2500;
    e.Density_SedimentSolids_kg_m3 = 2600;
    e.OrgCarbon_SuspendedParticles = 0.15f;
    e.OrgCarbon_SoilSolids = 0.03f;
    e.OrgCarbon_SedimentSolids = 0.05f;
    e.FishLipid = 0.08f;
    e.AdvResTime_Air_h = 50;
    e.AdvResTime_Water_h = 2000;
    e.AdvResTime_Sediment_h = 80000;
    e.MTC_AirSide_AirWater_m_h = 4;
    e.MTC_WaterSide_AirWater_m_h = 0.04f;
    e.RainRate_m_h = 9E-05f;
    e.AerosolDeposition_m_h = 5E-10f;
    e.MTC_SoilAirDiffusion_m_h = 0.03f;
    e.MTC_SoilWaterDiffusion_m_h = 2E-05f;
    e.MTC_SoilAirBoundary_m_h = 4;
    e.MTC_SedimentWater_m_h = 2E-04f;
    e.SedimentDeposition_m_h = 6E-07f;
    e.SedimentResuspension_m_h = 3E-07f;
    e.SoilWaterRunoff_m_h = 4E-05f;
    e.SoilSolidsRunoff_m_h = 2E-08f;
    return e;
}

// The D values and Level III amounts of a type 1 chemical (naphthalene-like)
// in HandEnvironment, evaluated here in double precision from the model's
// formulas, the four mass balances solved by Gaussian elimination instead of
// the engine's substitution.
TEST(EnvironmentCompute, NonStandardEnvironmentMatchesAHandEvaluation) {
    const EnvironmentInputs env = HandEnvironment();
    const Chemical chem = test::Type1(128.17f, 25, 31.7f, 10.4f, 3.37f, 80.5f, {170, 550, 1700, 5500});
    const test::ChemicalCase t{"naphthalene-like", chem, {1000, 1000, 1000, 100}};
    const Model m = Computed(t, &env);

    // Widens the stored float, so the evaluation starts from the same rounded inputs as the engine
    // and only the arithmetic after that is more precise.
    auto f = [](float x) { return static_cast<double>(x); };
    // Partitioning.
    const double T = f(25.0f + 273.15f), M = f(chem.MolMass);
    // Solubility in mol/m³ is 31.7 / 128.17 = 0.2473, so H = 10.4 / 0.2473, about 42.05 Pa m³/mol.
    const double H = f(chem.VapPress) / (f(chem.WatSol_g) / M);
    const double Kow = std::pow(10.0, f(chem.LogKow)), Koc = 0.41 * Kow;
    // The solid correction is applied without a condition because this chemical melts at 80.5 °C,
    // above the 25 °C of the data: 10.4 Pa becomes about 36.8 Pa. For a chemical that is liquid at
    // 25 °C the ratio would have to be 1.
    const double PS = f(chem.VapPress) / std::exp(6.79 * (1 - (f(chem.MeltPtC) + 273.15) / T));
    const double Zair = 1 / (8.314 * T), Zaer = Zair * 6E+06 / PS, Zw = 1 / H;
    // Coefficient in L/kg (organic carbon × Koc) × density × Z water, with / 1000 turning litres
    // into m³. Fish use lipid × Kow instead.
    const double Zspm = f(env.Density_SuspendedParticles_kg_m3) * Zw * f(env.OrgCarbon_SuspendedParticles) * Koc / 1000;
    const double Zfish = f(env.Density_Fish_kg_m3) * Zw * f(env.FishLipid) * Kow / 1000;
    const double Zss = f(env.Density_SoilSolids_kg_m3) * Zw * f(env.OrgCarbon_SoilSolids) * Koc / 1000;
    const double Zsed = f(env.Density_SedimentSolids_kg_m3) * Zw * f(env.OrgCarbon_SedimentSolids) * Koc / 1000;
    // Bulk capacity of each compartment: the mean of its subphases weighted by volume fraction.
    // Air and water take what their minor phases leave over, here 1 - 3E-11 for air.
    const double ZB[4] = {
        (1 - f(env.VolFrac_Aerosol)) * Zair + f(env.VolFrac_Aerosol) * Zaer,
        (1 - f(env.VolFrac_SuspendedParticles) - f(env.VolFrac_Fish)) * Zw + f(env.VolFrac_SuspendedParticles) * Zspm +
            f(env.VolFrac_Fish) * Zfish,
        f(env.VolFrac_SoilAir) * Zair + f(env.VolFrac_SoilWater) * Zw + f(env.VolFrac_SoilSolids) * Zss,
        f(env.VolFrac_SedimentPoreWater) * Zw + f(env.VolFrac_SedimentSolids) * Zsed};

    // Geometry.
    const double A[4] = {f(env.Area_m2), f(env.WaterArea_m2), f(env.Area_m2) - f(env.WaterArea_m2),
                         f(env.WaterArea_m2)};
    // The Level III depths are optional values and are read here without a check, so
    // HandEnvironment has to set both.
    const double depth[4] = {f(env.Depth_Air_m), f(env.Depth_Water_m), f(*env.Depth_Soil_L3_m),
                             f(*env.Depth_Sediment_L3_m)};
    double V[4];
    for (int c = 0; c < 4; ++c) V[c] = A[c] * depth[c];

    // The fourteen process D values.
    const double U[12] = {
        f(env.MTC_AirSide_AirWater_m_h), f(env.MTC_WaterSide_AirWater_m_h), f(env.RainRate_m_h),
        f(env.AerosolDeposition_m_h),    f(env.MTC_SoilAirDiffusion_m_h),   f(env.MTC_SoilWaterDiffusion_m_h),
        f(env.MTC_SoilAirBoundary_m_h),  f(env.MTC_SedimentWater_m_h),      f(env.SedimentDeposition_m_h),
        f(env.SedimentResuspension_m_h), f(env.SoilWaterRunoff_m_h),        f(env.SoilSolidsRunoff_m_h)};
    // Each is velocity × contact area × Z of the medium that carries the chemical. Soil water
    // runoff, DP[12], is 4E-05 m/h × 1.7E+11 m² = 6.8E+06 m³/h times Z water. DP[10] to DP[13]
    // split particle deposition, resuspension, water runoff and solids runoff.
    const double DP[14] = {A[1] * U[0] * Zair, U[1] * A[1] * Zw,   U[2] * A[1] * Zw,   U[2] * A[2] * Zw,
                           U[3] * A[1] * Zaer, U[3] * A[2] * Zaer, U[4] * A[2] * Zair, U[5] * A[2] * Zw,
                           U[6] * A[2] * Zair, U[7] * A[1] * Zw,   U[8] * A[1] * Zspm, U[9] * A[3] * Zsed,
                           U[10] * A[2] * Zw,  U[11] * A[2] * Zss};
    for (int i = 0; i < 14; ++i) {
        EXPECT_NEAR(f(m.LevelIIIResult.DProcess[i]), DP[i], 1E-5 * DP[i]) << "DProcess[" << i << "]";
    }
    // Two films in series: about 4.84E+07 on the air side and 2.85E+07 on the water side give
    // 1.80E+07, less than either.
    const double DAW = 1 / (1 / DP[0] + 1 / DP[1]);
    // The paths through soil air and soil water are parallel, so they add up first; the boundary
    // layer above the soil then follows in series.
    const double DSA = 1 / (1 / (DP[7] + DP[6]) + 1 / DP[8]);
    double D[4][4] = {};
    // D is indexed [from][to]. Diffusion appears in both directions, while rain and aerosol
    // deposition only lead from air to water. Entries not set here, such as water to soil, stay 0.
    D[0][1] = DAW + DP[4] + DP[2];
    D[1][0] = DAW;
    D[0][2] = DSA + DP[3] + DP[5];
    D[2][0] = DSA;
    D[1][3] = DP[10] + DP[9];
    D[3][1] = DP[11] + DP[9];
    D[2][1] = DP[13] + DP[12];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Where D is 0 the tolerance is 0 too, so the engine must have exactly 0 for absent
            // links and for the diagonal.
            EXPECT_NEAR(f(m.LevelIIIResult.DTransfer[i][j]), D[i][j], 1E-5 * D[i][j])
                << "DTransfer[" << i << "][" << j << "]";
        }
    }

    // Losses: reaction, and advection out of air, water and (burial) sediment.
    const double tau[4] = {f(env.AdvResTime_Air_h), f(env.AdvResTime_Water_h), 0, f(env.AdvResTime_Sediment_h)};
    double DT[4];
    for (int c = 0; c < 4; ++c) {
        const double k = 0.693 / f(chem.HalfLifeH[c]);
        const double adv = tau[c] > 0 ? V[c] / tau[c] * ZB[c] : 0;
        DT[c] = V[c] * ZB[c] * k + adv;
        // Row c collects everything that leaves compartment c. The chemical sent to the others
        // counts as a loss here and returns as a gain in their own balances.
        for (int j = 0; j < 4; ++j) DT[c] += D[c][j];
    }

    // DT[c] f[c] − Σj D[j][c] f[j] = E[c], solved by elimination with pivoting.
    double a[4][5];
    for (int c = 0; c < 4; ++c) {
        // Column j of row c takes D from j into c, the transpose of the indices used for the
        // losses.
        for (int j = 0; j < 4; ++j) a[c][j] = (c == j) ? DT[c] : -D[j][c];
        // kg/h to mol/h: the sediment's 100 kg/h is 100 × 1000 / 128.17, about 780.2 mol/h.
        a[c][4] = f(t.emissionsKgH[c]) * 1000 / M;
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        // Row exchange for the largest available pivot; the right-hand side in column 4 moves
        // along with its row.
        std::swap(a[col], a[pivot]);
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            // The factor is saved first because the inner loop overwrites a[r][col] in its first
            // step. Starting at col is enough, as the entries to the left are already zero.
            const double q = a[r][col] / a[col][col];
            for (int j = col; j < 5; ++j) a[r][j] -= q * a[col][j];
        }
    }
    for (int c = 0; c < 4; ++c) {
        // Elimination cleared each column above and below its pivot, so every row has a single
        // unknown left.
        const double fug = a[c][4] / a[c][c];
        // VZ × fugacity is the amount in mol; × M / 1000 turns it into kg.
        const double amountKg = V[c] * ZB[c] * fug * M / 1000;
        EXPECT_NEAR(f(m.LevelIIIResult.Fugacity[c]), fug, 1E-4 * fug) << "Fugacity[" << c << "]";
        EXPECT_NEAR(f(m.LevelIIIResult.AmountKg[c]), amountKg, 1E-4 * amountKg) << "AmountKg[" << c << "]";
    }
    // Levels I and II use the Level I/II depths.
    EXPECT_NEAR(f(m.Environment.VolL12[Soil]), A[2] * f(env.Depth_Soil_L12_m), 1E-6 * A[2] * f(env.Depth_Soil_L12_m));
    // 3E+10 m² × 0.02 m = 6E+08 m³, whereas the Level III depth of 0.04 m would give twice that.
    EXPECT_NEAR(f(m.Environment.VolL12[Sediment]), A[3] * f(env.Depth_Sediment_L12_m), 1E-6 * A[3]);
}

// A sediment residence time of 0 means no burial: no advective flow out of
// the sediment, and the model still computes.
TEST(EnvironmentCompute, NoBurialWhenTheSedimentResidenceTimeIsZero) {
    EnvironmentInputs e = StandardEnvironmentInputs();
    e.AdvResTime_Sediment_h = 0;
    for (const test::ChemicalCase& t : test::ChemicalTable()) {
        const Model m = Computed(t, &e);
        // Exactly 0: the flow is volume / residence time, and an unguarded division by the 0 would
        // give infinity.
        EXPECT_EQ(m.Environment.AdvFlowL12[Sediment], 0.0f) << t.label;
        EXPECT_EQ(m.Environment.AdvFlowL3[Sediment], 0.0f) << t.label;
        EXPECT_EQ(m.LevelIIIResult.DAdv[Sediment], 0.0f) << t.label;
        EXPECT_EQ(m.LevelIIIResult.AdvRateMol[Sediment], 0.0f) << t.label;
        // Reaction and the exchange with water still remove chemical from the sediment, so its
        // balance has a finite, positive solution without burial.
        EXPECT_GT(m.LevelIIIResult.Fugacity[Sediment], 0.0f) << t.label;
    }
}

// Without Level III depths, they are 2 × and 5 × the Level I/II depths.
TEST(EnvironmentCompute, LevelIIIDepthsDerivedWhenNotGiven) {
    EnvironmentInputs e = HandEnvironment();
    // HandEnvironment gives both depths, so they are removed to bring the derivation into play:
    // 0.16 m for soil and 0.10 m for sediment.
    e.Depth_Soil_L3_m.reset();
    e.Depth_Sediment_L3_m.reset();
    Model m;
    // The environment is set up at the chemical's data temperature. PreparedModel is not used
    // here, so the 25 °C in kelvin is filled in by hand.
    m.Chemical.DataTempK = 298.15f;
    ASSERT_TRUE(SetEnvironment(m, e).ok);
    // Each the double product of the stored depth, rounded once.
    EXPECT_EQ(m.Environment.DepthL3[Soil], static_cast<float>(double(0.08f) * 2));
    EXPECT_EQ(m.Environment.DepthL3[Sediment], static_cast<float>(double(0.02f) * 5));
    EXPECT_EQ(m.Environment.EnvName, "Hand");
    // The water density is entered once and also serves the water held in soil.
    EXPECT_EQ(m.Environment.Density[Soil][Liquid], 998.0f);
    // Soil covers what water does not: 2E+11 - 3E+10 = 1.7E+11 m², subtracted in double and
    // rounded once to float.
    EXPECT_EQ(m.Environment.Area[Soil], static_cast<float>(double(2E+11f) - double(3E+10f)));
}

}  // namespace
}  // namespace quarn
