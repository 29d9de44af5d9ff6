/*
 * Converts the inputs of an environment to CSV text and back, and carries that text to and from
 * disk. Parsing begins with the Standard's inputs, overwrites them row by row, and lets
 * CheckEnvironment judge the whole after the last row. The first problem found ends the work and
 * travels back as text in the result, or in the error argument when writing. Writing goes through
 * the parameter table and leaves a value that is not given as an empty cell, which the parser
 * takes back as not given.
 */
#include "core/environment/EnvironmentFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "core/environment/EnvironmentRules.h"
#include "core/environment/EnvironmentTable.h"
#include "core/environment/Temperature.h"
#include "core/store/CsvReader.h"
#include "core/text/CsvText.h"
#include "core/text/NumberChars.h"

namespace quarn {
namespace {

// The result keeps ok false and its inputs as constructed, so a half-read environment never leaves
// the parser.
EnvironmentFileResult Failure(std::string error) {
    EnvironmentFileResult result;
    result.error = std::move(error);
    return result;
}

std::string OnLine(std::size_t line) { return "Line " + std::to_string(line) + ": "; }

// A whole cell read as a single-precision number, blanks around it allowed.
std::optional<float> ReadValue(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // One leading plus is dropped, so "+5" reads as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Catches a blank cell and a lone "+", before FromChars would be given an empty range.
    if (text.empty()) return std::nullopt;
    // Read in double, then rounded once more to single precision: a value
    // written by EnvironmentCsvText (the shortest text of a float) comes back
    // as the same float.
    double exact = 0;
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), exact);
    // The number must use up the whole text: "12 m" stops after 12 and is refused instead of being
    // read as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const float value = static_cast<float>(exact);
    // A value such as 1E39 fits a double but is beyond the range of a float, about 3.4E38. It is
    // refused here, as is a NaN.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Both names are compared without regard to case or surrounding blanks, so " parameter,VALUE"
// passes, but a third column does not.
bool IsHeader(const std::vector<std::string>& cells) {
    return cells.size() == 2 && SameEnvironmentName(cells[0], "Parameter") && SameEnvironmentName(cells[1], "Value");
}

}  // namespace

// Rows may come in any order after the header. EnvName, Notes and the half-life rule are
// recognised first, since they are text and not numbers; other names go to the parameter table.
EnvironmentFileResult ParseEnvironmentCsv(std::string_view text) {
    CsvReader reader(text);
    std::vector<std::string> cells;
    if (!reader.Next(cells)) {
        // Next returns false both at the end of the text and on malformed text; a non-empty
        // error() tells the two apart.
        return Failure(reader.error().empty() ? "The file is empty: it needs the header Parameter,Value."
                                              : reader.error());
    }
    if (!IsHeader(cells)) return Failure(OnLine(reader.line()) + "the header must be Parameter,Value.");

    // A parameter without a row keeps the value set here. The name is not inherited: it is
    // cleared, and the flag named makes the row compulsory.
    EnvironmentInputs in = StandardEnvironmentInputs();
    in.EnvName.clear();
    bool named = false, noted = false, ruled = false;
    // Holds table entries, not spellings, so two spellings that the lookup resolves to one entry
    // count as a repeat.
    std::set<const EnvironmentParameter*> seen;
    while (reader.Next(cells)) {
        const std::string line = OnLine(reader.line());
        // An unquoted comma in Notes ends up here too, because it splits the text into a third
        // cell.
        if (cells.size() != 2) {
            return Failure(line + "a row has two cells, a parameter and its value; this one has " +
                           std::to_string(cells.size()) + ".");
        }
        const std::string name = TrimmedEnvironmentName(cells[0]);
        if (SameEnvironmentName(name, kEnvNameField)) {
            if (named) return Failure(line + "EnvName is given twice.");
            named = true;
            in.EnvName = TrimmedEnvironmentName(cells[1]);
            if (in.EnvName.empty()) return Failure(line + "EnvName is empty.");
            continue;
        }
        if (SameEnvironmentName(name, kNotesField)) {
            if (noted) return Failure(line + "Notes is given twice.");
            noted = true;
            // Unlike the name, the notes are stored untrimmed, and they may be empty.
            in.Notes = cells[1];
            continue;
        }
        if (SameEnvironmentName(name, kHalfLifeRuleField)) {
            if (ruled) return Failure(line + std::string(kHalfLifeRuleField) + " is given twice.");
            ruled = true;
            const auto rule = HalfLifeTemperatureRuleFromName(TrimmedEnvironmentName(cells[1]));
            if (!rule) {
                return Failure(line + std::string(kHalfLifeRuleField) + " must be Q10, REACH or None; it is \"" +
                               cells[1] + "\".");
            }
            in.HalfLifeRule = *rule;
            continue;
        }
        const EnvironmentParameter* p = FindEnvironmentParameter(name);
        if (!p) return Failure(line + "\"" + name + "\" is not a parameter of an environment.");
        if (!seen.insert(p).second) return Failure(line + p->name + " is given twice.");
        if (TrimmedEnvironmentName(cells[1]).empty()) {
            // An empty cell removes the value, so the depth is derived later. Leaving the row out
            // is different: it keeps what the Standard has.
            if (p->optionalValue) {
                SetParameterValue(in, *p, std::nullopt);
                continue;
            }
            return Failure(line + "the value of " + p->name + " is empty.");
        }
        const std::optional<float> value = ReadValue(cells[1]);
        if (!value) {
            return Failure(line + "the value of " + p->name + ", \"" + cells[1] +
                           "\", is not a number (or not one a single-precision value can hold).");
        }
        SetParameterValue(in, *p, value);
    }
    // The loop also ends when the reader meets malformed text. Without this test the rows before
    // that point would pass as a complete file.
    if (!reader.error().empty()) return Failure(reader.error());
    if (!named) return Failure("The file has no row EnvName: it names the environment.");
    if (const auto problem = CheckEnvironment(in)) return Failure(problem->message);

    EnvironmentFileResult result;
    result.ok = true;
    result.inputs = std::move(in);
    return result;
}

EnvironmentFileResult ReadEnvironmentFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Failure("Cannot open " + path + ".");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return Failure("Cannot read " + path + ".");
    EnvironmentFileResult result = ParseEnvironmentCsv(text);
    // The parser does not know the path, so it is put in front here; the two failures above
    // already name it.
    if (!result.ok) result.error = path + ": " + result.error;
    return result;
}

std::string EnvironmentCsvText(const EnvironmentInputs& inputs) {
    std::string out = "Parameter,Value\n";
    out += kEnvNameField;
    out += ',';
    // The name and the notes are free text that may hold commas, quotes or line breaks, hence
    // AppendCsvCell.
    AppendCsvCell(out, inputs.EnvName);
    out += '\n';
    out += kNotesField;
    out += ',';
    AppendCsvCell(out, inputs.Notes);
    out += '\n';
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        out += p.name;
        out += ',';
        if (const std::optional<float> value = ParameterValue(inputs, p)) out += EnvironmentValueText(*value);
        out += '\n';
    }
    // The rule follows the parameters as the last row, written by name; the parser turns it back
    // with HalfLifeTemperatureRuleFromName.
    out += kHalfLifeRuleField;
    out += ',';
    out += HalfLifeTemperatureRuleName(inputs.HalfLifeRule);
    out += '\n';
    return out;
}

bool WriteEnvironmentFile(const std::string& path, const EnvironmentInputs& inputs, std::string& error) {
    // The temporary file sits beside the target, for example env.csv.part for env.csv, so the
    // rename stays within one directory. A file already there under that name is overwritten.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = "Cannot write " + path + ".";
            return false;
        }
        file << EnvironmentCsvText(inputs);
        // Closing flushes what is still buffered, so a full disk shows up in the stream state
        // tested next. Left to the destructor, that failure would go unnoticed and the rename
        // would go ahead.
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            error = "Cannot write " + path + ".";
            return false;
        }
    }
    std::error_code ec;
    // Taking an error_code makes a failed rename return here instead of throwing, so the temporary
    // file can be removed.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        error = "Cannot write " + path + ": " + ec.message() + ".";
        return false;
    }
    return true;
}

}  // namespace quarn
