// The workbook writers of core/workbook, read back with openpyxl as another
// program would: a batch summary continued past a sheet's row limit, an
// analysis table with its plotted series and chart, and the safe path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/dynamics/TimeCourse.h"
#include "core/workbook/SummaryWorkbook.h"
#include "core/workbook/TableWorkbook.h"
#include "tests/core/engine/EngineFixtures.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Workbooks : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quarn-workbook-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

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

// Past the row limit the results go on in "Results 2", "Results 3", each
// with the heading frozen and filtered; refused rows have their own sheet.
TEST_F(Workbooks, SummaryContinuesOnTheNextSheet) {
    const fs::path path = dir / "run.xlsx";
    quarn::SummaryWorkbook book(path.string(), {"ChemName", "ChemType", "A", "B"},
                                {{"Program", "test"}, {"Emission Air (kg/h)", "1000"}}, 2);
    ASSERT_EQ(book.error(), "");
    std::vector<quarn::SummaryRow> rows(6);
    for (int i = 1; i <= 6; ++i) {
        rows[i - 1].name = "c" + std::to_string(i);
        rows[i - 1].type = i % 3 + 1;
        rows[i - 1].numbers = {i * 1.5, i == 3 ? std::nan("") : -i * 1e-30};
    }
    // Rows made ready together go in whole while they fit; those that
    // cross into the next sheet are split there; a run stopped after c5
    // adds only the rows before the stop.
    quarn::SummaryRows first, second;
    first.Add(rows[0]);
    first.Add(rows[1]);
    for (int i = 2; i < 6; ++i) second.Add(rows[i]);
    book.Prepare(first);
    book.Prepare(second);
    book.AddResults(first, 2);
    book.AddResults(second, 3);
    book.AddRefused(6, "bad\x01name", "MolMass: must be positive");
    ASSERT_EQ(book.Commit(), "");

    const json read = Read(path);
    EXPECT_EQ(read["sheets"], json({"Results", "Refused", "Run", "Results 2", "Results 3"}));
    const std::vector<std::pair<std::string, json>> want = {
        {"Results", json::array({json::array({"c1", 2, 1.5, -1 * 1e-30}), json::array({"c2", 3, 3.0, -2 * 1e-30})})},
        {"Results 2", json::array({json::array({"c3", 1, 4.5, nullptr}), json::array({"c4", 2, 6.0, -4 * 1e-30})})},
        // Every cell holds the very number given (5 × 1e-30 is not the
        // double nearest 5e-30).
        {"Results 3", json::array({json::array({"c5", 3, 7.5, -5 * 1e-30})})},
    };
    for (const auto& [name, rows] : want) {
        const json& sheet = read["sheet"][name];
        EXPECT_EQ(sheet["cells"][0], json({"ChemName", "ChemType", "A", "B"})) << name;
        EXPECT_EQ(sheet["freeze"], "A2") << name;
        EXPECT_EQ(sheet["filter"], "A1:D" + std::to_string(rows.size() + 1)) << name;
        ASSERT_EQ(sheet["cells"].size(), rows.size() + 1) << name;
        for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(sheet["cells"][r + 1], rows[r]) << name << " " << r;
    }
    // A control character, which the file's XML cannot hold, is written '_'.
    EXPECT_EQ(read["sheet"]["Refused"]["cells"][1], json({6, "bad_name", "MolMass: must be positive"}));
    EXPECT_EQ(read["sheet"]["Run"]["cells"][2], json({"Emission Air (kg/h)", 1000}));
    EXPECT_EQ(Files(), std::vector<std::string>{"run.xlsx"});  // no temporary file left
}

// A workbook of more than 4 GB has its sizes and offsets in zip64 fields: the
// same workbook written with all of them there reads the same, and reads
// back in turn.
TEST_F(Workbooks, Zip64FieldsReadTheSame) {
    const fs::path plain = dir / "plain.xlsx", wide = dir / "wide.xlsx", again = dir / "again.xlsx";
    quarn::SummaryWorkbook book(plain.string(), {"ChemName", "ChemType", "A"}, {{"Program", "test"}});
    for (int i = 1; i <= 300; ++i) book.AddResult("c" + std::to_string(i), 1, {i / 3.0});
    ASSERT_EQ(book.Commit(), "");
    const auto splice = [](const fs::path& from, const fs::path& to, bool zip64) {
        const int in = ::open(from.c_str(), O_RDONLY);
        const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string problem = quarn::SpliceSheetRows(in, out, {}, zip64);
        ::close(in);
        ::close(out);
        return problem;
    };
    ASSERT_EQ(splice(plain, wide, true), "");
    ASSERT_EQ(splice(wide, again, false), "");
    std::ifstream file(wide, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(std::string("PK\x06\x06", 4)), std::string::npos) << "no zip64 end record";
    const json want = Read(plain);
    EXPECT_EQ(want["sheet"]["Results"]["cells"].size(), 301u);
    EXPECT_EQ(Read(wide), want);
    EXPECT_EQ(Read(again), want);
}

// An analysis window's workbook: the CSV file's table with its numbers as
// numbers, the plotted series, and the chart over them.
TEST_F(Workbooks, TableSeriesAndChart) {
    const quarn::Model m = quarn::test::ComputedModel(quarn::test::ChemicalTable().front().chem);
    const quarn::TimeCourseOutcome course = quarn::ComputeTimeCourse(m);
    ASSERT_TRUE(course.ok);
    const quarn::TimeCourseSeries& s = course.series;
    const std::string csv = quarn::TimeCourseCsvText(s);
    quarn::WorkbookSeries plotted;
    plotted.headings = {"Time (h)", "Total (kg)"};
    for (std::size_t i = 0; i < s.timesH.size(); ++i) plotted.rows.push_back({s.timesH[i], s.amountKg[4][i]});
    quarn::WorkbookChart chart;
    chart.kind = quarn::WorkbookChart::Line;
    chart.title = "Amount (kg) over time";
    chart.logY = true;
    chart.yColumns = {1};
    const fs::path path = dir / "course.xlsx";
    ASSERT_EQ(
        quarn::WriteTableWorkbook(path.string(), "QUARN time course", "Time Course", csv, "Plotted", plotted, chart),
        "");

    const json read = Read(path);
    EXPECT_EQ(read["sheets"], json({"Time Course", "Plotted"}));
    EXPECT_EQ(read["title"], "QUARN time course");
    const auto cells = quarn::CsvTextCells(csv);
    const json& table = read["sheet"]["Time Course"]["cells"];
    ASSERT_EQ(table.size(), cells.size());
    EXPECT_EQ(table[0], json({"Time_h", "Air_kg", "Water_kg", "Soil_kg", "Sediment_kg", "Total_kg"}));
    for (std::size_t r = 1; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const double want = std::stod(cells[r][c]);
            ASSERT_TRUE(table[r][c].is_number()) << r << "," << c;
            EXPECT_LE(std::fabs(table[r][c].get<double>() - want), 5e-7 * std::fabs(want)) << r << "," << c;
        }
    }
    const json& series = read["sheet"]["Plotted"];
    EXPECT_EQ(series["cells"].size(), s.timesH.size() + 1);
    ASSERT_EQ(series["charts"].size(), 1u);
    EXPECT_EQ(series["charts"][0]["type"], "scatterChart");
    EXPECT_EQ(series["charts"][0]["log"], json({"y_axis"}));

    // A column chart over labelled rows (the sensitivities).
    quarn::WorkbookSeries bars;
    bars.headings = {"Input", "S"};
    bars.labels = {"WatSol_g", "HL_h Air"};
    bars.rows = {{0.5}, {-0.25}};
    chart = {};
    chart.kind = quarn::WorkbookChart::Column;
    chart.title = "Sensitivity";
    chart.yColumns = {1};
    ASSERT_EQ(quarn::WriteTableWorkbook((dir / "s.xlsx").string(), "t", "Uncertainty", "a,b\r\n1,x\r\n",
                                        "Sensitivities", bars, chart),
              "");
    const json s2 = Read(dir / "s.xlsx");
    EXPECT_EQ(
        s2["sheet"]["Sensitivities"]["cells"],
        json::array({json::array({"Input", "S"}), json::array({"WatSol_g", 0.5}), json::array({"HL_h Air", -0.25})}));
    EXPECT_EQ(s2["sheet"]["Sensitivities"]["charts"][0]["type"], "barChart");
    EXPECT_EQ(s2["sheet"]["Uncertainty"]["cells"], json::array({json::array({"a", "b"}), json::array({1, "x"})}));
}

// The safe path: a missing folder is told; a write cut short (a file size
// limit, as a full disk) keeps the earlier file and leaves nothing else.
TEST_F(Workbooks, FailedWriteKeepsTheEarlierFile) {
    quarn::WorkbookSeries none;
    none.headings = {"x"};
    const std::string missing =
        quarn::WriteTableWorkbook((dir / "nowhere" / "b.xlsx").string(), "t", "A", "a\n", "B", none, {});
    EXPECT_EQ(missing, std::strerror(ENOENT));

    const fs::path path = dir / "b.xlsx";
    std::ofstream(path) << "an earlier workbook";
    std::string big = "value\r\n";
    for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919 % 100003) + ".125\r\n";
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string failure = quarn::WriteTableWorkbook(path.string(), "t", "A", big, "B", none, {});
    quarn::SummaryWorkbook summary((dir / "s.xlsx").string(), {"ChemName", "ChemType", "A"}, {});
    for (int i = 0; i < 5000; ++i) summary.AddResult("chemical " + std::to_string(i), 1, {i * 0.37});
    const std::string summaryFailure = summary.Commit();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);

    EXPECT_NE(failure, "");
    EXPECT_NE(summaryFailure, "");
    std::ifstream in(path);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "an earlier workbook");
    EXPECT_EQ(Files(), std::vector<std::string>{"b.xlsx"});
}

}  // namespace
