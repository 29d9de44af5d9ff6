#include "core/batch/SummaryColumns.h"

#include <charconv>
#include <cmath>

#include "core/text/CsvText.h"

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

std::string SummaryCsvHeader(bool screening, bool timeCourse, bool uncertainty, bool environment) {
    std::string line = environment ? "ChemName,ChemType,Environment" : "ChemName,ChemType";
    for (std::string_view column : kSummaryNumberColumns) {
        line += ',';
        line += column;
    }
    if (screening) {
        for (const ScreeningField& field : ScreeningFields({})) line += std::string(",") + field.name;
    }
    if (timeCourse) {
        for (const CharacteristicTimeField& field : CharacteristicTimeFields({})) line += std::string(",") + field.name;
    }
    if (uncertainty) {
        for (const UncertaintyField& field : UncertaintyFields({}, screening)) line += "," + field.name;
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
    for (float v : SummaryNumbers(m)) {
        line += ',';
        line.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    if (screening != nullptr) {
        for (const ScreeningField& field : ScreeningFields(*screening)) {
            line += ',';
            line.append(buf, std::to_chars(buf, buf + sizeof buf, field.value).ptr);
        }
    }
    if (timeCourse != nullptr) {
        // The total always has its times; a time that is not applicable
        // would be an empty cell.
        for (const CharacteristicTimeField& field : CharacteristicTimeFields(timeCourse->parts[kTimeCourseTotal])) {
            line += ',';
            if (std::isfinite(field.value)) line.append(buf, std::to_chars(buf, buf + sizeof buf, field.value).ptr);
        }
    }
    if (uncertainty != nullptr) {
        for (const UncertaintyField& field : UncertaintyFields(*uncertainty, screening != nullptr)) {
            line += ',';
            if (std::isfinite(field.value)) line.append(buf, std::to_chars(buf, buf + sizeof buf, field.value).ptr);
        }
    }
    line += '\n';
}

}  // namespace quarn::batch
