// The rules an environment must keep: one case per rule and per edge, each
// saying which parameter the message must name.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/environment/EnvironmentRules.h"
#include "core/environment/EnvironmentTable.h"

namespace quarn {
namespace {

// Checks the limits CheckEnvironment puts on an environment, the wording of its messages, and the
// lookup of parameters by name. A case changes the Standard through its callback and gives the
// parameter the refusal must name, or null where the changed environment must still be accepted.
// The unchanged Standard is a case of its own, since the other cases only mean something if it
// passes.
struct RuleCase {
    const char* label;
    std::function<void(EnvironmentInputs&)> change;
    const char* parameter;  // the parameter the message names; null: accepted
};

TEST(EnvironmentRules, EveryRuleRefusesWhatItShouldAndNamesTheParameter) {
    // Comparisons with NaN are false, so a check written only as "refuse if below or equal to 0"
    // would let it through. Infinity passes such a check as well, which is why both have cases.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Accepted and refused cases sit on both sides of a limit. Fractions of organic carbon may
    // reach 1, but fish must stay below 0.01. Zero is fine for burial time, rain and aerosol, but
    // not for the residence times of air and water. Soil solids are 0.5 in the Standard: 0.4 makes
    // the sum 0.9, 0.5000005 stays within the 1E-6 tolerance, and 0.50001 does not.
    const RuleCase cases[] = {
        {"the Standard", [](EnvironmentInputs&) {}, nullptr},
        {"blank name", [](EnvironmentInputs& e) { e.EnvName = "   "; }, "EnvName"},
        {"zero area", [](EnvironmentInputs& e) { e.Area_m2 = 0; }, "Area_m2"},
        {"negative water depth", [](EnvironmentInputs& e) { e.Depth_Water_m = -1; }, "Depth_Water_m"},
        {"infinite air depth", [&](EnvironmentInputs& e) { e.Depth_Air_m = inf; }, "Depth_Air_m"},
        {"not-a-number density", [&](EnvironmentInputs& e) { e.Density_Fish_kg_m3 = nan; }, "Density_Fish_kg_m3"},
        {"Level III soil depth 0", [](EnvironmentInputs& e) { e.Depth_Soil_L3_m = 0.0f; }, "Depth_Soil_L3_m"},
        {"Level III depths given",
         [](EnvironmentInputs& e) {
             e.Depth_Soil_L3_m = 0.3f;
             e.Depth_Sediment_L3_m = 0.1f;
         },
         nullptr},
        {"air residence time 0", [](EnvironmentInputs& e) { e.AdvResTime_Air_h = 0; }, "AdvResTime_Air_h"},
        {"water residence time 0", [](EnvironmentInputs& e) { e.AdvResTime_Water_h = 0; }, "AdvResTime_Water_h"},
        {"no burial", [](EnvironmentInputs& e) { e.AdvResTime_Sediment_h = 0; }, nullptr},
        {"negative burial time", [](EnvironmentInputs& e) { e.AdvResTime_Sediment_h = -1; }, "AdvResTime_Sediment_h"},
        {"water area equal to the region", [](EnvironmentInputs& e) { e.WaterArea_m2 = e.Area_m2; }, "WaterArea_m2"},
        {"water area just below", [](EnvironmentInputs& e) { e.WaterArea_m2 = 0.99f * e.Area_m2; }, nullptr},
        {"negative organic carbon", [](EnvironmentInputs& e) { e.OrgCarbon_SoilSolids = -0.01f; },
         "OrgCarbon_SoilSolids"},
        {"organic carbon 1", [](EnvironmentInputs& e) { e.OrgCarbon_SedimentSolids = 1; }, nullptr},
        {"organic carbon above 1", [](EnvironmentInputs& e) { e.OrgCarbon_SuspendedParticles = 1.01f; },
         "OrgCarbon_SuspendedParticles"},
        {"lipid above 1", [](EnvironmentInputs& e) { e.FishLipid = 1.5f; }, "FishLipid"},
        {"transfer velocity 0", [](EnvironmentInputs& e) { e.RainRate_m_h = 0; }, nullptr},
        {"negative transfer velocity", [](EnvironmentInputs& e) { e.SoilSolidsRunoff_m_h = -1E-9f; },
         "SoilSolidsRunoff_m_h"},
        {"infinite transfer velocity", [&](EnvironmentInputs& e) { e.MTC_SedimentWater_m_h = inf; },
         "MTC_SedimentWater_m_h"},
        {"aerosol 0", [](EnvironmentInputs& e) { e.VolFrac_Aerosol = 0; }, nullptr},
        {"fish 0.01", [](EnvironmentInputs& e) { e.VolFrac_Fish = 0.01f; }, "VolFrac_Fish"},
        {"suspended particles just below 0.01", [](EnvironmentInputs& e) { e.VolFrac_SuspendedParticles = 0.0099f; },
         nullptr},
        {"negative aerosol", [](EnvironmentInputs& e) { e.VolFrac_Aerosol = -1E-12f; }, "VolFrac_Aerosol"},
        {"soil fraction above 1", [](EnvironmentInputs& e) { e.VolFrac_SoilAir = 1.2f; }, "VolFrac_SoilAir"},
        {"soil fractions summing to 0.9", [](EnvironmentInputs& e) { e.VolFrac_SoilSolids = 0.4f; },
         "VolFrac_SoilSolids"},
        {"soil fractions 1 within 1E-6", [](EnvironmentInputs& e) { e.VolFrac_SoilSolids = 0.5000005f; }, nullptr},
        {"soil fractions 1 + 1E-5", [](EnvironmentInputs& e) { e.VolFrac_SoilSolids = 0.50001f; },
         "VolFrac_SoilSolids"},
        {"sediment fractions summing to 1.1", [](EnvironmentInputs& e) { e.VolFrac_SedimentSolids = 0.3f; },
         "VolFrac_SedimentSolids"},
        {"sediment all solids",
         [](EnvironmentInputs& e) {
             // Both fractions move together so that the sum stays 1; this leaves only the end
             // values 0 and 1 to be judged.
             e.VolFrac_SedimentPoreWater = 0;
             e.VolFrac_SedimentSolids = 1;
         },
         nullptr},
    };
    for (const RuleCase& t : cases) {
        // A fresh Standard for each case keeps one case's change from causing the refusal in the
        // next.
        EnvironmentInputs e = StandardEnvironmentInputs();
        t.change(e);
        const auto problem = CheckEnvironment(e);
        if (!t.parameter) {
            // The message is streamed only when the expectation fails, which is exactly when there
            // is a problem to dereference.
            EXPECT_FALSE(problem) << t.label << ": " << problem->message;
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below dereference the result.
        ASSERT_TRUE(problem) << t.label;
        EXPECT_EQ(problem->parameter, t.parameter) << t.label;
        EXPECT_NE(problem->message.find(t.parameter), std::string::npos) << t.label << ": " << problem->message;
    }
}

// The message says the rule as well as the parameter.
TEST(EnvironmentRules, MessagesSayTheRule) {
    EnvironmentInputs e = StandardEnvironmentInputs();
    e.VolFrac_Fish = 0.02f;
    // The whole text is compared, so the number format counts too: the float nearest 0.02 must
    // print as 0.02, not with its trailing binary digits.
    EXPECT_EQ(CheckEnvironment(e)->message, "VolFrac_Fish must be at least 0 and below 0.01; it is 0.02.");
    // Starting over removes the fish value, which would otherwise still break its own rule beside
    // the water area.
    e = StandardEnvironmentInputs();
    e.WaterArea_m2 = 2E+11f;
    EXPECT_EQ(CheckEnvironment(e)->message,
              "WaterArea_m2 must be smaller than Area_m2; it is 2e+11 and Area_m2 is 1e+11.");
}

TEST(EnvironmentTable, NamesAreUniqueAndFoundIgnoringCase) {
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        // Comparing addresses also proves uniqueness: if two rows shared a name, the lookup could
        // return only one of them and the other would fail here. The loop variable must stay a
        // reference, as a copy has another address.
        EXPECT_EQ(FindEnvironmentParameter(p.name), &p) << p.name;
        // Exactly one of the two members is set: a parameter is either always present or optional,
        // never both or neither.
        EXPECT_TRUE((p.value == nullptr) != (p.optionalValue == nullptr)) << p.name;
    }
    EXPECT_EQ(FindEnvironmentParameter("area_M2"), FindEnvironmentParameter("Area_m2"));
    // The start of a name is not enough; Area must not find Area_m2.
    EXPECT_EQ(FindEnvironmentParameter("Area"), nullptr);
    // Outer blanks and case are ignored when environment names are compared.
    EXPECT_TRUE(SameEnvironmentName(" eu Regional ", "EU regional"));
}

}  // namespace
}  // namespace quarn
