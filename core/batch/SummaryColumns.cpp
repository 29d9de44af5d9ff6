#include "core/batch/SummaryColumns.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

#include "core/text/ShortestFloat.h"
#include "core/text/CsvText.h"
#include "core/text/NumberChars.h"

namespace quarn::batch {

const std::array<std::string_view, kSummaryNumbers> kSummaryNumberColumns = {
    "L1_Fugacity_Pa",
    "L2_Fugacity_Pa",
    "L3_Fugacity_Air_Pa",
    "L3_Fugacity_Water_Pa",
    "L3_Fugacity_Soil_Pa",
    "L3_Fugacity_Sediment_Pa",
    "L1_Percent_Air",
    "L1_Percent_Water",
    "L1_Percent_Soil",
    "L1_Percent_Sediment",
    "L1_Percent_SuspendedParticles",
    "L1_Percent_Fish",
    "L2_Percent_Air",
    "L2_Percent_Water",
    "L2_Percent_Soil",
    "L2_Percent_Sediment",
    "L2_Percent_SuspendedParticles",
    "L2_Percent_Fish",
    "L3_Percent_Air",
    "L3_Percent_Water",
    "L3_Percent_Soil",
    "L3_Percent_Sediment",
    "L3_Amount_Air_kg",
    "L3_Amount_Water_kg",
    "L3_Amount_Soil_kg",
    "L3_Amount_Sediment_kg",
    "L3_TotalAmount_kg",
    "L2_ResTimeReaction_h",
    "L2_ResTimeAdvection_h",
    "L2_ResTimeOverall_h",
    "L3_ResTimeReaction_h",
    "L3_ResTimeAdvection_h",
    "L3_ResTimeOverall_h",
};

std::array<float, kSummaryNumbers> SummaryNumbers(const Model& m) {
    const LevelIResult& r1 = m.LevelIResult;
    const LevelIIResult& r2 = m.LevelIIResult;
    const LevelIIIResult& r3 = m.LevelIIIResult;
    std::array<float, kSummaryNumbers> v{};
    std::size_t n = 0;
    v[n++] = r1.Fugacity;
    v[n++] = r2.Fugacity;
    for (float x : r3.Fugacity) v[n++] = x;
    for (float x : r1.Percent) v[n++] = x;
    for (float x : r2.Percent) v[n++] = x;
    for (float x : r3.Percent) v[n++] = x;
    for (float x : r3.AmountKg) v[n++] = x;
    v[n++] = r3.TotalAmountKg;
    v[n++] = r2.ResTimeReactH;
    v[n++] = r2.ResTimeAdvH;
    v[n++] = r2.ResTimeOverallH;
    v[n++] = r3.ResTimeReactH;
    v[n++] = r3.ResTimeAdvH;
    v[n++] = r3.ResTimeOverallH;
    return v;
}

namespace {

// Calls visit(v) for every number of a row after ChemName and ChemType, in
// column order: a float for the model's own numbers, a double for the
// screening, time course and uncertainty fields (NaN where a cell is empty).
// The CSV line and the spreadsheet row both come from here, so their columns
// cannot drift apart.
template <class Visit>
void VisitSummaryNumbers(const Model& m, const ScreeningResult* screening, const CharacteristicTimesResult* timeCourse,
                         const UncertaintyResult* uncertainty, Visit&& visit) {
    for (float v : SummaryNumbers(m)) visit(v);
    if (screening != nullptr) {
        for (const ScreeningField& field : ScreeningFields(*screening)) visit(field.value);
    }
    if (timeCourse != nullptr) {
        // The total always has its times; a time that is not applicable
        // would be an empty cell.
        for (const CharacteristicTimeField& field : CharacteristicTimeFields(timeCourse->parts[kTimeCourseTotal])) {
            visit(field.value);
        }
    }
    if (uncertainty != nullptr) {
        for (const UncertaintyField& field : UncertaintyFields(*uncertainty, screening != nullptr)) visit(field.value);
    }
}

// The double nearest to the shortest decimal text of a float, which is the
// value a spreadsheet reads from that text. Digits and powers of ten up to
// 10^22 are exact doubles, so one multiplication or division rounds once,
// as reading the text does; other magnitudes read the text itself.
double ShortestValue(float v) {
    if (!std::isfinite(v) || v == 0) return v;
    const FloatDecimal d = ShortestDecimal(std::fabs(v));
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double magnitude = 0;
    if (d.exponent >= 0 && d.exponent <= 22) {
        magnitude = static_cast<double>(d.digits) * kPow10[d.exponent];
    } else if (d.exponent < 0 && d.exponent >= -22) {
        magnitude = static_cast<double>(d.digits) / kPow10[-d.exponent];
    } else {
        char buf[32];
        const char* end = ToChars(buf, buf + sizeof buf, std::fabs(v)).ptr;
        FromChars(buf, end, magnitude);
    }
    return v < 0 ? -magnitude : magnitude;
}

}  // namespace

std::vector<std::string> SummaryColumnNames(bool screening, bool timeCourse, bool uncertainty, bool environment) {
    std::vector<std::string> names{"ChemName", "ChemType"};
    if (environment) names.emplace_back("Environment");
    for (std::string_view column : kSummaryNumberColumns) names.emplace_back(column);
    if (screening) {
        for (const ScreeningField& field : ScreeningFields({})) names.emplace_back(field.name);
    }
    if (timeCourse) {
        for (const CharacteristicTimeField& field : CharacteristicTimeFields({})) names.emplace_back(field.name);
    }
    if (uncertainty) {
        for (UncertaintyField& field : UncertaintyFields({}, screening)) names.push_back(std::move(field.name));
    }
    return names;
}

void SummaryRowValues(std::vector<double>& values, const Model& m, const ScreeningResult* screening,
                      const CharacteristicTimesResult* timeCourse, const UncertaintyResult* uncertainty) {
    values.clear();
    VisitSummaryNumbers(m, screening, timeCourse, uncertainty, [&](auto v) {
        if constexpr (std::is_same_v<decltype(v), float>) {
            values.push_back(ShortestValue(v));
        } else {
            values.push_back(std::isfinite(v) ? v : std::nan(""));
        }
    });
}

std::string SummaryCsvHeader(bool screening, bool timeCourse, bool uncertainty, bool environment) {
    std::string line;
    for (const std::string& name : SummaryColumnNames(screening, timeCourse, uncertainty, environment)) {
        if (!line.empty()) line += ',';
        line += name;
    }
    line += '\n';
    return line;
}

void AppendSummaryCsvLine(std::string& line, const Model& m, const ScreeningResult* screening,
                          const CharacteristicTimesResult* timeCourse, const UncertaintyResult* uncertainty,
                          bool environment) {
    AppendCsvCell(line, m.Chemical.ChemName);
    line += ',';
    char buf[32];
    line.append(buf, std::to_chars(buf, buf + sizeof buf, m.Chemical.ChemType).ptr);
    if (environment) {
        line += ',';
        AppendCsvCell(line, m.Environment.EnvName);
    }
    VisitSummaryNumbers(m, screening, timeCourse, uncertainty, [&](auto v) {
        line += ',';
        if constexpr (std::is_same_v<decltype(v), float>) {
            line.append(buf, ToChars(buf, buf + sizeof buf, v).ptr);
        } else if (std::isfinite(v)) {
            line.append(buf, ToChars(buf, buf + sizeof buf, v).ptr);
        }
    });
    line += '\n';
}

}  // namespace quarn::batch
