// The time course against what follows from the equations without the
// solver: the Level III steady state, one compartment on its own
// ((E/k)(1 - e^{-kt}), rise to 50 % at ln 2 / k), two compartments in a chain
// with equal rates (a repeated eigenvalue, solved by hand), the mirror of
// rise and clearance, and the integral of a pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/dynamics/TimeCourse.h"
#include "core/engine/Engine.h"
#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

using test::ChemicalCase;
using test::ChemicalTable;

Model Computed(const ChemicalCase& c) {
    Model m = test::PreparedModel(c.chem, c.emissionsKgH);
    const ComputeOutcome outcome = ComputeModel(m);
    EXPECT_TRUE(outcome.ok) << DescribeFault(outcome.fault);
    return m;
}

// A system of hand-chosen values, only the records the time course reads:
// capacities VZ (mol/Pa), reaction D values, transfer D values [from][to]
// (mol/(Pa h)) and emissions (mol/h); molar mass 1000 g/mol, so kg = mol.
Model HandModel(const Vec4& vz, const Vec4& dReact, const Mat4& dTransfer, const Vec4& emissionMolH) {
    Model m;
    m.Chemical.MolMass = 1000;
    LevelIIIResult& r = m.LevelIIIResult;
    r.VZ = vz;
    r.DReact = dReact;
    r.DTransfer = dTransfer;
    for (int i = 0; i < 4; ++i) {
        double out = dReact[i];
        for (int j = 0; j < 4; ++j) out += dTransfer[i][j];
        r.DLossTotal[i] = static_cast<float>(out);
    }
    m.Emissions.RateL3MolH = emissionMolH;
    return m;
}

CharacteristicTimesResult Times(const Model& m) {
    const CharacteristicTimesOutcome out = ComputeCharacteristicTimes(m);
    EXPECT_TRUE(out.ok) << out.fault.message;
    return out.result;
}

TimeCourseSeries At(const Model& m, const TimeCourseScenario& s, const std::vector<double>& t) {
    const TimeCourseOutcome out = ComputeTimeCourseAt(m, s, t);
    EXPECT_TRUE(out.ok) << out.fault.message;
    return out.series;
}

// Long enough for every table chemical to reach its steady state (its
// slowest compartment clears in well under a thousandth of this).
constexpr double kForever = 1e9;

TEST(TimeCourse, LongTimeAmountsAreTheLevelIIIAmounts) {
    for (const ChemicalCase& c : ChemicalTable()) {
        SCOPED_TRACE(c.label);
        const Model m = Computed(c);
        const LevelIIIResult& r = m.LevelIIIResult;
        const TimeCourseSeries s = At(m, {kForever, 2 * kForever}, {kForever});
        const CharacteristicTimesResult t = Times(m);
        for (int p = 0; p < kTimeCourseParts; ++p) {
            const double level3 = p == kTimeCourseTotal ? r.TotalAmountKg : r.AmountKg[p];
            EXPECT_NEAR(s.amountKg[p][0], level3, 1e-5 * level3) << TimeCoursePartName(p);
            EXPECT_NEAR(t.steadyStateKg[p], level3, 1e-5 * level3) << TimeCoursePartName(p);
        }
    }
}

// The system starts empty: at time zero nothing at all, not the rounding
// remainder of the steady state less itself.
TEST(TimeCourse, StartsEmpty) {
    for (const ChemicalCase& c : ChemicalTable()) {
        SCOPED_TRACE(c.label);
        const TimeCourseSeries s = At(Computed(c), {100, 200}, {0});
        for (int p = 0; p < kTimeCourseParts; ++p) EXPECT_EQ(s.amountKg[p][0], 0.0) << TimeCoursePartName(p);
    }
}

// Each compartment effectively alone (its transfers none at all, or a
// billionth of its loss): M = (E/k)(1 - e^{-kt}), k = DT / VZ, rising to
// 50 % at ln 2 / k and to 95 % at ln 20 / k, and clearing to 50 % and 5 % at
// the same times. Sediment is not emitted into: with no transfer it never
// holds chemical, and its times are not applicable.
TEST(TimeCourse, ACompartmentAloneRisesAsOneExponential) {
    const Vec4 vz{1e9f, 1e10f, 1e11f, 1e10f};
    const Vec4 k{0.1f, 0.01f, 0.001f, 1e-4f};
    const Vec4 e{10, 5, 2, 0};
    for (const float coupling : {0.0f, 1e-9f}) {
        SCOPED_TRACE(coupling);
        Vec4 dReact{};
        Mat4 dTransfer{};
        for (int i = 0; i < 4; ++i) dReact[i] = k[i] * vz[i];
        // air <-> water, air <-> soil, soil -> water, water <-> sediment
        for (const auto& [from, to] : {std::pair{0, 1}, {1, 0}, {0, 2}, {2, 0}, {2, 1}, {1, 3}, {3, 1}}) {
            dTransfer[from][to] = coupling * dReact[from];
        }
        const Model m = HandModel(vz, dReact, dTransfer, e);
        const CharacteristicTimesResult times = Times(m);
        const std::vector<double> t{1, 10, 100, 1000, 1e4};
        const TimeCourseSeries s = At(m, {1e6, 2e6}, t);
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(TimeCoursePartName(c));
            const double kc = double(m.LevelIIIResult.DLossTotal[c]) / double(vz[c]);
            for (std::size_t n = 0; n < t.size(); ++n) {
                const double expected = e[c] / kc * (1 - std::exp(-kc * t[n]));
                EXPECT_NEAR(s.amountKg[c][n], expected, 1e-7 * expected) << "t = " << t[n];
            }
            const CharacteristicTimes& ct = times.parts[c];
            EXPECT_TRUE(ct.applicable);
            EXPECT_NEAR(ct.Rise50H, std::numbers::ln2 / kc, 1e-6 * ct.Rise50H);
            EXPECT_NEAR(ct.Rise95H, std::log(20.0) / kc, 1e-6 * ct.Rise95H);
            EXPECT_NEAR(ct.Clear50H, std::numbers::ln2 / kc, 1e-6 * ct.Clear50H);
            EXPECT_NEAR(ct.Clear95H, std::log(20.0) / kc, 1e-6 * ct.Clear95H);
        }
        // The total of independent compartments is the sum of their curves.
        const CharacteristicTimes& total = times.parts[kTimeCourseTotal];
        double mss = 0, at50 = 0, at95 = 0;
        for (int c = 0; c < 3; ++c) {
            const double kc = double(m.LevelIIIResult.DLossTotal[c]) / double(vz[c]);
            mss += e[c] / kc;
            at50 += e[c] / kc * (1 - std::exp(-kc * total.Rise50H));
            at95 += e[c] / kc * (1 - std::exp(-kc * total.Rise95H));
        }
        EXPECT_NEAR(at50 / mss, 0.5, 1e-7);
        EXPECT_NEAR(at95 / mss, 0.95, 1e-7);
        if (coupling == 0) {
            EXPECT_FALSE(times.parts[Sediment].applicable);
            EXPECT_TRUE(std::isnan(times.parts[Sediment].Rise50H));
            EXPECT_EQ(times.steadyStateKg[Sediment], 0);
        } else {
            EXPECT_TRUE(times.parts[Sediment].applicable);
        }
    }
}

// Air feeds water, both lose at the same rate k (a repeated eigenvalue,
// which no sum of exponentials can hold). By hand, with x = kt and air's
// transfer to water half its loss: water's fraction left is (1 + x) e^{-x},
// the total's e^{-x} (1 + x/3); they fall to 50 % and 5 % at the roots below.
TEST(TimeCourse, ARepeatedRateIsSolvedAsWell) {
    const float k = 0.02f;
    const Vec4 vz{1e8f, 1e8f, 1e8f, 1e8f};
    Mat4 dTransfer{};
    dTransfer[Air][Water] = 0.5f * k * vz[0];
    const Model m = HandModel(vz, {0.5f * k * vz[0], k * vz[1], 0, 0}, dTransfer, {3, 0, 0, 0});
    const CharacteristicTimesResult t = Times(m);
    const double kk = double(m.LevelIIIResult.DLossTotal[Air]) / double(vz[Air]);
    ASSERT_EQ(kk, double(m.LevelIIIResult.DLossTotal[Water]) / double(vz[Water]));
    struct Case {
        int part;
        double x50, x5;
    };
    for (const Case& c :
         {Case{Air, std::numbers::ln2, std::log(20.0)}, Case{Water, 1.6783469900166603, 4.743864518390578},
          Case{kTimeCourseTotal, 0.9744116051899289, 3.816460305167829}}) {
        SCOPED_TRACE(TimeCoursePartName(c.part));
        EXPECT_NEAR(t.parts[c.part].Clear50H, c.x50 / kk, 1e-6 * c.x50 / kk);
        EXPECT_NEAR(t.parts[c.part].Clear95H, c.x5 / kk, 1e-6 * c.x5 / kk);
        EXPECT_NEAR(t.parts[c.part].Rise50H, c.x50 / kk, 1e-6 * c.x50 / kk);
    }
    EXPECT_FALSE(t.parts[Soil].applicable);
    EXPECT_FALSE(t.parts[Sediment].applicable);
}

// After a stop long past the steady state the course is the clearance from
// it, so rise(s) + course(stop + s) = Mss for every part. And each amount
// stands at its fraction of Mss at its characteristic times.
TEST(TimeCourse, ClearanceMirrorsTheRiseAndMeetsTheCharacteristicTimes) {
    for (const ChemicalCase& c : ChemicalTable()) {
        SCOPED_TRACE(c.label);
        const Model m = Computed(c);
        const CharacteristicTimesResult times = Times(m);
        const TimeCourseScenario scenario{kForever, 2 * kForever};
        std::vector<double> t;
        for (double s = 0.01; s < 1e7; s *= 3) t.push_back(s);
        const std::size_t n = t.size();
        for (std::size_t i = 0; i < n; ++i) t.push_back(kForever + t[i]);
        const TimeCourseSeries s = At(m, scenario, t);
        for (int p = 0; p < kTimeCourseParts; ++p) {
            SCOPED_TRACE(TimeCoursePartName(p));
            const double mss = times.steadyStateKg[p];
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_NEAR(s.amountKg[p][i] + s.amountKg[p][n + i], mss, 1e-6 * mss) << "s = " << t[i];
            }
            // A compartment that receives nothing holds nothing.
            const CharacteristicTimes& ct = times.parts[p];
            EXPECT_EQ(ct.applicable, mss > 0);
            if (!ct.applicable) continue;
            const TimeCourseSeries at =
                At(m, scenario, {ct.Rise50H, ct.Rise95H, kForever + ct.Clear50H, kForever + ct.Clear95H});
            EXPECT_NEAR(at.amountKg[p][0] / mss, 0.5, 1e-6);
            EXPECT_NEAR(at.amountKg[p][1] / mss, 0.95, 1e-6);
            EXPECT_NEAR(at.amountKg[p][2] / mss, 0.5, 1e-6);
            EXPECT_NEAR(at.amountKg[p][3] / mss, 0.05, 1e-6);
        }
    }
}

// Whatever enters leaves in the end: a pulse of P mol stays on average
// ResTimeOverallH, so the time integral of the total amount is
// P * ResTimeOverallH. The pulse is the Level III emission for one hour;
// the integral is taken by Simpson's rule in log time.
TEST(TimeCourse, APulseStaysForTheOverallResidenceTime) {
    for (const ChemicalCase& c : ChemicalTable()) {
        SCOPED_TRACE(c.label);
        const Model m = Computed(c);
        const double stop = 1;
        const TimeCourseScenario scenario{stop, kForever};
        // Simpson's rule over [0, 1] h in t, then over ln t from 1 h on.
        const int n = 4000;
        std::vector<double> t;
        for (int i = 0; i <= 200; ++i) t.push_back(stop * i / 200);
        const double u0 = 0, u1 = std::log(kForever);
        for (int i = 1; i <= n; ++i) t.push_back(std::exp(u0 + (u1 - u0) * i / n));
        const TimeCourseSeries s = At(m, scenario, t);
        const std::vector<double>& total = s.amountKg[kTimeCourseTotal];
        double integral = 0;
        for (int i = 0; i < 200; i += 2) integral += (total[i] + 4 * total[i + 1] + total[i + 2]) * (stop / 200) / 3;
        const double du = (u1 - u0) / n;
        auto g = [&](int i) { return total[200 + i] * t[200 + i]; };  // the amount times dt/du
        for (int i = 0; i < n; i += 2) integral += (g(i) + 4 * g(i + 1) + g(i + 2)) * du / 3;
        const double pulseKg = m.Emissions.TotalL3KgH * stop;
        const double expected = pulseKg * m.LevelIIIResult.ResTimeOverallH;
        EXPECT_NEAR(integral, expected, 1e-5 * expected);
    }
}

// A chemical that sorbs strongly and lasts for years in sediment: the
// sediment builds up over years, every amount rises steadily until the stop
// and falls steadily after it, and each part's times are in order.
TEST(TimeCourse, ASedimentThatTakesYears) {
    const Model m = Computed({"PCB-like",
                              test::Type1(326.4f, 25, 0.01f, 1E-04f, 6.5f, 100, {1700, 17000, 55000, 1.7E+05f}),
                              {1000, 1000, 1000, 0}});
    const CharacteristicTimesResult t = Times(m);
    for (int p = 0; p < kTimeCourseParts; ++p) {
        SCOPED_TRACE(TimeCoursePartName(p));
        const CharacteristicTimes& ct = t.parts[p];
        ASSERT_TRUE(ct.applicable);
        EXPECT_GT(ct.Rise50H, 0);
        EXPECT_LT(ct.Rise50H, ct.Rise95H);
    }
    EXPECT_GT(t.parts[Sediment].Rise50H, kHoursPerYear);
    EXPECT_LT(t.parts[Air].Rise50H, t.parts[Sediment].Rise50H);

    const TimeCourseScenario scenario{10 * kHoursPerYear, 30 * kHoursPerYear};
    for (const bool logTime : {false, true}) {
        const TimeCourseOutcome out = ComputeTimeCourse(m, scenario, 500, logTime);
        ASSERT_TRUE(out.ok) << out.fault.message;
        const TimeCourseSeries& s = out.series;
        ASSERT_GE(s.timesH.size(), 500u);
        EXPECT_EQ(s.timesH[s.stopIndex], scenario.tStopH);
        EXPECT_EQ(s.timesH.back(), scenario.tEndH);
        EXPECT_TRUE(std::is_sorted(s.timesH.begin(), s.timesH.end()));
        for (int p = 0; p < kTimeCourseParts; ++p) {
            const std::vector<double>& a = s.amountKg[p];
            for (std::size_t i = 1; i < a.size(); ++i) {
                const double slack = 1e-9 * t.steadyStateKg[p];
                if (i <= s.stopIndex) {
                    EXPECT_GE(a[i], a[i - 1] - slack) << TimeCoursePartName(p) << " at " << s.timesH[i];
                } else {
                    EXPECT_LE(a[i], a[i - 1] + slack) << TimeCoursePartName(p) << " at " << s.timesH[i];
                }
            }
        }
    }
}

// Asked for the total alone, the same total and nothing of the compartments.
TEST(TimeCourse, TheTotalAloneIsTheSameTotal) {
    for (const ChemicalCase& c : ChemicalTable()) {
        SCOPED_TRACE(c.label);
        const Model m = Computed(c);
        const CharacteristicTimesResult all = Times(m);
        const CharacteristicTimesOutcome total = ComputeCharacteristicTimes(m, false);
        ASSERT_TRUE(total.ok);
        const CharacteristicTimes& a = all.parts[kTimeCourseTotal];
        const CharacteristicTimes& t = total.result.parts[kTimeCourseTotal];
        EXPECT_TRUE(t.applicable);
        EXPECT_EQ(t.Rise50H, a.Rise50H);
        EXPECT_EQ(t.Clear95H, a.Clear95H);
        for (int p = 0; p < 4; ++p) EXPECT_FALSE(total.result.parts[p].applicable);
        EXPECT_EQ(total.result.steadyStateKg, all.steadyStateKg);
    }
}

TEST(TimeCourse, BadScenariosAreRefusedWithAMessage) {
    const Model m = Computed(ChemicalTable().front());
    for (const TimeCourseScenario s :
         {TimeCourseScenario{0, 10}, TimeCourseScenario{-1, 10}, TimeCourseScenario{10, 10}, TimeCourseScenario{10, 5},
          TimeCourseScenario{NAN, 10}, TimeCourseScenario{10, INFINITY}}) {
        SCOPED_TRACE(std::to_string(s.tStopH) + " " + std::to_string(s.tEndH));
        EXPECT_FALSE(CheckTimeCourseScenario(s).empty());
        const TimeCourseOutcome out = ComputeTimeCourse(m, s);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.fault.kind, TimeCourseFaultKind::BadScenario);
    }
    EXPECT_TRUE(CheckTimeCourseScenario({}).empty());
    EXPECT_EQ(TimeCourseScenario{}.tStopH, 8760);
    EXPECT_EQ(TimeCourseScenario{}.tEndH, 17520);
}

// With no emission there is nothing to rise to; with no loss anywhere the
// chemical piles up, all of what was emitted, with no steady state.
TEST(TimeCourse, NoEmissionAndNoLossHaveNoCharacteristicTimes) {
    const Vec4 vz{1e9f, 1e9f, 1e9f, 1e9f};
    Mat4 d{};
    d[Air][Water] = d[Water][Air] = 1e6f;
    const CharacteristicTimesOutcome none = ComputeCharacteristicTimes(HandModel(vz, {1, 1, 1, 1}, d, {0, 0, 0, 0}));
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.fault.kind, TimeCourseFaultKind::NoEmission);

    const Model kept = HandModel(vz, {0, 0, 0, 0}, d, {2, 0, 0, 0});
    const CharacteristicTimesOutcome forever = ComputeCharacteristicTimes(kept);
    EXPECT_FALSE(forever.ok);
    EXPECT_EQ(forever.fault.kind, TimeCourseFaultKind::NoSteadyState);
    EXPECT_FALSE(forever.fault.message.empty());
    const TimeCourseSeries s = At(kept, {100, 200}, {50, 100, 200});
    for (std::size_t i = 0; i < 3; ++i) {
        const double emitted = 2.0 * std::min(s.timesH[i], 100.0);
        EXPECT_NEAR(s.amountKg[kTimeCourseTotal][i], emitted, 1e-9 * emitted);
    }
}

// A compartment emitted into with no capacity has no rate to follow: a
// fault, not a number.
TEST(TimeCourse, ACompartmentWithNoCapacityIsAFault) {
    const Model m = HandModel({0, 1e9f, 1e9f, 1e9f}, {1, 1, 1, 1}, {}, {2, 1, 0, 0});
    const CharacteristicTimesOutcome times = ComputeCharacteristicTimes(m);
    EXPECT_FALSE(times.ok);
    EXPECT_EQ(times.fault.kind, TimeCourseFaultKind::NotFinite);
    const TimeCourseOutcome course = ComputeTimeCourse(m);
    EXPECT_FALSE(course.ok);
    EXPECT_EQ(course.fault.kind, TimeCourseFaultKind::NotFinite);
}

TEST(TimeCourse, CsvOfASeries) {
    TimeCourseSeries s;
    s.timesH = {0, 0.5};
    s.amountKg = {std::vector<double>{0, 1.25}, {0, 2}, {0, 1e-30}, {0, 0}, {0, 3.25}};
    EXPECT_EQ(TimeCourseCsvText(s),
              "Time_h,Air_kg,Water_kg,Soil_kg,Sediment_kg,Total_kg\r\n"
              "0,0,0,0,0,0\r\n"
              "0.5,1.25,2,1e-30,0,3.25\r\n");
    const std::array<CharacteristicTimeField, kCharacteristicTimeFieldCount> f =
        CharacteristicTimeFields({true, 1, 2, 3, 4});
    EXPECT_STREQ(f[0].name, "Rise50_h");
    EXPECT_STREQ(f[3].name, "Clear95_h");
    EXPECT_EQ(f[3].value, 4);
}

}  // namespace
}  // namespace quarn
