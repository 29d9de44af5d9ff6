#include "core/uncertainty/UncertaintyCsv.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/text/CsvText.h"
#include "core/text/NumberChars.h"

namespace quarn {
namespace {

constexpr const char* kLineEnd = "\r\n";

std::string Cell(const std::string& text) {
    std::string cell;
    AppendCsvCell(cell, text);
    return cell;
}

std::string Number(double value) {
    if (!std::isfinite(value)) return {};
    char buffer[32];
    const auto end = ToChars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string Line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += cells[i];
    }
    return line + kLineEnd;
}

}  // namespace

std::string UncertaintyCsvText(const UncertaintyResult& result, const std::string& chemName, std::uint64_t seed) {
    std::string text = "\xEF\xBB\xBF";
    text += Line({"Chemical", Cell(chemName)});
    text += Line({"Samples", std::to_string(result.samples)});
    text += Line({"Seed", std::to_string(seed)});
    text += Line({"Samples used", std::to_string(result.used)});
    text += Line({"Samples faulted", std::to_string(result.faulted)});
    text += Line({"Draws redrawn", std::to_string(result.redrawn)});
    text += kLineEnd;

    text += Line({"Input", "Description", "Value", "Cf"});
    for (std::size_t i = 0; i < result.inputs.size(); ++i) {
        const UncertainInput& in = result.inputs[i];
        text += Line({Cell(in.name), Cell(in.label), Number(in.value),
                      Number(i < result.cf.size() ? result.cf[i] : in.defaultCf)});
    }
    text += kLineEnd;

    std::vector<std::string> heading = {"Output", "Description", "Unit", "Value", "Mean",   "P2.5",
                                        "P5",     "P50",         "P95",  "P97.5", "Cf_out", "Cf_out analytic"};
    for (const UncertainInput& in : result.inputs) heading.push_back(Cell("S " + in.name));
    for (const UncertainInput& in : result.inputs) heading.push_back(Cell("Share " + in.name));
    text += Line(heading);
    for (const UncertainOutput& out : result.outputs) {
        std::vector<std::string> cells = {Cell(out.name),   Cell(out.label),   Cell(out.unit), Number(out.value),
                                          Number(out.mean), Number(out.p2_5),  Number(out.p5), Number(out.p50),
                                          Number(out.p95),  Number(out.p97_5), Number(out.cf), Number(out.cfAnalytic)};
        for (std::size_t i = 0; i < result.inputs.size(); ++i)
            cells.push_back(Number(i < out.sensitivity.size() ? out.sensitivity[i] : NAN));
        for (std::size_t i = 0; i < result.inputs.size(); ++i)
            cells.push_back(Number(i < out.share.size() ? out.share[i] : NAN));
        text += Line(cells);
    }
    return text;
}

}  // namespace quarn
