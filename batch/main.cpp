// quarn-batch: computes the fate of many chemicals at once, without a window.
//
//   quarn-batch --input FILE.csv [--emissions AIR,WATER,SOIL,SEDIMENT] [--format jsonl|csv]
//   quarn-batch --db [PATH] [--chemical NAME] [--emissions ...] [--format ...]
//   and with either: [--results-dir DIR [--sim-id TEXT] [--comments TEXT]], also
//   the results file of every chemical computed, as Save To File writes it;
//   [--screening], also the persistence and travel distance of each chemical;
//   [--time-course], also how fast each chemical builds up and clears
//   [--uncertainty N [--seed S] [--cf NAME=F ...]], also the Monte Carlo
//   uncertainty and sensitivity of each chemical;
//   [--output FILE], the results into FILE instead of standard output (needed
//   with --format xlsx, a workbook)
//
// Exit status: 0 when every chemical was computed, 1 when any row failed its
// checks or its computation or its results file could not have its name, 2
// for a usage error, an input that is no CSV text, or results (on standard
// output or in a results file) that could not be written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/DbSource.h"
#include "batch/OutputFile.h"
#include "core/rules/FieldRules.h"
#include "core/store/ChemicalColumns.h"
#include "core/store/CsvStreamReader.h"
#include "core/uncertainty/Uncertainty.h"

namespace {

using quarn::batch::BatchRun;
using quarn::batch::ChemicalRow;

constexpr int kUsageError = 2;

// The confidence factors NAME=F of --cf: NAME an input's name (letter case
// ignored), F a number of at least 1.
std::optional<std::string> ParseFactors(const std::vector<std::string>& texts,
                                        std::vector<std::pair<std::string, double>>& factors) {
    for (const std::string& text : texts) {
        const std::size_t eq = text.rfind('=');
        if (eq == std::string::npos) return "\"" + text + "\" is not NAME=F";
        const std::string name = quarn::TrimBlanks(text.substr(0, eq));
        const std::string number = text.substr(eq + 1);
        char* end = nullptr;
        errno = 0;
        double factor = std::strtod(number.c_str(), &end);
        if (number.empty() || end != number.c_str() + number.size() || errno == ERANGE) factor = std::nan("");
        const std::string problem = quarn::NamedFactorProblem(name, factor, number);
        if (!problem.empty()) return problem;
        factors.emplace_back(name, factor);
    }
    return std::nullopt;
}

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

// A row or a cell longer than this is not read: no chemical needs it, and a
// file without line ends would otherwise be taken into memory whole.
constexpr std::size_t kMaxRowBytes = 1 << 20;

int RunCsv(const std::string& path, BatchRun& run) {
    const bool standardInput = path == "-";
    const std::string shown = standardInput ? std::string("standard input") : path;
    std::FILE* file = stdin;
    if (!standardInput) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            return Usage("\"" + path + "\" is a directory; --input needs a CSV file");
        }
        file = std::fopen(path.c_str(), "rb");
        if (!file) return Usage("cannot read the input file \"" + path + "\": " + std::strerror(errno));
    }
    struct Closer {
        std::FILE* f;
        ~Closer() {
            if (f != stdin) std::fclose(f);
        }
    } closer{file};
    const auto readFailure = [&](int error) {
        return Usage("cannot read " + (standardInput ? shown : "the input file \"" + path + "\"") + ": " +
                     std::strerror(error));
    };

    quarn::CsvStreamReader reader(file, kMaxRowBytes);
    // A file without line ends is read no further than this: passing over
    // it unread could go on for ever (/dev/zero).
    const auto endless = [&](const std::string& which) {
        return shown + ": " + which + " has no line end within 64 MB (" +
               std::to_string(quarn::CsvStreamReader::kMaxLineBytes) + " bytes); is the input a CSV file?";
    };
    std::vector<std::string> fields;
    if (!reader.Next(fields)) {
        if (reader.readFailed()) return readFailure(reader.readErrno());
        if (reader.endlessLine() != 0) {
            return Usage(endless("line " + std::to_string(reader.endlessLine()) + " (the header row)"));
        }
        if (!reader.error().empty()) return Usage(shown + ": " + reader.error());
        return Usage(shown + ": the input is empty; it needs a header row with the column names");
    }
    if (reader.overlong()) return Usage(shown + ": the header row is longer than 1 MB (1048576 bytes)");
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
            return Usage(shown + ": the header row names the column \"" + std::string(quarn::kChemicalColumns[*c]) +
                         "\" twice (cells " + std::to_string(where[*c] + 1) + " and " + std::to_string(i + 1) + ")");
        }
        where[*c] = static_cast<int>(i);
    }
    // Every chemical needs its name, type, molar mass, temperature and
    // half-lives; the other columns only chemicals of one type need, so a
    // file without such chemicals may leave them out.
    std::string missing;
    std::array<bool, quarn::kChemicalColumns.size()> absent{};
    for (std::size_t c = 0; c < where.size(); ++c) {
        if (where[c] >= 0) continue;
        absent[c] = true;
        const bool everyType = c < 4 || c >= 20;
        if (everyType) {
            missing += (missing.empty() ? "\"" : ", \"") + std::string(quarn::kChemicalColumns[c]) + "\"";
        }
    }
    if (!missing.empty()) return Usage(shown + ": the header row lacks the column(s) " + missing);
    run.SetAbsentColumns(absent);

    std::uint64_t size = 0;
    struct stat info {};
    if (::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) size = static_cast<std::uint64_t>(info.st_size);
    const BatchRun::ShowingProgress progress(run, size);

    run.Begin();
    long rowNumber = 0;
    const std::size_t nameAt = static_cast<std::size_t>(where[0]);
    run.Run([&](quarn::batch::Batch& batch) {
        while (batch.count < BatchRun::kBatchRows) {
            // Rows that come slowly (typed, or piped in one at a time) are
            // answered as they come, instead of once a batch is full.
            if (batch.count > 0 && reader.WouldWait()) {
                batch.flush = true;
                break;
            }
            if (!reader.Next(fields)) {
                batch.bytesRead = reader.bytesRead();
                return false;
            }
            quarn::batch::RowWork& work = batch.Add();
            work.number = ++rowNumber;
            auto& cells = work.row.cells;
            if (reader.overlong() || fields.size() != headerCells) {
                for (auto& cell : cells) cell.clear();
                if (nameAt < fields.size()) cells[0].swap(fields[nameAt]);
                // An unquoted "1,700" or a decimal comma: every cell after it
                // would be read under the wrong column.
                work.refusal = reader.overlong() ? "the row is longer than 1 MB (1048576 bytes); it is not read"
                                                 : "the row has " + Cells(fields.size()) + " where the header has " +
                                                       std::to_string(headerCells);
                continue;
            }
            for (std::size_t c = 0; c < where.size(); ++c) {
                if (where[c] >= 0) {
                    cells[c].swap(fields[static_cast<std::size_t>(where[c])]);
                } else {
                    cells[c].clear();
                }
            }
        }
        batch.bytesRead = reader.bytesRead();
        return true;
    });
    if (reader.readFailed()) {
        run.Finish();
        return readFailure(reader.readErrno());
    }
    if (!reader.error().empty()) {
        run.Finish();  // the results so far come before the message; a failure is told by main
        const std::string message = reader.endlessLine() != 0 ? endless("line " + std::to_string(reader.endlessLine()) +
                                                                        " (row " + std::to_string(rowNumber + 1) + ")")
                                                              : shown + ": " + reader.error();
        std::fprintf(stderr, "quarn-batch: %s\n", message.c_str());
        return kUsageError;
    }
    return run.AllRowsOk() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Computes the environmental fate of many chemicals (Levels I, II and III), one result per\n"
        "chemical in input order, on every core.",
        "quarn-batch"};
    app.set_version_flag("--version", "quarn-batch " QUARN_VERSION, "print the version and stop");
    app.footer(
        "Examples:\n"
        "  quarn-batch --input chemicals.csv --format csv > results.csv\n"
        "  gzip -dc inventory.csv.gz | quarn-batch --input - > results.jsonl\n"
        "  quarn-batch --db --chemical Benzene\n"
        "  quarn-batch --db --format csv --screening > screening.csv\n"
        "  quarn-batch --input chemicals.csv --format csv --time-course > times.csv\n"
        "  quarn-batch --db --format xlsx --output results.xlsx\n"
        "\n"
        "Exit status: 0 when every chemical was computed, 1 when a row failed its checks, its\n"
        "computation or the name of its results file (told on standard error as row N (\"NAME\"): ...),\n"
        "2 for a usage error, an input that is no CSV text or results that could not be written.");
    std::string input;
    std::string db;
    std::string chemical;
    std::string emissions = "1000,1000,1000,0";
    std::string format = "jsonl";
    std::string resultsDir;
    std::string simId;
    std::string comments;

    auto* inputOpt = app.add_option("--input", input,
                                    "CSV file whose header row names the table columns, or - for standard input\n"
                                    "(--input chemicals.csv; --input -)")
                         ->type_name("FILE|-");
    auto* dbOpt = app.add_option("--db", db,
                                 "chemical database; without a path the program's own\n"
                                 "(--db; --db mychemicals.mdb)")
                      ->expected(0, 1)
                      ->type_name("[PATH]");
    auto* chemOpt = app.add_option("--chemical", chemical, "with --db: compute only this chemical (--chemical Benzene)")
                        ->type_name("NAME");
    app.add_option("--emissions", emissions,
                   "Level III emissions into air, water, soil, sediment in kg/h; default 1000,1000,1000,0\n"
                   "(--emissions 0,500,0,0)")
        ->type_name("AIR,WATER,SOIL,SED");
    app.add_option("--format", format,
                   "output: jsonl, every record of the model as one JSON object per line (default),\n"
                   "csv, a one-row summary per chemical (--format csv), or xlsx, the same summary as a\n"
                   "workbook with the refused rows and the run on sheets of their own (with --output)")
        ->check(CLI::IsMember({"jsonl", "csv", "xlsx"}));
    std::string output;
    auto* outputOpt = app.add_option("--output", output,
                                     "write the results into FILE, replaced only once the run is complete, instead\n"
                                     "of standard output; needed with --format xlsx (--output results.xlsx)")
                          ->type_name("FILE");
    bool screening = false;
    app.add_flag("--screening", screening,
                 "also the overall persistence (Pov, days) and travel distance (CTD, km) for emission\n"
                 "into air, water and soil alone, and the share of an air emission exported by wind:\n"
                 "eight CSV columns or a JSON record \"Screening\" (--screening)");
    bool timeCourse = false;
    app.add_flag("--time-course", timeCourse,
                 "also the characteristic times (h) of the time course: from empty under the constant\n"
                 "Level III emissions to 50 % and 95 % of the steady state, and from the steady state\n"
                 "after they stop to 50 % and 5 %: the columns Rise50_h, Rise95_h, Clear50_h, Clear95_h\n"
                 "of the total, or a JSON record \"TimeCourse\" with the same for the total and for each\n"
                 "compartment (--time-course)");
    long samples = 0;
    auto* uncertaintyOpt =
        app.add_option("--uncertainty", samples,
                       "also the Monte Carlo uncertainty of each chemical with N samples (1 to 10,000,000):\n"
                       "P2.5, P50, P97.5 and Cf of each Level III output in CSV, JSON records \"Uncertainty\"\n"
                       "and \"Sensitivity\" (--uncertainty 10000)")
            ->type_name("N")
            ->check(CLI::Range(1L, quarn::kMaxUncertaintySamples));
    std::uint64_t seed = 1;
    auto* seedOpt =
        app.add_option("--seed", seed,
                       "with --uncertainty: the seed of the random numbers, default 1; each chemical's\n"
                       "stream comes from the seed and its row number (--seed 7)")
            ->type_name("S")
            ->check(
                [](const std::string& text) {
                    std::uint64_t value = 0;
                    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                    return !text.empty() && ec == std::errc() && end == text.data() + text.size()
                               ? std::string()
                               : "the seed must be a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
                },
                "S");
    std::vector<std::string> cfTexts;
    auto* cfOpt = app.add_option("--cf", cfTexts,
                                 "with --uncertainty: the confidence factor F (1 or more) of an input, named as\n"
                                 "its column (WatSol_g, HL_h Air, K_Air_Water, ...) or Emission Air|Water|Soil|\n"
                                 "Sediment; default 3 for properties and half-lives, 1 for emissions\n"
                                 "(--cf \"HL_h Air=10\" --cf \"Emission Water=2\")")
                      ->type_name("NAME=F");
    seedOpt->needs(uncertaintyOpt);
    cfOpt->needs(uncertaintyOpt);
    auto* resultsOpt = app.add_option("--results-dir", resultsDir,
                                      "also write each chemical's results file, as Save To File writes it, into\n"
                                      "this folder: 0001-Benzene.csv, ... (--results-dir results)")
                           ->type_name("DIR");
    auto* simIdOpt =
        app.add_option("--sim-id", simId, "with --results-dir: the simulation ID the files show (--sim-id Run7)");
    auto* commentsOpt = app.add_option("--comments", comments,
                                       "with --results-dir: the comments the files show (--comments \"summer 2026\")");
    simIdOpt->needs(resultsOpt);
    commentsOpt->needs(resultsOpt);
    inputOpt->excludes(dbOpt);
    chemOpt->needs(dbOpt);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kUsageError;
    }
    if (inputOpt->count() == 0 && dbOpt->count() == 0) {
        return Usage("say where the chemicals come from: --input FILE.csv, --input - or --db [PATH] (see --help)");
    }

    if (format == "xlsx" && outputOpt->count() == 0) {
        return Usage("--format xlsx writes a workbook, which needs a file: add --output FILE.xlsx");
    }
    if (outputOpt->count() > 0) {
        if (output.empty()) return Usage("--output needs a file name");
        const std::string problem = quarn::batch::OutputFolderProblem(output);
        if (!problem.empty()) return Usage("--output: " + problem);
    }

    std::array<std::string, 4> emissionTexts;
    if (!SplitEmissions(emissions, emissionTexts)) {
        return Usage("--emissions needs four values separated by commas (air, water, soil, sediment in kg/h)");
    }
    quarn::batch::EmissionRates rates{};
    if (auto problem = quarn::batch::CheckEmissionTexts(emissionTexts, rates)) {
        return Usage("--emissions: " + *problem);
    }

    std::vector<std::pair<std::string, double>> factors;
    if (auto problem = ParseFactors(cfTexts, factors)) return Usage("--cf: " + *problem);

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
    if (outputOpt->count() == 0 && ::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        std::fprintf(stderr, "quarn-batch: standard output is closed; the results cannot be written\n");
        return kUsageError;
    }

    // Results go through one large buffer; errors stay unbuffered.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);

    // A file of CSV or JSON lines is written as standard output would be,
    // into a temporary file that takes its name once the run is complete.
    quarn::batch::OutputFile outputFile;
    if (outputOpt->count() > 0 && format != "xlsx") {
        const std::string problem = outputFile.Open(output);
        if (!problem.empty()) {
            std::fprintf(stderr, "quarn-batch: the results file \"%s\" could not be made: %s\n", output.c_str(),
                         problem.c_str());
            return kUsageError;
        }
    }
    const std::string whereTo = outputOpt->count() > 0 ? "\"" + output + "\"" : std::string("standard output");
    BatchRun run(format == "csv" ? quarn::batch::OutputFormat::Csv : quarn::batch::OutputFormat::Jsonl, rates,
                 outputFile.stream() != nullptr ? outputFile.stream() : stdout, stderr);
    if (format == "xlsx")
        run.WriteWorkbook(output, quarn::batch::RunSheetItems(argc, argv, QUARN_VERSION, emissionTexts));
    if (resultsOpt->count() > 0) run.WriteResultsFiles(resultsDir, resultsInfo);
    if (screening) run.WithScreening();
    if (timeCourse) run.WithTimeCourse();
    if (uncertaintyOpt->count() > 0) run.WithUncertainty(samples, seed, factors);
    int status = 0;
    if (inputOpt->count() > 0) {
        status = RunCsv(input, run);
    } else {
        const std::string path = db.empty() ? quarn::batch::DefaultDatabasePath(argv[0]) : db;
        status = quarn::batch::RunDatabase(path, chemOpt->count() > 0 ? &chemical : nullptr, run);
    }
    // A run that stopped on its input keeps an earlier file of the name.
    if (!run.Finish() || (status != kUsageError && !run.CommitOutput())) {
        std::fprintf(stderr, "quarn-batch: the results could not be written to %s: %s\n", whereTo.c_str(),
                     run.OutputError().c_str());
        return kUsageError;
    }
    if (outputFile.stream() != nullptr && status != kUsageError) {
        const std::string problem = outputFile.Commit();
        if (!problem.empty()) {
            std::fprintf(stderr, "quarn-batch: the results could not be written to %s: %s\n", whereTo.c_str(),
                         problem.c_str());
            return kUsageError;
        }
    }
    // A results file that could not be written was told when it happened.
    if (!run.ResultsFilesOk()) return kUsageError;
    return status;
}
