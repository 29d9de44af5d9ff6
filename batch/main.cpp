// quarn-batch: computes the fate of many chemicals at once, without a window.
//
//   quarn-batch --input FILE.csv [--emissions AIR,WATER,SOIL,SEDIMENT] [--format jsonl|csv]
//   quarn-batch --db [PATH] [--chemical NAME] [--emissions ...] [--format ...]
//   and with either: [--results-dir DIR [--sim-id TEXT] [--comments TEXT]], also
//   the results file of every chemical computed, as Save To File writes it
//
// Exit status: 0 when every chemical was computed, 1 when any row failed its
// checks or its computation, 2 for a usage error or results (on standard
// output or in a results file) that could not be written.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "batch/BatchRun.h"
#include "core/store/ChemicalColumns.h"
#include "core/store/CsvReader.h"
#include "batch/DbSource.h"

namespace {

using quarn::batch::BatchRun;
using quarn::batch::ChemicalRow;

constexpr int kUsageError = 2;

int Usage(const std::string& message) {
    std::fprintf(stderr, "quarn-batch: %s\n", message.c_str());
    return kUsageError;
}

// Splits "1000,1000,1000,0" into the four emission texts.
bool SplitEmissions(const std::string& text, std::array<std::string, 4>& parts) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) items.push_back(item);
    if (!text.empty() && text.back() == ',') items.emplace_back();
    if (items.size() != 4) return false;
    for (int i = 0; i < 4; ++i) parts[i] = items[i];
    return true;
}

std::string Cells(std::size_t count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

int RunCsv(const std::string& path, BatchRun& run) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return Usage("\"" + path + "\" is a directory; --input needs a CSV file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return Usage("cannot read the input file \"" + path + "\"");
    std::stringstream buffer;
    buffer << file.rdbuf();
    if (file.bad()) return Usage("cannot read the input file \"" + path + "\"");
    const std::string text = buffer.str();

    quarn::CsvReader reader(text);
    std::vector<std::string> fields;
    if (!reader.Next(fields)) {
        if (!reader.error().empty()) return Usage(path + ": " + reader.error());
        return Usage(path + ": the file is empty; it needs a header row with the column names");
    }
    // Where each table column sits in the file; other columns (a source note,
    // for instance) are ignored.
    std::array<int, quarn::kChemicalColumns.size()> where;
    where.fill(-1);
    const std::size_t headerCells = fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Column names are matched without regard to letter case, as the store
        // does; a column named twice would leave one of its cells unread.
        const auto c = quarn::FindChemicalColumn(fields[i]);
        if (!c) continue;
        if (where[*c] >= 0) {
            return Usage(path + ": the header row names the column \"" + std::string(quarn::kChemicalColumns[*c]) +
                         "\" twice (cells " + std::to_string(where[*c] + 1) + " and " + std::to_string(i + 1) + ")");
        }
        where[*c] = static_cast<int>(i);
    }
    std::string missing;
    for (std::size_t c = 0; c < where.size(); ++c) {
        if (where[c] < 0) missing += (missing.empty() ? "\"" : ", \"") + std::string(quarn::kChemicalColumns[c]) + "\"";
    }
    if (!missing.empty()) return Usage(path + ": the header row lacks the column(s) " + missing);

    run.Begin();
    bool allOk = true;
    long rowNumber = 0;
    ChemicalRow row;
    while (run.OutputOk() && reader.Next(fields)) {
        ++rowNumber;
        if (fields.size() != headerCells) {
            // An unquoted "1,700" or a decimal comma: every cell after it
            // would be read under the wrong column.
            const std::size_t nameAt = static_cast<std::size_t>(where[0]);
            run.Refuse(rowNumber, nameAt < fields.size() ? fields[nameAt] : std::string(),
                       "the row has " + Cells(fields.size()) + " where the header has " + std::to_string(headerCells));
            allOk = false;
            continue;
        }
        for (std::size_t c = 0; c < where.size(); ++c) row.cells[c] = fields[static_cast<std::size_t>(where[c])];
        allOk = run.Process(row, rowNumber) && allOk;
    }
    if (!reader.error().empty()) {
        run.Finish();  // the results so far come before the message; a failure is told by main
        std::fprintf(stderr, "quarn-batch: %s: %s\n", path.c_str(), reader.error().c_str());
        return kUsageError;
    }
    return allOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Computes the environmental fate of many chemicals (Levels I, II and III)", "quarn-batch"};
    std::string input;
    std::string db;
    std::string chemical;
    std::string emissions = "1000,1000,1000,0";
    std::string format = "jsonl";
    std::string resultsDir;
    std::string simId;
    std::string comments;

    auto* inputOpt = app.add_option("--input", input, "CSV file whose header row names the table columns");
    auto* dbOpt = app.add_option("--db", db, "chemical database (default: the program's own)")->expected(0, 1);
    auto* chemOpt = app.add_option("--chemical", chemical, "with --db: compute only this chemical");
    app.add_option("--emissions", emissions, "Level III emissions into air, water, soil, sediment in kg/h");
    app.add_option("--format", format, "output: jsonl (default) or csv")->check(CLI::IsMember({"jsonl", "csv"}));
    auto* resultsOpt = app.add_option("--results-dir", resultsDir,
                                      "also write each chemical's results file (as Save To File) into this folder");
    auto* simIdOpt = app.add_option("--sim-id", simId, "with --results-dir: the simulation ID the files show");
    auto* commentsOpt = app.add_option("--comments", comments, "with --results-dir: the comments the files show");
    simIdOpt->needs(resultsOpt);
    commentsOpt->needs(resultsOpt);
    inputOpt->excludes(dbOpt);
    chemOpt->needs(dbOpt);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kUsageError;
    }
    if (inputOpt->count() == 0 && dbOpt->count() == 0) {
        return Usage("say where the chemicals come from: --input FILE.csv or --db [PATH] (see --help)");
    }

    std::array<std::string, 4> emissionTexts;
    if (!SplitEmissions(emissions, emissionTexts)) {
        return Usage("--emissions needs four values separated by commas (air, water, soil, sediment in kg/h)");
    }
    quarn::batch::EmissionRates rates{};
    if (auto problem = quarn::batch::CheckEmissionTexts(emissionTexts, rates)) {
        return Usage("--emissions: " + *problem);
    }

    quarn::ResultsFileInfo resultsInfo;
    if (resultsOpt->count() > 0) {
        if (resultsDir.empty()) return Usage("--results-dir needs a folder");
        std::error_code ec;
        std::filesystem::create_directories(resultsDir, ec);
        if (!std::filesystem::is_directory(resultsDir)) {
            return Usage("cannot make the results folder \"" + resultsDir + "\"" +
                         (ec ? ": " + ec.message() : std::string(": a file of that name is in the way")));
        }
        resultsInfo.SimID = simId;
        resultsInfo.Comments = comments;
        // Every file of the run shows the time the run started.
        quarn::StampDateTime(resultsInfo);
    }

    // With standard output closed, the next file opened would take its place
    // and the results would go astray.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        std::fprintf(stderr, "quarn-batch: standard output is closed; the results cannot be written\n");
        return kUsageError;
    }

    // Results go through one large buffer; errors stay unbuffered.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);

    BatchRun run(format == "csv" ? quarn::batch::OutputFormat::Csv : quarn::batch::OutputFormat::Jsonl, rates,
                 stdout, stderr);
    if (resultsOpt->count() > 0) run.WriteResultsFiles(resultsDir, resultsInfo);
    int status = 0;
    if (inputOpt->count() > 0) {
        status = RunCsv(input, run);
    } else {
        const std::string path = db.empty() ? quarn::batch::DefaultDatabasePath(argv[0]) : db;
        status = quarn::batch::RunDatabase(path, chemOpt->count() > 0 ? &chemical : nullptr, run);
    }
    if (!run.Finish()) {
        std::fprintf(stderr, "quarn-batch: the results could not be written to standard output: %s\n",
                     run.OutputError().c_str());
        return kUsageError;
    }
    // A results file that could not be written was told when it happened.
    if (!run.ResultsFilesOk()) return kUsageError;
    return status;
}
