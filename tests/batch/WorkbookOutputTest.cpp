// quarn-batch --format xlsx and --output, read back as another program reads
// the workbook (openpyxl), against the CSV summary of the same run.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The cells of a CSV text (quoted cells as a spreadsheet reads them).
std::vector<std::vector<std::string>> CsvCells(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(cell);
            cell.clear();
        } else if (c == '\n') {
            rows.back().push_back(cell);
            cell.clear();
            rows.emplace_back();
        } else {
            cell += c;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// Compares the Results sheet cell by cell with the CSV summary's cells: the
// heading row as bold text, the columns in `texts` as text (an empty CSV
// cell is an empty cell), every other cell as a number equal to the CSV's to
// seven significant digits. Returns how many numbers it compared.
std::size_t ExpectSheetHoldsCsv(const json& results, const std::vector<std::vector<std::string>>& cells,
                                const std::set<std::size_t>& texts) {
    std::size_t numbers = 0;
    EXPECT_EQ(results["cells"].size(), cells.size());
    for (std::size_t r = 0; r < std::min(cells.size(), results["cells"].size()); ++r) {
        const json& row = results["cells"][r];
        EXPECT_EQ(row.size(), cells[r].size()) << "row " << r;
        if (row.size() != cells[r].size()) continue;
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const std::string& want = cells[r][c];
            const json& got = row[c];
            if (r == 0) {
                EXPECT_EQ(got, want) << r << "," << c;
                EXPECT_TRUE(results["bold"][r][c].get<bool>());
            } else if (want.empty()) {
                EXPECT_TRUE(got.is_null()) << r << "," << c << ": " << got;
            } else if (texts.contains(c)) {
                EXPECT_EQ(got, want) << r << "," << c;
            } else {
                EXPECT_TRUE(got.is_number()) << r << "," << c << ": " << got;
                if (!got.is_number()) continue;
                const double w = std::stod(want);
                EXPECT_LE(std::fabs(got.get<double>() - w), 5e-7 * std::fabs(w)) << r << "," << c;
                ++numbers;
            }
        }
    }
    return numbers;
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class BatchWorkbook : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quarn-batch-xlsx-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // `prefix` runs before the tool in the same shell (a ulimit).
    RunResult Run(const std::string& args, const std::string& prefix = "") {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        const std::string cmd =
            prefix + "'" + QUARN_BATCH + "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "'";
        RunResult r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    static json Read(const fs::path& book) {
        const std::string cmd = std::string("/usr/bin/python3 '") + QUARN_READ_WORKBOOK + "' '" + book.string() + "'";
        std::FILE* pipe = ::popen(cmd.c_str(), "r");
        std::string text;
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << "openpyxl could not read " << book;
        return json::parse(text);
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

const std::string kHeader =
    "ChemName,ChemType,MolMass,DataTempC,WatSol_g,VapPress,LogKow,MeltPtC,K_Air_Water,K_Soil_Water (L/kg),"
    "K_Sed_Water (L/kg),K_SusSed_Water (L/kg),K_Fish_Water (L/kg),K_Aerosol_Water,K_Water_Air,K_Soil_Air,"
    "K_Sed_Air,K_SusSed_Air,K_Fish_Air,K_Aerosol_Air,HL_h Air,HL_h Water,HL_h Soil,HL_h Sed\n";
const std::string kType1 = "\"Test, one\",1,100,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";
const std::string kType2 = "Metal,2,100,25,,,,,0,100,200,150,50,3,,,,,,,1E+11,1E+11,1E+11,1E+11\n";
const std::string kType3 = "Gas,3,300,25,,,,,,,,,,,0.5,2000,3000,5000,1000,1000000,100,1000,1000,10000\n";
const std::string kBad = "Broken,1,-5,25,10,1,3,0,,,,,,,,,,,,,24,48,96,192\n";

// Every option's columns, every number as a number equal to the CSV's to
// seven significant digits, the refused row on its own sheet, the run on
// another; headings frozen and filtered.
TEST_F(BatchWorkbook, HoldsTheCsvSummaryOfTheSameRun) {
    const fs::path in = Write("in.csv", kHeader + kType1 + kBad + kType2 + kType3);
    const std::string options = " --screening --time-course --uncertainty 20 --emissions 100,0,50,0";
    const RunResult csv = Run("--input '" + in.string() + "' --format csv" + options);
    ASSERT_EQ(csv.status, 1) << csv.err;
    const RunResult xlsx =
        Run("--input '" + in.string() + "' --format xlsx --output '" + (dir / "run.xlsx").string() + "'" + options);
    ASSERT_EQ(xlsx.status, 1) << xlsx.err;
    EXPECT_EQ(xlsx.out, "");
    EXPECT_EQ(xlsx.err, csv.err);  // the refused row is told on standard error as well

    const json book = Read(dir / "run.xlsx");
    EXPECT_EQ(book["sheets"], json({"Results", "Refused", "Run"}));
    const auto cells = CsvCells(csv.out);
    const json& results = book["sheet"]["Results"];
    ASSERT_EQ(results["cells"].size(), cells.size());
    EXPECT_EQ(results["freeze"], "A2");
    ASSERT_TRUE(results["filter"].is_string());
    EXPECT_EQ(results["filter"].get<std::string>().rfind("A1:", 0), 0u);
    EXPECT_TRUE(results["filter"].get<std::string>().ends_with("4"));  // the heading and three rows
    const std::size_t numbers = ExpectSheetHoldsCsv(results, cells, {0});
    EXPECT_GT(numbers, 3u * 100);

    const json& refused = book["sheet"]["Refused"]["cells"];
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], json({"Row", "ChemName", "Message"}));
    EXPECT_EQ(refused[1][0], 2);
    EXPECT_EQ(refused[1][1], "Broken");
    // The message is the problem as standard error gives it after the name.
    const std::string told = csv.err.substr(csv.err.find("): ") + 3);
    EXPECT_EQ(refused[1][2].get<std::string>() + "\n", told);

    const json& run = book["sheet"]["Run"]["cells"];
    std::map<std::string, json> items;
    for (std::size_t i = 1; i < run.size(); ++i) items[run[i][0].get<std::string>()] = run[i][1];
    EXPECT_EQ(items["Program"], "quarn-batch");
    EXPECT_EQ(items["Version"], QUARN_VERSION);
    EXPECT_TRUE(items["Date"].is_string());
    EXPECT_NE(items["Command line"].get<std::string>().find("--format xlsx"), std::string::npos);
    EXPECT_EQ(items["Emission Air (kg/h)"], 100);
    EXPECT_EQ(items["Emission Soil (kg/h)"], 50);
    EXPECT_EQ(items["Environment"], "QUARN Standard");
    EXPECT_EQ(items["Environment temperature (°C)"], "data temperature");
    EXPECT_EQ(book["creator"], "quarn-batch");
    EXPECT_EQ(Files(), (std::vector<std::string>{"in.csv", "run.xlsx", "stderr.txt", "stdout.txt"}));
}

// The options that put columns around the summary's own: the row number and
// an id column in front, the environment after the type, and the refused
// rows kept in place with their problem in a last column Error; one row per
// environment, as in the CSV file of the same run. The Run sheet names each
// environment with its temperature and rule.
TEST_F(BatchWorkbook, TakesTheIdAndEnvironmentColumnsOfTheCsv) {
    const fs::path in = Write("in.csv", "CAS," + kHeader + "0071-43-2," + kType1 + "," + kBad + "7439-97-6," + kType2);
    const fs::path warm =
        Write("warm.csv", "Parameter,Value\nEnvName,Warm\nTemperature_C,12.5\nHalfLifeTemperatureRule,REACH\n");
    const fs::path lake = Write("lake.csv", "Parameter,Value\nEnvName,Lake\nDepth_Water_m,50\n");
    const std::string options = " --row-numbers --id-column CAS --screening --environment-file '" + warm.string() +
                                "' --environment-file '" + lake.string() + "'";
    const RunResult csv = Run("--input '" + in.string() + "' --format csv" + options);
    ASSERT_EQ(csv.status, 1) << csv.err;
    const RunResult xlsx =
        Run("--input '" + in.string() + "' --format xlsx --output '" + (dir / "run.xlsx").string() + "'" + options);
    ASSERT_EQ(xlsx.status, 1) << xlsx.err;
    EXPECT_EQ(xlsx.err, csv.err);

    const json book = Read(dir / "run.xlsx");
    const auto cells = CsvCells(csv.out);
    // Two chemicals in two environments and the refused row in each.
    ASSERT_EQ(cells.size(), 7u);
    ASSERT_GE(cells[0].size(), 6u);
    EXPECT_EQ(std::vector<std::string>(cells[0].begin(), cells[0].begin() + 5),
              (std::vector<std::string>{"Row", "CAS", "ChemName", "ChemType", "Environment"}));
    EXPECT_EQ(cells[0].back(), "Error");
    const std::size_t error = cells[0].size() - 1;
    ExpectSheetHoldsCsv(book["sheet"]["Results"], cells, {1, 2, 4, error});
    const json& rows = book["sheet"]["Results"]["cells"];
    EXPECT_EQ(rows[1][1], "0071-43-2");  // an id stays text, its leading zero kept
    EXPECT_EQ(rows[3][0], 2);
    EXPECT_EQ(rows[3][2], "Broken");
    EXPECT_EQ(rows[6][4], "Lake");

    // Each environment's refusal of the broken row, as standard error tells it.
    const json& refused = book["sheet"]["Refused"]["cells"];
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[1][0], 2);
    EXPECT_EQ(refused[1][2], cells[3][error]);
    EXPECT_EQ(refused[2][2], cells[4][error]);
    EXPECT_EQ(refused[1][2].get<std::string>().rfind("in \"Warm\": ", 0), 0u);

    std::map<std::string, json> items;
    const json& run = book["sheet"]["Run"]["cells"];
    for (std::size_t i = 1; i < run.size(); ++i) items[run[i][0].get<std::string>()] = run[i][1];
    EXPECT_EQ(items["Environment 1"], "Warm");
    EXPECT_EQ(items["Environment 1 temperature (°C)"], 12.5);
    EXPECT_EQ(items["Environment 1 half-life rule"], "REACH");
    EXPECT_EQ(items["Environment 2"], "Lake");
    EXPECT_EQ(items["Environment 2 temperature (°C)"], "data temperature");
    EXPECT_EQ(items["Environment 2 half-life rule"], "Q10");
}

// LibreOffice opens the workbook without a repair and reads the same table
// (its first sheet, "Results", converted to CSV).
TEST_F(BatchWorkbook, LibreOfficeOpensIt) {
    if (std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
    // A refused row keeps its place with empty cells up to its Error.
    const fs::path in = Write("in.csv", "CAS," + kHeader + "0071-43-2," + kType1 + "," + kBad + "7439-97-6," + kType2);
    const std::string options = " --screening --row-numbers --id-column CAS";
    const RunResult csv = Run("--input '" + in.string() + "' --format csv" + options);
    const RunResult r =
        Run("--input '" + in.string() + "' --format xlsx --output '" + (dir / "run.xlsx").string() + "'" + options);
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string convert = "soffice -env:UserInstallation=file://" + (dir / "profile").string() +
                                " --headless --convert-to csv --outdir '" + (dir / "converted").string() + "' '" +
                                (dir / "run.xlsx").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const auto cells = CsvCells(ReadAll(dir / "converted" / "run.csv"));
    const auto want = CsvCells(csv.out);
    ASSERT_EQ(cells.size(), 4u);
    ASSERT_EQ(cells.size(), want.size());
    EXPECT_EQ(cells[0].back(), "Error");
    EXPECT_EQ(cells[1][1], "0071-43-2");
    EXPECT_EQ(cells[2][3], "");
    for (std::size_t row = 0; row < cells.size(); ++row) {
        ASSERT_EQ(cells[row].size(), want[row].size()) << row;
        for (std::size_t col = 0; col < cells[row].size(); ++col) {
            const std::string& got = cells[row][col];
            const std::string& csvCell = want[row][col];
            char* end = nullptr;
            const double number = std::strtod(csvCell.c_str(), &end);
            // A number as LibreOffice writes it (without an exponent, to at
            // most 15 significant digits) is the CSV's to 7.
            if (row > 0 && col != 1 && !csvCell.empty() && *end == '\0') {
                EXPECT_NEAR(std::strtod(got.c_str(), nullptr), number, std::abs(number) * 1e-7)
                    << row << "," << col << ": " << got;
            } else {
                EXPECT_EQ(got, csvCell) << row << "," << col;
            }
        }
    }
}

// --output takes the other formats too: the same bytes as standard output.
TEST_F(BatchWorkbook, OutputFileHoldsWhatStandardOutputWould) {
    const fs::path in = Write("in.csv", kHeader + kType1 + kType3);
    for (const std::string format : {"csv", "jsonl"}) {
        const RunResult plain = Run("--input '" + in.string() + "' --format " + format);
        ASSERT_EQ(plain.status, 0) << plain.err;
        const fs::path file = Write("out." + format, "an earlier file\n");
        const RunResult r =
            Run("--input '" + in.string() + "' --format " + format + " --output '" + file.string() + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadAll(file), plain.out) << format;
    }
}

// Usage: a workbook needs a file and has no byte order mark; a folder that
// is not there is told before any work.
TEST_F(BatchWorkbook, UsageErrors) {
    const fs::path in = Write("in.csv", kHeader + kType1);
    struct Case {
        std::string args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"--format xlsx", "quarn-batch: --format xlsx writes a workbook, which needs a file: add --output FILE.xlsx\n"},
        {"--format xlsx --output '" + (dir / "nowhere" / "r.xlsx").string() + "'",
         "quarn-batch: --output: the folder \"" + (dir / "nowhere").string() +
             "\" cannot be used: No such file or directory\n"},
        {"--format xlsx --bom --output '" + (dir / "r.xlsx").string() + "'",
         "quarn-batch: --bom marks a CSV file as UTF-8; a workbook is always Unicode: leave --bom out with --format "
         "xlsx\n"},
        {"--format csv --output '" + dir.string() + "'",
         "quarn-batch: --output: \"" + dir.string() + "\" is a folder\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run("--input '" + in.string() + "' " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

// A workbook that cannot be written: a full disk (a file size limit) or a
// folder that takes no file. Exit 2, a clear message, the earlier file as it
// was and no temporary file left.
TEST_F(BatchWorkbook, FailedWriteKeepsTheEarlierFile) {
    std::string rows;
    for (int i = 0; i < 300; ++i) rows += kType1 + kType2 + kType3;
    const fs::path in = Write("in.csv", kHeader + rows);
    const fs::path book = Write("run.xlsx", "an earlier workbook\n");
    for (const std::string format : {"xlsx", "csv"}) {
        const fs::path target = format == "xlsx" ? book : Write("run.csv", "an earlier file\n");
        const RunResult r =
            Run("--input '" + in.string() + "' --format " + format + " --output '" + target.string() + "'",
                "trap '' XFSZ; ulimit -f 16; ");
        EXPECT_EQ(r.status, 2) << format;
        EXPECT_EQ(r.err.rfind("quarn-batch: the results could not be written to \"" + target.string() + "\": ", 0), 0u)
            << r.err;
        EXPECT_EQ(ReadAll(target), format == "xlsx" ? "an earlier workbook\n" : "an earlier file\n");
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"in.csv", "run.csv", "run.xlsx", "stderr.txt", "stdout.txt"}));

    // A folder that takes no file: read-only to everyone, root included.
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    std::ofstream(locked / "run.xlsx") << "an earlier workbook\n";
    const bool mounted = ::geteuid() == 0 && ::mount("tmpfs", locked.c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0;
    if (::geteuid() != 0) fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() == 0 && !mounted) GTEST_SKIP() << "no read-only folder can be made here";
    const RunResult r =
        Run("--input '" + in.string() + "' --format xlsx --output '" + (locked / "run.xlsx").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"" + (locked / "run.xlsx").string() + "\""), std::string::npos) << r.err;
    if (mounted) {
        ::umount2(locked.c_str(), MNT_DETACH);
    } else {
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_EQ(ReadAll(locked / "run.xlsx"), "an earlier workbook\n");
    }
}

}  // namespace
