/*
 * Draws a time course as one line per compartment, one for the total and a dashed line at the end
 * of the emission. DrawTimeCourse first swaps in an empty chart, then works out the ranges of both
 * axes from the data, and last adds the lines. Times stay in hours until they are plotted, where
 * HoursPer converts them to the unit chosen. The ranges are settled before the axes are made
 * because the dashed line reuses the limits of the amount axis.
 */
#include "gui/analysis/TimeCourseChart.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/dynamics/TimeCourse.h"

namespace quarn {
namespace {

// The compartments' colours of the flow diagram and the charts; the total in black.
const QColor kColours[kTimeCourseParts] = {QColor(0x7f, 0xb3, 0xe0), QColor(0x1f, 0x5f, 0xa8), QColor(0xc9, 0xa1, 0x5b),
                                           QColor(0x6e, 0x55, 0x3a), QColor(0, 0, 0)};

// 1, 2 or 5 times a power of ten, the nearest at or above step.
double RoundStep(double step) {
    // Written as a negation so that NaN is caught too; the tick interval stays above 0.
    if (!(step > 0) || !std::isfinite(step)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    // For a step of 33.6 the power is 10; 10 and 20 are too small, so the result is 50. The small
    // tolerance keeps a step that rounding has put just above 20 from jumping to 50.
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= step * (1 - 1E-9)) return m * power;
    // Reached when the step lies above 5 times the power: 7 gives 10.
    return 10 * power;
}

// Makes an axis owned by chart but not yet shown on it: the caller must still add it and attach
// the series. A log axis needs low above 0.
QAbstractAxis* NewAxis(QChart* chart, bool log, double low, double high, const QString& title, const QString& format) {
    QAbstractAxis* axis = nullptr;
    if (log) {
        auto* a = new QLogValueAxis(chart);
        a->setBase(10);
        a->setLabelFormat(format);
        a->setRange(low, high);
        axis = a;
    } else {
        auto* a = new QValueAxis(chart);
        a->setLabelFormat(format);
        a->setRange(low, high);
        // Ticks at round numbers from 0, whatever the range's end.
        a->setTickType(QValueAxis::TicksDynamic);
        a->setTickAnchor(0);
        // About five steps over the range: 0 to 168 gives 33.6, rounded to 50, so the ticks stand
        // at 0, 50, 100 and 150.
        a->setTickInterval(RoundStep((high - low) / 5));
        axis = a;
    }
    axis->setTitleText(title);
    return axis;
}

}  // namespace

double HoursPer(TimeUnit unit) {
    switch (unit) {
        case TimeUnit::Hours:
            return 1;
        case TimeUnit::Days:
            return kHoursPerDay;
        case TimeUnit::Years:
            return kHoursPerYear;
    }
    // Reached only by a value outside the enum, which then counts as hours.
    return 1;
}

QString UnitName(TimeUnit unit) {
    switch (unit) {
        case TimeUnit::Hours:
            return QStringLiteral("hours");
        case TimeUnit::Days:
            return QStringLiteral("days");
        case TimeUnit::Years:
            return QStringLiteral("years");
    }
    return {};
}

QString UnitSymbol(TimeUnit unit) {
    return unit == TimeUnit::Hours  ? QStringLiteral("h")
           : unit == TimeUnit::Days ? QStringLiteral("d")
                                    : QStringLiteral("years");
}

void DrawTimeCourse(QChartView* view, const TimeCourseSeries& series, const TimeCourseAxes& axes) {
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 12, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The old chart is fetched before the swap and deleted after it, so the view does not hold a
    // deleted chart at any moment.
    QChart* earlier = view->chart();
    view->setChart(chart);
    delete earlier;

    const double perUnit = HoursPer(axes.unit);
    const std::size_t n = series.timesH.size();

    // The time range: from 0, or on a log axis from the first time after 0.
    double tLow = 0;
    if (axes.logTime) {
        tLow = HUGE_VAL;
        for (double t : series.timesH)
            if (t > 0) tLow = std::min(tLow, t);
        // With no time above 0 the minimum is still infinite; a millionth of the end time gives
        // the log axis a finite start.
        if (!std::isfinite(tLow)) tLow = series.scenario.tEndH / 1E+6;
    }
    const double tHigh = series.scenario.tEndH;

    // The amount range: every part, only what the axis can show.
    double top = 0, lowestPositive = HUGE_VAL;
    for (const std::vector<double>& amounts : series.amountKg)
        for (double a : amounts) {
            if (!std::isfinite(a)) continue;
            top = std::max(top, a);
            if (a > 0) lowestPositive = std::min(lowestPositive, a);
        }
    // 5 % of room above the highest amount; when no amount is above 0, the axis runs from 0 to 1.
    double aLow = 0, aHigh = top > 0 ? top * 1.05 : 1;
    if (axes.logAmount) {
        if (top > 0) {
            // Whole decades around the amounts, with the span limited. A top of 250 and a lowest
            // amount of 3e-12 give an upper end of 1000; the lower end would be 1e-12, but the
            // limit of ten decades lifts it to 1e-7.
            aHigh = std::pow(10.0, std::ceil(std::log10(top)));
            aLow = std::max(std::pow(10.0, std::floor(std::log10(lowestPositive))),
                            aHigh / std::pow(10.0, kLogAmountDecades));
            // When all positive amounts are the same power of ten, say 100, both ends fall on 100;
            // the lower one then moves down to 10.
            if (aLow >= aHigh) aLow = aHigh / 10;
        } else {
            aLow = 0.1;
            aHigh = 10;
        }
    }

    QAbstractAxis* timeAxis = NewAxis(chart, axes.logTime, tLow / perUnit, tHigh / perUnit,
                                      QStringLiteral("Time (%1)").arg(UnitSymbol(axes.unit)), QStringLiteral("%g"));
    QAbstractAxis* amountAxis =
        NewAxis(chart, axes.logAmount, aLow, aHigh, QStringLiteral("Amount (kg)"), QStringLiteral("%.3g"));
    // Both axes must be on the chart before a series can be attached to them.
    chart->addAxis(timeAxis, Qt::AlignBottom);
    chart->addAxis(amountAxis, Qt::AlignLeft);

    for (int part = 0; part < kTimeCourseParts; ++part) {
        auto* line = new QLineSeries(chart);
        line->setName(QString::fromLatin1(TimeCoursePartName(part)));
        QPen pen(kColours[part]);
        pen.setWidthF(part == kTimeCourseTotal ? 2.5 : 2);
        line->setPen(pen);
        const std::vector<double>& amounts = series.amountKg[static_cast<std::size_t>(part)];
        QList<QPointF> points;
        points.reserve(qsizetype(n));
        // Stops at the shorter of the two lists, so a part with missing amounts gives a shorter
        // line.
        for (std::size_t i = 0; i < n && i < amounts.size(); ++i) {
            const double t = series.timesH[i];
            const double a = amounts[i];
            // A log axis has no place for a time of 0 or an amount of 0 or less.
            if (axes.logTime && !(t > 0)) continue;
            if (axes.logAmount && !(a > 0)) continue;
            if (!std::isfinite(a)) continue;
            points.append(QPointF(t / perUnit, a));
        }
        line->replace(points);
        chart->addSeries(line);
        line->attachAxis(timeAxis);
        line->attachAxis(amountAxis);
    }

    // Where the emission stops: a dashed line across the whole amount range.
    auto* stop = new QLineSeries(chart);
    stop->setName(QStringLiteral("Emission stops"));
    QPen dashed(QColor(150, 30, 30));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(1.5);
    stop->setPen(dashed);
    const double tStop = series.scenario.tStopH / perUnit;
    // Starts at aLow rather than 0, which a log axis could not show.
    stop->append(tStop, aLow);
    stop->append(tStop, aHigh);
    chart->addSeries(stop);
    stop->attachAxis(timeAxis);
    stop->attachAxis(amountAxis);
}

}  // namespace quarn
