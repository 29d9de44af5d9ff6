// ComputeModel against the calculation run as its steps, one public step
// function after another on the same model: for every shipped chemical and
// every chemical of the fixture table, under several emission patterns, the
// whole model must come out the same to the last bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/engine/ModelFields.h"
#include "core/store/ChemicalColumns.h"
#include "core/store/CsvReader.h"
#include "tests/core/engine/EngineFixtures.h"

namespace quarn {
namespace {

// The model comes in by value, so the caller's copy stays as prepared. The steps pass their
// results on through this one model, which makes their order part of the reference: partitioning
// precedes the Z values, the advective flows precede Level II, and the D values precede Level III.
Model StepByStep(Model m) {
    switch (m.Chemical.ChemType) {
        case 1:
            EXPECT_TRUE(CalcPartitionType1(m).ok);
            break;
        case 2:
            EXPECT_TRUE(CalcPartitionType2(m).ok);
            break;
        case 3:
            EXPECT_TRUE(CalcPartitionType3(m).ok);
            break;
        default:
            break;
    }
    EXPECT_TRUE(CalcRateConstants(m).ok);
    EXPECT_TRUE(CalcBulkDensity(m).ok);
    EXPECT_TRUE(CalcZValues(m).ok);
    EXPECT_TRUE(SolveLevelI(m).ok);
    EXPECT_TRUE(CalcAdvectiveFlows(m).ok);
    EXPECT_TRUE(SolveLevelII(m).ok);
    EXPECT_TRUE(CalcDValues(m).ok);
    EXPECT_TRUE(SolveLevelIII(m).ok);
    EXPECT_TRUE(CalcDisplayConcentrations(m).ok);
    return m;
}

// Every field of a record with its bits, named for the failure message.
template <class Record>
void ExpectSameBits(const Record& expected, const Record& actual, const std::string& what) {
    // VisitFields walks one record only. The matching field of the other is found by its byte
    // offset from the start of the record, so each visited field has to lie inside the record
    // itself.
    VisitFields(expected, [&](const char* name, const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        const auto offset = reinterpret_cast<const char*>(&value) - reinterpret_cast<const char*>(&expected);
        const T& other = *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&actual) + offset);
        // Strings are compared by value, because the bytes of a std::string include its pointer,
        // which differs between two copies of a long text.
        if constexpr (std::is_same_v<T, std::string>) {
            EXPECT_EQ(value, other) << what << " " << name;
        } else {
            // Comparing bytes is stricter than ==, since it tells 0 from -0, and it also lets a
            // NaN match the same NaN. For an array field, sizeof covers all elements.
            EXPECT_EQ(std::memcmp(&value, &other, sizeof value), 0) << what << " " << name;
        }
    });
}

void ExpectSameModel(const Model& expected, const Model& actual, const std::string& what) {
    // These two records contain text and so cannot be compared whole. A field added to either is
    // checked here only once VisitFields names it.
    ExpectSameBits(expected.Environment, actual.Environment, what);
    ExpectSameBits(expected.Chemical, actual.Chemical, what);
    // The records without texts hold floats only: compared whole, so that a
    // field the list of names might miss is compared too.
    EXPECT_EQ(std::memcmp(&expected.ZValues, &actual.ZValues, sizeof(ZValues)), 0) << what << " ZValues";
    EXPECT_EQ(std::memcmp(&expected.Emissions, &actual.Emissions, sizeof(Emissions)), 0) << what << " Emissions";
    EXPECT_EQ(std::memcmp(&expected.LevelIResult, &actual.LevelIResult, sizeof(LevelIResult)), 0)
        << what << " LevelIResult";
    EXPECT_EQ(std::memcmp(&expected.LevelIIResult, &actual.LevelIIResult, sizeof(LevelIIResult)), 0)
        << what << " LevelIIResult";
    EXPECT_EQ(std::memcmp(&expected.LevelIIIResult, &actual.LevelIIIResult, sizeof(LevelIIIResult)), 0)
        << what << " LevelIIIResult";
    EXPECT_EQ(std::memcmp(&expected.TotalVZ, &actual.TotalVZ, sizeof expected.TotalVZ), 0) << what << " TotalVZ";
}

// The shipped chemicals, with their inputs as the chemical properties
// screen reads them.
std::vector<Chemical> ShippedChemicals() {
    // Binary mode hands the line endings to the CSV reader unchanged.
    std::ifstream in(QUARN_SHIPPED_CSV, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto rows = ReadCsv(text.str(), &error);
    EXPECT_EQ(error, "");
    std::vector<Chemical> chemicals;
    if (rows.empty()) return chemicals;
    // Maps each entry of kChemicalColumns to its position in the file, -1 while not found. If the
    // file's third header is entry 0, column[0] becomes 2, so the file may order its columns
    // freely.
    std::vector<int> column(kChemicalColumns.size(), -1);
    for (std::size_t i = 0; i < rows[0].size(); ++i) {
        if (auto c = FindChemicalColumn(rows[0][i])) column[*c] = static_cast<int>(i);
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        auto num = [&](std::size_t c) -> float {
            // A numeric column missing from the header is still -1, which becomes a huge index
            // here; at() then throws, as it does for a row that is too short, and the test fails.
            const std::string& cell = rows[r].at(static_cast<std::size_t>(column[c]));
            // An empty cell counts as 0, which is how the properties that belong to the other
            // chemical types come out.
            return cell.empty() ? 0.0f : std::strtof(cell.c_str(), nullptr);
        };
        Chemical ch;
        ch.ChemName = rows[r][static_cast<std::size_t>(column[0])];
        // The numbers from here on are positions in kChemicalColumns, not in the file. Reordering
        // that list means changing them too; the half-lives take 20 to 23.
        ch.ChemType = static_cast<std::int16_t>(num(1));
        ch.MolMass = num(2);
        ch.DataTempC = num(3);
        ch.WatSol_g = num(4);
        ch.VapPress = num(5);
        ch.LogKow = num(6);
        ch.MeltPtC = num(7);
        ch.K_Air_Water = num(8);
        ch.K_Soil_Water_Lkg = num(9);
        ch.K_Sed_Water_Lkg = num(10);
        ch.K_SusSed_Water_Lkg = num(11);
        ch.K_Fish_Water_Lkg = num(12);
        ch.K_Aerosol_Water = num(13);
        ch.K_Water_Air = num(14);
        ch.K_Soil_Air = num(15);
        ch.K_Sed_Air = num(16);
        ch.K_SusSed_Air = num(17);
        ch.K_Fish_Air = num(18);
        ch.K_Aerosol_Air = num(19);
        for (int k = 0; k < 4; ++k) ch.HalfLifeH[k] = num(20 + static_cast<std::size_t>(k));
        chemicals.push_back(ch);
    }
    return chemicals;
}

TEST(EngineReference, ComputeModelEqualsItsStepsForEveryChemical) {
    std::vector<Chemical> chemicals = ShippedChemicals();
    // A file that is absent or only partly read would leave few chemicals and let the loop pass
    // with little checked; the lower bound prevents that.
    ASSERT_GE(chemicals.size(), 40u);
    for (const auto& c : test::ChemicalTable()) chemicals.push_back(c.chem);
    // All compartments but sediment, sediment alone, and two compartments whose emissions lie six
    // orders of magnitude apart.
    const Vec4 emissions[] = {{1000, 1000, 1000, 0}, {0, 0, 0, 500}, {1, 0, 1E+06f, 0}};
    for (const Chemical& chem : chemicals) {
        for (const Vec4& e : emissions) {
            const Model prepared = test::PreparedModel(chem, e);
            const Model expected = StepByStep(prepared);
            // Both ways start from the same prepared inputs, neither from the results of the
            // other.
            Model actual = prepared;
            ASSERT_TRUE(ComputeModel(actual).ok) << chem.ChemName;
            ExpectSameModel(expected, actual, chem.ChemName);
            // A second run on its own results changes nothing.
            ASSERT_TRUE(ComputeModel(actual).ok) << chem.ChemName;
            // Both sides have now run twice, so second runs are compared with each other. Anything
            // a step took over from an earlier run would have to agree as well.
            ExpectSameModel(StepByStep(expected), actual, chem.ChemName + " (again)");
        }
    }
}

}  // namespace
}  // namespace quarn
