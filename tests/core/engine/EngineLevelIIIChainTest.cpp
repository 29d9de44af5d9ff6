// ComputeLevelIII, run again and again on one model with changed inputs, must
// give what a whole ComputeModel gives for those inputs, to the bit.
#include <gtest/gtest.h>

#include <cstring>

#include "core/engine/Engine.h"
#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

using test::ChemicalTable;
using test::PreparedModel;

// Sets every input the Level III results depend on to the entered one times
// a factor: the chemical's properties of each type, half-lives, emissions.
// Nothing else of `to` changes.
void SetScaledInputs(const Model& from, Model& to, float f) {
    const Chemical& a = from.Chemical;
    Chemical& b = to.Chemical;
    for (auto member : {&Chemical::WatSol_g, &Chemical::VapPress, &Chemical::K_Air_Water, &Chemical::K_Soil_Water_Lkg,
                        &Chemical::K_Sed_Water_Lkg, &Chemical::K_SusSed_Water_Lkg, &Chemical::K_Fish_Water_Lkg,
                        &Chemical::K_Aerosol_Water, &Chemical::K_Water_Air, &Chemical::K_Soil_Air, &Chemical::K_Sed_Air,
                        &Chemical::K_SusSed_Air, &Chemical::K_Fish_Air, &Chemical::K_Aerosol_Air}) {
        b.*member = a.*member * f;
    }
    b.LogKow = a.LogKow + (f - 1);
    for (int i = 0; i < 4; ++i) {
        b.HalfLifeH[i] = a.HalfLifeH[i] * f;
        to.Emissions.RateL3KgH[i] = from.Emissions.RateL3KgH[i] * f;
    }
}

TEST(EngineLevelIIIChain, EqualsTheWholeModelForChangedInputs) {
    for (const auto& chemCase : ChemicalTable()) {
        SCOPED_TRACE(chemCase.label);
        const Model entered = PreparedModel(chemCase.chem, chemCase.emissionsKgH);
        // One model computed again and again, each time from what the
        // previous round left in it.
        Model reused = entered;
        ASSERT_TRUE(ComputeModel(reused));
        for (float factor : {1.0f, 0.5f, 1.7f, 0.93f, 3.1f}) {
            SCOPED_TRACE(factor);
            Model whole = entered;
            SetScaledInputs(entered, whole, factor);
            ASSERT_TRUE(ComputeModel(whole));

            SetScaledInputs(entered, reused, factor);
            ASSERT_TRUE(ComputeLevelIII(reused));

            EXPECT_EQ(0, std::memcmp(&whole.LevelIIIResult, &reused.LevelIIIResult, sizeof(LevelIIIResult)));
            EXPECT_EQ(0, std::memcmp(&whole.ZValues, &reused.ZValues, sizeof(ZValues)));
            EXPECT_EQ(whole.TotalVZ[1], reused.TotalVZ[1]);
            EXPECT_EQ(whole.LevelIIIResult.ConcDisplay, reused.LevelIIIResult.ConcDisplay);
        }
    }
}

// The summary scope computes the fields it names as the whole model does.
TEST(EngineLevelIIIChain, SummaryEqualsTheWholeModelInWhatItComputes) {
    for (const auto& chemCase : ChemicalTable()) {
        SCOPED_TRACE(chemCase.label);
        const Model entered = PreparedModel(chemCase.chem, chemCase.emissionsKgH);
        Model reused = entered;
        ASSERT_TRUE(ComputeModel(reused));
        for (float factor : {0.5f, 1.7f, 1.0f}) {
            SCOPED_TRACE(factor);
            Model whole = entered;
            SetScaledInputs(entered, whole, factor);
            ASSERT_TRUE(ComputeModel(whole));
            SetScaledInputs(entered, reused, factor);
            ASSERT_TRUE(ComputeLevelIII(reused, LevelIIIScope::Summary));

            const LevelIIIResult& a = whole.LevelIIIResult;
            const LevelIIIResult& b = reused.LevelIIIResult;
            EXPECT_EQ(a.DProcess, b.DProcess);
            EXPECT_EQ(a.DTransfer, b.DTransfer);
            EXPECT_EQ(a.DReact, b.DReact);
            EXPECT_EQ(a.DAdv, b.DAdv);
            EXPECT_EQ(a.DLossTotal, b.DLossTotal);
            EXPECT_EQ(a.VZ, b.VZ);
            EXPECT_EQ(a.Fugacity, b.Fugacity);
            EXPECT_EQ(a.AmountMol, b.AmountMol);
            EXPECT_EQ(a.AmountKg, b.AmountKg);
            EXPECT_EQ(a.TotalAmountMol, b.TotalAmountMol);
            EXPECT_EQ(a.TotalAmountKg, b.TotalAmountKg);
            EXPECT_EQ(a.ConcMol, b.ConcMol);
            EXPECT_EQ(a.ConcG, b.ConcG);
            EXPECT_EQ(a.SubAmountG, b.SubAmountG);
            EXPECT_EQ(a.ConcUgGSoilSolids, b.ConcUgGSoilSolids);
            EXPECT_EQ(a.ConcUgGSedSolids, b.ConcUgGSedSolids);
            EXPECT_EQ(a.ReactTotalMol, b.ReactTotalMol);
            EXPECT_EQ(a.AdvTotalMol, b.AdvTotalMol);
            EXPECT_EQ(a.ResTimeReactH, b.ResTimeReactH);
            EXPECT_EQ(a.ResTimeAdvH, b.ResTimeAdvH);
            EXPECT_EQ(a.ResTimeOverallH, b.ResTimeOverallH);
            EXPECT_EQ(a.ConcDisplay, b.ConcDisplay);
        }
    }
}

}  // namespace
}  // namespace quarn
