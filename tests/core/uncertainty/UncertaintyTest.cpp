#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/engine/Engine.h"
#include "core/uncertainty/Uncertainty.h"
#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

using test::ChemicalTable;
using test::PreparedModel;
using test::Type1;

Model Computed(const Chemical& chem, const Vec4& emissions) {
    Model m = PreparedModel(chem, emissions);
    EXPECT_TRUE(ComputeModel(m));
    return m;
}

// A benzene-like liquid.
Chemical Liquid() { return Type1(78.11f, 25, 1780, 12700, 2.13f, 5.5f, {170, 550, 550, 1700}); }

// Every factor 1 but the named inputs'.
std::vector<double> OnlyVaried(const std::vector<UncertainInput>& inputs,
                               std::vector<std::pair<std::string, double>> set) {
    std::vector<double> cf(inputs.size(), 1.0);
    for (const auto& [name, value] : set) {
        const int i = FindUncertainInput(inputs, name);
        EXPECT_GE(i, 0) << name;
        if (i >= 0) cf[static_cast<std::size_t>(i)] = value;
    }
    return cf;
}

const UncertainOutput& Output(const UncertaintyResult& r, const std::string& name) {
    for (const UncertainOutput& o : r.outputs) {
        if (o.name == name) return o;
    }
    ADD_FAILURE() << "no output " << name;
    return r.outputs.front();
}

TEST(UncertainInputs, FollowTheChemicalsType) {
    struct Case {
        std::size_t tableRow;
        std::vector<std::string> firstNames;
    };
    // Rows of the fixture table: 0 type 1, 4 type 2, 6 type 3.
    const Case cases[] = {
        {0, {"WatSol_g", "VapPress", "LogKow"}},
        {4,
         {"K_Air_Water", "K_Soil_Water (L/kg)", "K_Sed_Water (L/kg)", "K_SusSed_Water (L/kg)", "K_Fish_Water (L/kg)",
          "K_Aerosol_Water"}},
        {6, {"K_Water_Air", "K_Soil_Air", "K_Sed_Air", "K_SusSed_Air", "K_Fish_Air", "K_Aerosol_Air"}},
    };
    for (const Case& c : cases) {
        const auto& chemCase = ChemicalTable()[c.tableRow];
        SCOPED_TRACE(chemCase.label);
        const auto inputs = UncertainInputs(Computed(chemCase.chem, chemCase.emissionsKgH));
        std::vector<std::string> names = c.firstNames;
        for (const char* n : {"HL_h Air", "HL_h Water", "HL_h Soil", "HL_h Sed", "Emission Air", "Emission Water",
                              "Emission Soil", "Emission Sediment"}) {
            names.emplace_back(n);
        }
        ASSERT_EQ(inputs.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(inputs[i].name, names[i]);
            EXPECT_EQ(inputs[i].defaultCf, inputs[i].name.rfind("Emission", 0) == 0 ? 1.0 : 3.0) << names[i];
        }
    }
    const auto inputs = UncertainInputs(Computed(Liquid(), {1000, 1000, 1000, 0}));
    EXPECT_EQ(FindUncertainInput(inputs, "hl_h sed"), 6);
    EXPECT_EQ(FindUncertainInput(inputs, "MolMass"), -1);
    EXPECT_FLOAT_EQ(inputs[2].value, 2.13f);
    EXPECT_TRUE(inputs[2].logarithmic);
    EXPECT_EQ(inputs[10].value, 0.0);  // the emission into sediment
}

// With emission into one compartment alone, and only that emission varied,
// every amount is that emission times a constant: exactly log-normal with the
// emission's factor. The residence times and Pov do not depend on it.
TEST(Uncertainty, OneEmissionVariedGivesLogNormalAmounts) {
    const Model m = Computed(Liquid(), {0, 1000, 0, 0});
    UncertaintySettings s;
    s.samples = 20000;
    s.screening = true;
    s.cf = OnlyVaried(UncertainInputs(m), {{"Emission Water", 3}});
    const UncertaintyResult r = RunUncertainty(m, s);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_EQ(r.used, 20000);
    EXPECT_EQ(r.faulted, 0);
    EXPECT_EQ(r.redrawn, 0);
    // ln X is normal with sigma = ln 3 / 1.96 = 0.5605. The standard error of
    // a sample quantile q is sqrt(p (1 - p) / n) / phi(z_p) in z: for n =
    // 20000, 0.0189 at p = 0.025 and 0.975 and 0.0089 at the median, so in
    // ln X 0.0106 and 0.0050. Four standard errors: 4.3 % and 2.0 %.
    for (const char* name : {"L3_Amount_Air_kg", "L3_Amount_Water_kg", "L3_Amount_Soil_kg", "L3_Amount_Sediment_kg",
                             "L3_TotalAmount_kg", "L3_Conc_Water_ng_L", "L3_Fugacity_Water_Pa"}) {
        SCOPED_TRACE(name);
        const UncertainOutput& o = Output(r, name);
        EXPECT_NEAR(o.p2_5 / (o.value / 3), 1, 0.043);
        EXPECT_NEAR(o.p50 / o.value, 1, 0.020);
        EXPECT_NEAR(o.p97_5 / (o.value * 3), 1, 0.043);
        EXPECT_NEAR(o.cf / 3, 1, 0.043);
        // S = 1 exactly for a linear output, so the analytic factor is 3.
        EXPECT_NEAR(o.cfAnalytic, 3, 1E-3);
        const int water = FindUncertainInput(r.inputs, "Emission Water");
        EXPECT_NEAR(o.share[static_cast<std::size_t>(water)], 1, 1E-12);
    }
    // Only single-precision rounding separates their samples.
    for (const char* name : {"L3_ResTimeOverall_h", "L3_ResTimeReaction_h", "Pov_d", "CTD_km"}) {
        SCOPED_TRACE(name);
        const UncertainOutput& o = Output(r, name);
        EXPECT_NEAR(o.p2_5 / o.value, 1, 1E-5);
        EXPECT_NEAR(o.p97_5 / o.value, 1, 1E-5);
        EXPECT_NEAR(o.cfAnalytic, 1, 1E-3);
    }
}

// Every amount is homogeneous of degree one in the four emissions, so the
// four coefficients sum to one (Euler); an emission of nothing has none.
TEST(Uncertainty, EmissionSensitivitiesOfAnAmountSumToOne) {
    for (const auto& chemCase : ChemicalTable()) {
        SCOPED_TRACE(chemCase.label);
        const Model m = Computed(chemCase.chem, chemCase.emissionsKgH);
        UncertaintySettings s;
        s.samples = 200;
        const UncertaintyResult r = RunUncertainty(m, s);
        ASSERT_TRUE(r.ok) << r.problem;
        const std::size_t first = r.inputs.size() - 4;
        for (const UncertainOutput& o : r.outputs) {
            if (o.name.find("Amount") == std::string::npos || o.value <= 0) continue;
            SCOPED_TRACE(o.name);
            double sum = 0;
            for (std::size_t i = first; i < first + 4; ++i) {
                sum += o.sensitivity[i];
                if (chemCase.emissionsKgH[i - first] == 0) {
                    EXPECT_EQ(o.sensitivity[i], 0);
                }
            }
            EXPECT_NEAR(sum, 1, 2E-3);
        }
    }
}

bool SameBytes(const UncertaintyResult& a, const UncertaintyResult& b) {
    if (a.outputs.size() != b.outputs.size() || a.redrawn != b.redrawn || a.faulted != b.faulted) return false;
    for (std::size_t i = 0; i < a.outputs.size(); ++i) {
        const UncertainOutput& x = a.outputs[i];
        const UncertainOutput& y = b.outputs[i];
        const double xs[] = {x.value, x.mean, x.p2_5, x.p5, x.p50, x.p95, x.p97_5, x.cf};
        const double ys[] = {y.value, y.mean, y.p2_5, y.p5, y.p50, y.p95, y.p97_5, y.cf};
        if (std::memcmp(xs, ys, sizeof xs) != 0) return false;
        if (x.samples.size() != y.samples.size() ||
            std::memcmp(x.samples.data(), y.samples.data(), x.samples.size() * sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

TEST(Uncertainty, SeedAndStreamFixTheResultWhateverTheThreads) {
    const Model m = Computed(Liquid(), {1000, 1000, 1000, 0});
    UncertaintySettings s;
    s.samples = 3 * kUncertaintyBlock + 17;  // a short last block
    s.seed = 42;
    s.stream = UncertaintyStream("Liquid");
    s.keepSamples = true;
    s.threads = 1;
    const UncertaintyResult one = RunUncertainty(m, s);
    s.threads = 2;
    const UncertaintyResult two = RunUncertainty(m, s);
    s.threads = 5;
    const UncertaintyResult five = RunUncertainty(m, s);
    ASSERT_TRUE(one.ok);
    EXPECT_TRUE(SameBytes(one, two));
    EXPECT_TRUE(SameBytes(one, five));

    s.seed = 43;
    EXPECT_FALSE(SameBytes(one, RunUncertainty(m, s)));
    s.seed = 42;
    s.stream = UncertaintyStream("Other");
    EXPECT_FALSE(SameBytes(one, RunUncertainty(m, s)));
}

// Progress comes block by block, never backwards, and ends at the samples
// asked for: 3 blocks and 17 samples make 4 calls, the last one (17) the
// only short one, with 1 thread or with 3.
TEST(Uncertainty, ProgressIsToldPerBlockUpToTheSamplesAsked) {
    const Model m = Computed(Liquid(), {1000, 1000, 1000, 0});
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        UncertaintySettings s;
        s.samples = 3 * kUncertaintyBlock + 17;
        s.threads = threads;
        std::vector<std::pair<long, long>> told;
        s.progress = [&told](long done, long total) { told.emplace_back(done, total); };
        ASSERT_TRUE(RunUncertainty(m, s).ok);
        ASSERT_EQ(told.size(), 4u);
        long before = 0;
        long shortSteps = 0;
        for (const auto& [done, total] : told) {
            EXPECT_EQ(total, s.samples);
            EXPECT_GT(done, before);
            shortSteps += done - before == 17;
            before = done;
        }
        EXPECT_EQ(before, s.samples);
        EXPECT_EQ(shortSteps, 1);
    }
}

// A chemical's numbers follow its name, not its place in a run: the stream
// is the FNV-1a hash of the trimmed name in lower case. The offset and the
// hash of "a" are the published FNV-1a 64 test values.
TEST(Uncertainty, StreamIsTheHashOfTheName) {
    EXPECT_EQ(UncertaintyStream(""), 0xCBF29CE484222325u);
    EXPECT_EQ(UncertaintyStream("a"), 0xAF63DC4C8601EC8Cu);
    EXPECT_EQ(UncertaintyStream("  A\t"), UncertaintyStream("a"));
    EXPECT_EQ(UncertaintyStream("Benzene"), UncertaintyStream("BENZENE "));
    EXPECT_NE(UncertaintyStream("Benzene"), UncertaintyStream("Toluene"));
}

// The factor is capped as the window caps it.
TEST(Uncertainty, FactorAbove100IsRefused) {
    EXPECT_EQ(NamedFactorProblem("HL_h Air", 100, "100"), "");
    EXPECT_NE(NamedFactorProblem("HL_h Air", 100.5, "100.5"), "");
    EXPECT_NE(NamedFactorProblem("HL_h Air", 1e308, "1e308"), "");
    const Model m = Computed(Liquid(), {1000, 1000, 1000, 0});
    UncertaintySettings s;
    s.samples = 10;
    s.cf = ConfidenceFactors(UncertainInputs(m), {{"HL_h Air", 101}});
    const UncertaintyResult r = RunUncertainty(m, s);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find("100"), std::string::npos);
}

// The mean and the percentiles of the samples handed back, computed here by
// a full sort and type 7's formula.
TEST(Uncertainty, StatisticsAreThoseOfTheSamples) {
    const Model m = Computed(Liquid(), {1000, 1000, 1000, 0});
    UncertaintySettings s;
    s.samples = 1001;
    s.keepSamples = true;
    const UncertaintyResult r = RunUncertainty(m, s);
    ASSERT_TRUE(r.ok);
    for (const UncertainOutput& o : r.outputs) {
        SCOPED_TRACE(o.name);
        ASSERT_EQ(o.samples.size(), 1001u);
        std::vector<double> sorted(o.samples.begin(), o.samples.end());
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : sorted) sum += v;
        EXPECT_NEAR(o.mean, sum / 1001, 1E-12 * std::fabs(sum / 1001));
        // n - 1 = 1000: h = 25, 50, 500, 950, 975, whole positions.
        EXPECT_EQ(o.p2_5, sorted[25]);
        EXPECT_EQ(o.p5, sorted[50]);
        EXPECT_EQ(o.p50, sorted[500]);
        EXPECT_EQ(o.p95, sorted[950]);
        EXPECT_EQ(o.p97_5, sorted[975]);
        EXPECT_DOUBLE_EQ(o.cf, std::sqrt(sorted[975] / sorted[25]));
    }
    // Between order statistics: n = 11, p = 0.025 gives h = 0.25.
    s.samples = 11;
    const UncertaintyResult small = RunUncertainty(m, s);
    ASSERT_TRUE(small.ok);
    const UncertainOutput& o = small.outputs.front();
    std::vector<double> sorted(o.samples.begin(), o.samples.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_DOUBLE_EQ(o.p2_5, sorted[0] + 0.25 * (sorted[1] - sorted[0]));
    EXPECT_DOUBLE_EQ(o.p97_5, sorted[9] + 0.75 * (sorted[10] - sorted[9]));
}

// A type 2 and a type 3 chemical vary their partition coefficients: held to
// them alone, the results spread and the coefficients carry the variance.
TEST(Uncertainty, PartitionCoefficientsOfTypes2And3Vary) {
    struct Case {
        std::size_t tableRow;
        const char* coefficient;
        const char* output;
    };
    const Case cases[] = {{5, "K_Air_Water", "L3_Amount_Air_kg"}, {6, "K_Soil_Air", "L3_Amount_Soil_kg"}};
    for (const Case& c : cases) {
        const auto& chemCase = ChemicalTable()[c.tableRow];
        SCOPED_TRACE(chemCase.label);
        const Model m = Computed(chemCase.chem, chemCase.emissionsKgH);
        const auto inputs = UncertainInputs(m);
        std::vector<double> cf(inputs.size(), 1.0);
        for (std::size_t i = 0; i < inputs.size() - 8; ++i) cf[i] = 3;  // the six coefficients
        UncertaintySettings s;
        s.samples = 2000;
        s.cf = cf;
        const UncertaintyResult r = RunUncertainty(m, s);
        ASSERT_TRUE(r.ok) << r.problem;
        const UncertainOutput& o = Output(r, c.output);
        EXPECT_GT(o.cf, 1.05);
        EXPECT_NE(o.p2_5, o.p97_5);
        double coefficientShare = 0;
        for (std::size_t i = 0; i < 6; ++i) coefficientShare += o.share[i];
        EXPECT_NEAR(coefficientShare, 1, 1E-12);
        EXPECT_NE(o.sensitivity[static_cast<std::size_t>(FindUncertainInput(inputs, c.coefficient))], 0);
    }
}

// log Kow 11.9 with a factor of 100: sigma(ln Kow) = ln 100 / 1.96 = 2.3496,
// and a draw above 12 (z > 0.1 ln 10 / 2.3496 = 0.0980) is refused, with
// probability q = 0.4610. Each sample redraws q / (1 - q) = 0.855 times on
// average, with a standard deviation of sqrt(q) / (1 - q) = 1.26; over 10000
// samples the mean is within 0.05 of that (four standard errors).
TEST(Uncertainty, DrawsOutsideTheRulesAreDrawnAgain) {
    const Model m = Computed(Type1(200, 25, 1E-3f, 1E-6f, 11.9f, 25, {100, 100, 100, 100}), {1000, 1000, 1000, 0});
    UncertaintySettings s;
    s.samples = 10000;
    s.cf = OnlyVaried(UncertainInputs(m), {{"LogKow", 100}});
    const UncertaintyResult r = RunUncertainty(m, s);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_NEAR(static_cast<double>(r.redrawn) / 10000, 0.855, 0.05);
}

// A persistent involatile chemical emitted so heavily that the larger draws
// of its emission overflow single precision: those samples are left out and
// counted, and the statistics are those of the others.
TEST(Uncertainty, FaultedSamplesAreLeftOutAndCounted) {
    const Model m =
        Computed(test::Type2(100, 25, 0, 100, 200, 150, 50, 3, {1E+11f, 1E+11f, 1E+11f, 1E+11f}), {0, 1E+31f, 0, 0});
    UncertaintySettings s;
    s.samples = 1000;
    s.keepSamples = true;
    s.cf = OnlyVaried(UncertainInputs(m), {{"Emission Water", 100}});
    const UncertaintyResult r = RunUncertainty(m, s);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_GT(r.faulted, 0);
    EXPECT_GT(r.used, 0);
    EXPECT_EQ(r.used + r.faulted, 1000);
    for (const UncertainOutput& o : r.outputs) {
        ASSERT_EQ(o.samples.size(), static_cast<std::size_t>(r.used));
        for (float v : o.samples) ASSERT_TRUE(std::isfinite(v)) << o.name;
    }
}

TEST(Uncertainty, BadSettingsAndCancelKeepNothing) {
    const Model m = Computed(Liquid(), {1000, 1000, 1000, 0});
    const std::size_t n = UncertainInputs(m).size();
    struct Case {
        const char* what;
        long samples;
        std::vector<double> cf;
    };
    const Case cases[] = {
        {"no samples", 0, {}},
        {"too many samples", kMaxUncertaintySamples + 1, {}},
        {"a factor short", 100, std::vector<double>(n - 1, 2.0)},
        {"a factor below one", 100, std::vector<double>(n, 0.5)},
        {"a factor not a number", 100, std::vector<double>(n, std::nan(""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UncertaintySettings s;
        s.samples = c.samples;
        s.cf = c.cf;
        const UncertaintyResult r = RunUncertainty(m, s);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.problem.empty());
        EXPECT_TRUE(r.outputs.empty());
    }
    std::atomic<bool> cancel{true};
    std::atomic<long> done{0};
    UncertaintySettings s;
    const UncertaintyResult r = RunUncertainty(m, s, &cancel, &done);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.outputs.empty());
}

TEST(UncertaintyFields, NameFourColumnsPerOutputThenTheCounts) {
    const Model m = Computed(Liquid(), {1000, 1000, 1000, 0});
    UncertaintySettings s;
    s.samples = 100;
    const UncertaintyResult run = RunUncertainty(m, s);
    const auto plain = UncertaintyFields(run, false);
    ASSERT_EQ(plain.size(), 15u * 4 + 3);
    // The counts come last: how many samples the statistics stand on.
    EXPECT_EQ(plain[60].name, "Uncertainty_Used");
    EXPECT_EQ(plain[61].name, "Uncertainty_Faulted");
    EXPECT_EQ(plain[62].name, "Uncertainty_Redrawn");
    EXPECT_EQ(plain[60].value, double(run.used));
    EXPECT_EQ(plain[60].value + plain[61].value, 100.0);
    EXPECT_EQ(plain[62].value, double(run.redrawn));
    EXPECT_EQ(plain[0].name, "L3_Amount_Air_kg_P2.5");
    EXPECT_EQ(plain[1].name, "L3_Amount_Air_kg_P50");
    EXPECT_EQ(plain[2].name, "L3_Amount_Air_kg_P97.5");
    EXPECT_EQ(plain[3].name, "L3_Amount_Air_kg_Cf");
    EXPECT_EQ(plain[4 * 4 + 3].name, "L3_TotalAmount_kg_Cf");
    EXPECT_EQ(plain[13 * 4 + 1].name, "L3_ResTimeOverall_h_P50");
    s.screening = true;
    const auto screened = UncertaintyFields(RunUncertainty(m, s), true);
    ASSERT_EQ(screened.size(), 17u * 4 + 3);
    EXPECT_EQ(screened[15 * 4 + 1].name, "Pov_d_P50");
    EXPECT_EQ(screened[16 * 4 + 1].name, "CTD_km_P50");
    EXPECT_TRUE(std::isfinite(screened[16 * 4 + 1].value));
    // A run that failed leaves the columns empty.
    for (const auto& f : UncertaintyFields(UncertaintyResult{}, true)) EXPECT_TRUE(std::isnan(f.value));
}

TEST(NamedFactorProblem, FactorsFromOneToAHundred) {
    // As the Uncertainty window allows: 1 holds the input, 100 is the widest.
    const struct {
        double factor;
        bool good;
    } cases[] = {{1, true}, {100, true}, {0.999, false}, {100.5, false}, {INFINITY, false}, {NAN, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(NamedFactorProblem(" hl_h air ", c.factor, "x").empty(), c.good) << c.factor;
    }
    EXPECT_NE(NamedFactorProblem("HL_h Moon", 2, "2").find("HL_h Moon"), std::string::npos);
}

}  // namespace
}  // namespace quarn
