/*
 * Lays out one finished run as CSV text, built in a single string from top to bottom: run counts,
 * then inputs, then outputs. Nothing is computed here; the figures are copied from the result. The
 * input list sets both the rows of the second table and the trailing columns of the third.
 */
#include "core/uncertainty/UncertaintyCsv.h"

#include <cmath>
#include <vector>

#include "core/text/CsvText.h"

namespace quarn {
namespace {

constexpr const char* kLineEnd = "\r\n";

}  // namespace

// The result holds neither the chemical's name nor the seed, so the caller must pass those the run
// used, or the file won't describe a run that can be repeated.
std::string UncertaintyCsvText(const UncertaintyResult& result, const std::string& chemName, std::uint64_t seed) {
    std::string text = "\xEF\xBB\xBF";
    text += CsvLine({"Chemical", CsvCell(chemName)});
    text += CsvLine({"Samples", std::to_string(result.samples)});
    text += CsvLine({"Seed", std::to_string(seed)});
    text += CsvLine({"Samples used", std::to_string(result.used)});
    text += CsvLine({"Samples faulted", std::to_string(result.faulted)});
    text += CsvLine({"Draws redrawn", std::to_string(result.redrawn)});
    text += kLineEnd;

    text += CsvLine({"Input", "Description", "Value", "Cf"});
    for (std::size_t i = 0; i < result.inputs.size(); ++i) {
        const UncertainInput& in = result.inputs[i];
        // An input without an entry in the result's factors shows its default factor.
        text += CsvLine({CsvCell(in.name), CsvCell(in.label), CsvNumber(in.value),
                         CsvNumber(i < result.cf.size() ? result.cf[i] : in.defaultCf)});
    }
    text += kLineEnd;

    // These twelve headings and the twelve cells that start each output row must keep the same
    // order.
    std::vector<std::string> heading = {"Output", "Description", "Unit", "Value", "Mean",   "P2.5",
                                        "P5",     "P50",         "P95",  "P97.5", "Cf_out", "Cf_out analytic"};
    // All S columns come before all Share columns, so three inputs give 12 + 3 + 3 = 18 columns.
    for (const UncertainInput& in : result.inputs) heading.push_back(CsvCell("S " + in.name));
    for (const UncertainInput& in : result.inputs) heading.push_back(CsvCell("Share " + in.name));
    text += CsvLine(heading);
    for (const UncertainOutput& out : result.outputs) {
        std::vector<std::string> cells = {CsvCell(out.name),    CsvCell(out.label),  CsvCell(out.unit),
                                          CsvNumber(out.value), CsvNumber(out.mean), CsvNumber(out.p2_5),
                                          CsvNumber(out.p5),    CsvNumber(out.p50),  CsvNumber(out.p95),
                                          CsvNumber(out.p97_5), CsvNumber(out.cf),   CsvNumber(out.cfAnalytic)};
        // Loops over the inputs, not the coefficients: a short or empty vector is padded with NaN,
        // written as empty cells, so the Share values stay under their headings.
        for (std::size_t i = 0; i < result.inputs.size(); ++i)
            cells.push_back(CsvNumber(i < out.sensitivity.size() ? out.sensitivity[i] : NAN));
        for (std::size_t i = 0; i < result.inputs.size(); ++i)
            cells.push_back(CsvNumber(i < out.share.size() ? out.share[i] : NAN));
        text += CsvLine(cells);
    }
    return text;
}

}  // namespace quarn
