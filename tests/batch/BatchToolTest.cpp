// quarn-batch as a user runs it: files in, lines out, exit status.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class BatchTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("quarn-batch-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    RunResult Run(const std::string& args) {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        const std::string cmd = std::string("'") + QUARN_BATCH + "' " + args + " > '" + out.string() + "' 2> '" +
                                err.string() + "'";
        RunResult r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    fs::path dir;
};

const std::string kHeader =
    "ChemName,ChemType,MolMass,DataTempC,WatSol_g,VapPress,LogKow,MeltPtC,K_Air_Water,K_Soil_Water (L/kg),"
    "K_Sed_Water (L/kg),K_SusSed_Water (L/kg),K_Fish_Water (L/kg),K_Aerosol_Water,K_Water_Air,K_Soil_Air,"
    "K_Sed_Air,K_SusSed_Air,K_Fish_Air,K_Aerosol_Air,HL_h Air,HL_h Water,HL_h Soil,HL_h Sed\n";
// Log Kow 3: Kow 1000, Koc 410. Solubility 10 g/m³ at 100 g/mol, vapour pressure 1 Pa: H = 10.
const std::string kType1 = "\"Test, one\",1,100,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";
const std::string kType2 = "Metal,2,100,25,,,,,0,100,200,150,50,3,,,,,,,1E+11,1E+11,1E+11,1E+11\n";
const std::string kType3 = "Gas,3,300,25,,,,,,,,,,,0.5,2000,3000,5000,1000,1000000,100,1000,1000,10000\n";

TEST_F(BatchTool, JsonLinesHoldEveryRecordUnderItsName) {
    const fs::path in = Write("in.csv", kHeader + kType1 + kType2 + kType3);
    const RunResult r = Run("--input '" + in.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);

    const auto j = nlohmann::json::parse(lines[0]);
    for (const char* key : {"Environment", "Chemical", "ZValues", "Emissions", "LevelIResult", "LevelIIResult",
                            "LevelIIIResult", "TotalVZ"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
    EXPECT_EQ(j["Chemical"]["ChemName"], "Test, one");
    EXPECT_EQ(j["Chemical"]["ChemType"], 1);
    EXPECT_EQ(j["Chemical"]["Kow"].get<float>(), 1000.0f);
    EXPECT_EQ(j["Chemical"]["Koc"].get<float>(), 410.0f);
    EXPECT_EQ(j["Chemical"]["HenryConst"].get<float>(), 10.0f);
    EXPECT_EQ(j["Chemical"]["RateConst"][0].get<float>(), 0.028875f);
    EXPECT_EQ(j["Environment"]["EnvName"], "QUARN Standard");
    EXPECT_EQ(j["Environment"]["Area"][2].get<float>(), 9E+10f);
    EXPECT_EQ(j["Emissions"]["RateL3KgH"], nlohmann::json::parse("[1000.0,1000.0,1000.0,0.0]"));
    EXPECT_EQ(j["TotalVZ"].size(), 2u);
    // Matrices are arrays of rows, indexed [from][to].
    ASSERT_EQ(j["LevelIIIResult"]["DTransfer"].size(), 4u);
    EXPECT_EQ(j["LevelIIIResult"]["DTransfer"][1][2].get<float>(), 0.0f);
    EXPECT_GT(j["LevelIIIResult"]["DTransfer"][0][1].get<float>(), 0.0f);
    EXPECT_EQ(j["ZValues"]["Sub"][0].size(), 4u);
    // Shortest form: 0.1 single-precision is written as 0.1, not 0.10000000149011612.
    EXPECT_NE(lines[0].find("\"WatSol_mol\":0.1,"), std::string::npos);

    const auto j3 = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(j3["Chemical"]["ChemType"], 3);
    EXPECT_EQ(j3["Chemical"]["K_Water_Air"].get<float>(), 0.5f);
}

TEST_F(BatchTool, FailingRowsAreReportedAndTheOthersComputed) {
    const std::string zeroMass = "\"Bad, name\",1,0,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";
    const std::string badKow = "Kow,1,100,25,10,1,12.5,0,,,,,,,,,,,,,24,48,96,192\n";
    const std::string emptyHalfLife = "HL,2,100,25,,,,,0,100,200,150,50,3,,,,,,,1,,1,1\n";
    // No water, particle or fish capacity: the model divides by zero.
    const std::string fault = "Dry,3,300,25,,,,,,,,,,,0,2000,3000,0,0,1,100,1000,1000,10000\n";
    const fs::path in = Write("in.csv", kHeader + kType1 + zeroMass + badKow + emptyHalfLife + fault + kType2);
    const RunResult r = Run("--input '" + in.string() + "' --format csv");
    EXPECT_EQ(r.status, 1);
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), 4u) << r.err;
    EXPECT_EQ(err[0],
              "row 2 (\"Bad, name\"): MolMass: Zero Not Permitted: The highlighted field may not hold a zero "
              "value.  Please enter a valid number.");
    EXPECT_EQ(err[1],
              "row 3 (\"Kow\"): LogKow: Outside Reasonable Bounds: The value entered for the Log Kow is outside "
              "reasonable bounds. This  value should fall between -3 and +12. Note that this value is the "
              "logarithm of \"Kow\". Please enter a valid number.");
    EXPECT_EQ(err[2],
              "row 4 (\"HL\"): HL_h Water: Incomplete Field: The highlighted field has not been completed.  Please "
              "enter a value.");
    EXPECT_EQ(err[3].rfind("row 5 (\"Dry\"): LevelIIIResult.EquivFlow[1][0]: Computation Fault: ", 0), 0u) << err[3];

    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), 3u);  // header and the two good rows
    EXPECT_EQ(out[0].rfind("ChemName,ChemType,L1_Fugacity_Pa,", 0), 0u);
    EXPECT_EQ(out[1].rfind("\"Test, one\",1,", 0), 0u);
    EXPECT_EQ(out[2].rfind("Metal,2,", 0), 0u);
}

TEST_F(BatchTool, UsageErrors) {
    const fs::path good = Write("in.csv", kHeader + kType1);
    const fs::path noHalfLife = Write("short.csv", "ChemName,ChemType,MolMass\nA,1,100\n");
    struct Case {
        std::string args;
        std::string mentions;
    } cases[] = {
        {"--input '" + (dir / "missing.csv").string() + "'", "cannot read"},
        {"--input '" + noHalfLife.string() + "'", "\"HL_h Air\""},
        {"--input '" + good.string() + "' --format xml", "--format"},
        {"--input '" + good.string() + "' --emissions 0,0,0,0", "Total Must Exceed Zero"},
        {"--input '" + good.string() + "' --emissions 1,2,3", "four values"},
        {"--input '" + good.string() + "' --emissions 1,-2,3,4", "Negative Value Not Permitted"},
        {"--bogus", "bogus"},
        {"", "--input"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(BatchTool, EmissionsOptionReachesLevelIII) {
    const fs::path in = Write("in.csv", kHeader + kType1);
    const RunResult r = Run("--input '" + in.string() + "' --emissions 0,0,0,500");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(Lines(r.out).at(0));
    EXPECT_EQ(j["Emissions"]["RateL3KgH"], nlohmann::json::parse("[0.0,0.0,0.0,500.0]"));
    EXPECT_EQ(j["Emissions"]["TotalL3MolH"].get<float>(), 5000.0f);  // 500 kg/h at 100 g/mol
}

TEST_F(BatchTool, ShippedChemicalsAllPassAndCompute) {
    const RunResult r = Run(std::string("--input '") + QUARN_SHIPPED_CSV + "' --format csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // One line per data row, plus the header.
    const std::string csv = ReadAll(QUARN_SHIPPED_CSV);
    std::size_t records = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        if (csv[i] == '"') quoted = !quoted;
        if (csv[i] == '\n' && !quoted) ++records;
    }
    if (!csv.empty() && csv.back() != '\n') ++records;
    EXPECT_GE(records - 1, 40u);
    EXPECT_EQ(Lines(r.out).size(), records);
}

TEST_F(BatchTool, ChemicalsFromADatabase) {
    const fs::path csv = Write("in.csv", kHeader + kType1 + kType2 + kType3);
    const fs::path db = dir / "chemicals.mdb";
    ASSERT_EQ(std::system(("'" + std::string(QUARN_DBINIT) + "' '" + csv.string() + "' '" + db.string() + "'").c_str()),
              0);

    RunResult r = Run("--db '" + db.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["Chemical"]["ChemName"], "Test, one");  // storage order
    EXPECT_EQ(nlohmann::json::parse(lines[1])["Chemical"]["ChemName"], "Metal");

    // One chemical, found without regard to letter case.
    r = Run("--db '" + db.string() + "' --chemical 'TEST, ONE' --format csv");
    ASSERT_EQ(r.status, 0) << r.err;
    lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("\"Test, one\",1,", 0), 0u);

    r = Run("--db '" + db.string() + "' --chemical Nothing");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Nothing"), std::string::npos);

    r = Run("--db '" + (dir / "missing.mdb").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("was not found"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "missing.mdb"));

    const fs::path notDb = Write("not-a-db.mdb", "just some text\n");
    r = Run("--db '" + notDb.string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is not a chemical database"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(notDb), "just some text\n");

    r = Run("--input '" + csv.string() + "' --chemical Metal");
    EXPECT_EQ(r.status, 2);
}

TEST_F(BatchTool, ProgramsOwnDatabaseByDefault) {
    const RunResult r = Run("--db --format csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GE(Lines(r.out).size(), 41u);  // header and the shipped chemicals
}

}  // namespace
