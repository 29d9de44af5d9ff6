// The file form of an environment: what it reads, what it refuses (naming
// the line), and that an export reads back as the same environment.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/environment/EnvironmentFile.h"
#include "core/environment/EnvironmentTable.h"

namespace quarn {
namespace {

// Exercises the CSV form of an environment in both directions: text is parsed into inputs, inputs
// are written out as text, and the two are compared with each other. Expected inputs start from
// StandardEnvironmentInputs, and a test changes only the fields it is about. SameInputs does the
// comparison by walking the parameter table instead of naming fields, so a row added to the table
// is compared without a change here. Refusals are checked through the ok flag and a fragment of
// the error text.
bool SameInputs(const EnvironmentInputs& a, const EnvironmentInputs& b) {
    if (a.EnvName != b.EnvName || a.Notes != b.Notes) return false;
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        // Values come back as optionals, so a parameter left empty on one side and given on the
        // other counts as a difference, whatever the given number is.
        const auto x = ParameterValue(a, p), y = ParameterValue(b, p);
        if (x.has_value() != y.has_value()) return false;
        // Comparing bytes rather than using == catches a value that lost its last digit in the
        // text, and also tells 0 from -0.
        if (x && std::memcmp(&*x, &*y, sizeof(float)) != 0) return false;
    }
    return true;
}

TEST(EnvironmentFile, LeftOutParametersAreTheStandards) {
    // The text carries a byte order mark, CRLF line ends, blanks around Lake and a lower-case
    // area_m2, and the parser has to accept them all.
    const EnvironmentFileResult r =
        ParseEnvironmentCsv("\xEF\xBB\xBFParameter,Value\r\nEnvName, Lake \r\nDepth_Water_m,5\r\narea_m2,2E+11\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    EnvironmentInputs expected = StandardEnvironmentInputs();
    expected.EnvName = "Lake";
    expected.Depth_Water_m = 5;
    expected.Area_m2 = 2E+11f;
    EXPECT_TRUE(SameInputs(r.inputs, expected));
}

TEST(EnvironmentFile, RefusesNamingTheLine) {
    struct FileCase {
        const char* label;
        const char* text;
        const char* error;  // a part of the message
    };
    const FileCase cases[] = {
        {"no header", "EnvName,X\n", "Line 1: the header must be Parameter,Value."},
        {"empty file", "", "header Parameter,Value"},
        {"unknown name", "Parameter,Value\nEnvName,X\nArea,1E+11\n", "Line 3: \"Area\" is not a parameter"},
        {"repeated name", "Parameter,Value\nEnvName,X\nArea_m2,1E+11\nAREA_M2,1E+11\n",
         "Line 4: Area_m2 is given twice."},
        {"repeated EnvName", "Parameter,Value\nEnvName,X\nEnvName,Y\n", "Line 3: EnvName is given twice."},
        {"empty value", "Parameter,Value\nEnvName,X\nRainRate_m_h,\n", "Line 3: the value of RainRate_m_h is empty."},
        {"non-numeric", "Parameter,Value\nEnvName,X\nRainRate_m_h,1e-4 m/h\n",
         "Line 3: the value of RainRate_m_h, \"1e-4 m/h\", is not a number"},
        {"decimal comma", "Parameter,Value\nEnvName,X\n\"RainRate_m_h\",\"0,0001\"\n",
         "Line 3: the value of RainRate_m_h"},
        {"beyond single precision", "Parameter,Value\nEnvName,X\nArea_m2,1E+39\n", "Line 3: the value of Area_m2"},
        {"three cells", "Parameter,Value\nEnvName,X\nArea_m2,1E+11,m2\n", "Line 3: a row has two cells"},
        {"no name", "Parameter,Value\nArea_m2,1E+11\n", "no row EnvName"},
        {"empty name", "Parameter,Value\nEnvName, \n", "Line 2: EnvName is empty."},
        {"a broken rule", "Parameter,Value\nEnvName,X\nWaterArea_m2,2E+11\n",
         "WaterArea_m2 must be smaller than Area_m2"},
        {"unclosed quote", "Parameter,Value\nEnvName,\"X\n", "line 2"},
    };
    for (const FileCase& t : cases) {
        const EnvironmentFileResult r = ParseEnvironmentCsv(t.text);
        EXPECT_FALSE(r.ok) << t.label;
        EXPECT_NE(r.error.find(t.error), std::string::npos) << t.label << ": " << r.error;
    }
}

// Every value, the name and notes with commas, quotes and line breaks, and
// a Level III depth left to its derivation come back as they went out.
TEST(EnvironmentFile, ExportAndReimportGiveEqualValues) {
    EnvironmentInputs e = StandardEnvironmentInputs();
    e.EnvName = "Lake \"Constance\", upper";
    e.Notes = "From a survey,\nwith \"quotes\".";
    // This is the float right after 5.36E+08, where neighbours lie 32 apart, so an export with too
    // few digits would fall back to 5.36E+08.
    e.Area_m2 = 5.3600003E+08f;
    e.WaterArea_m2 = 4.7299998E+08f;
    e.Depth_Water_m = 101.1f;
    e.VolFrac_Aerosol = 1.2345678E-11f;
    e.SedimentResuspension_m_h = 3.3333333E-07f;
    e.Depth_Soil_L3_m = 0.3f;
    // An absent depth must be written as an empty cell and read back as absent, although an empty
    // RainRate_m_h is refused.
    e.Depth_Sediment_L3_m.reset();
    e.AdvResTime_Sediment_h = 0;

    const std::string text = EnvironmentCsvText(e);
    // Searching backwards from position 0 can match only there, so this is a test that the text
    // starts this way. Inner quotes are doubled.
    EXPECT_EQ(text.rfind("Parameter,Value\nEnvName,\"Lake \"\"Constance\"\", upper\"\nNotes,", 0), 0u) << text;
    // Every parameter, in table order.
    std::size_t at = 0;
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        // Each search begins at the previous hit, so a name written out of order is not found. The
        // line break and comma around it rule out matches inside longer names.
        at = text.find(std::string("\n") + p.name + ",", at);
        EXPECT_NE(at, std::string::npos) << p.name;
    }
    EXPECT_NE(text.find("\nDepth_Sediment_L3_m,\n"), std::string::npos);

    const EnvironmentFileResult back = ParseEnvironmentCsv(text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_TRUE(SameInputs(back.inputs, e));
    EXPECT_EQ(back.inputs, e);

    // Through a file on disk as well.
    const std::string path = (std::filesystem::temp_directory_path() / "quarn_environment_test.csv").string();
    std::string error;
    ASSERT_TRUE(WriteEnvironmentFile(path, e, error)) << error;
    const EnvironmentFileResult fromDisk = ReadEnvironmentFile(path);
    // The file is removed before the assertion below, which would leave the test early on failure
    // and keep the file on disk.
    std::remove(path.c_str());
    ASSERT_TRUE(fromDisk.ok) << fromDisk.error;
    EXPECT_TRUE(SameInputs(fromDisk.inputs, e));
}

TEST(EnvironmentFile, AFileThatCannotBeReadOrWrittenIsReported) {
    EXPECT_FALSE(ReadEnvironmentFile("/nonexistent/quarn/env.csv").ok);
    std::string error;
    EXPECT_FALSE(WriteEnvironmentFile("/nonexistent/quarn/env.csv", StandardEnvironmentInputs(), error));
    EXPECT_NE(error.find("Cannot write"), std::string::npos);
}

}  // namespace
}  // namespace quarn
