// The plot of the time course window: the amount (kg) in each compartment
// and in total against time, on linear or logarithmic axes, with a dashed
// line where the emission stops. The numbers come from core/dynamics; this
// only draws them.
#pragma once

#include <QString>

class QChartView;

namespace quarn {

struct TimeCourseSeries;

// The units a time is given and shown in. A year is the time course's year
// of 365 days.
enum class TimeUnit : int { Hours = 0, Days = 1, Years = 2 };

// Hours in one unit (1, 24, 8760).
double HoursPer(TimeUnit unit);
// "hours", "days", "years": the unit boxes' items.
QString UnitName(TimeUnit unit);
// "h", "d", "years": the time axis's unit.
QString UnitSymbol(TimeUnit unit);

struct TimeCourseAxes {
    TimeUnit unit = TimeUnit::Days;  // the time axis's unit
    bool logTime = false;
    bool logAmount = false;
};

// How many powers of ten a log amount axis spans at most: amounts further
// down than that below the largest are drawn off the bottom, so the axis
// keeps to the range where the compartments can be read against each other.
inline constexpr double kLogAmountDecades = 10;

// Draws series on view as a new chart and deletes the chart it replaces (a
// view lets go of its old chart without deleting it). A log time axis starts
// at the first time after 0; a log amount axis leaves out the points whose
// amount is not above 0.
void DrawTimeCourse(QChartView* view, const TimeCourseSeries& series, const TimeCourseAxes& axes);

}  // namespace quarn
