// The time course of the Level III system: how fast the chemical builds up
// under its emissions and how long it stays once they stop. No new physics:
// the same D values, capacities and emissions as the steady state.
//
// The four bulk amounts M (mol) follow
//     dM/dt = E(t) - A f,   f_i = M_i / VZ_i,   A = diag(DT) - D^T,
// with D = LevelIIIResult.DTransfer [from][to], DT = DLossTotal (reaction,
// advection and every transfer out), VZ = LevelIIIResult.VZ and E the
// Level III emissions (mol/h). The standard system keeps its advective
// outflows. At steady state this is the Level III balance, so the amounts
// tend to the Level III amounts.
//
// For an emission that is constant over an interval the solution is exact:
//     M(t + h) = Mss + e^{K h} (M(t) - Mss),   K = -A diag(1/VZ),
// Mss = VZ f_ss the steady state of that emission (zero after it stops), all
// in double precision and with no time steps, so a system whose air reacts
// in hours and whose sediment takes years is no harder than any other.
//
// Every off-diagonal term of K is >= 0, so e^{Kt} has no negative entry:
// from empty under a constant emission every amount rises steadily to Mss,
// and from Mss after the emission stops every amount falls steadily to zero.
// The rise is the mirror of the clearance, rise(t) = Mss - clearance(t), so
// the time to rise to 50 % equals the time to fall to 50 %, and the time to
// rise to 95 % equals the time to fall to 5 %. Both are reported under their
// own names.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/engine/Model.h"

namespace quarn {

// A year of the time course is 365 days, 8760 h.
inline constexpr double kHoursPerYear = 8760;
inline constexpr double kHoursPerDay = 24;

// The parts whose amount the time course follows: the four compartments
// (index = Compartment) and, last, their total.
inline constexpr int kTimeCourseParts = 5;
inline constexpr int kTimeCourseTotal = 4;
// "Air", "Water", "Soil", "Sediment", "Total".
const char* TimeCoursePartName(int part);

// The emissions of the Level III run hold from t = 0 to tStopH, then stop
// until tEndH. The system starts empty.
struct TimeCourseScenario {
    double tStopH = kHoursPerYear;     // h, one year
    double tEndH = 2 * kHoursPerYear;  // h, two years
};

// Empty when the scenario can be computed (0 < tStopH < tEndH, both finite);
// otherwise one sentence for the user saying what is wrong.
std::string CheckTimeCourseScenario(const TimeCourseScenario& scenario);

enum class TimeCourseFaultKind {
    BadScenario,    // the scenario fails CheckTimeCourseScenario
    NoEmission,     // nothing is emitted: there is no steady state to rise to or fall from
    NoSteadyState,  // nothing leaves some compartment that receives chemical: it grows without end
    NotFinite       // a result is beyond the range of a double (or a compartment emitted into has no capacity)
};

struct TimeCourseFault {
    TimeCourseFaultKind kind = TimeCourseFaultKind::NotFinite;
    std::string message;  // a sentence or two in plain words for the user
};

// The amounts of a scenario at chosen times.
struct TimeCourseSeries {
    std::vector<double> timesH;  // h, increasing
    // kg at each time, per part [part][i]: four compartments, then the total
    std::array<std::vector<double>, kTimeCourseParts> amountKg;
    std::size_t stopIndex = 0;  // the index of tStopH in timesH (present exactly)
    TimeCourseScenario scenario;
};

struct TimeCourseOutcome {
    bool ok = true;
    TimeCourseFault fault;
    TimeCourseSeries series;
    explicit operator bool() const { return ok; }
};

// The fewest points a computed series has.
inline constexpr int kTimeCourseMinPoints = 400;

// The time course of a model whose ComputeModel succeeded, at `points`
// times (at least kTimeCourseMinPoints) plus tStopH exactly. With logTime
// false the times are evenly spaced from 0 to tEndH; with logTime true they
// are evenly spaced in log10 t from tEndH / 10^6 to tEndH (a log axis has no
// zero). Reads the molar mass and the Level III emissions, D values and
// capacities only. A system with no emission is no fault here: every amount
// is zero. A system that keeps chemical for ever grows without end, which
// the series shows (it has no steady state, yet each amount stays finite).
TimeCourseOutcome ComputeTimeCourse(const Model& model, const TimeCourseScenario& scenario = {},
                                    int points = kTimeCourseMinPoints, bool logTime = false);

// The same scenario at times of the caller's choosing (h, >= 0, any order;
// the amounts come in the same order). stopIndex is 0 and meaningless here.
TimeCourseOutcome ComputeTimeCourseAt(const Model& model, const TimeCourseScenario& scenario,
                                      const std::vector<double>& timesH);

// The characteristic times of one part, in h. They belong to the chemical,
// not to a scenario: from empty under the constant Level III emission, the
// times to reach 50 % and 95 % of the steady-state amount; from the steady
// state after the emission stops, the times to fall to 50 % and 5 % of it.
// Each is found to 1e-6 relative.
//
// A compartment whose steady-state amount is zero (it receives no chemical,
// by emission or by transfer) has no such times: `applicable` is false and
// every time is NaN ("not applicable"; written as an empty CSV cell and a JSON
// null). The total is always applicable when the outcome is ok.
struct CharacteristicTimes {
    bool applicable = false;
    double Rise50H = std::numeric_limits<double>::quiet_NaN();
    double Rise95H = std::numeric_limits<double>::quiet_NaN();
    double Clear50H = std::numeric_limits<double>::quiet_NaN();
    double Clear95H = std::numeric_limits<double>::quiet_NaN();
};

struct CharacteristicTimesResult {
    // per part: the four compartments (index = Compartment), then the total
    std::array<CharacteristicTimes, kTimeCourseParts> parts{};
    std::array<double, kTimeCourseParts> steadyStateKg{};  // kg, Mss of each part
};

struct CharacteristicTimesOutcome {
    bool ok = true;
    TimeCourseFault fault;  // NoEmission, NoSteadyState or NotFinite
    CharacteristicTimesResult result;
    explicit operator bool() const { return ok; }
};

// The characteristic times of a model whose ComputeModel succeeded. With
// eachCompartment false only the total's times are found (a run that
// reports no more saves four fifths of the search); the compartments' are
// then left as not applicable, their steady-state amounts filled all the same.
CharacteristicTimesOutcome ComputeCharacteristicTimes(const Model& model, bool eachCompartment = true);

// One characteristic time with the name that tables and records of many
// chemicals give it: Rise50_h, Rise95_h, Clear50_h, Clear95_h, in that order.
// The value is NaN when the part has no such time.
struct CharacteristicTimeField {
    const char* name;
    double value;
};
inline constexpr int kCharacteristicTimeFieldCount = 4;
std::array<CharacteristicTimeField, kCharacteristicTimeFieldCount> CharacteristicTimeFields(
    const CharacteristicTimes& times);

// The text of a UTF-8 CSV file of a series: a header row
//     Time_h,Air_kg,Water_kg,Soil_kg,Sediment_kg,Total_kg
// then one row per time, each number the shortest text that reads back as
// the same double; lines end with CR LF, like the results file.
std::string TimeCourseCsvText(const TimeCourseSeries& series);

}  // namespace quarn
