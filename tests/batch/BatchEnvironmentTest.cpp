// quarn-batch in environments of one's own: --environment, --environment-file
// and --list-environments as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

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

// Where the first cell of a CSV line ends (a quoted name may hold commas).
std::size_t FirstCellEnd(const std::string& line) {
    if (line.empty() || line[0] != '"') return line.find(',');
    std::size_t i = 1;
    for (;;) {
        i = line.find('"', i);
        if (i + 1 < line.size() && line[i + 1] == '"') {
            i += 2;
            continue;
        }
        return i + 1;
    }
}

// The line with ",NAME" inserted after its second cell (the chemical type).
std::string WithEnvironment(const std::string& line, const std::string& name) {
    const std::size_t second = line.find(',', FirstCellEnd(line) + 1);
    return line.substr(0, second) + "," + name + line.substr(second);
}

class BatchEnvironments : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quarn-batch-env-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        db = dir / "db.mdb";
        const std::string cmd = "'" + std::string(QUARN_DBINIT) + "' '" + QUARN_SHIPPED_CSV + "' '" + db.string() +
                                "' '" + QUARN_EU_ENVIRONMENT_CSV + "' > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    RunResult Run(const std::string& args) {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        const std::string cmd = std::string("'") + QUARN_BATCH + "' --db '" + db.string() + "' " + args + " > '" +
                                out.string() + "' 2> '" + err.string() + "'";
        RunResult r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    fs::path dir, db;
};

// Computed in QUARN Standard by name, every line is today's with the
// environment's name after the chemical type; the header likewise.
TEST_F(BatchEnvironments, StandardByNameIsTodaysOutputWithTheColumn) {
    const RunResult today = Run("--format csv");
    ASSERT_EQ(today.status, 0) << today.err;
    const RunResult named = Run("--format csv --environment 'quarn standard'");
    ASSERT_EQ(named.status, 0) << named.err;
    const auto a = Lines(today.out), b = Lines(named.out);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 40u);
    EXPECT_EQ(b[0], WithEnvironment(a[0], "Environment"));
    for (std::size_t i = 1; i < a.size(); ++i) EXPECT_EQ(b[i], WithEnvironment(a[i], "QUARN Standard")) << i;
}

// Each chemical in each environment, in the order of the command line,
// names and files alike; a file with the shipped preset's values gives the
// preset's results.
TEST_F(BatchEnvironments, EveryChemicalInEachEnvironmentInOrder) {
    const fs::path file = Write("eu.csv", ReadAll(QUARN_EU_ENVIRONMENT_CSV));
    const RunResult r =
        Run("--format csv --chemical Benzene --environment 'EU regional (SimpleBox 4)' "
            "--environment-file '" +
            file.string() + "' --environment 'QUARN Standard'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("Benzene,1,EU regional (SimpleBox 4),", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], lines[1]);
    EXPECT_EQ(lines[3].rfind("Benzene,1,QUARN Standard,", 0), 0u) << lines[3];
    // The numbers differ between the environments.
    EXPECT_NE(lines[1].substr(lines[1].find("),") + 2), lines[3].substr(lines[3].find("Standard,") + 9));

    const RunResult all = Run("--format csv --environment 'EU regional (SimpleBox 4)' --environment 'QUARN Standard'");
    ASSERT_EQ(all.status, 0) << all.err;
    const auto rows = Lines(all.out);
    const RunResult one = Run("--format csv");
    ASSERT_EQ(rows.size(), 2 * Lines(one.out).size() - 1);
    for (std::size_t i = 1; i + 1 < rows.size(); i += 2) {
        EXPECT_NE(rows[i].find(",EU regional (SimpleBox 4),"), std::string::npos) << rows[i];
        EXPECT_NE(rows[i + 1].find(",QUARN Standard,"), std::string::npos) << rows[i + 1];
        EXPECT_EQ(rows[i].substr(0, FirstCellEnd(rows[i])), rows[i + 1].substr(0, FirstCellEnd(rows[i + 1])));
    }
}

// JSON's Environment record carries the name and the values in use.
TEST_F(BatchEnvironments, JsonCarriesTheEnvironmentInUse) {
    const fs::path file =
        Write("lake.csv", "Parameter,Value\nEnvName,Lake\nDepth_Water_m,50\nAdvResTime_Sediment_h,0\n");
    const RunResult r = Run("--chemical Benzene --environment-file '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(Lines(r.out).at(0));
    EXPECT_EQ(j["Environment"]["EnvName"], "Lake");
    EXPECT_EQ(j["Environment"]["DepthL12"][1], 50.0);
    EXPECT_EQ(j["Environment"]["AdvFlowL3"][3], 0.0);
    EXPECT_EQ(j["Environment"]["AdvResTimeH"][3], 0.0);
}

// A bad environment ends the run before any row, with exit status 2 and the
// rule's message.
TEST_F(BatchEnvironments, ABadEnvironmentEndsTheRunBeforeAnyRow) {
    struct BadCase {
        const char* label;
        std::string args;
        const char* message;
    };
    const fs::path broken = Write("broken.csv", "Parameter,Value\nEnvName,Broken\nVolFrac_SoilAir,0.5\n");
    const fs::path unknown = Write("unknown.csv", "Parameter,Value\nEnvName,X\nWindSpeed,3\n");
    const BadCase cases[] = {
        {"a broken rule", "--environment-file '" + broken.string() + "'",
         "VolFrac_SoilAir + VolFrac_SoilWater + VolFrac_SoilSolids must be 1"},
        {"an unknown parameter", "--environment-file '" + unknown.string() + "'",
         "Line 3: \"WindSpeed\" is not a parameter"},
        {"a missing file", "--environment-file '" + (dir / "none.csv").string() + "'", "Cannot open"},
        {"an unknown name", "--environment Atlantis", "no environment named \"Atlantis\""},
        {"a good one first", "--environment 'QUARN Standard' --environment-file '" + broken.string() + "'",
         "must be 1"},
    };
    for (const BadCase& t : cases) {
        const RunResult r = Run("--format csv " + t.args);
        EXPECT_EQ(r.status, 2) << t.label;
        EXPECT_EQ(r.out, "") << t.label;
        EXPECT_NE(r.err.find(t.message), std::string::npos) << t.label << ": " << r.err;
    }
}

TEST_F(BatchEnvironments, ListsTheEnvironmentsOfTheDatabase) {
    const RunResult r = Run("--list-environments");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "QUARN Standard\nEU regional (SimpleBox 4)\n");
}

// At the environment's temperature: Chemical is the chemical as the model
// used it and ChemicalAsGiven the stored one, present only when a
// temperature was applied; the CSV summary keeps its columns.
TEST_F(BatchEnvironments, TemperatureReexpressesTheChemical) {
    const RunResult eu = Run("--chemical Benzene --environment 'EU regional (SimpleBox 4)'");
    ASSERT_EQ(eu.status, 0) << eu.err;
    const auto j = nlohmann::json::parse(Lines(eu.out).at(0));
    ASSERT_TRUE(j.contains("ChemicalAsGiven"));
    const auto& used = j["Chemical"];
    const auto& given = j["ChemicalAsGiven"];
    EXPECT_EQ(used["DataTempC"], 12.0);
    EXPECT_EQ(given["DataTempC"], 25.0);
    EXPECT_LT(used["VapPress"].get<double>(), given["VapPress"].get<double>());
    // Q10 from 25 to 12 °C: water, soil and sediment half-lives × 2^1.3.
    for (int c = 1; c < 4; ++c) {
        EXPECT_NEAR(used["HalfLifeH"][c].get<double>() / given["HalfLifeH"][c].get<double>(), 2.462289, 2E-6) << c;
    }

    // REACH: × exp(0.08 × 13) in water, soil and sediment; air unchanged.
    std::string reach = ReadAll(QUARN_EU_ENVIRONMENT_CSV);
    reach.replace(reach.find("EU regional (SimpleBox 4)"), 25, "EU REACH");
    reach += "HalfLifeTemperatureRule,REACH\n";
    const RunResult r = Run("--chemical Benzene --environment-file '" + Write("reach.csv", reach).string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto k = nlohmann::json::parse(Lines(r.out).at(0));
    EXPECT_EQ(k["Chemical"]["HalfLifeH"][0], k["ChemicalAsGiven"]["HalfLifeH"][0]);
    EXPECT_NEAR(k["Chemical"]["HalfLifeH"][1].get<double>() / k["ChemicalAsGiven"]["HalfLifeH"][1].get<double>(),
                2.829217, 2E-6);

    // No temperature, or the chemical's own: no second record, today's line.
    const RunResult standard = Run("--chemical Benzene");
    EXPECT_FALSE(nlohmann::json::parse(Lines(standard.out).at(0)).contains("ChemicalAsGiven"));
    const RunResult at25 = Run("--chemical Benzene --environment-file '" +
                               Write("t25.csv", "Parameter,Value\nEnvName,Warm\nTemperature_C,25\n").string() + "'");
    ASSERT_EQ(at25.status, 0) << at25.err;
    const auto w = nlohmann::json::parse(Lines(at25.out).at(0));
    EXPECT_FALSE(w.contains("ChemicalAsGiven"));
    EXPECT_EQ(w["Chemical"], nlohmann::json::parse(Lines(standard.out).at(0))["Chemical"]);

    const RunResult csvEu = Run("--format csv --chemical Benzene --environment 'EU regional (SimpleBox 4)'");
    const RunResult csvStd = Run("--format csv --chemical Benzene --environment 'QUARN Standard'");
    EXPECT_EQ(Lines(csvEu.out).at(0), Lines(csvStd.out).at(0));
}

// The results file of a row computed at the environment's temperature says so
// in one line under the data temperature; the same row in the Standard has
// no such line.
TEST_F(BatchEnvironments, ResultsFileSaysAtWhichTemperature) {
    const fs::path results = dir / "results";
    const RunResult r =
        Run("--format csv --chemical Benzene --environment 'QUARN Standard' --environment "
            "'EU regional (SimpleBox 4)' --results-dir '" +
            results.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string note =
        "Data Temperature, 12 ,\xB0"
        "C\r\nProperties at 12 \xB0"
        "C (data at 25 \xB0"
        "C)\r\n\r\n";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(results)) {
        ++files;
        const std::string name = entry.path().filename().string();
        const std::string text = ReadAll(entry.path());
        if (name.find("EU regional") != std::string::npos) {
            EXPECT_NE(text.find(note), std::string::npos) << name;
        } else {
            EXPECT_NE(text.find("Data Temperature, 25 ,\xB0"
                                "C\r\n\r\n"),
                      std::string::npos)
                << name;
            EXPECT_EQ(text.find("Properties at"), std::string::npos) << name;
        }
    }
    EXPECT_EQ(files, 2);
}

}  // namespace
