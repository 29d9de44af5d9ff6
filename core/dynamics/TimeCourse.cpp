#include "core/dynamics/TimeCourse.h"

namespace quarn {

const char* TimeCoursePartName(int part) {
    static constexpr const char* names[kTimeCourseParts] = {"Air", "Water", "Soil", "Sediment", "Total"};
    return part >= 0 && part < kTimeCourseParts ? names[part] : "";
}

std::string CheckTimeCourseScenario(const TimeCourseScenario&) { return {}; }

TimeCourseOutcome ComputeTimeCourse(const Model&, const TimeCourseScenario& scenario, int, bool) {
    TimeCourseOutcome out;
    out.series.scenario = scenario;
    return out;
}

TimeCourseOutcome ComputeTimeCourseAt(const Model&, const TimeCourseScenario& scenario, const std::vector<double>&) {
    TimeCourseOutcome out;
    out.series.scenario = scenario;
    return out;
}

CharacteristicTimesOutcome ComputeCharacteristicTimes(const Model&) { return {}; }

std::array<CharacteristicTimeField, kCharacteristicTimeFieldCount> CharacteristicTimeFields(
    const CharacteristicTimes& t) {
    return {{{"Rise50_h", t.Rise50H}, {"Rise95_h", t.Rise95H}, {"Clear50_h", t.Clear50H}, {"Clear95_h", t.Clear95H}}};
}

std::string TimeCourseCsvText(const TimeCourseSeries&) { return {}; }

}  // namespace quarn
