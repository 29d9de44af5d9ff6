// The bounds of the temperature-dependence energies and who may give them.
#include <gtest/gtest.h>

#include "core/rules/EnergyRules.h"

namespace quarn {
namespace {

// The texts stand in the order dHvap, dHsol, dUow, as the failing columns of the rows show.
struct EnergyCase {
    std::array<std::string, 3> texts;
    int type;
    std::string failingColumn;  // empty: accepted
};

TEST(EnergyRules, BoundsAndTypes) {
    // The limits themselves count as inside: 200 passes for dHvap and 200.001 fails; 100 and -100
    // pass for the other two. dHvap must also be above 0. For types 2 and 3 a filled cell is
    // refused even when its number is within bounds, such as 40 for dHvap.
    const EnergyCase cases[] = {
        {{"", "", ""}, 1, ""},
        {{"", "", ""}, 2, ""},
        {{" ", "\t", ""}, 3, ""},  // blanks are empty cells
        {{"200", "-100", "100"}, 1, ""},
        {{"0.001", "100", "-100"}, 1, ""},
        {{"0", "", ""}, 1, "dHvap_kJ_mol"},
        {{"-5", "", ""}, 1, "dHvap_kJ_mol"},
        {{"200.001", "", ""}, 1, "dHvap_kJ_mol"},
        {{"", "100.5", ""}, 1, "dHsol_kJ_mol"},
        {{"", "-100.5", ""}, 1, "dHsol_kJ_mol"},
        {{"", "", "-101"}, 1, "dUow_kJ_mol"},
        {{"", "", "1,5"}, 1, "dUow_kJ_mol"},
        {{"", "abc", ""}, 1, "dHsol_kJ_mol"},
        {{"", "", "10"}, 2, "dUow_kJ_mol"},
        {{"40", "", ""}, 3, "dHvap_kJ_mol"},
    };
    for (const EnergyCase& k : cases) {
        EnergyValues values;
        const EnergyVerdict v = CheckEnergyTexts(k.texts, k.type, values);
        EXPECT_EQ(v.failed, !k.failingColumn.empty()) << k.texts[0] << "|" << k.texts[1] << "|" << k.texts[2];
        EXPECT_EQ(v.column, k.failingColumn);
        if (v.failed) {
            EXPECT_FALSE(v.what.empty());
        }
    }
    EnergyValues values;
    ASSERT_FALSE(CheckEnergyTexts({"33.9", "", "-7.5"}, 1, values).failed);
    EXPECT_EQ(values[0], 33.9);
    // An empty cell comes out as no value rather than as 0, and does not shift the numbers beside
    // it.
    EXPECT_FALSE(values[1]);
    EXPECT_EQ(values[2], -7.5);
    // A type 2 chemical is refused with a message that says why.
    const EnergyVerdict t2 = CheckEnergyValues({std::nullopt, 10.0, std::nullopt}, 2);
    EXPECT_NE(t2.what.find("type 2"), std::string::npos);
}

}  // namespace
}  // namespace quarn
