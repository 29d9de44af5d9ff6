/*
 * Parses the three energy texts into optional doubles, then passes them to the same value check
 * that callers with ready numbers use, so both routes apply one set of bounds.
 */
#include "core/rules/EnergyRules.h"

#include <cmath>

#include "core/text/FormatNumber.h"

namespace quarn {

namespace {

EnergyVerdict Fail(std::size_t i, std::string what) {
    return {true, std::string(kEnergyColumnNames[i]), std::move(what)};
}

}  // namespace

EnergyVerdict CheckEnergyValues(const EnergyValues& values, int chemType) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) continue;
        const double v = *values[i];
        // Tested only after the empty skip, so a type 2 or 3 chemical with all three columns empty
        // still passes.
        if (chemType != 1) {
            return Fail(i, "a chemical of type " + std::to_string(chemType) +
                               " has no temperature dependence of its partition coefficients; leave the column empty");
        }
        if (!std::isfinite(v)) return Fail(i, "not a number");
        if (i == 0 && !(v > 0 && v <= kMaxDHvap)) {
            return Fail(i, "the enthalpy of vaporisation must be above 0 and at most 200 kJ/mol");
        }
        if (i == 1 && !(std::fabs(v) <= kMaxAbsDHsol)) {
            return Fail(i, "the enthalpy of dissolution must lie between -100 and 100 kJ/mol");
        }
        if (i == 2 && !(std::fabs(v) <= kMaxAbsDUow)) {
            return Fail(i, "the internal energy of octanol-water transfer must lie between -100 and 100 kJ/mol");
        }
    }
    return {};
}

EnergyVerdict CheckEnergyTexts(const std::array<std::string, 3>& texts, int chemType, EnergyValues& values) {
    // Clears what the caller held, so a skipped column reads as nullopt.
    values = {};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const FieldValue read = ParseFieldValue(texts[i]);
        if (read.status == FieldParse::Empty) continue;
        // Blanks alone count as empty, as an empty cell of a table does.
        if (texts[i].find_first_not_of(" \t") == std::string::npos) continue;
        // Bounds wait until every text has parsed: "500", "x", "" reports the second column, not
        // the first.
        if (read.status != FieldParse::Ok) return Fail(i, "\"" + texts[i] + "\" is not a number");
        // The double is kept because 200.000001 would round to 200 in single precision and pass
        // the bound.
        values[i] = read.exact;
    }
    return CheckEnergyValues(values, chemType);
}

}  // namespace quarn
