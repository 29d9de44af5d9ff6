// Partitioning of the three chemical types into Z values, and the rate constants.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

using test::ComputedModel;
using test::PreparedModel;
using test::Type1;
using test::Type2;
using test::Type3;

TEST(PartitionType1, LogKowThreeGivesKowKocAndFish) {
    const Model m = ComputedModel(Type1(100, 25, 10, 1, 3, 0, {24, 24, 24, 24}));
    const Chemical& c = m.Chemical;
    EXPECT_FLOAT_EQ(c.Kow, 1000);
    // Koc is 0.41 × Kow and the fish coefficient 0.05 × Kow. With fish at 1000 kg/m³, the
    // dimensionless and the L/kg coefficient have the same value.
    EXPECT_FLOAT_EQ(c.Koc, 410);
    EXPECT_FLOAT_EQ(c.K_Fish_Water, 50);
    EXPECT_FLOAT_EQ(c.K_Fish_Water_Lkg, 50);
    // Solubility 10 g/m³ at 100 g/mol is 0.1 mol/m³; H = 1 Pa / 0.1 mol/m³.
    EXPECT_FLOAT_EQ(c.WatSol_mol, 0.1f);
    EXPECT_FLOAT_EQ(c.HenryConst, 10);
    const auto& Z = m.ZValues.Sub;
    EXPECT_FLOAT_EQ(Z[1][1], 0.1f);
    EXPECT_NEAR(Z[0][0], 1 / (298.15 * 8.314), 1E-9);
    // With the standard densities: particles 0.3 Koc Zw, soil 0.048 Koc Zw,
    // sediment 0.096 Koc Zw, fish 0.05 Kow Zw.
    EXPECT_FLOAT_EQ(Z[1][2], 0.3f * 410 * 0.1f);
    // 0.048 is 2400 kg/m³ × organic carbon 0.02 / 1000. Sediment has the same density and twice
    // the carbon, hence 0.096.
    EXPECT_FLOAT_EQ(Z[2][2], 0.048f * 410 * 0.1f);
    EXPECT_FLOAT_EQ(Z[3][2], 0.096f * 410 * 0.1f);
    EXPECT_FLOAT_EQ(Z[1][3], 0.05f * 1000 * 0.1f);
    // The air and water held in soil and sediment have the same capacity as the open air and
    // water, to the bit.
    EXPECT_EQ(Z[2][0], Z[0][0]);
    EXPECT_EQ(Z[2][1], Z[1][1]);
    EXPECT_EQ(Z[3][1], Z[1][1]);
    // The L/kg coefficients are organic carbon × Koc, before any density enters: 0.02 × 410 = 8.2.
    EXPECT_FLOAT_EQ(c.K_Soil_Water_Lkg, 0.02f * 410);
    EXPECT_FLOAT_EQ(c.K_Sed_Water_Lkg, 0.04f * 410);
    EXPECT_FLOAT_EQ(c.K_SusSed_Water_Lkg, 0.2f * 410);
}

TEST(PartitionType1, FugacityRatioOnlyForASolid) {
    struct Case {
        float meltPt;
        float ratio;
    };
    // exp(6.79 (1 - 373.15/298.15)) = 0.181222
    for (const Case& t : {Case{100, 0.181222f}, Case{25, 1}, Case{-10, 1}}) {
        const Model m = ComputedModel(Type1(100, 25, 10, 1, 3, t.meltPt, {24, 24, 24, 24}));
        EXPECT_NEAR(m.Chemical.FugRatio, t.ratio, 1E-6) << "melting point " << t.meltPt;
        // The vapour pressure is 1 Pa, so the sub-cooled one is 1 / ratio: about 5.518 Pa for the
        // solid. The tolerance grows with it.
        EXPECT_NEAR(m.Chemical.SubcooledVP, 1 / t.ratio, 1E-5 / t.ratio) << "melting point " << t.meltPt;
        // Aerosol Z = Z air × 6E+06 / sub-cooled vapour pressure.
        const double aerosol = m.ZValues.Sub[0][0] * 6E+06 * t.ratio;
        EXPECT_NEAR(m.ZValues.Sub[0][2], aerosol, aerosol * 1E-5) << "melting point " << t.meltPt;
    }
}

TEST(PartitionType1, HalfLifeOfOneDay) {
    const Model m = ComputedModel(Type1(100, 25, 10, 1, 3, 0, {24, 48, 2.4f, 1E+11f}));
    EXPECT_FLOAT_EQ(m.Chemical.HalfLifeD[0], 1);
    // The constant is 0.693, not the full ln 2: 0.693 / 24 = 0.028875, whereas ln 2 / 24 =
    // 0.028881 would fail this comparison.
    EXPECT_FLOAT_EQ(m.Chemical.RateConst[0], 0.028875f);
    EXPECT_FLOAT_EQ(m.Chemical.RateConst[1], 0.0144375f);
    EXPECT_FLOAT_EQ(m.Chemical.RateConst[2], 0.28875f);
    EXPECT_FLOAT_EQ(m.Chemical.RateConst[3], 6.93E-12f);
}

TEST(PartitionType2, InvolatileChemicalHasNoAirCapacity) {
    const Model m = ComputedModel(Type2(100, 25, 0, 100, 200, 150, 50, 3, {100, 100, 100, 100}));
    const auto& Z = m.ZValues.Sub;
    EXPECT_EQ(Z[0][0], 0.0f);
    // This ratio is the aerosol-water over the air-water coefficient. With an air-water
    // coefficient of 0 it is set to 0 in place of a division by zero.
    EXPECT_EQ(m.Chemical.K_Aerosol_Air, 0.0f);
    EXPECT_FLOAT_EQ(Z[0][2], 3);  // the aerosol keeps its own coefficient
    EXPECT_FLOAT_EQ(Z[1][1], 1);
    EXPECT_FLOAT_EQ(Z[2][2], 240);  // 100 L/kg × 2400 kg/m³ / 1000
    EXPECT_FLOAT_EQ(Z[3][2], 480);
    EXPECT_FLOAT_EQ(Z[1][2], 225);  // 150 × 1500 / 1000
    EXPECT_FLOAT_EQ(Z[1][3], 50);
    // Without an air capacity, both diffusion D values are zero.
    EXPECT_EQ(m.LevelIIIResult.DAirWaterDiff, 0.0f);
    EXPECT_EQ(m.LevelIIIResult.DSoilAirDiff, 0.0f);
    // Diffusion is the one route from water to air, so the whole transfer vanishes with it. The
    // way from air to water also has rain and aerosol deposition.
    EXPECT_EQ(m.LevelIIIResult.DTransfer[1][0], 0.0f);
}

TEST(PartitionType2, AerosolAirRatio) {
    const Model m = ComputedModel(Type2(100, 25, 0.5f, 100, 200, 150, 50, 3, {100, 100, 100, 100}));
    // Aerosol-water 3 over air-water 0.5.
    EXPECT_FLOAT_EQ(m.Chemical.K_Aerosol_Air, 6);
    EXPECT_FLOAT_EQ(m.ZValues.Sub[0][0], 0.5f);
}

TEST(PartitionType3, CapacitiesRelativeToAir) {
    const Model m = ComputedModel(Type3(300, 25, 0.5f, 2000, 3000, 5000, 1000, 1E+06f, {100, 1000, 1000, 10000}));
    const double zAir = 1 / 8.314 / 298.15;
    const auto& Z = m.ZValues.Sub;
    EXPECT_NEAR(Z[0][0], zAir, zAir * 1E-6);
    EXPECT_NEAR(Z[1][1], 0.5 / (8.314 * 298.15), zAir * 1E-6);
    // Type 3 coefficients multiply Z air directly, with no density involved: 2000 × 4.034E-04 is
    // about 0.807.
    EXPECT_NEAR(Z[2][2], 2000 * zAir, 2000 * zAir * 1E-6);
    EXPECT_NEAR(Z[3][2], 3000 * zAir, 3000 * zAir * 1E-6);
    EXPECT_NEAR(Z[0][2], 1E+06 * zAir, 1E+06 * zAir * 1E-6);
}

TEST(PartitionTypes, ChangingTypeKeepsTheOtherTypesFields) {
    Model m = PreparedModel(Type1(100, 25, 10, 1, 3, 100, {24, 24, 24, 24}));
    ASSERT_TRUE(ComputeModel(m).ok);
    // Taken after the first computation, so that it holds the derived type 1 values, such as Koc
    // and the Henry constant, as well as the inputs.
    const Chemical before = m.Chemical;
    m.Chemical.ChemType = 2;
    m.Chemical.K_Air_Water = 0.1f;
    m.Chemical.K_Soil_Water_Lkg = 10;
    m.Chemical.K_Sed_Water_Lkg = 10;
    m.Chemical.K_SusSed_Water_Lkg = 10;
    m.Chemical.K_Fish_Water_Lkg = 10;
    m.Chemical.K_Aerosol_Water = 1;
    // The second run works on the same model as type 2. It must neither clear nor recompute what
    // type 1 left there, which the exact comparisons below check.
    ASSERT_TRUE(ComputeModel(m).ok);
    EXPECT_EQ(m.Chemical.WatSol_g, before.WatSol_g);
    EXPECT_EQ(m.Chemical.VapPress, before.VapPress);
    EXPECT_EQ(m.Chemical.LogKow, before.LogKow);
    EXPECT_EQ(m.Chemical.MeltPtC, before.MeltPtC);
    EXPECT_EQ(m.Chemical.HenryConst, before.HenryConst);
    EXPECT_EQ(m.Chemical.FugRatio, before.FugRatio);
    EXPECT_EQ(m.Chemical.Koc, before.Koc);
}

}  // namespace
}  // namespace quarn
