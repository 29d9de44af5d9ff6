// The standard environment: the constants, volumes, densities and flows that
// every level is computed in.
#include <gtest/gtest.h>

#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

using test::PreparedModel;
using test::Type1;

// The temperature is the one input a test chooses, so two models differ by it alone. A failed
// calculation is recorded, but the model is still returned and the test runs on.
Model EnvironmentAt(float tempC) {
    Model m = PreparedModel(Type1(100, tempC, 10, 1, 3, 0, {24, 24, 24, 24}));
    EXPECT_TRUE(ComputeModel(m).ok);
    return m;
}

TEST(StandardEnvironment, VolumesFlowsAndResidenceTimes) {
    const Model m = EnvironmentAt(25);
    const Environment& e = m.Environment;
    EXPECT_EQ(e.EnvName, "QUARN Standard");

    const float volL12[6] = {1E+14f, 2E+11f, 9E+09f, 1E+08f, 1E+06f, 2E+05f};
    const float volL3[4] = {1E+14f, 2E+11f, 1.8E+10f, 5E+08f};
    const float flowL12[4] = {1E+12f, 2E+08f, 0, 2000};
    const float flowL3[4] = {1E+12f, 2E+08f, 0, 1E+04f};
    // Volume over flow, in days, and the same at both levels: for sediment 1E+08 / 2000 and 5E+08
    // / 1E+04 are both 50000 h, or 2083.3 days.
    const float resD[4] = {4.1667f, 41.667f, 0, 2083.3f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(e.VolL12[k], volL12[k]) << "phase " << k;
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(e.VolL3[c], volL3[c]) << "compartment " << c;
        EXPECT_FLOAT_EQ(e.AdvFlowL12[c], flowL12[c]) << "compartment " << c;
        EXPECT_FLOAT_EQ(e.AdvFlowL3[c], flowL3[c]) << "compartment " << c;
        // The tolerance is relative because the figures are rounded to five digits; for soil it
        // comes to zero, so only an exact zero passes.
        EXPECT_NEAR(e.AdvResTimeD[c], resD[c], resD[c] * 1E-4) << "compartment " << c;
    }
    // The soil has no advection at either level: exactly zero, not a division result.
    EXPECT_EQ(e.AdvFlowL12[Soil], 0.0f);
    EXPECT_EQ(e.AdvFlowL3[Soil], 0.0f);

    // Level III sub-compartment volumes, m³.
    EXPECT_FLOAT_EQ(e.SubVolL3[0][2], 2000);
    // What is left of 2E+11 m³ once the 1E+06 and 2E+05 below are taken off.
    EXPECT_FLOAT_EQ(e.SubVolL3[1][1], 1.999988E+11f);
    EXPECT_FLOAT_EQ(e.SubVolL3[1][2], 1E+06f);
    EXPECT_FLOAT_EQ(e.SubVolL3[1][3], 2E+05f);
    EXPECT_FLOAT_EQ(e.SubVolL3[2][0], 3.6E+09f);
    EXPECT_FLOAT_EQ(e.SubVolL3[2][1], 5.4E+09f);
    EXPECT_FLOAT_EQ(e.SubVolL3[2][2], 9E+09f);
    EXPECT_FLOAT_EQ(e.SubVolL3[3][1], 4E+08f);
    EXPECT_FLOAT_EQ(e.SubVolL3[3][2], 1E+08f);
    // The six cells without meaning stay zero.
    for (auto [c, p] : {std::pair{0, 1}, {0, 3}, {1, 0}, {2, 3}, {3, 0}, {3, 3}}) {
        EXPECT_EQ(e.SubVolL3[c][p], 0.0f);
        EXPECT_EQ(e.VolFrac[c][p], 0.0f);
        EXPECT_EQ(e.Density[c][p], 0.0f);
    }
}

TEST(StandardEnvironment, BulkDensitiesFollowTheDataTemperature) {
    struct Case { float tempC, air, soil; };
    // Air density goes as the inverse of absolute temperature: 1.2056 × 293.15 / 298.15 = 1.1854.
    // A fifth of the soil volume is air, so its density moves by 0.2 × 0.0202 = 0.004.
    for (const Case& t : {Case{25, 1.1854f, 1500.237f}, Case{20, 1.2056f, 1500.241f}}) {
        const Model m = EnvironmentAt(t.tempC);
        const Environment& e = m.Environment;
        EXPECT_NEAR(e.Density[0][0], t.air, 5E-5) << t.tempC;
        EXPECT_NEAR(e.BulkDensity[Air], t.air, 5E-5) << t.tempC;
        EXPECT_NEAR(e.BulkDensity[Soil], t.soil, 5E-4) << t.tempC;
        // The excess over 1000 comes from 1E+06 m³ of density 1500 within 2E+11 m³: 500 × 1E+06 /
        // 2E+11 = 0.0025.
        EXPECT_NEAR(e.BulkDensity[Water], 1000.0025f, 1E-4) << t.tempC;
        EXPECT_FLOAT_EQ(e.BulkDensity[Sediment], 1280) << t.tempC;
        EXPECT_FLOAT_EQ(e.BulkDensity[4], 1500);
        EXPECT_FLOAT_EQ(e.BulkDensity[5], 1000);
    }
}

TEST(StandardEnvironment, TransportVelocitiesPerYear) {
    const Model m = EnvironmentAt(25);
    // Hourly velocities times 8766, the hours in 365.25 days: 5 m/h gives 43830. A year of 8760 h
    // would give 43800 and fail.
    const float perYear[12] = {43830, 438.3f, 0.8766f, 5.2596E-06f, 175.32f, 0.08766f,
                               43830, 0.8766f, 0.004383f, 0.0017532f, 0.4383f, 8.766E-05f};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(m.Environment.TransVelMY[i], perYear[i]) << "parameter " << i;
}

TEST(StandardEnvironment, ComputeDoesNotRepeatTheSetUp) {
    // The air density keeps the temperature of the set-up even when a chemical
    // with another data temperature is computed later.
    Model m = PreparedModel(Type1(100, 25, 10, 1, 3, 0, {24, 24, 24, 24}));
    m.Chemical.DataTempC = 20;
    m.Chemical.DataTempK = 293.15f;
    ASSERT_TRUE(ComputeModel(m).ok);
    // A set-up repeated at 20 °C would give 1.2056, far outside the tolerance.
    EXPECT_NEAR(m.Environment.Density[0][0], 1.1854f, 5E-5);
}

}  // namespace
}  // namespace quarn
