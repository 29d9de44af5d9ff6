// The batch tool's work, apart from its command line: chemicals in as rows of
// field texts, checked with the chemical properties screen's rules, computed,
// and written as JSON lines or a CSV summary.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/results/ResultsFile.h"
#include "core/rules/Validation.h"

namespace quarn::batch {

enum class OutputFormat { Jsonl, Csv };

// One chemical as the texts of its table columns, indexed like kChemicalColumns.
struct ChemicalRow {
    std::array<std::string, 24> cells;
};

// Level III emissions in kg/h, already checked.
using EmissionRates = std::array<float, 4>;

// Checks the emission texts with the emissions screen's rules; on failure
// returns the message for the user.
std::optional<std::string> CheckEmissionTexts(const std::array<std::string, 4>& texts, EmissionRates& rates);

class BatchRun {
public:
    BatchRun(OutputFormat format, EmissionRates emissions, std::FILE* out, std::FILE* err);

    // Checks and computes one row; writes its result or its error line.
    // rowNumber counts data rows from 1. Returns false when the row failed
    // (its checks, its computation or the writing of its result).
    bool Process(const ChemicalRow& row, long rowNumber);

    // Refuses a row that never reached its checks, with the line
    // row N ("NAME"): PROBLEM.
    void Refuse(long rowNumber, const std::string& name, const std::string& problem);

    // Also writes, for every chemical computed, the results file that Save To
    // File would write, into the folder dir (which must exist), named after
    // the row number and the chemical's name: 0001-Benzene.csv.
    void WriteResultsFiles(const std::string& dir, const ResultsFileInfo& info);

    // False from the first results file that could not be written (the
    // message is on the error stream): the caller stops computing.
    bool ResultsFilesOk() const { return resultsFilesOk_; }

    // Writes what has to precede the first result (the CSV header).
    void Begin();

    // Flushes the results. False when any result could not be written, now
    // or earlier; OutputError() then says why.
    bool Finish();

    // False from the first write that failed on: the results are incomplete,
    // so the caller stops computing.
    bool OutputOk() const { return writeErrno_ == 0 && resultsFilesOk_; }
    std::string OutputError() const;

private:
    void WriteJson(const Model& m);
    void WriteCsv(const Model& m);
    void Write(const std::string& text);
    void WriteResultsFile(const Model& m, long rowNumber);
    void ReportRow(long rowNumber, const std::string& name, const std::string& field, const std::string& title,
                   const std::string& prompt);

    OutputFormat format_;
    EmissionRates emissions_;
    std::FILE* out_;
    std::FILE* err_;
    Validation validation_;
    std::string line_;        // reused output buffer
    int writeErrno_ = 0;      // errno of the first failed write; 0 while every write succeeded
    std::string resultsDir_;  // empty: no results files
    ResultsFileInfo resultsInfo_;
    bool resultsFilesOk_ = true;
};

}  // namespace quarn::batch
