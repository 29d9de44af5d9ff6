// Every quantity a table of results shows has words and a unit of its own:
// no field of a record is left to its code name, and no two rows of one
// level read alike (a copied line would give two quantities one label).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/engine/Model.h"
#include "core/engine/ModelFields.h"
#include "core/results/ResultLabels.h"
#include "core/screening/Screening.h"

namespace quarn {
namespace {

template <class Record>
void EveryFieldLabelledOnce(int level) {
    SCOPED_TRACE(level);
    Record record{};
    std::set<std::string> seen;
    VisitFields(record, [&](const char* name, const auto&) {
        const auto label = ResultFieldLabel(level, name);
        ASSERT_TRUE(label.has_value()) << name;
        EXPECT_NE(std::string(label->words), "") << name;
        EXPECT_TRUE(seen.insert(ResultLabelText(*label)).second) << name << ": " << ResultLabelText(*label);
    });
}

TEST(ResultLabels, EveryFieldOfEachLevelHasItsOwnLabel) {
    EveryFieldLabelledOnce<LevelIResult>(1);
    EveryFieldLabelledOnce<LevelIIResult>(2);
    EveryFieldLabelledOnce<LevelIIIResult>(3);
    std::set<std::string> seen;
    for (const ScreeningField& f : ScreeningFields(ScreeningResult{})) {
        const auto label = ScreeningFieldLabel(f.name);
        ASSERT_TRUE(label.has_value()) << f.name;
        EXPECT_TRUE(seen.insert(ResultLabelText(*label)).second) << f.name;
    }
}

// The units the results file gives these quantities.
TEST(ResultLabels, WordsAndUnitsAsTheResultsGiveThem) {
    struct Case {
        int level;
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {1, "Fugacity", "Fugacity (Pa)"},
        {1, "ConcUgG", "Conc. (µg/g)"},
        {2, "ResTimeOverallD", "Residence Time, Overall (days)"},
        {3, "TotalAmountKg", "Amount of Chemical in Environment (kg)"},
        {3, "EquivFlow", "Intermedia Transport, Equiv. Flows (m³/h)"},
        {3, "DProcess", "Process D Values (mol/Pa.h)"},
    };
    for (const Case& c : cases) {
        const auto label = ResultFieldLabel(c.level, c.field);
        ASSERT_TRUE(label.has_value()) << c.field;
        EXPECT_EQ(ResultLabelText(*label), c.text);
    }
    EXPECT_FALSE(ResultFieldLabel(1, "DProcess").has_value());  // a Level III field only
    EXPECT_STREQ(ProcessName(SedimentResuspension), "Sediment-Water resuspension");
}

}  // namespace
}  // namespace quarn
