// Computation faults stop the calculation, name the quantity, and leave the
// previous results as they were.
#include <cstddef>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

using test::PreparedModel;
using test::Type2;
using test::Type3;

bool SameNumbers(const Model& a, const Model& b) {
    return std::memcmp(&a.ZValues, &b.ZValues, sizeof a.ZValues) == 0 &&
           std::memcmp(&a.LevelIResult, &b.LevelIResult, sizeof a.LevelIResult) == 0 &&
           std::memcmp(&a.LevelIIResult, &b.LevelIIResult, sizeof a.LevelIIResult) == 0 &&
           std::memcmp(&a.LevelIIIResult, &b.LevelIIIResult, sizeof a.LevelIIIResult) == 0 &&
           std::memcmp(&a.Emissions, &b.Emissions, sizeof a.Emissions) == 0 && a.TotalVZ == b.TotalVZ &&
           std::memcmp(&a.Environment.Area, &b.Environment.Area,
                       offsetof(Environment, TransVelMY) + sizeof a.Environment.TransVelMY -
                           offsetof(Environment, Area)) == 0;
}

struct FaultCase {
    const char* label;
    Chemical chem;
    const char* quantity;
};

TEST(ComputationFault, ReportedAndPreviousResultsKept) {
    const FaultCase cases[] = {
        // Water, particles and fish without capacity: the bulk water Z is zero
        // and Level III divides by it.
        {"type 3 without water capacity", Type3(300, 25, 0, 2000, 3000, 0, 0, 100, {100, 100, 100, 100}),
         "LevelIIIResult.EquivFlow"},
        // 3E+38 L/kg × 2400 kg/m³ / 1000 is beyond single precision.
        {"single-precision overflow", Type2(100, 25, 0.1f, 3E+38f, 10, 10, 10, 1, {100, 100, 100, 100}),
         "Chemical.K_Soil_Water"},
    };
    for (const FaultCase& t : cases) {
        Model m = PreparedModel(Type2(100, 25, 0.01f, 100, 100, 100, 100, 1, {693, 693, 693, 693}));
        ASSERT_TRUE(ComputeModel(m).ok);
        const Model before = m;

        m.Chemical = t.chem;
        const ComputeOutcome out = ComputeModel(m);
        ASSERT_FALSE(out.ok) << t.label;
        EXPECT_STREQ(out.fault.quantity, t.quantity) << t.label;
        EXPECT_FALSE(DescribeFault(out.fault).empty());
        EXPECT_TRUE(SameNumbers(m, before)) << t.label;
        EXPECT_EQ(m.Chemical.ChemName, t.chem.ChemName);  // the inputs stay as given
    }
}

TEST(ComputationFault, ZeroDataTemperatureInKelvin) {
    Model m = PreparedModel(Type3(300, 25, 0.5f, 2000, 3000, 5000, 1000, 100, {100, 100, 100, 100}));
    m.Chemical.DataTempK = 0;
    const ComputeOutcome out = ComputeModel(m);
    ASSERT_FALSE(out.ok);
    EXPECT_EQ(out.fault.kind, FaultKind::DivisionByZero);
    EXPECT_STREQ(out.fault.quantity, "ZValues.Sub");
    EXPECT_EQ(out.fault.index1, 0);
    EXPECT_EQ(out.fault.index2, 0);
}

// The user is told which input to look at, in the words of the input
// screens, and never the model's internal field names.
TEST(ComputationFault, NamesTheInputInTheScreensWords) {
    struct WordsCase {
        const char* label;
        Model model;
        const char* input;
    };
    Model coldType3 = PreparedModel(Type3(300, 25, 0.5f, 2000, 3000, 5000, 1000, 100, {100, 100, 100, 100}));
    coldType3.Chemical.DataTempK = 0;
    const WordsCase cases[] = {
        // 3E+38 kg/h is beyond single precision once turned into mol/h.
        {"emissions of 3E+38 everywhere",
         PreparedModel(Type2(100, 25, 0.01f, 100, 100, 100, 100, 1, {693, 693, 693, 693}),
                       {3E+38f, 3E+38f, 3E+38f, 3E+38f}),
         "Check the Level III emission into air"},
        {"no capacity in water, particles or fish",
         PreparedModel(Type3(300, 25, 0, 2000, 3000, 0, 0, 100, {100, 100, 100, 100})),
         "Check the partition coefficients of a type 3 chemical."},
        {"absolute zero", coldType3, "Check the data temperature."},
    };
    for (const WordsCase& t : cases) {
        Model m = t.model;
        const ComputeOutcome out = ComputeModel(m);
        ASSERT_FALSE(out.ok) << t.label;
        const std::string text = DescribeFault(out.fault);
        EXPECT_NE(text.find(t.input), std::string::npos) << t.label << ": " << text;
        for (const char* internal : {"Result.", "ZValues", "Emissions.", "Chemical.", "[0]"}) {
            EXPECT_EQ(text.find(internal), std::string::npos) << t.label << ": " << text;
        }
    }
}

TEST(ComputationFault, EnvironmentUnchangedWhenItsSetUpFails) {
    Model m;
    m.Chemical.DataTempK = 0;  // no chemical accepted yet
    const ComputeOutcome out = SetStandardEnvironment(m);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(m.Environment.Area[0], 0.0f);
    EXPECT_TRUE(m.Environment.EnvName.empty());
    EXPECT_NE(DescribeFault(out.fault).find("Check the data temperature."), std::string::npos);
}

}  // namespace
}  // namespace quarn
