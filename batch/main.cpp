// quarn-batch: computes the fate of many chemicals at once, without a window.
// Its options and what they do: batch/HelpText.h (quarn-batch --help).
//
// Exit status: 0 when every chemical was computed, 1 when any row failed its
// checks or its computation or its results file could not have its name, 2
// for a usage error, an input that is no CSV text, or results (on standard
// output or in a results file) that could not be written; 130 or 143 when
// stopped by SIGINT or SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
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
#include "batch/Environments.h"
#include "batch/HelpText.h"
#include "batch/OutputFile.h"
#include "core/batch/InputHeader.h"
#include "core/rules/FieldRules.h"
#include "core/store/ChemicalColumns.h"
#include "core/store/CsvStreamReader.h"
#include "core/text/OptionNumber.h"
#include "core/uncertainty/Uncertainty.h"

namespace {

using quarn::batch::BatchRun;
using quarn::batch::ChemicalRow;

constexpr int kUsageError = 2;

// Set by SIGINT or SIGTERM: the run stops at the next row boundary.
std::atomic<bool> gStop{false};
std::atomic<int> gStopSignal{0};

extern "C" void OnStopSignal(int signal) {
    gStopSignal.store(signal);
    gStop.store(true);
}

// Without SA_RESTART, so that a read waiting on a pipe or a terminal returns
// and the reader sees the stop.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool SameLetters(const std::string& a, const std::string& b) {
    const std::string x = quarn::TrimBlanks(a), y = quarn::TrimBlanks(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
           });
}

// The confidence factors NAME=F of --cf: NAME an input's name (letter case
// ignored), F a number from 1 to 100 in the options' number syntax. An input
// named twice is refused: which of the two was meant cannot be told.
std::optional<std::string> ParseFactors(const std::vector<std::string>& texts,
                                        std::vector<std::pair<std::string, double>>& factors) {
    for (const std::string& text : texts) {
        const std::size_t eq = text.rfind('=');
        if (eq == std::string::npos) return "\"" + text + "\" is not NAME=F";
        const std::string name = quarn::TrimBlanks(text.substr(0, eq));
        const std::string number = text.substr(eq + 1);
        const double factor = quarn::ReadOptionNumber(number).value_or(std::nan(""));
        const std::string problem = quarn::NamedFactorProblem(name, factor, number);
        if (!problem.empty()) return problem;
        for (const auto& [earlier, value] : factors) {
            if (SameLetters(earlier, name)) {
                return "the input \"" + name + "\" is given twice (as \"" + earlier + "\" too); give it once";
            }
        }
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

// A row or a cell longer than this is not read: no chemical needs it, and a
// file without line ends would otherwise be taken into memory whole.
constexpr std::size_t kMaxRowBytes = 1 << 20;

// The data rows of a regular file, counted before the run so that the
// results files' numbers can be as wide as the last; -1 when it cannot be
// read again.
long CountRows(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    quarn::CsvStreamReader reader(file, kMaxRowBytes);
    reader.StopWhen(&gStop);
    std::vector<std::string> fields;
    long rows = -1;  // the header is no data row
    while (reader.Next(fields) && !gStop.load()) ++rows;
    std::fclose(file);
    return rows;
}

int RunCsv(const std::string& path, const std::vector<std::string>& idColumns, bool countRows, BatchRun& run) {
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
    reader.StopWhen(&gStop);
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
    quarn::batch::InputHeader header;
    if (auto problem = quarn::batch::ReadInputHeader(fields, header)) return Usage(shown + ": " + *problem);
    run.SetAbsentColumns(header.absent);
    // The id columns, each found by its exact name, else by its name in any
    // letter case.
    std::vector<std::size_t> idAt;
    for (const std::string& id : idColumns) {
        std::optional<std::size_t> at;
        for (std::size_t i = 0; i < fields.size() && !at; ++i) {
            if (fields[i] == id) at = i;
        }
        for (std::size_t i = 0; i < fields.size() && !at; ++i) {
            if (SameLetters(fields[i], id)) at = i;
        }
        if (!at) return Usage(shown + ": the header row has no column \"" + id + "\" (--id-column)");
        idAt.push_back(*at);
    }
    std::vector<std::string> idNames;
    for (const std::size_t at : idAt) idNames.push_back(fields[at]);
    run.NameIdColumns(std::move(idNames));
    if (countRows && !standardInput) {
        struct stat regular {};
        if (::fstat(fileno(file), &regular) == 0 && S_ISREG(regular.st_mode)) run.SetRowCount(CountRows(path));
    }

    std::uint64_t size = 0;
    struct stat info {};
    if (::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) size = static_cast<std::uint64_t>(info.st_size);
    const BatchRun::ShowingProgress progress(run, size);

    run.Begin();
    long rowNumber = 0;
    const std::size_t nameAt = static_cast<std::size_t>(header.where[0]);
    run.Run([&](quarn::batch::Batch& batch) {
        while (batch.count < BatchRun::kBatchRows) {
            // Rows that come slowly (typed, or piped in one at a time) are
            // answered as they come, instead of once a batch is full.
            if (batch.count > 0 && reader.WouldWait()) {
                batch.flush = true;
                break;
            }
            if (!reader.Next(fields) || gStop.load()) {
                batch.bytesRead = reader.bytesRead();
                return false;
            }
            quarn::batch::RowWork& work = batch.Add();
            work.number = ++rowNumber;
            auto& cells = work.row.cells;
            work.ids.resize(idAt.size());
            for (std::size_t k = 0; k < idAt.size(); ++k) {
                if (idAt[k] < fields.size()) {
                    work.ids[k] = fields[idAt[k]];
                } else {
                    work.ids[k].clear();
                }
            }
            if (reader.overlong()) {
                for (auto& cell : cells) cell.clear();
                for (auto& cell : work.row.emissions) cell.clear();
                if (nameAt < fields.size()) cells[0].swap(fields[nameAt]);
                work.refusal = "the row is longer than 1 MB (1048576 bytes); it is not read";
                continue;
            }
            if (auto refusal = quarn::batch::TakeRowCells(fields, header, work.row)) work.refusal = std::move(*refusal);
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
    CLI::App app{"", "quarn-batch"};
    // The help is a text of its own (batch/HelpText.h): CLI11's would show
    // type tags and run past 80 columns.
    app.set_help_flag();
    bool help = false;
    bool version = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    std::string input;
    std::string db;
    std::string chemical;
    std::string emissions = "1000,1000,1000,0";
    std::string format = "jsonl";
    std::string resultsDir;
    std::string simId;
    std::string comments;
    std::string samplesText;
    std::string seedText;
    std::vector<std::string> cfTexts;
    std::vector<std::string> idColumns;
    bool screening = false;
    bool timeCourse = false;
    bool rowNumbers = false;
    bool bom = false;

    auto* inputOpt = app.add_option("--input", input)->type_name("FILE|-");
    auto* dbOpt = app.add_option("--db", db)->expected(0, 1)->type_name("PATH");
    auto* chemOpt = app.add_option("--chemical", chemical)->type_name("NAME");
    app.add_option("--emissions", emissions)->type_name("AIR,WATER,SOIL,SEDIMENT");
    app.add_option("--format", format)->type_name("jsonl|csv|xlsx");
    app.add_flag("--screening", screening);
    app.add_flag("--time-course", timeCourse);
    auto* uncertaintyOpt = app.add_option("--uncertainty", samplesText)->type_name("N");
    auto* seedOpt = app.add_option("--seed", seedText)->type_name("S");
    auto* cfOpt = app.add_option("--cf", cfTexts)->type_name("NAME=F");
    std::string output;
    auto* outputOpt = app.add_option("--output", output)->type_name("FILE");
    auto* idOpt = app.add_option("--id-column", idColumns)->type_name("NAME");
    app.add_flag("--row-numbers", rowNumbers);
    app.add_flag("--bom", bom);
    auto* resultsOpt = app.add_option("--results-dir", resultsDir)->type_name("DIR");
    auto* simIdOpt = app.add_option("--sim-id", simId)->type_name("TEXT");
    auto* commentsOpt = app.add_option("--comments", comments)->type_name("TEXT");
    std::vector<std::string> environmentNames, environmentFiles;
    auto* environmentOpt = app.add_option("--environment", environmentNames)->type_name("NAME");
    auto* environmentFileOpt = app.add_option("--environment-file", environmentFiles)->type_name("FILE.csv");
    bool listEnvironments = false;
    app.add_flag("--list-environments", listEnvironments);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // "--input: 1 required FILE|- missing" in the words of every other
        // usage error.
        std::string what = e.what();
        const std::string required = ": 1 required ";
        const std::size_t at = what.find(required);
        if (at != std::string::npos && what.size() > at + required.size() + 8 &&
            what.compare(what.size() - 8, 8, " missing") == 0) {
            const std::size_t from = at + required.size();
            what = what.substr(0, at) + " needs a value (" + what.substr(from, what.size() - 8 - from) + ")";
        }
        return Usage(what + " (see quarn-batch --help)");
    }
    if (help) {
        std::fputs(quarn::batch::kHelpText, stdout);
        return std::fflush(stdout) == 0 ? 0 : kUsageError;
    }
    if (version) {
        std::puts("quarn-batch " QUARN_VERSION);
        return std::fflush(stdout) == 0 ? 0 : kUsageError;
    }
    // What needs what, told in the same words as every other usage error.
    const auto needs = [](const CLI::Option* option, const CLI::Option* needed, const char* what) {
        return option->count() > 0 && needed->count() == 0 ? std::optional<std::string>(what) : std::nullopt;
    };
    for (const auto& problem :
         {needs(chemOpt, dbOpt, "--chemical needs --db"), needs(seedOpt, uncertaintyOpt, "--seed needs --uncertainty"),
          needs(cfOpt, uncertaintyOpt, "--cf needs --uncertainty"),
          needs(simIdOpt, resultsOpt, "--sim-id needs --results-dir"),
          needs(commentsOpt, resultsOpt, "--comments needs --results-dir"),
          needs(idOpt, inputOpt, "--id-column needs --input: a database has only the chemical's columns")}) {
        if (problem) return Usage(*problem + " (see quarn-batch --help)");
    }
    if (inputOpt->count() > 0 && dbOpt->count() > 0) {
        return Usage("--input and --db exclude each other: the chemicals come from one of them");
    }
    if (listEnvironments && inputOpt->count() > 0) {
        return Usage("--list-environments lists the environments of a database (--db [PATH]), not of --input");
    }
    const auto databasePath = [&] { return db.empty() ? quarn::batch::DefaultDatabasePath(argv[0]) : db; };
    if (listEnvironments) return quarn::batch::ListEnvironments(databasePath());
    if (inputOpt->count() == 0 && dbOpt->count() == 0) {
        return Usage("say where the chemicals come from: --input FILE.csv, --input - or --db [PATH] (see --help)");
    }
    if (format != "jsonl" && format != "csv" && format != "xlsx") {
        return Usage("--format is jsonl, csv or xlsx, not \"" + format + "\"");
    }

    if (format == "xlsx" && outputOpt->count() == 0) {
        return Usage("--format xlsx writes a workbook, which needs a file: add --output FILE.xlsx");
    }
    if (format == "xlsx" && bom) {
        return Usage(
            "--bom marks a CSV file as UTF-8; a workbook is always Unicode: leave --bom out with --format xlsx");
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

    long samples = 0;
    if (uncertaintyOpt->count() > 0) {
        std::uint64_t n = 0;
        if (quarn::ReadWholeOption(samplesText, 1, quarn::kMaxUncertaintySamples, n) != quarn::WholeOption::Ok) {
            return Usage("--uncertainty needs a whole number of samples from 1 to 10000000, not \"" + samplesText +
                         "\"");
        }
        samples = static_cast<long>(n);
    }
    std::uint64_t seed = 1;
    if (seedOpt->count() > 0 && quarn::ReadWholeOption(seedText, 0, UINT64_MAX, seed) != quarn::WholeOption::Ok) {
        return Usage("--seed needs a whole number from 0 to 18446744073709551615, not \"" + seedText + "\"");
    }
    std::vector<std::pair<std::string, double>> factors;
    if (auto problem = ParseFactors(cfTexts, factors)) return Usage("--cf: " + *problem);

    for (std::size_t i = 0; i < idColumns.size(); ++i) {
        if (quarn::TrimBlanks(idColumns[i]).empty()) return Usage("--id-column needs a column name");
        for (std::size_t k = 0; k < i; ++k) {
            if (SameLetters(idColumns[k], idColumns[i])) {
                return Usage("--id-column names the column \"" + idColumns[i] + "\" twice");
            }
        }
        if (rowNumbers && SameLetters(idColumns[i], "Row")) {
            return Usage("--id-column \"" + idColumns[i] + "\" would give two columns Row with --row-numbers");
        }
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
    if (environmentOpt->count() + environmentFileOpt->count() > 0) {
        // In the order of the command line, names and files alike.
        std::vector<quarn::batch::EnvironmentSource> sources;
        std::size_t nextName = 0, nextFile = 0;
        for (const CLI::Option* option : app.parse_order()) {
            if (option == environmentOpt) sources.push_back({false, environmentNames[nextName++]});
            if (option == environmentFileOpt) sources.push_back({true, environmentFiles[nextFile++]});
        }
        std::vector<std::shared_ptr<const quarn::batch::RowEnvironment>> environments;
        const std::string path = environmentNames.empty() ? std::string() : databasePath();
        if (auto problem = quarn::batch::LoadEnvironments(sources, path, environments)) {
            return Usage(*problem);
        }
        run.InEnvironments(std::move(environments));
    }
    if (resultsOpt->count() > 0) run.WriteResultsFiles(resultsDir, resultsInfo);
    if (screening) run.WithScreening();
    if (timeCourse) run.WithTimeCourse();
    if (uncertaintyOpt->count() > 0) run.WithUncertainty(samples, seed, factors);
    if (rowNumbers || !idColumns.empty()) run.WithRowIds(idColumns, rowNumbers);
    if (bom) run.WithByteOrderMark();
    CatchStopSignals();
    run.StopWhen(&gStop);
    int status = 0;
    if (inputOpt->count() > 0) {
        status = RunCsv(input, idColumns, resultsOpt->count() > 0, run);
    } else {
        status = quarn::batch::RunDatabase(databasePath(), chemOpt->count() > 0 ? &chemical : nullptr, run);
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
    if (run.Stopped()) {
        const int signal = gStopSignal.load();
        const long rows = run.RowsWritten();
        std::fprintf(stderr, "quarn-batch: stopped by %s; %ld %s written\n", signal == SIGTERM ? "SIGTERM" : "SIGINT",
                     rows, rows == 1 ? "row was" : "rows were");
        return 128 + signal;
    }
    // A results file that could not be written was told when it happened.
    if (!run.ResultsFilesOk()) return kUsageError;
    return status;
}
