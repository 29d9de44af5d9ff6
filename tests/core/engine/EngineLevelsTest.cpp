// Levels I, II and III: a hand-computed case and the balances every chemical
// must satisfy.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

using test::ChemicalCase;
using test::PreparedModel;
using test::Type2;

// Relative closeness for values that went through several single-precision roundings.
::testing::AssertionResult Close(double actual, double expected, double rel = 2E-5) {
    // The tolerance scales with the expected value: at 2E-5, an expected 1E+06 allows a difference
    // of 20. An expected 0 passes only on exact equality, and a NaN on either side fails because
    // the comparison is false.
    if (std::fabs(actual - expected) <= rel * std::fabs(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

// A type 2 chemical whose capacities are easy to take by hand: Z air 0.01,
// water 1, soil and sediment solids 240, particles 150, fish 100; every
// half-life 693 h, so every rate constant is 0.001 1/h.
Model HandCase() {
    // A solid's capacity is its coefficient times density / 1000: 100 L/kg with 2400 kg/m³ gives
    // 240, and with the particles' 1500 kg/m³ gives 150.
    Model m = PreparedModel(Type2(100, 25, 0.01f, 100, 100, 100, 100, 1, {693, 693, 693, 693}));
    const ComputeOutcome out = ComputeModel(m);
    // EXPECT, not ASSERT: a fatal assertion returns without a value, so it cannot stand in a
    // function that returns a Model.
    EXPECT_TRUE(out.ok) << DescribeFault(out.fault);
    return m;
}

TEST(LevelI, HandComputedDistribution) {
    const Model m = HandCase();
    const LevelIResult& r = m.LevelIResult;
    // VZ: 1E+12, 2E+11, 2.16E+12, 2.4E+10, 1.5E+08, 2E+07; sum 3.38417E+12 mol/Pa.
    // 100000 kg at 100 g/mol is 1E+06 mol.
    EXPECT_TRUE(Close(m.Emissions.AmountL1Mol, 1E+06));
    EXPECT_TRUE(Close(r.Fugacity, 1E+06 / 3.38417E+12));
    // 1E+12 / 3.38417E+12 for air and 2.16E+12 / 3.38417E+12 for soil, whose VZ is (1E+11 - 1E+10)
    // m² × 0.1 m × 240.
    EXPECT_TRUE(Close(r.Percent[Air], 29.549343));
    EXPECT_TRUE(Close(r.Percent[Soil], 63.826581));
    EXPECT_TRUE(Close(r.AmountKg[Water], 100000 * 2E+11 / 3.38417E+12));
    // g/m³ over kg/m³ is g/kg, and × 1000 makes it µg/g. Soil solids weigh 2400 kg/m³; index 4 is
    // the suspended particles at 1500.
    EXPECT_TRUE(Close(r.ConcUgG[Soil], r.ConcG[Soil] * 1000 / 2400.0));
    EXPECT_TRUE(Close(r.ConcUgG[4], r.ConcG[4] * 1000 / 1500.0));
    EXPECT_EQ(r.ConcUgG[0], 0.0f);
    EXPECT_EQ(r.ConcUgG[1], 0.0f);
    // Display units: ng/m³ and ng/L from g/m³, ng/g from µg/g.
    EXPECT_TRUE(Close(r.ConcDisplay[0], r.ConcG[0] * 1E+09));
    // 1 g/m³ is 1E+09 ng in 1000 L, hence 1E+06 for water where air has 1E+09.
    EXPECT_TRUE(Close(r.ConcDisplay[1], r.ConcG[1] * 1E+06));
    EXPECT_TRUE(Close(r.ConcDisplay[2], r.ConcUgG[2] * 1000.0));
}

TEST(LevelII, HandComputedSteadyState) {
    const Model m = HandCase();
    const LevelIIResult& r = m.LevelIIResult;
    // D reaction 0.001 × VZ = 3.384E+09; D advection 1E+10 + 2E+08 + 0 + 4.8E+05.
    EXPECT_TRUE(Close(r.DReactTotal, 3.384E+09));
    // Each term is volume / residence time × Z: air 1E+14 / 100 × 0.01 = 1E+10, water 2E+11 / 1000
    // × 1 = 2E+08, sediment 1E+08 / 50000 × 240 = 4.8E+05.
    EXPECT_TRUE(Close(r.DAdvTotal, 1.020048E+10));
    EXPECT_EQ(r.DAdv[Soil], 0.0f);
    EXPECT_TRUE(Close(r.Fugacity, 1E+04 / 1.358448E+10));
    // The amount counts all six phases, 3.38417E+12 × fugacity, while the reaction D above counts
    // the four main ones. That is why the reaction time below is 3.38417E+12 / 3.384E+09 = 1000.05
    // h and not exactly 1000.
    EXPECT_TRUE(Close(r.TotalAmountMol, 2491203.2));
    EXPECT_TRUE(Close(r.ResTimeReactH, 1000.05024));
    EXPECT_TRUE(Close(r.ResTimeAdvH, 331.76576));
    EXPECT_TRUE(Close(r.ResTimeOverallH, 249.12032));
    EXPECT_TRUE(Close(r.ResTimeOverallD, 249.12032 / 24));
}

class EveryChemical : public ::testing::TestWithParam<ChemicalCase> {
protected:
    // Each test gets its own freshly computed model. A fatal failure here keeps the test body from
    // running, so the bodies can rely on a successful computation.
    void SetUp() override {
        m = PreparedModel(GetParam().chem, GetParam().emissionsKgH);
        const ComputeOutcome out = ComputeModel(m);
        ASSERT_TRUE(out.ok) << DescribeFault(out.fault);
    }
    Model m;
};

TEST_P(EveryChemical, LevelIIsOneEquilibrium) {
    const LevelIResult& r = m.LevelIResult;
    double sixPhase = 0, percent = 0;
    for (int k = 0; k < 6; ++k) {
        sixPhase += r.VZ[k];
        percent += r.Percent[k];
        // All six phases share the one fugacity, so each concentration is Z × f. The product is
        // taken in double so that the check adds no single-precision rounding of its own.
        EXPECT_TRUE(Close(r.ConcMol[k], double(r.Fugacity) * m.ZValues.Phase[k], 1E-6)) << k;
    }
    EXPECT_NEAR(percent, 100, 1E-3);
    // The fugacity comes from the six-phase total; the stored total keeps the four main phases.
    EXPECT_TRUE(Close(r.Fugacity, m.Emissions.AmountL1Mol / sixPhase));
    EXPECT_TRUE(Close(m.TotalVZ[0], double(r.VZ[0]) + r.VZ[1] + r.VZ[2] + r.VZ[3], 1E-6));
}

TEST_P(EveryChemical, LevelIIBalancesLossesWithTheEmission) {
    const LevelIIResult& r = m.LevelIIResult;
    EXPECT_TRUE(Close(r.LossTotalMol, m.Emissions.RateL2MolH, 1E-5));
    EXPECT_NEAR(r.ReactPercentTotal + r.AdvPercentTotal, 100, 1E-3);
    double percent = 0;
    for (int k = 0; k < 6; ++k) percent += r.Percent[k];
    EXPECT_NEAR(percent, 100, 1E-3);
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(Close(r.ReactRateMol[c], double(r.Fugacity) * r.DReact[c], 1E-5)) << c;
        EXPECT_TRUE(Close(r.AdvRateMol[c], double(r.Fugacity) * r.DAdv[c], 1E-5)) << c;
    }
    EXPECT_EQ(r.AdvRateMol[Soil], 0.0f);
}

TEST_P(EveryChemical, LevelIIIIsASteadyState) {
    const LevelIIIResult& r = m.LevelIIIResult;
    const Vec4& E = m.Emissions.RateL3MolH;
    EXPECT_TRUE(Close(r.LossTotalMol, m.Emissions.TotalL3MolH, 1E-4));
    for (int c = 0; c < 4; ++c) {
        // Inflow is the emission plus what the other compartments send; outflow is reaction,
        // advection and what leaves for the others. TransRateMol is indexed [from][to], so the
        // loop reads column c for the inflow and row c for the outflow.
        double in = E[c], out = r.ReactRateMol[c] + double(r.AdvRateMol[c]);
        for (int j = 0; j < 4; ++j) {
            in += r.TransRateMol[j][c];
            out += r.TransRateMol[c][j];
        }
        // The tolerance follows the inflow; the 1E-30 floor keeps it above zero for a compartment
        // that receives nothing.
        EXPECT_NEAR(in, out, 1E-4 * std::max(in, 1E-30)) << "compartment " << c;
        EXPECT_GE(r.Fugacity[c], 0) << "compartment " << c;
    }
    double percent = 0, subPercent = 0, amount = 0;
    for (int c = 0; c < 4; ++c) {
        percent += r.Percent[c];
        amount += r.AmountMol[c];
        // The subphase percentages are shares of the whole region's amount: they reach 100 over
        // all compartments together, not within each one.
        for (int p = 0; p < 4; ++p) subPercent += r.SubPercent[c][p];
    }
    EXPECT_NEAR(percent, 100, 1E-3);
    EXPECT_NEAR(subPercent, 100, 1E-3);
    EXPECT_TRUE(Close(r.TotalAmountMol, amount, 1E-6));
    EXPECT_NEAR(r.ReactPercentTotal + r.AdvPercentTotal, 100, 1E-3);
    EXPECT_TRUE(Close(m.TotalVZ[1], double(r.VZ[0]) + r.VZ[1] + r.VZ[2] + r.VZ[3], 1E-6));
}

// Solves the four balances E[c] + Σj D[j][c] f[j] = DT[c] f[c] by Gaussian
// elimination, independently of the closed form the model uses.
TEST_P(EveryChemical, LevelIIIFugacitiesSolveTheBalances) {
    const LevelIIIResult& r = m.LevelIIIResult;
    double a[4][5];
    for (int c = 0; c < 4; ++c) {
        // Row c is the balance of compartment c. The diagonal holds its total loss D, and the
        // other columns the negative D from j into c, so the indices of DTransfer are [j][c] here.
        for (int j = 0; j < 4; ++j) a[c][j] = (c == j ? r.DLossTotal[c] : 0.0) - (c == j ? 0.0 : r.DTransfer[j][c]);
        a[c][4] = m.Emissions.RateL3MolH[c];
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        // Moving the largest remaining entry onto the diagonal avoids dividing by a zero or tiny
        // pivot. Whole rows are swapped, right-hand side included.
        std::swap(a[col], a[pivot]);
        // Rows above the pivot are cleared too, not just those below. The matrix ends up diagonal
        // and each fugacity is a[c][4] / a[c][c] without back substitution.
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            const double factor = a[row][col] / a[col][col];
            for (int k = col; k < 5; ++k) a[row][k] -= factor * a[col][k];
        }
    }
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(Close(r.Fugacity[c], a[c][4] / a[c][c], 1E-4)) << "compartment " << c;
}

TEST_P(EveryChemical, TransportOnlyBetweenConnectedCompartments) {
    const LevelIIIResult& r = m.LevelIIIResult;
    // Rows are the source and columns the target, in the order air, water, soil, sediment. Soil
    // drains into water but nothing returns from water to soil, so the table is not symmetric.
    const bool connected[4][4] = {{false, true, true, false},
                                  {true, false, false, true},
                                  {true, true, false, false},
                                  {false, true, false, false}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (connected[i][j]) continue;
            // Exact zeros are required for absent links, the diagonal included. For the half-times
            // this rules out the infinity that dividing by a zero D would give.
            EXPECT_EQ(r.DTransfer[i][j], 0.0f) << i << "->" << j;
            EXPECT_EQ(r.EquivFlow[i][j], 0.0f) << i << "->" << j;
            EXPECT_EQ(r.TransHalfTimeH[i][j], 0.0f) << i << "->" << j;
            EXPECT_EQ(r.TransHalfTimeD[i][j], 0.0f) << i << "->" << j;
            EXPECT_EQ(r.TransRateMol[i][j], 0.0f) << i << "->" << j;
        }
    }
    // Pairs of compartment and subphase that do not occur, such as water or fish within air, or
    // air within sediment.
    for (auto [c, p] : {std::pair{0, 1}, {0, 3}, {1, 0}, {2, 3}, {3, 0}, {3, 3}}) {
        EXPECT_EQ(r.SubAmountMol[c][p], 0.0f);
        EXPECT_EQ(r.SubConcMol[c][p], 0.0f);
        EXPECT_EQ(r.SubPercent[c][p], 0.0f);
        EXPECT_EQ(m.ZValues.Sub[c][p], 0.0f);
    }
    const auto& DP = r.DProcess;
    // Diffusion runs equally both ways and cancels in the difference, leaving the one-way routes
    // into water: rain and aerosol deposition.
    EXPECT_TRUE(Close(r.DTransfer[0][1] - double(r.DTransfer[1][0]), double(DP[2]) + DP[4], 1E-4));
    // Two resistances in series give a D below either one: 2 and 3 combine to 1 / (1/2 + 1/3) =
    // 1.2. An involatile chemical has zeros here, for which the strict comparison could not hold.
    if (r.DAirWaterDiff != 0) {
        EXPECT_LT(r.DAirWaterDiff, DP[0]);
        EXPECT_LT(r.DAirWaterDiff, DP[1]);
    }
    if (r.DSoilAirDiff != 0) {
        EXPECT_LT(r.DSoilAirDiff, DP[8]);
        // Diffusion through soil air and through soil water run in parallel, so their D values add
        // up before they meet the boundary layer in series.
        EXPECT_LT(r.DSoilAirDiff, DP[6] + DP[7]);
    }
}

INSTANTIATE_TEST_SUITE_P(Chemicals, EveryChemical, ::testing::ValuesIn(test::ChemicalTable()),
                         [](const auto& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, and they must be unique. Labels that differ only
                             // in punctuation would therefore collide.
                             for (char ch : info.param.label) name += std::isalnum(ch) ? ch : '_';
                             return name;
                         });

TEST(LevelIII, EmissionIntoOneCompartmentReachesTheOthers) {
    // From air the chemical reaches sediment by way of water; from sediment it must pass water and
    // air to get to soil. This needs a volatile chemical, since without an air capacity nothing
    // leaves water for air.
    for (int source : {int(Air), int(Sediment)}) {
        Vec4 e{};
        e[source] = 1000;
        Model m = PreparedModel(test::ChemicalTable()[0].chem, e);
        ASSERT_TRUE(ComputeModel(m).ok);
        for (int c = 0; c < 4; ++c) EXPECT_GT(m.LevelIIIResult.Fugacity[c], 0) << source << " -> " << c;
    }
}

TEST(ResidenceTimes, NegligibleLossesGetTheReplacementValues) {
    // A huge molar mass makes the mole flows tiny; with negligible half-lives
    // the reaction totals fall below 1E-11 mol/h.
    const float never = 1E+11f;
    Model m = PreparedModel(Type2(1E+12f, 25, 0.01f, 100, 100, 100, 100, 1, {never, never, never, never}));
    ASSERT_TRUE(ComputeModel(m).ok);
    // Makes sure the case really lies below the threshold; otherwise the checks that follow would
    // not concern the replacement values.
    ASSERT_LT(m.LevelIIResult.ReactTotalMol, 1E-11f);
    EXPECT_FLOAT_EQ(m.LevelIIResult.ResTimeReactH, 2.4E+12f);
    EXPECT_FLOAT_EQ(m.LevelIIResult.ResTimeReactD, 1E+11f);
    // Beside a replacement time of 2.4E+12 h, reaction adds nothing that a float could hold, so
    // the overall time is that of advection.
    EXPECT_FLOAT_EQ(m.LevelIIResult.ResTimeOverallH, m.LevelIIResult.ResTimeAdvH);

    ASSERT_LT(m.LevelIIIResult.ReactTotalMol, 1E-11f);
    // Level III has the 1E+11 in its hours field, with 1E+11 / 24 = 4.1667E+09 in days, whereas
    // Level II has it in the days field. The two levels need separate expectations.
    EXPECT_FLOAT_EQ(m.LevelIIIResult.ResTimeReactH, 1E+11f);
    EXPECT_NEAR(m.LevelIIIResult.ResTimeReactD, 4.1667E+09f, 1E+05);
}

}  // namespace
}  // namespace quarn
