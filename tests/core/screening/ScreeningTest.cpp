// Persistence and travel distance, checked against what follows from the
// definitions without the solver: equal half-lives, a chemical that stays in
// air, and benzene solved by Cramer's rule from the model's D values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "core/engine/Engine.h"
#include "core/screening/ScreenChemical.h"
#include "core/screening/Screening.h"
#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

using test::ComputedModel;
using test::Type1;
using test::Type2;
using test::Type3;

ScreeningResult Screened(const Model& m, double emissionKgH = kScreeningEmissionKgH) {
    const ScreeningOutcome out = ComputeScreening(m, emissionKgH);
    EXPECT_TRUE(out.ok) << DescribeScreeningFault(out.fault);
    return out.result;
}

// With one half-life H everywhere every compartment reacts at k = ln 2 / H,
// so the reaction loss is k times the amount whatever the distribution, and
// the overall persistence is 1/k for every emission mode. The model's rate
// constant is 0.693 / H (its rounded ln 2), so that is the tight check; the
// true ln 2 differs from it by 0.02 %.
TEST(Screening, EqualHalfLivesGivePovOfOneOverKForEveryModeAndType) {
    struct Case {
        const char* label;
        Chemical chem;
    };
    for (const float h : {17.0f, 550.0f, 1.0E+05f}) {
        const Vec4 hl{h, h, h, h};
        const Case cases[] = {
            {"type 1 liquid", Type1(78.11f, 25, 1780, 12700, 2.13f, 5.5f, hl)},
            {"type 1 solid", Type1(202.3f, 25, 0.135f, 6.0E-04f, 5.18f, 151, hl)},
            {"type 2", Type2(100, 25, 0.01f, 100, 200, 150, 50, 1, hl)},
            {"type 3", Type3(300, 25, 0.5f, 2000, 3000, 5000, 1000, 1E+06f, hl)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + ", H = " + std::to_string(h));
            const ScreeningResult r = Screened(ComputedModel(c.chem));
            const double expected = h / 0.693 / 24;
            for (int mode = 0; mode < kScreeningModes; ++mode) {
                EXPECT_NEAR(r.PovModeD[mode], expected, 1E-6 * expected) << "mode " << mode;
                EXPECT_NEAR(r.PovModeD[mode], h / std::numbers::ln2 / 24, 3E-4 * expected) << "mode " << mode;
            }
            EXPECT_NEAR(r.PovD, expected, 1E-6 * expected);
        }
    }
}

// Air-borne only: almost no capacity in water, soil solids and aerosol, so
// an air emission stays in air until it reacts. Then M_air = E / k_air and
// CTD_Air = u / k_air with u = 14.4 km/h; Pov from the air mode is 1 / k_air.
// (The soil's pore air holds some 4E-5 of the air's amount and reacts at the
// same rate there: inside the tolerance.)
TEST(Screening, ChemicalThatStaysInAirReachesTheWindLimit) {
    const float hAir = 2000;
    const Model m =
        ComputedModel(Type3(150, 25, 1E-07f, 1E-07f, 1E-07f, 1E-07f, 1E-07f, 1E-07f, {hAir, hAir, hAir, hAir}));
    const ScreeningResult r = Screened(m);
    const double kAir = 0.693 / hAir;  // 1/h
    EXPECT_NEAR(r.CtdAirKm, 14.4 / kAir, 1E-4 * 14.4 / kAir);
    EXPECT_NEAR(r.PovModeD[Air], 1 / kAir / 24, 1E-4 / kAir / 24);
    EXPECT_DOUBLE_EQ(r.CtdKm, std::fmax(r.CtdAirKm, r.CtdWaterKm));
    EXPECT_DOUBLE_EQ(r.PovD, std::fmax(r.PovModeD[0], std::fmax(r.PovModeD[1], r.PovModeD[2])));
    // In the open system the wind carries off u_adv / (u_adv + k) of it:
    // the air's residence time is 100 h.
    const double adv = 1.0 / 100;
    EXPECT_NEAR(r.ExportAirPercent, 100 * adv / (adv + kAir), 1E-3);

    // Linear in the emission: the fugacities scale with it, the results not.
    std::array<double, 4> f1{}, f1000{};
    ASSERT_TRUE(SolveScreeningBalance(m.LevelIIIResult, {1, 0, 0, 0}, true, f1));
    ASSERT_TRUE(SolveScreeningBalance(m.LevelIIIResult, {1000, 0, 0, 0}, true, f1000));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(f1000[i], 1000 * f1[i], 1E-12 * f1000[i]) << i;
}

TEST(Screening, ResultsDoNotDependOnTheEmittedAmount) {
    for (const Chemical& chem : {Type1(78.11f, 25, 1780, 12700, 2.13f, 5.5f, {170, 170, 550, 1700}),
                                 Type1(202.3f, 25, 0.135f, 6.0E-04f, 5.18f, 151, {55, 1700, 17000, 55000}),
                                 Type3(300, 25, 0.5f, 2000, 3000, 5000, 1000, 1E+06f, {100, 1000, 1000, 10000})}) {
        const Model m = ComputedModel(chem);
        const ScreeningResult a = Screened(m, 1);
        const ScreeningResult b = Screened(m, 1000);
        auto same = [](double x, double y) { EXPECT_NEAR(x, y, 1E-12 * std::fabs(y)); };
        for (int mode = 0; mode < kScreeningModes; ++mode) same(a.PovModeD[mode], b.PovModeD[mode]);
        same(a.PovD, b.PovD);
        same(a.CtdAirKm, b.CtdAirKm);
        same(a.CtdWaterKm, b.CtdWaterKm);
        same(a.CtdKm, b.CtdKm);
        same(a.ExportAirPercent, b.ExportAirPercent);
    }
}

// --- Benzene by hand ---------------------------------------------------------

using M4 = std::array<std::array<long double, 4>, 4>;

long double Det3(const M4& a, int skipRow, int skipCol) {
    long double m[3][3];
    for (int i = 0, r = 0; i < 4; ++i) {
        if (i == skipRow) continue;
        for (int j = 0, c = 0; j < 4; ++j) {
            if (j == skipCol) continue;
            m[r][c++] = a[i][j];
        }
        ++r;
    }
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

long double Det4(const M4& a) {
    long double sum = 0;
    for (int j = 0; j < 4; ++j) sum += (j % 2 == 0 ? 1 : -1) * a[0][j] * Det3(a, 0, j);
    return sum;
}

// The four balances written out term by term from the model's D values:
//   air      E_A + D_WA f_W + D_SA f_S = (R_A [+ A_A] + D_AW + D_AS) f_A
//   water    E_W + D_AW f_A + D_SW f_S + D_DW f_D = (R_W [+ A_W] + D_WA + D_WD) f_W
//   soil     E_S + D_AS f_A = (R_S + D_SA + D_SW) f_S
//   sediment D_WD f_W = (R_D + A_D + D_DW) f_D
// and solved by Cramer's rule.
std::array<long double, 4> ByCramer(const LevelIIIResult& r, int mode, long double e, bool closed) {
    const auto& D = r.DTransfer;
    auto ld = [](float v) { return static_cast<long double>(v); };
    const long double openA = closed ? 0 : ld(r.DAdv[0]);
    const long double openW = closed ? 0 : ld(r.DAdv[1]);
    const M4 a = {{
        {ld(r.DReact[0]) + openA + ld(D[0][1]) + ld(D[0][2]), -ld(D[1][0]), -ld(D[2][0]), 0},
        {-ld(D[0][1]), ld(r.DReact[1]) + openW + ld(D[1][0]) + ld(D[1][3]), -ld(D[2][1]), -ld(D[3][1])},
        {-ld(D[0][2]), 0, ld(r.DReact[2]) + ld(D[2][0]) + ld(D[2][1]), 0},
        {0, -ld(D[1][3]), 0, ld(r.DReact[3]) + ld(r.DAdv[3]) + ld(D[3][1])},
    }};
    const long double det = Det4(a);
    std::array<long double, 4> f{};
    for (int k = 0; k < 4; ++k) {
        M4 ak = a;
        for (int i = 0; i < 4; ++i) ak[i][k] = (i == mode) ? e : 0;
        f[k] = Det4(ak) / det;
    }
    return f;
}

TEST(Screening, BenzeneAgreesWithCramersRuleOnTheModelsDValues) {
    const Model m = ComputedModel(Type1(78.11f, 25, 1780, 12700, 2.13f, 5.5f, {170, 170, 550, 1700}));
    const LevelIIIResult& r = m.LevelIIIResult;
    // Benzene's water-to-soil and sediment-to-air D values are zero, as the
    // balances above assume.
    ASSERT_EQ(r.DTransfer[1][2], 0);
    ASSERT_EQ(r.DTransfer[3][0], 0);
    const long double e = 1000.0L * 1000 / 78.11f;  // mol/h
    std::array<long double, 3> pov{};
    for (int mode = 0; mode < 3; ++mode) {
        const auto f = ByCramer(r, mode, e, true);
        long double amount = 0, reaction = 0;
        for (int i = 0; i < 4; ++i) {
            amount += static_cast<long double>(r.VZ[i]) * f[i];
            reaction += static_cast<long double>(r.DReact[i]) * f[i];
        }
        pov[static_cast<std::size_t>(mode)] = amount / reaction / 24;
    }
    const auto air = ByCramer(r, Air, e, true);
    const auto water = ByCramer(r, Water, e, true);
    const auto open = ByCramer(r, Air, e, false);
    const long double ctdAir = 14.4L * r.VZ[Air] * air[Air] / e;
    const long double ctdWater = 0.072L * r.VZ[Water] * water[Water] / e;
    const long double exportAir = 100 * static_cast<long double>(r.DAdv[Air]) * open[Air] / e;

    const ScreeningResult s = Screened(m);
    auto near = [](double got, long double want) {
        EXPECT_NEAR(got, static_cast<double>(want), 1E-9 * std::fabs(static_cast<double>(want)));
    };
    for (int mode = 0; mode < 3; ++mode) near(s.PovModeD[mode], pov[static_cast<std::size_t>(mode)]);
    near(s.CtdAirKm, ctdAir);
    near(s.CtdWaterKm, ctdWater);
    near(s.ExportAirPercent, exportAir);

    // The same to four digits from a python3 calculation: this model's VZ,
    // DReact, DAdv and DTransfer printed with %.9g, the balances above solved
    // exactly over fractions.Fraction by Gauss-Jordan elimination.
    auto four = [](double got, double want) { EXPECT_NEAR(got, want, 5E-5 * want); };
    four(s.PovModeD[Air], 10.23008);
    four(s.PovModeD[Water], 10.24526);
    four(s.PovModeD[Soil], 12.17076);
    four(s.PovD, 12.17076);
    four(s.CtdAirKm, 3519.411);
    four(s.CtdWaterKm, 11.14763);
    four(s.CtdKm, 3519.411);
    four(s.ExportAirPercent, 70.95893);
}

// --- Faults --------------------------------------------------------------------

// A hand-made system: air, water, soil and sediment linked, with the given
// reaction D values and burial.
Model LinkedSystem(const Vec4& react, float burial) {
    Model m;
    m.Chemical.MolMass = 100;
    LevelIIIResult& r = m.LevelIIIResult;
    r.VZ = {1E+08f, 1E+06f, 1E+05f, 1E+04f};
    r.DReact = react;
    r.DAdv = {500, 50, 0, burial};
    r.DTransfer[0][1] = 30;
    r.DTransfer[0][2] = 20;
    r.DTransfer[1][0] = 5;
    r.DTransfer[1][3] = 8;
    r.DTransfer[2][0] = 2;
    r.DTransfer[2][1] = 1;
    r.DTransfer[3][1] = 4;
    return m;
}

TEST(Screening, AClosedSystemWithoutLossesIsSingular) {
    const ScreeningOutcome out = ComputeScreening(LinkedSystem({0, 0, 0, 0}, 0));
    ASSERT_FALSE(out.ok);
    EXPECT_EQ(out.fault.kind, ScreeningFaultKind::Singular);
    EXPECT_TRUE(out.fault.closed);
    EXPECT_NE(DescribeScreeningFault(out.fault).find("could not be computed"), std::string::npos);
}

TEST(Screening, BurialWithoutReactionHasNoFinitePersistence) {
    const ScreeningOutcome out = ComputeScreening(LinkedSystem({0, 0, 0, 0}, 3));
    ASSERT_FALSE(out.ok);
    EXPECT_EQ(out.fault.kind, ScreeningFaultKind::NoReaction);
    EXPECT_NE(DescribeScreeningFault(out.fault).find("reacts nowhere"), std::string::npos);
}

// Reaction in the sediment alone still removes everything in the closed
// system, through the water: solvable however far the path, and what is
// emitted is what reacts there.
TEST(Screening, ReactionInOneCompartmentBalancesTheEmission) {
    const Model m = LinkedSystem({0, 0, 0, 1}, 0);
    ASSERT_TRUE(ComputeScreening(m).ok);
    for (int mode = 0; mode < kScreeningModes; ++mode) {
        std::array<double, 4> e{}, f{};
        e[static_cast<std::size_t>(mode)] = 250;
        ASSERT_TRUE(SolveScreeningBalance(m.LevelIIIResult, e, true, f));
        EXPECT_NEAR(1 * f[Sediment], 250, 1E-9) << mode;
    }
}

// --- A chemical given as the texts of a database row -----------------------------

ChemicalTexts Texts(const char* molMass, std::array<const char*, 4> type1, std::array<const char*, 6> type2,
                    std::array<const char*, 6> type3, std::array<const char*, 4> halfLives) {
    ChemicalTexts t;
    t.name = "texts";
    t.molMass = molMass;
    t.dataTemp = "25";
    t.waterSolubility = type1[0];
    t.vapourPressure = type1[1];
    t.logKow = type1[2];
    t.meltingPoint = type1[3];
    for (std::size_t i = 0; i < 6; ++i) {
        t.type2Coeff[i] = type2[i];
        t.type3Coeff[i] = type3[i];
    }
    for (std::size_t i = 0; i < 4; ++i) t.halfLives[i] = halfLives[i];
    return t;
}

// Each text lands in its own field: the same results as the model built
// field by field, for every type; the other types' texts are ignored.
TEST(Screening, ChemicalFromTextsMatchesTheModelBuiltFieldByField) {
    const std::array<const char*, 4> t1{"1780", "12700", "2.13", "5.5"};
    const std::array<const char*, 6> t2{"0.01", "100", "200", "150", "50", "3"};
    const std::array<const char*, 6> t3{"0.5", "2000", "3000", "5000", "1000", "1000000"};
    const std::array<const char*, 4> hl{"170", "1700", "550", "17000"};
    const Vec4 h{170, 1700, 550, 17000};
    struct Case {
        const char* type;
        Chemical chem;
    };
    const Case cases[] = {
        {"1", Type1(78.11f, 25, 1780, 12700, 2.13f, 5.5f, h)},
        {"2", Type2(78.11f, 25, 0.01f, 100, 200, 150, 50, 3, h)},
        {"3", Type3(78.11f, 25, 0.5f, 2000, 3000, 5000, 1000, 1E+06f, h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ChemicalScreening got = ScreenChemicalTexts(Texts("78.11", t1, t2, t3, hl), c.type);
        ASSERT_TRUE(got.ok) << got.problem;
        const ScreeningResult want = Screened(ComputedModel(c.chem));
        for (int mode = 0; mode < kScreeningModes; ++mode) EXPECT_EQ(got.result.PovModeD[mode], want.PovModeD[mode]);
        EXPECT_EQ(got.result.CtdAirKm, want.CtdAirKm);
        EXPECT_EQ(got.result.CtdWaterKm, want.CtdWaterKm);
        EXPECT_EQ(got.result.ExportAirPercent, want.ExportAirPercent);
    }
}

TEST(Screening, ChemicalFromTextsThatFailsItsChecksSaysWhy) {
    const std::array<const char*, 6> none{"", "", "", "", "", ""};
    const auto texts = Texts("78.11", {"1780", "12700", "2.13", "5.5"}, none, none, {"170", "", "550", "1700"});
    const ChemicalScreening missingHalfLife = ScreenChemicalTexts(texts, "1");
    EXPECT_FALSE(missingHalfLife.ok);
    EXPECT_NE(missingHalfLife.problem.find("input checks"), std::string::npos) << missingHalfLife.problem;
    const ChemicalScreening badType = ScreenChemicalTexts(texts, "2.5");
    EXPECT_FALSE(badType.ok);
    EXPECT_NE(badType.problem.find("type"), std::string::npos);
}

}  // namespace
}  // namespace quarn
