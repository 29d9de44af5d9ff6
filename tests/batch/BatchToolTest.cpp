// quarn-batch as a user runs it: files in, lines out, exit status.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

class BatchTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quarn-batch-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Standard output goes to a file unless `redirect` sends it elsewhere
    // ("> /dev/full", ">&-").
    RunResult Run(const std::string& args, const std::string& redirect = "") {
        return Shell(std::string("'") + QUARN_BATCH + "' " + args, redirect);
    }

    // Runs a shell command line, as Run runs the tool.
    RunResult Shell(const std::string& line, const std::string& redirect = "") {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        fs::remove(out);
        const std::string cmd =
            line + " " + (redirect.empty() ? "> '" + out.string() + "'" : redirect) + " 2> '" + err.string() + "'";
        RunResult r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    // A chemical database holding `csv`'s rows, made by quarn-dbinit.
    fs::path Database(const std::string& csv) {
        const fs::path in = Write("db.csv", csv);
        const fs::path db = dir / "chemicals.mdb";
        const std::string cmd = "'" + std::string(QUARN_DBINIT) + "' '" + in.string() + "' '" + db.string() + "'";
        EXPECT_EQ(std::system((cmd + " > /dev/null").c_str()), 0);
        return db;
    }

    fs::path dir;
};

// Runs SQL on a database file, as some other tool would write it.
void ExecSql(const fs::path& db, const std::vector<std::string>& statements) {
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase("QSQLITE", "test");
        connection.setDatabaseName(QString::fromStdString(db.string()));
        ASSERT_TRUE(connection.open());
        for (const std::string& sql : statements) {
            QSqlQuery query(connection);
            EXPECT_TRUE(query.exec(QString::fromStdString(sql)))
                << sql << ": " << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase("test");
}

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
    // In the program wording of the rules: the value and what the rule asks.
    EXPECT_EQ(err[0], "row 2 (\"Bad, name\"): MolMass: 0 is zero; a molar mass must be above 0");
    EXPECT_EQ(err[1], "row 3 (\"Kow\"): LogKow: 12.5 is out of bounds; log Kow must lie between -3 and 12");
    EXPECT_EQ(err[2], "row 4 (\"HL\"): HL_h Water: empty; a half-life is needed");
    EXPECT_EQ(err[3].rfind("row 5 (\"Dry\"): LevelIIIResult.EquivFlow[1][0]: Computation Fault: ", 0), 0u) << err[3];

    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), 3u);  // header and the two good rows
    EXPECT_EQ(out[0].rfind("ChemName,ChemType,L1_Fugacity_Pa,", 0), 0u);
    EXPECT_EQ(out[1].rfind("\"Test, one\",1,", 0), 0u);
    EXPECT_EQ(out[2].rfind("Metal,2,", 0), 0u);
}

// Cells of a CSV line without quoted commas (the rows here have none).
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    return cells;
}

TEST_F(BatchTool, ScreeningAddsItsColumnsAndRecordAndChangesNothingElse) {
    const std::string benzene = "Benzene,1,78.11,25,1780,12700,2.13,5.5,,,,,,,,,,,,,170,170,550,1700\n";
    // Next to no capacity outside the air and next to no reaction: in the
    // closed system nothing leaves, and the balances cannot be solved.
    const std::string flat = "Flat,3,300,25,,,,,,,,,,,1E-30,1E-30,1E-30,1E-30,1E-30,1E-30,3E+38,3E+38,3E+38,3E+38\n";
    const fs::path in = Write("in.csv", kHeader + benzene + flat + kType2 + kType3);
    const std::string names[] = {"Pov_Air_d",  "Pov_Water_d",  "Pov_Soil_d", "Pov_d",
                                 "CTD_Air_km", "CTD_Water_km", "CTD_km",     "ExportAir_percent"};

    const RunResult plain = Run("--input '" + in.string() + "' --format csv");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const RunResult csv = Run("--input '" + in.string() + "' --format csv --screening");
    EXPECT_EQ(csv.status, 1);
    const auto err = Lines(csv.err);
    ASSERT_EQ(err.size(), 1u) << csv.err;
    EXPECT_EQ(err[0].rfind("row 2 (\"Flat\"): Screening: Computation Fault: The persistence and travel distance could "
                           "not be computed: ",
                           0),
              0u)
        << err[0];

    // The same lines, less the failed row, with eight columns more.
    const auto before = Lines(plain.out);
    const auto after = Lines(csv.out);
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(after.size(), 4u);
    std::string header = before[0];
    for (const std::string& name : names) header += "," + name;
    EXPECT_EQ(after[0], header);
    const std::size_t kept[] = {1, 3, 4};
    std::vector<std::vector<double>> values;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& line = after[i + 1];
        EXPECT_EQ(line.substr(0, before[kept[i]].size() + 1), before[kept[i]] + ",");
        const auto cells = Cells(line);
        ASSERT_EQ(cells.size(), Cells(before[kept[i]]).size() + 8);
        std::vector<double> row;
        for (std::size_t c = cells.size() - 8; c < cells.size(); ++c) {
            // The shortest text that reads back as the same double.
            const double v = std::strtod(cells[c].c_str(), nullptr);
            char shortest[32];
            EXPECT_EQ(cells[c], std::string(shortest, std::to_chars(shortest, shortest + 32, v).ptr));
            row.push_back(v);
        }
        values.push_back(row);
    }
    // Benzene: by hand from the model's D values (see the screening tests),
    // to four digits.
    const double hand[] = {10.23008, 10.24526, 12.17076, 12.17076, 3519.411, 11.14763, 3519.411, 70.95893};
    for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(values[0][k], hand[k], 5E-5 * hand[k]) << names[k];

    // JSON lines: a last record "Screening", the same keys in the same order
    // and the same doubles; without it, the line of a run without the flag.
    const RunResult plainJson = Run("--input '" + in.string() + "'");
    const RunResult json = Run("--input '" + in.string() + "' --screening");
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, csv.err);
    const auto plainLines = Lines(plainJson.out);
    const auto lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = lines[i].find(",\"Screening\":{");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(lines[i].substr(0, at) + "}", plainLines[kept[i] - 1]);
        const auto j = nlohmann::ordered_json::parse(lines[i]);
        std::size_t k = 0;
        for (const auto& [key, value] : j["Screening"].items()) {
            ASSERT_LT(k, 8u);
            EXPECT_EQ(key, names[k]);
            EXPECT_EQ(value.get<double>(), values[i][k]) << key;
            ++k;
        }
        EXPECT_EQ(k, 8u);
    }
}

// The uncertainty's columns come after every other, four per output, and
// its two JSON records after every other record; the rest stays as it was.
TEST_F(BatchTool, UncertaintyAddsItsColumnsAndRecords) {
    const std::string benzene = "Benzene,1,78.11,25,1780,12700,2.13,5.5,,,,,,,,,,,,,170,170,550,1700\n";
    const fs::path in = Write("in.csv", kHeader + benzene + kType2 + kType3);
    const std::string outputs[] = {"L3_Amount_Air_kg",
                                   "L3_Amount_Water_kg",
                                   "L3_Amount_Soil_kg",
                                   "L3_Amount_Sediment_kg",
                                   "L3_TotalAmount_kg",
                                   "L3_Conc_Air_ng_m3",
                                   "L3_Conc_Water_ng_L",
                                   "L3_Conc_Soil_ng_g",
                                   "L3_Conc_Sediment_ng_g",
                                   "L3_Fugacity_Air_Pa",
                                   "L3_Fugacity_Water_Pa",
                                   "L3_Fugacity_Soil_Pa",
                                   "L3_Fugacity_Sediment_Pa",
                                   "L3_ResTimeOverall_h",
                                   "L3_ResTimeReaction_h",
                                   "Pov_d",
                                   "CTD_km"};
    const RunResult plain = Run("--input '" + in.string() + "' --format csv --screening");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const RunResult csv = Run("--input '" + in.string() + "' --format csv --screening --uncertainty 2000");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto before = Lines(plain.out);
    const auto after = Lines(csv.out);
    ASSERT_EQ(after.size(), 4u);
    std::string header = before[0];
    for (const std::string& y : outputs) header += "," + y + "_P2.5," + y + "_P50," + y + "_P97.5," + y + "_Cf";
    header += ",Uncertainty_Used,Uncertainty_Faulted,Uncertainty_Redrawn";
    EXPECT_EQ(after[0], header);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(after[i].substr(0, before[i].size() + 1), before[i] + ",");
        const auto cells = Cells(after[i]);
        ASSERT_EQ(cells.size(), Cells(before[i]).size() + 17 * 4 + 3);
        // The counts: every sample used or left out.
        EXPECT_EQ(std::stol(cells[cells.size() - 3]) + std::stol(cells[cells.size() - 2]), 2000);
        EXPECT_GE(std::stol(cells[cells.size() - 1]), 0);
        for (std::size_t c = cells.size() - 3 - 17 * 4; c < cells.size() - 3; c += 4) {
            const double p2 = std::stod(cells[c]), p50 = std::stod(cells[c + 1]), p97 = std::stod(cells[c + 2]);
            EXPECT_LE(p2, p50);
            EXPECT_LE(p50, p97);
            // Half-lives and properties vary by default, by a factor of 3.
            if (p2 > 0) {
                EXPECT_NEAR(std::stod(cells[c + 3]), std::sqrt(p97 / p2), 1E-9 * std::sqrt(p97 / p2));
            }
        }
    }

    const RunResult plainJson = Run("--input '" + in.string() + "' --screening");
    const RunResult json = Run("--input '" + in.string() + "' --screening --uncertainty 2000");
    ASSERT_EQ(json.status, 0) << json.err;
    const auto plainLines = Lines(plainJson.out);
    const auto lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = lines[i].find(",\"Uncertainty\":{");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(lines[i].substr(0, at) + "}", plainLines[i]);
        const auto j = nlohmann::ordered_json::parse(lines[i]);
        const auto& u = j["Uncertainty"];
        EXPECT_EQ(u["Samples"], 2000);
        EXPECT_EQ(u["Used"].get<long>() + u["Faulted"].get<long>(), 2000);
        ASSERT_EQ(u["Outputs"].size(), 17u);
        std::size_t k = 0;
        for (const auto& [name, stats] : u["Outputs"].items()) {
            EXPECT_EQ(name, outputs[k++]);
            for (const char* stat : {"Value", "Mean", "P2.5", "P5", "P50", "P95", "P97.5", "Cf", "CfAnalytic"}) {
                EXPECT_TRUE(stats.contains(stat)) << name << " " << stat;
            }
        }
        // The CSV's P50 of the total amount is the record's.
        const auto cells = Cells(Lines(csv.out)[i + 1]);
        EXPECT_EQ(std::stod(cells[cells.size() - 3 - 17 * 4 + 4 * 4 + 1]),
                  u["Outputs"]["L3_TotalAmount_kg"]["P50"].get<double>());
        const auto& sens = j["Sensitivity"];
        EXPECT_EQ(sens["Redrawn"], u["Redrawn"]);
        EXPECT_EQ(sens["Faulted"], u["Faulted"]);
        const auto& amount = sens["Outputs"]["L3_TotalAmount_kg"];
        ASSERT_EQ(amount["S"].size(), u["Inputs"].size());
        double shares = 0;
        for (const auto& [input, share] : amount["Share"].items()) shares += share.get<double>();
        EXPECT_NEAR(shares, 1, 1E-12);
        // Emissions stay fixed by default: no share of the variance.
        EXPECT_EQ(amount["Share"]["Emission Air"].get<double>(), 0);
    }
}

// Each chemical's random numbers come from the seed and its name alone: the
// same bytes again, whatever the rows before it or its place; another seed or
// another name, other numbers.
TEST_F(BatchTool, UncertaintyIsReproducibleChemicalByChemical) {
    const std::string benzene = "Benzene,1,78.11,25,1780,12700,2.13,5.5,,,,,,,,,,,,,170,170,550,1700\n";
    const fs::path one = Write("one.csv", kHeader + kType2 + benzene);
    const fs::path other = Write("other.csv", kHeader + kType3 + benzene);
    const fs::path alone = Write("alone.csv", kHeader + benzene);
    auto benzeneLine = [&](const fs::path& in, const std::string& more) {
        const RunResult r = Run("--input '" + in.string() + "' --format csv --uncertainty 3000 " + more);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto lines = Lines(r.out);
        return lines.empty() ? std::string() : lines.back();
    };
    const std::string first = benzeneLine(one, "--seed 7");
    EXPECT_EQ(first.rfind("Benzene,", 0), 0u);
    EXPECT_EQ(benzeneLine(one, "--seed 7"), first);
    EXPECT_EQ(benzeneLine(other, "--seed 7"), first);
    EXPECT_NE(benzeneLine(one, "--seed 8"), first);
    EXPECT_EQ(benzeneLine(alone, "--seed 7"), first);  // row 1 as well as row 2
    // The same chemical under another name draws other numbers.
    const std::string renamed = "Benzol" + benzene.substr(7);
    const std::string other7 = benzeneLine(Write("renamed.csv", kHeader + renamed), "--seed 7");
    EXPECT_NE(other7.substr(other7.find(',')), first.substr(first.find(',')));
    // --db --chemical gives the chemical the numbers of the whole run.
    const fs::path db = Database(kHeader + kType2 + benzene);
    const RunResult whole = Run("--db '" + db.string() + "' --format csv --uncertainty 3000 --seed 7");
    const RunResult single =
        Run("--db '" + db.string() + "' --chemical benzene --format csv --uncertainty 3000 --seed 7");
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(Lines(single.out).back(), Lines(whole.out).back());
    EXPECT_EQ(Lines(single.out).back(), first);
}

// Every factor 1: nothing varies, and every percentile is the value itself.
// Names are read in any letter case.
TEST_F(BatchTool, UncertaintyFactorsReachTheInputs) {
    const std::string benzene = "Benzene,1,78.11,25,1780,12700,2.13,5.5,,,,,,,,,,,,,170,170,550,1700\n";
    const fs::path in = Write("in.csv", kHeader + benzene);
    const RunResult r = Run("--input '" + in.string() +
                            "' --format csv --uncertainty 50 --cf watsol_g=1 --cf VAPPRESS=1 --cf LogKow=1 "
                            "--cf 'HL_h Air=1' --cf 'HL_h Water=1' --cf 'HL_h Soil=1' --cf 'hl_h sed=1'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    const auto header = Cells(lines[0]);
    const auto cells = Cells(lines[1]);
    const auto column = [&](const std::string& name) {
        const auto it = std::find(header.begin(), header.end(), name);
        EXPECT_NE(it, header.end()) << name;
        return it == header.end() ? std::string() : cells[static_cast<std::size_t>(it - header.begin())];
    };
    // The amount is a float, its percentiles the same float as doubles.
    const float value = std::stof(column("L3_Amount_Water_kg"));
    EXPECT_EQ(static_cast<float>(std::stod(column("L3_Amount_Water_kg_P2.5"))), value);
    EXPECT_EQ(static_cast<float>(std::stod(column("L3_Amount_Water_kg_P97.5"))), value);
    EXPECT_EQ(std::stod(column("L3_Amount_Water_kg_Cf")), 1);
}

TEST_F(BatchTool, UncertaintyUsageErrors) {
    const fs::path good = Write("in.csv", kHeader + kType2);
    const std::string input = "--input '" + good.string() + "' ";
    struct Case {
        std::string args;
        std::string mentions;
    } cases[] = {
        {"--uncertainty 0", "--uncertainty"},
        {"--uncertainty 10000001", "--uncertainty"},
        {"--uncertainty many", "--uncertainty"},
        {"--uncertainty 10 --cf Foo=2", "no input is named \"Foo\""},
        {"--uncertainty 10 --cf WatSol_g=0.5", "from 1 to 100"},
        {"--uncertainty 10 --cf 'HL_h Air=x'", "from 1 to 100"},
        {"--uncertainty 10 --cf 'HL_h Air=1e308'", "from 1 to 100"},
        {"--uncertainty 10 --cf 'HL_h Air=2' --cf 'hl_h air=3'", "given twice"},
        {"--uncertainty 10 --cf WatSol_g=2 --cf ' WATSOL_G =2'", "given twice"},
        {"--uncertainty 1.5", "--uncertainty"},
        {"--uncertainty 0x10", "--uncertainty"},
        {"--uncertainty 10 --seed 0x10", "--seed"},
        {"--uncertainty 10 --seed 1.5", "--seed"},
        {"--uncertainty 10 --cf WatSol_g", "NAME=F"},
        {"--uncertainty 10 --seed -1", "--seed"},
        {"--uncertainty 10 --seed 18446744073709551616", "--seed"},
        {"--seed 3", "--seed"},
        {"--cf WatSol_g=2", "--cf"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(input + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

// The characteristic times: four columns of the total after the screening
// ones, a JSON record with the total's and each compartment's, and nothing
// else changed. A compartment that receives no chemical has no times (null):
// here the air, when an involatile metal is emitted into water alone.
TEST_F(BatchTool, TimeCourseAddsTheCharacteristicTimes) {
    const char* names[] = {"Rise50_h", "Rise95_h", "Clear50_h", "Clear95_h"};
    const fs::path in = Write("in.csv", kHeader + kType1 + kType2 + kType3);
    const RunResult plain = Run("--input '" + in.string() + "' --format csv --screening");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const RunResult csv = Run("--input '" + in.string() + "' --format csv --screening --time-course");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto before = Lines(plain.out);
    const auto after = Lines(csv.out);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], before[0] + ",Rise50_h,Rise95_h,Clear50_h,Clear95_h");
    std::vector<std::array<double, 4>> total;
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(after[i].substr(0, before[i].size() + 1), before[i] + ",");
        const auto cells = Cells(after[i].substr(before[i].size() + 1));
        ASSERT_EQ(cells.size(), 4u) << after[i];
        std::array<double, 4> t{};
        for (std::size_t k = 0; k < 4; ++k) t[k] = std::strtod(cells[k].c_str(), nullptr);
        // Rise to 50 % and 95 % from empty, then further; the clearance
        // from steady state mirrors the rise.
        EXPECT_GT(t[0], 0);
        EXPECT_GT(t[1], t[0]);
        EXPECT_EQ(t[2], t[0]);
        EXPECT_EQ(t[3], t[1]);
        total.push_back(t);
    }

    const RunResult plainJson = Run("--input '" + in.string() + "'");
    const RunResult json = Run("--input '" + in.string() + "' --time-course");
    ASSERT_EQ(json.status, 0) << json.err;
    const auto plainLines = Lines(plainJson.out);
    const auto lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = lines[i].find(",\"TimeCourse\":{");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(lines[i].substr(0, at) + "}", plainLines[i]);
        const auto j = nlohmann::ordered_json::parse(lines[i])["TimeCourse"];
        std::vector<std::string> keys;
        for (const auto& [key, value] : j.items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"Rise50_h", "Rise95_h", "Clear50_h", "Clear95_h", "Air", "Water",
                                                  "Soil", "Sediment"}));
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(j[names[k]].get<double>(), total[i][k]) << names[k];
        for (const char* c : {"Air", "Water", "Soil", "Sediment"}) {
            for (const char* name : names) EXPECT_GT(j[c][name].get<double>(), 0) << c << " " << name;
        }
    }

    const RunResult water = Run("--input '" + in.string() + "' --emissions 0,1000,0,0 --time-course");
    ASSERT_EQ(water.status, 0) << water.err;
    const auto metal = nlohmann::json::parse(Lines(water.out)[1])["TimeCourse"];
    for (const char* name : names) {
        EXPECT_TRUE(metal["Air"][name].is_null()) << name;
        EXPECT_GT(metal["Water"][name].get<double>(), 0) << name;
        EXPECT_GT(metal[name].get<double>(), 0) << name;
    }
}

TEST_F(BatchTool, UsageErrors) {
    const fs::path good = Write("in.csv", kHeader + kType1);
    const fs::path noHalfLife = Write("short.csv", "ChemName,ChemType,MolMass\nA,1,100\n");
    struct Case {
        std::string args;
        std::string mentions;
    } cases[] = {
        {"--input '" + (dir / "missing.csv").string() + "'", "cannot read"},
        {"--input '" + dir.string() + "'",
         "quarn-batch: \"" + dir.string() + "\" is a directory; --input needs a CSV file"},
        {"--input '" + noHalfLife.string() + "'", "\"HL_h Air\""},
        {"--input '" + good.string() + "' --format xml", "--format"},
        {"--input '" + good.string() + "' --emissions 0,0,0,0", "the emissions add up to 0"},
        {"--input '" + good.string() + "' --emissions 1,2,3", "four values"},
        {"--input '" + good.string() + "' --emissions 1,-2,3,4",
         "quarn-batch: --emissions: emission into water: -2 is negative; an emission rate must not be negative"},
        {"--input '" + good.string() + "' --emissions '1,2,3,inf'", "inf is not a finite number"},
        {"--input '" + good.string() + "' --db", "exclude each other"},
        {"--input '" + good.string() + "' --chemical X", "quarn-batch: --chemical needs --db"},
        {"--input '" + good.string() + "' --id-column CAS",
         "quarn-batch: " + good.string() + ": the header row has no column \"CAS\""},
        {"--db --id-column CAS", "--id-column needs --input"},
        {"--input - < /dev/null", "quarn-batch: standard input: the input is empty"},
        {"--input - <&-", "quarn-batch: cannot read standard input: "},
        {"--bogus", "quarn-batch: The following argument was not expected: --bogus"},
        {"--input", "quarn-batch: --input needs a value (FILE|-) (see quarn-batch --help)"},
        {"--input '" + good.string() + "' --uncertainty", "quarn-batch: --uncertainty needs a value (N)"},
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

std::string TypeMessage(const std::string& type) {
    return type.empty() ? "ChemType: empty; a chemical type (1, 2 or 3) is needed"
                        : "ChemType: \"" + type + "\" is not a chemical type; it must be 1, 2 or 3";
}

TEST_F(BatchTool, ChemicalTypeMustBeExactlyOneTwoOrThree) {
    // kType3's other cells under each type: only the type decides.
    const std::string rest = kType3.substr(kType3.find(",3,") + 2);
    const std::string refused[] = {"2.5", "1.4", "0.5", "3.5", "4", "0", "-1", "two", "", "3,0"};
    std::string csv = kHeader;
    for (const std::string& type : refused) csv += "\"type " + type + "\",\"" + type + "\"" + rest;
    csv += "type 3.0,3.0" + rest;  // the number 3, written otherwise
    const RunResult r = Run("--input '" + Write("in.csv", csv).string() + "' --format csv");
    EXPECT_EQ(r.status, 1);
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), std::size(refused)) << r.err;
    for (std::size_t i = 0; i < err.size(); ++i) {
        EXPECT_EQ(err[i],
                  "row " + std::to_string(i + 1) + " (\"type " + refused[i] + "\"): " + TypeMessage(refused[i]));
    }
    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].rfind("type 3.0,3,", 0), 0u);

    // The same rule for a database row: a stored 2.5 is not rounded to 3.
    const fs::path db = Database(kHeader + "Half,2.5" + rest);
    const RunResult fromDb = Run("--db '" + db.string() + "'");
    EXPECT_EQ(fromDb.status, 1);
    EXPECT_EQ(fromDb.err, "row 1 (\"Half\"): " + TypeMessage("2.5") + "\n");
    EXPECT_EQ(fromDb.out, "");
}

TEST_F(BatchTool, OutputThatCannotBeWrittenIsAFailure) {
    const fs::path one = Write("one.csv", kHeader + kType1);
    const std::string zeroMass = "Bad,1,0,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";
    const fs::path oneBad = Write("bad.csv", kHeader + kType1 + zeroMass);
    const std::string full = "quarn-batch: the results could not be written to standard output: ";
    struct Case {
        std::string args;
        std::string redirect;
        std::string err;  // the last line of standard error starts with it
    } cases[] = {
        // Held in the buffer until the final flush.
        {"--input '" + one.string() + "'", "> /dev/full", full},
        // Many times the buffer: a write fails before the flush.
        {std::string("--input '") + QUARN_SHIPPED_CSV + "'", "> /dev/full", full},
        {"--db --format csv", "> /dev/full", full},
        // A failed row does not hide the lost results.
        {"--input '" + oneBad.string() + "'", "> /dev/full", full},
        {"--input '" + one.string() + "'", ">&-",
         "quarn-batch: standard output is closed; the results cannot be written"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args, c.redirect);
        EXPECT_EQ(r.status, 2) << c.args << " " << c.redirect;
        const auto err = Lines(r.err);
        ASSERT_FALSE(err.empty()) << c.args;
        EXPECT_EQ(err.back().rfind(c.err, 0), 0u) << c.args << " " << c.redirect << "\n" << r.err;
    }
}

TEST_F(BatchTool, RowWhoseCellCountDiffersFromTheHeaderIsRefused) {
    const std::string thousands = "Thousands,1,1,700,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";  // molar mass 1,700
    const std::string decimalComma = "Comma,1,100,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192,5\n";
    const std::string shortRow = "Short,1,100,25,10,1,3,0,,,,,,,,,,,,,24,48,96\n";
    const std::string single = "Alone\n";
    const fs::path in = Write("in.csv", kHeader + thousands + kType1 + decimalComma + shortRow + single + kType2);
    const RunResult r = Run("--input '" + in.string() + "' --format csv");
    EXPECT_EQ(r.status, 1);
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), 4u) << r.err;
    EXPECT_EQ(err[0], "row 1 (\"Thousands\"): the row has 25 cells where the header has 24");
    EXPECT_EQ(err[1], "row 3 (\"Comma\"): the row has 25 cells where the header has 24");
    EXPECT_EQ(err[2], "row 4 (\"Short\"): the row has 23 cells where the header has 24");
    EXPECT_EQ(err[3], "row 5 (\"Alone\"): the row has 1 cell where the header has 24");
    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].rfind("\"Test, one\",1,", 0), 0u);
    EXPECT_EQ(out[2].rfind("Metal,2,", 0), 0u);
}

TEST_F(BatchTool, HeaderNamingAColumnTwiceIsAUsageError) {
    struct Case {
        std::string header;
        std::string message;
    } cases[] = {
        {kHeader.substr(0, kHeader.size() - 1) + ",MolMass\n",
         "the header row names the column \"MolMass\" twice (cells 3 and 25)"},
        // Matched as columns are: without regard to letter case.
        {"hl_h sed," + kHeader, "the header row names the column \"HL_h Sed\" twice (cells 1 and 25)"},
    };
    for (const Case& c : cases) {
        const fs::path in = Write("in.csv", c.header + "A" + kType1.substr(kType1.find(",1,")));
        const RunResult r = Run("--input '" + in.string() + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "quarn-batch: " + in.string() + ": " + c.message + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(BatchTool, DatabaseCellHoldingTextIsNotANumber) {
    const fs::path db = Database(kHeader + kType1 + kType2 + kType3);
    ExecSql(db, {"UPDATE Chemicals SET MolMass = 'n/a' WHERE ChemName = 'Test, one'",
                 "UPDATE Chemicals SET \"K_Soil_Water (L/kg)\" = '1,5' WHERE ChemName = 'Metal'",
                 // A blank text is an empty cell, as on the screens.
                 "UPDATE Chemicals SET \"HL_h Sed\" = '  ' WHERE ChemName = 'Gas'"});
    const RunResult r = Run("--db '" + db.string() + "'");
    EXPECT_EQ(r.status, 1);
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), 3u) << r.err;
    EXPECT_EQ(err[0], "row 1 (\"Test, one\"): MolMass: \"n/a\" is not a number");
    EXPECT_EQ(err[1], "row 2 (\"Metal\"): K_Soil_Water (L/kg): \"1,5\" is not a number (a decimal comma?)");
    EXPECT_EQ(err[2], "row 3 (\"Gas\"): HL_h Sed: empty; a half-life is needed");
}

TEST_F(BatchTool, RowMessageIsOneLineWhateverTheName) {
    const std::string tail = ",1,0,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";  // zero molar mass
    const fs::path in =
        Write("in.csv", kHeader + "\"Two\nlines\"" + tail + "\"Say \"\"hi\"\"\"" + tail + "\"back\\slash\r\n\"" + tail);
    const RunResult r = Run("--input '" + in.string() + "'");
    EXPECT_EQ(r.status, 1);
    const std::string zero = "): MolMass: 0 is zero; a molar mass must be above 0";
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), 3u) << r.err;
    EXPECT_EQ(err[0], "row 1 (\"Two\\nlines\"" + zero);
    EXPECT_EQ(err[1], "row 2 (\"Say \\\"hi\\\"\"" + zero);
    EXPECT_EQ(err[2], "row 3 (\"back\\\\slash\\r\\n\"" + zero);
}

TEST_F(BatchTool, DatabaseLackingAColumnIsNamed) {
    const fs::path db = Database(kHeader + kType1);
    ExecSql(db, {"ALTER TABLE Chemicals DROP COLUMN \"HL_h Sed\""});
    const RunResult r = Run("--db '" + db.string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quarn-batch: The file " + db.string() +
                         " is not a chemical database (its table \"Chemicals\" lacks the column \"HL_h Sed\").\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace

// The SQL driver is a plugin, found through the application object.
// The names in a folder, sorted.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Line n (from 1) of a file with CR LF line ends.
std::string FileLine(const std::string& text, int n) {
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) {
        at = text.find("\r\n", at);
        if (at == std::string::npos) return "<none>";
        at += 2;
    }
    const std::size_t end = text.find("\r\n", at);
    return end == std::string::npos ? "<none>" : text.substr(at, end - at);
}

TEST_F(BatchTool, ResultsDirHoldsOneFilePerComputedChemical) {
    const std::string zeroMass = "Bad,1,0,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";
    const std::string oddName =
        "\"a/b\\c:d*e?f\"\"g<h>i|j\",3,300,25,,,,,,,,,,,0.5,2000,3000,5000,1000,1000000,100,1000,1000,10000\n";
    const fs::path in = Write("in.csv", kHeader + kType1 + zeroMass + kType2 + oddName);
    const fs::path out = dir / "made" / "here";  // made when missing
    const RunResult r = Run("--input '" + in.string() + "' --results-dir '" + out.string() +
                            "' --sim-id 'Screen 4' --comments 'first pass, cold'");
    EXPECT_EQ(r.status, 1) << r.err;  // the bad row
    EXPECT_EQ(Lines(r.out).size(), 3u);
    const std::vector<std::string> want = {"0001-Test, one.csv", "0003-Metal.csv", "0004-a_b_c_d_e_f_g_h_i_j.csv"};
    ASSERT_EQ(FilesIn(out), want);

    const std::string one = ReadAll(out / want[0]);
    EXPECT_EQ(one.rfind("QUARN\r\nVersion 2.02\r\nReleased May 2003\r\n\r\n", 0), 0u);
    EXPECT_EQ(FileLine(one, 5), "CHEMICAL NAME:,\"   Test, one\"");
    EXPECT_EQ(FileLine(one, 7), "Simulation ID:,  Screen 4");
    EXPECT_EQ(FileLine(one, 9), "\"Additional Description/Comments:  first pass, cold\"");
    EXPECT_EQ(FileLine(one, 12), "Chemical Type,1");
    EXPECT_EQ(FileLine(one, 14), "Molecular Mass, 100 ,g/mol");
    EXPECT_NE(one.find("\r\nLog Kow, 3 \r\n"), std::string::npos);
    EXPECT_NE(one.find("\r\nAerosol-Water,-,-\r\n"), std::string::npos);
    // The default emissions: 1000 kg/h into air, water and soil, 3000 kg/h or
    // 30000 mol/h at 100 g/mol.
    EXPECT_NE(one.find("\r\nTotal, 30000 , 3000 \r\n"), std::string::npos);
    EXPECT_EQ(one.substr(one.size() - 4), "\r\n\r\n");

    // One time for the whole run, in every file.
    const std::string stamp = FileLine(one, 8);
    EXPECT_EQ(stamp.rfind("Date:,", 0), 0u);
    EXPECT_NE(stamp.find(",Time:,"), std::string::npos);
    EXPECT_EQ(FileLine(ReadAll(out / want[1]), 8), stamp);
    EXPECT_EQ(FileLine(ReadAll(out / want[2]), 5), "CHEMICAL NAME:,\"   a/b\\c:d*e?f\"\"g<h>i|j\"");
    EXPECT_EQ(FileLine(ReadAll(out / want[2]), 12), "Chemical Type,3");
}

// A file that cannot have its name is that row's failure: the run goes on.
// Any other failure to write one (here a file size limit, as a full disk
// fails a write) fails every file alike and stops the run.
TEST_F(BatchTool, ResultsFileThatCannotBeMadeIsARowError) {
    const fs::path in = Write("in.csv", kHeader + kType1 + kType2 + kType3);
    const fs::path out = dir / "results";
    fs::create_directories(out / "0002-Metal.csv");  // a folder where the file belongs
    RunResult r = Run("--input '" + in.string() + "' --results-dir '" + out.string() + "' --format csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "row 2 (\"Metal\"): the results file \"" + (out / "0002-Metal.csv").string() +
                         "\" could not be made: " + std::strerror(EISDIR) + "\n");
    EXPECT_EQ(Lines(r.out).size(), 4u);
    EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"0001-Test, one.csv", "0002-Metal.csv", "0003-Gas.csv"}));
    EXPECT_TRUE(fs::is_directory(out / "0002-Metal.csv"));

    const fs::path limited = dir / "limited";
    r = Shell("trap '' XFSZ; ulimit -f 4; exec '" + std::string(QUARN_BATCH) + "' --input '" + in.string() +
                  "' --results-dir '" + limited.string() + "' --format csv",
              "> /dev/null");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quarn-batch: the results file \"" + (limited / "0001-Test, one.csv").string() +
                         "\" could not be written: " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(FilesIn(limited), std::vector<std::string>{});  // no temporary file left either
}

// Under a name the run will use, a link planted in the folder is replaced,
// never followed: its target stays as it was and the folder holds the file.
TEST_F(BatchTool, ResultsDirNeverWritesThroughALink) {
    const fs::path in = Write("in.csv", kHeader + kType1 + kType2 + kType3);
    const fs::path out = dir / "results";
    fs::create_directories(out);
    const fs::path victim = Write("victim.txt", "VICTIM\n");
    const fs::path nowhere = dir / "nowhere.txt";
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    fs::create_symlink(victim, out / "0001-Test, one.csv");
    fs::create_symlink(nowhere, out / "0002-Metal.csv");
    fs::create_symlink(folder, out / "0003-Gas.csv");

    const RunResult r = Run("--input '" + in.string() + "' --results-dir '" + out.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadAll(victim), "VICTIM\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    EXPECT_TRUE(fs::is_empty(folder));
    const std::vector<std::string> names = {"0001-Test, one.csv", "0002-Metal.csv", "0003-Gas.csv"};
    ASSERT_EQ(FilesIn(out), names);
    const std::string chemicals[] = {"\"   Test, one\"", "   Metal", "   Gas"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / names[i]))) << names[i];
        EXPECT_EQ(FileLine(ReadAll(out / names[i]), 5), "CHEMICAL NAME:," + chemicals[i]);
    }
}

// A name is cut to 200 bytes as written on the disk, and bytes that are no
// UTF-8 are written '_', so that every row's file can be made.
TEST_F(BatchTool, ResultsFileNameIsCutInBytesOnTheDisk) {
    const std::string tail = kType2.substr(kType2.find(",2,"));
    const std::string cafe = "Caf\xC3\xA9";                     // 5 bytes, é two of them
    const std::string longUtf8 = std::string(196, 'a') + cafe;  // é would end at byte 202
    const std::string csv = kHeader + std::string(300, '\xFF') + tail + std::string(300, '\x80') + tail + longUtf8 +
                            tail + "Mixed\xE2\x82" + tail;
    const fs::path out = dir / "results";
    const RunResult r = Run("--input '" + Write("in.csv", csv).string() + "' --results-dir '" + out.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 4u);
    const std::vector<std::string> want = {"0001-" + std::string(200, '_') + ".csv",
                                           "0002-" + std::string(200, '_') + ".csv",
                                           "0003-" + std::string(196, 'a') + "Caf.csv", "0004-Mixed__.csv"};
    EXPECT_EQ(FilesIn(out), want);
}

// A line that never ends is no CSV text: the run stops after 64 MB of it,
// naming the line, instead of reading on for ever.
TEST_F(BatchTool, InputWithoutLineEndsStopsTheRun) {
    // `timeout`: without the limit these would never end.
    RunResult r = Shell(std::string("timeout 120 '") + QUARN_BATCH + "' --input /dev/zero");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "quarn-batch: /dev/zero: line 1 (the header row) has no line end within 64 MB (67108864 bytes); is the "
              "input a CSV file?\n");
    EXPECT_EQ(r.out, "");

    const fs::path in = Write("in.csv", kHeader + kType1);
    r = Shell("(cat '" + in.string() + "'; cat /dev/zero) | timeout 120 '" + QUARN_BATCH + "' --input - --format csv");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "quarn-batch: standard input: line 3 (row 2) has no line end within 64 MB (67108864 bytes); is the "
              "input a CSV file?\n");
    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), 2u);  // the row before it is computed and written
    EXPECT_EQ(out[1].rfind("\"Test, one\",1,", 0), 0u);
}

// A row piped in while more may follow is answered at once, not when a batch
// of rows is full or the input ends.
TEST_F(BatchTool, RowFromASlowPipeIsAnsweredAtOnce) {
    int toTool[2], fromTool[2];
    ASSERT_EQ(::pipe(toTool), 0);
    ASSERT_EQ(::pipe(fromTool), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(toTool[0], STDIN_FILENO);
        ::dup2(fromTool[1], STDOUT_FILENO);
        for (int fd : {toTool[0], toTool[1], fromTool[0], fromTool[1]}) ::close(fd);
        ::execl(QUARN_BATCH, QUARN_BATCH, "--input", "-", "--format", "csv", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toTool[0]);
    ::close(fromTool[1]);
    const std::string rows = kHeader + kType1;
    ASSERT_EQ(::write(toTool[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));

    // Read the header and the row's line, the input still open.
    std::string got;
    while (std::count(got.begin(), got.end(), '\n') < 2) {
        pollfd ready{fromTool[0], POLLIN, 0};
        if (::poll(&ready, 1, 60000) <= 0) break;  // not arrived within a minute: it is waiting for more
        char buf[4096];
        const ssize_t n = ::read(fromTool[0], buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    ::close(toTool[1]);
    std::string rest;
    for (char buf[4096];;) {
        const ssize_t n = ::read(fromTool[0], buf, sizeof buf);
        if (n <= 0) break;
        rest.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fromTool[0]);
    int raw = 0;
    ::waitpid(child, &raw, 0);

    const auto lines = Lines(got);
    ASSERT_EQ(lines.size(), 2u) << got;
    EXPECT_EQ(lines[1].rfind("\"Test, one\",1,", 0), 0u);
    EXPECT_EQ(rest, "");
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
}

TEST_F(BatchTool, ResultsDirUsageErrors) {
    const fs::path in = Write("in.csv", kHeader + kType1);
    const fs::path blocker = Write("blocker", "a file, not a folder");
    struct Case {
        std::string args;
        std::string err;
    } cases[] = {
        {"--input '" + in.string() + "' --results-dir '" + blocker.string() + "'",
         "cannot make the results folder \"" + blocker.string() + "\""},
        {"--input '" + in.string() + "' --sim-id X", "quarn-batch: --sim-id needs --results-dir"},
        {"--input '" + in.string() + "' --comments X", "quarn-batch: --comments needs --results-dir"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
}

// Rows are computed in batches on every core; results and row messages keep
// the input order, from a file, a redirected standard input and a pipe alike.
TEST_F(BatchTool, ManyRowsKeepTheirOrderWhereverTheyComeFrom) {
    const int n = 3000;
    std::string csv = kHeader;
    for (int i = 1; i <= n; ++i) {
        // Every seventh row has molar mass 0 and fails its checks.
        csv += "C" + std::to_string(i) + (i % 7 == 0 ? ",1,0," : ",1,100,") + "25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";
    }
    const fs::path in = Write("many.csv", csv);
    const RunResult fromFile = Run("--input '" + in.string() + "' --format csv");
    EXPECT_EQ(fromFile.status, 1);
    const auto out = Lines(fromFile.out);
    const auto err = Lines(fromFile.err);
    ASSERT_EQ(out.size(), 1u + n - n / 7);
    ASSERT_EQ(err.size(), static_cast<std::size_t>(n / 7));
    std::size_t o = 1, e = 0;
    for (int i = 1; i <= n; ++i) {
        const std::string name = "C" + std::to_string(i);
        if (i % 7 == 0) {
            EXPECT_EQ(err[e++].rfind("row " + std::to_string(i) + " (\"" + name + "\"): MolMass: ", 0), 0u) << i;
        } else {
            EXPECT_EQ(out[o++].rfind(name + ",1,", 0), 0u) << i;
        }
    }

    const RunResult redirected = Run("--input - --format csv < '" + in.string() + "'");
    EXPECT_EQ(redirected.status, 1);
    EXPECT_EQ(redirected.out, fromFile.out);
    EXPECT_EQ(redirected.err, fromFile.err);

    const fs::path piped = dir / "piped.txt";
    const int raw = std::system(("cat '" + in.string() + "' | '" + QUARN_BATCH + "' --input - --format csv > '" +
                                 piped.string() + "' 2> /dev/null")
                                    .c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(ReadAll(piped), fromFile.out);
}

// A row beyond 1 MB is refused, unread, and reading goes on at the row after
// it, also when the long cell is quoted and holds line ends and commas.
TEST_F(BatchTool, RowLongerThanOneMegabyteIsRefused) {
    const std::string big(1 << 20, 'x');
    const std::string half(600000, 'y');
    auto noted = [](std::string row, const std::string& note) {
        row.pop_back();
        return row + "," + note + "\n";
    };
    const std::string header = noted(kHeader, "Note");
    const std::string row = ",1,100,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";
    const fs::path in = Write("long.csv", header + noted(kType1, "short") + noted("Long" + row, big) +
                                              noted("Quoted" + row, "\"" + half + "\n,\"\"\r\n" + half + "\"") +
                                              noted(kType2, "fine") + noted("Last" + row, big));
    const RunResult r = Run("--input '" + in.string() + "' --format csv");
    EXPECT_EQ(r.status, 1);
    const std::string refused = "the row is longer than 1 MB (1048576 bytes); it is not read";
    EXPECT_EQ(r.err, "row 2 (\"Long\"): " + refused + "\nrow 3 (\"Quoted\"): " + refused +
                         "\nrow 5 (\"Last\"): " + refused + "\n");
    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].rfind("\"Test, one\",1,", 0), 0u);
    EXPECT_EQ(out[2].rfind("Metal,2,", 0), 0u);

    // A header that long names no columns worth reading.
    const RunResult longHeader = Run("--input '" + Write("header.csv", big + "x\n" + kType1).string() + "'");
    EXPECT_EQ(longHeader.status, 2);
    EXPECT_NE(longHeader.err.find("the header row is longer than 1 MB"), std::string::npos) << longHeader.err;
}

// A file of chemicals of one type need not carry the other types' columns; a
// row of a type whose columns are missing is refused, naming them.
TEST_F(BatchTool, ColumnsNoRowNeedsMayBeAbsent) {
    const std::string halfLives = "HL_h Air,HL_h Water,HL_h Soil,HL_h Sed\n";
    const fs::path type1Only =
        Write("type1.csv", "ChemName,ChemType,MolMass,DataTempC,WatSol_g,VapPress,LogKow,MeltPtC," + halfLives +
                               "\"Test, one\",1,100,25,10,1,3,0,24,48,96,192\n" +
                               "Metal,2,100,25,,,,,1E+11,1E+11,1E+11,1E+11\n");
    const fs::path type3Only =
        Write("type3.csv",
              "ChemName,ChemType,MolMass,DataTempC,K_Water_Air,K_Soil_Air,K_Sed_Air,K_SusSed_Air,K_Fish_Air,"
              "K_Aerosol_Air," +
                  halfLives + "Gas,3,300,25,0.5,2000,3000,5000,1000,1000000,100,1000,1000,10000\n");
    const RunResult full = Run("--input '" + Write("full.csv", kHeader + kType1 + kType3).string() + "'");
    ASSERT_EQ(full.status, 0) << full.err;
    const auto fullLines = Lines(full.out);
    ASSERT_EQ(fullLines.size(), 2u);

    const RunResult r1 = Run("--input '" + type1Only.string() + "'");
    EXPECT_EQ(r1.status, 1);
    EXPECT_EQ(r1.err,
              "row 2 (\"Metal\"): a chemical of type 2 needs the column(s) \"K_Air_Water\", \"K_Soil_Water (L/kg)\", "
              "\"K_Sed_Water (L/kg)\", \"K_SusSed_Water (L/kg)\", \"K_Fish_Water (L/kg)\", \"K_Aerosol_Water\", "
              "which the input lacks\n");
    EXPECT_EQ(Lines(r1.out), std::vector<std::string>{fullLines[0]});

    const RunResult r3 = Run("--input '" + type3Only.string() + "'");
    EXPECT_EQ(r3.status, 0) << r3.err;
    EXPECT_EQ(Lines(r3.out), std::vector<std::string>{fullLines[1]});
}

TEST_F(BatchTool, HelpShowsEveryOptionWithAnExampleAndVersionTheVersion) {
    const RunResult version = Run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("quarn-batch ") + QUARN_VERSION + "\n");

    const RunResult help = Run("--help");
    EXPECT_EQ(help.status, 0);
    // The usage line says that the chemicals must come from somewhere.
    EXPECT_EQ(help.out.rfind("Usage: quarn-batch (--input FILE|- | --db [PATH] [--chemical NAME]) [OPTIONS]\n", 0), 0u);
    for (const std::string& line : Lines(help.out)) {
        // 80 columns: count characters, not bytes.
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80) << line;
    }
    for (const char* tag : {":INT", "TEXT:", ":{", "S:S", "Excludes", "Needs"}) {
        EXPECT_EQ(help.out.find(tag), std::string::npos) << tag;
    }
}

// The options of --help, each at the start of a line: "  --name".
std::vector<std::string> HelpOptions(const std::string& help) {
    std::vector<std::string> options;
    for (const std::string& line : Lines(help)) {
        std::size_t at = line.rfind("  -h, ", 0) == 0 ? 6 : 2;
        if (line.compare(0, 2, "  ") != 0 || line.compare(at, 2, "--") != 0) continue;
        options.push_back(line.substr(at, line.find_first_of(" =", at) - at));
    }
    std::sort(options.begin(), options.end());
    return options;
}

// The manual page lists the very options --help shows (each as a tagged
// paragraph, .BI or .B \-\-name), and the sections a user looks for.
TEST_F(BatchTool, ManualPageAgreesWithHelp) {
    const RunResult help = Run("--help");
    const std::vector<std::string> fromHelp = HelpOptions(help.out);
    ASSERT_EQ(fromHelp.size(), 22u) << help.out;
    const std::string page = ReadAll(QUARN_BATCH_MANPAGE);
    std::vector<std::string> fromPage;
    const auto lines = Lines(page);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != ".TP") continue;
        std::string tag = lines[i + 1];
        const std::size_t at = tag.find("\\-\\-");
        if (at == std::string::npos) continue;
        std::string name = "--";
        for (std::size_t k = at + 4; k < tag.size() && tag[k] != ' ' && tag[k] != '"'; ++k) {
            if (tag[k] != '\\') name += tag[k];
        }
        fromPage.push_back(name);
    }
    std::sort(fromPage.begin(), fromPage.end());
    EXPECT_EQ(fromPage, fromHelp);
    for (const char* section : {".SH SEE ALSO", ".SH EXIT STATUS", "Emission_Air_kg_h", "standard input", "rows/s"}) {
        EXPECT_NE(page.find(section), std::string::npos) << section;
    }
}

// The progress line goes to a terminal only: a run of more than a second
// shows it there, and leaves nothing in a file.
TEST_F(BatchTool, ProgressOnlyOnATerminal) {
    if (std::system("command -v script > /dev/null") != 0) GTEST_SKIP() << "no script(1) to give a terminal";
    const fs::path in = Write("in.csv", kHeader + kType1);
    // Rows arrive over more than a second, even when the tool is slow to start (a sanitizer build).
    const std::string slow = "(cat '" + in.string() + "'; sleep 2.5; tail -n 1 '" + in.string() + "') | '" +
                             QUARN_BATCH + "' --input - --format csv > /dev/null";
    const fs::path typescript = dir / "typescript";
    ASSERT_EQ(std::system(("script -qec \"" + slow + "\" '" + typescript.string() + "' > /dev/null").c_str()), 0);
    const std::string shown = ReadAll(typescript);
    EXPECT_NE(shown.find("rows/s"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r\x1b[K"), std::string::npos) << "the line is erased at the end";

    const fs::path err = dir / "err.txt";
    ASSERT_EQ(std::system((slow + " 2> '" + err.string() + "'").c_str()), 0);
    EXPECT_EQ(ReadAll(err), "");
}

// Identifiers join the output back to the input: ids and the row number in
// front of every row, a refused row in its place with its message in Error,
// in CSV and in JSON; without the options the output is as before.
TEST_F(BatchTool, IdColumnsAndRowNumbersKeepEveryRowInPlace) {
    const std::string zeroMass = "\"Bad, name\",1,0,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192";
    const fs::path in =
        Write("in.csv", "CAS,Inventory ID," + kHeader.substr(0, kHeader.size() - 1) + ",Note\n" + "71-43-2,A1," +
                            kType1.substr(0, kType1.size() - 1) + ",x\n" + "\"00,0\",A2," + zeroMass + ",y\n" +
                            "7440-43-9,A3," + kType2.substr(0, kType2.size() - 1) + ",z\n" + "short,A4,Lost,1\n");
    const RunResult plain = Run("--input '" + in.string() + "' --format csv");
    EXPECT_EQ(plain.status, 1);
    const RunResult r = Run("--input '" + in.string() +
                            "' --format csv --row-numbers --id-column CAS "
                            "--id-column 'inventory id'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, plain.err);
    const auto before = Lines(plain.out);
    const auto after = Lines(r.out);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 5u) << r.out;
    // The header names the columns as the input spells them.
    EXPECT_EQ(after[0], "Row,CAS,Inventory ID," + before[0] + ",Error");
    EXPECT_EQ(after[1], "1,71-43-2,A1," + before[1] + ",");
    EXPECT_EQ(after[3], "3,7440-43-9,A3," + before[2] + ",");
    const std::size_t columns = Cells(after[0]).size();
    EXPECT_EQ(after[2], "2,\"00,0\",A2,\"Bad, name\"" + std::string(columns - 5, ',') +
                            ",MolMass: 0 is zero; a molar mass must be above 0");
    EXPECT_EQ(after[4],
              "4,short,A4,Lost" + std::string(columns - 5, ',') + ",the row has 4 cells where the header has 27");

    const RunResult json = Run("--input '" + in.string() + "' --id-column CAS");
    EXPECT_EQ(json.status, 1);
    const auto lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 4u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first.begin().key(), "CAS");
    EXPECT_EQ(first["CAS"], "71-43-2");
    EXPECT_EQ(first["Chemical"]["ChemName"], "Test, one");
    const auto refused = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(refused, nlohmann::json::parse(R"({"CAS":"00,0","ChemName":"Bad, name",)"
                                             R"("Error":"MolMass: 0 is zero; a molar mass must be above 0"})"));
    // Without the options, the JSON lines are those of before.
    const RunResult bare = Run("--input '" + in.string() + "'");
    EXPECT_EQ(nlohmann::json::parse(Lines(bare.out)[0]), [&] {
        auto j = first;
        j.erase("CAS");
        return j;
    }());
}

// A row's own emissions replace --emissions; an empty cell takes the
// option's value; the emissions screen's rules apply, naming the column.
TEST_F(BatchTool, RowsCarryTheirOwnEmissions) {
    const std::string header = kHeader.substr(0, kHeader.size() - 1) + ",emission_air_kg_h,Emission_Water_kg_h\n";
    const std::string row = kType1.substr(0, kType1.size() - 1);
    const fs::path in = Write("in.csv", header + row + ",2000,\n" + row + ",,\n" + row + ",-1,\n" + row + ",0,0\n");
    const RunResult r = Run("--input '" + in.string() + "' --format csv --emissions 0,500,0,0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "row 3 (\"Test, one\"): Emission_Air_kg_h: -1 is negative; an emission rate must not be negative\n"
              "row 4 (\"Test, one\"): the emissions add up to 0; at least one must be above 0\n");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    const fs::path plain = Write("plain.csv", kHeader + kType1);
    EXPECT_EQ(lines[1], Lines(Run("--input '" + plain.string() + "' --format csv --emissions 2000,500,0,0").out)[1]);
    EXPECT_EQ(lines[2], Lines(Run("--input '" + plain.string() + "' --format csv --emissions 0,500,0,0").out)[1]);
    // The uncertainty's emission factors vary the row's own emissions: with
    // every other input fixed, a factor on the air emission of a row that
    // emits into water alone changes nothing.
    const fs::path water = Write("water.csv", header + row + ",0,100\n");
    const RunResult u = Run("--input '" + water.string() +
                            "' --format csv --uncertainty 20 --cf WatSol_g=1 --cf VapPress=1 --cf LogKow=1 "
                            "--cf 'HL_h Air=1' --cf 'HL_h Water=1' --cf 'HL_h Soil=1' --cf 'HL_h Sed=1' "
                            "--cf 'Emission Air=10'");
    ASSERT_EQ(u.status, 0) << u.err;
    const auto header2 = Cells(Lines(u.out)[0]);
    const auto cells = Cells(Lines(u.out)[1]);
    const auto at = std::find(header2.begin(), header2.end(), "L3_TotalAmount_kg_Cf") - header2.begin();
    EXPECT_EQ(cells[static_cast<std::size_t>(at) + 1], "1");  // + 1: the name "Test, one" holds a comma
}

// Results files are numbered as wide as the row count, so they sort in order.
TEST_F(BatchTool, ResultsFileNumbersAreAsWideAsTheRowCount) {
    // Ten thousand rows; all but the first and the last refused (no molar
    // mass), so that only two files are written.
    const std::string good = kType1.substr(kType1.find(",1,100"));
    const std::string refused = ",1,,25" + good.substr(good.find(",25,") + 3);
    std::string csv = kHeader + "C1" + good;
    for (int i = 2; i < 10000; ++i) csv += "C" + std::to_string(i) + refused;
    csv += "C10000" + good;
    const fs::path in = Write("in.csv", csv);
    const fs::path out = dir / "out";
    const RunResult r = Run("--input '" + in.string() + "' --format csv --results-dir '" + out.string() + "'");
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err).size(), 9998u);
    EXPECT_TRUE(fs::exists(out / "00001-C1.csv"));
    EXPECT_TRUE(fs::exists(out / "10000-C10000.csv"));
    EXPECT_FALSE(fs::exists(out / "0001-C1.csv"));
}

// A signal stops the run between rows: whole rows on standard output, no
// temporary file left, one line on standard error, 128 + the signal.
TEST_F(BatchTool, SignalStopsTheRunCleanly) {
    std::string csv = kHeader;
    for (int i = 0; i < 2000; ++i) csv += "C" + std::to_string(i + 1) + kType1.substr(kType1.find(",1,100"));
    const fs::path in = Write("in.csv", csv);
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        const fs::path results = dir / ("r" + std::to_string(sig));
        fs::create_directories(results);
        const fs::path out = dir / "out.csv", err = dir / "err.txt";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(126);
            ::execl(QUARN_BATCH, QUARN_BATCH, "--input", in.c_str(), "--format", "csv", "--uncertainty", "2000",
                    "--results-dir", results.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until some rows are written, then stop it.
        for (int i = 0; i < 600 && std::distance(fs::directory_iterator(results), fs::directory_iterator()) < 2; ++i) {
            ::usleep(50000);
        }
        ASSERT_EQ(::kill(pid, sig), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        const std::string text = ReadAll(out);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        const auto lines = Lines(text);
        const std::size_t columns = Cells(lines[0]).size();
        for (const std::string& line : lines) EXPECT_EQ(Cells(line).size(), columns);
        EXPECT_LT(lines.size(), 2001u);
        const std::string said = ReadAll(err);
        EXPECT_EQ(said, "quarn-batch: stopped by " + std::string(sig == SIGINT ? "SIGINT" : "SIGTERM") + "; " +
                            std::to_string(lines.size() - 1) + " rows were written\n");
        for (const auto& entry : fs::directory_iterator(results)) {
            EXPECT_EQ(entry.path().extension(), ".csv") << entry.path();
        }
    }
}

// A ';'-separated file is told so; --bom marks CSV output as UTF-8; a name
// that Windows-1252 cannot hold is warned about when its results file is written.
TEST_F(BatchTool, SemicolonsBomAndNamesOutsideTheCodePage) {
    std::string semi = kHeader;
    std::replace(semi.begin(), semi.end(), ',', ';');
    const RunResult s = Run("--input '" + Write("semi.csv", semi).string() + "'");
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("separated by ';'"), std::string::npos) << s.err;

    const std::string alpha = "\xCE\xB1-HCH" + kType1.substr(kType1.find(",1,100"));
    const fs::path in = Write("in.csv", kHeader + alpha);
    const RunResult bom = Run("--input '" + in.string() + "' --format csv --bom");
    EXPECT_EQ(bom.out.rfind("\xEF\xBB\xBF"
                            "ChemName,",
                            0),
              0u);
    EXPECT_EQ(Run("--input '" + in.string() + "' --format csv").out.rfind("ChemName,", 0), 0u);

    const RunResult files =
        Run("--input '" + in.string() + "' --format csv --results-dir '" + (dir / "o").string() + "'");
    EXPECT_EQ(files.status, 0);
    EXPECT_EQ(files.err,
              "row 1 (\"\xCE\xB1-HCH\"): warning: the name has characters that Windows-1252 lacks; the "
              "results file shows each as ?\n");
}

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
