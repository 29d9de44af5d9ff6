/*
 * Builds the two charts of an uncertainty result, each with a description in words of what it
 * shows. BinSamples sorts the samples into bins of equal width in log10, and NewHistogramChart
 * draws those bins with lines for the entered value and the percentiles. NewSharesChart draws one
 * horizontal bar per varied input. Both return a chart without a parent, which the caller must
 * take over, and write through words, which must not be null.
 */
#include "gui/analysis/UncertaintyCharts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QStringList>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "gui/views/ViewGrid.h"

namespace quarn {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString Number(double value) { return std::isfinite(value) ? FN(value) : QStringLiteral("not defined"); }

// Whole powers of ten around [lo, hi], so the logarithmic axis has labels.
std::pair<double, double> Decades(double lo, double hi) {
    // Both ends must be above 0. 3 to 250 becomes 1 to 1000. The small addition pushes an upper
    // end that is itself a power of ten to the next one, so lo = hi = 10 gives 10 to 100 and not
    // an empty range.
    return {std::pow(10.0, std::floor(std::log10(lo))), std::pow(10.0, std::ceil(std::log10(hi) + 1e-12))};
}

// Adds the line to the chart but attaches no axes; the caller does that, as attaching works only
// once the series is on the chart.
QLineSeries* VerticalLine(QChart* chart, double x, double top, const QPen& pen, const QString& name) {
    auto* line = new QLineSeries(chart);
    line->setName(name);
    line->append(x, 0);
    line->append(x, top);
    line->setPen(pen);
    chart->addSeries(line);
    return line;
}

// text in lines no wider than budget, broken between words, as the rich
// text an axis label takes; *lines counts them.
QString WrapLabel(const QString& text, const QFontMetricsF& metrics, qreal budget, int* lines) {
    QStringList wrapped;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A word goes to a new line only if the current one already holds something, so a single
        // word wider than budget stays whole on a line of its own.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > budget) {
            wrapped.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) wrapped.append(line);
    *lines = int(std::max<qsizetype>(wrapped.size(), 1));
    // Escaped only after measuring: the widths are those of the text as shown, and a "<" in a name
    // is not read as markup.
    for (QString& l : wrapped) l = l.toHtmlEscaped();
    return wrapped.join(QStringLiteral("<br>"));
}

}  // namespace

QString OutputCaption(const UncertainOutput& output) {
    return QStringLiteral("%1 (%2)").arg(Text(output.label), Text(output.unit));
}

// Takes two passes, the first for the range and the second for the counts; both must leave out the
// same samples. bins must be at least 1.
LogHistogram BinSamples(const std::vector<float>& samples, int bins) {
    LogHistogram h;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (float s : samples) {
        // The negated test also catches NaN. Infinite values are counted in notPositive as well.
        if (!(s > 0) || !std::isfinite(s)) {
            ++h.notPositive;
            continue;
        }
        lo = std::min(lo, double(s));
        hi = std::max(hi, double(s));
    }
    // True only if no sample was usable, as lo and hi still have their starting values. The edges
    // and counts stay empty, which NewHistogramChart checks for.
    if (lo > hi) return h;
    if (hi <= lo * (1 + 1e-9)) {
        // No spread: one bin around the value.
        lo /= 1.05;
        // Samples that are all 2 get one bin from about 1.905 to 2.1; without this the width would
        // be 0 or close to it, and the division below would fail.
        hi *= 1.05;
        bins = 1;
    }
    // Samples from 1 to 10000 in 4 bins give a width of 1 and the edges 1, 10, 100, 1000 and
    // 10000; a sample of 250 has a logarithm of about 2.4 and falls in bin 2.
    const double a = std::log10(lo), b = std::log10(hi), width = (b - a) / bins;
    h.edges.resize(std::size_t(bins) + 1);
    for (int i = 0; i <= bins; ++i) h.edges[std::size_t(i)] = std::pow(10.0, a + width * i);
    // The outer edges are set to the exact limits, since going through log10 and back can shift
    // them slightly.
    h.edges.front() = lo;
    h.edges.back() = hi;
    h.counts.assign(std::size_t(bins), 0);
    for (float s : samples) {
        if (!(s > 0) || !std::isfinite(s)) continue;
        // The largest sample lands on the last edge, index bins, and the clamp brings it back into
        // the last bin: in the example, 10000 goes from 4 to 3.
        const int i = std::clamp(int((std::log10(double(s)) - a) / width), 0, bins - 1);
        ++h.counts[std::size_t(i)];
    }
    return h;
}

QChart* NewHistogramChart(const UncertainOutput& output, const LogHistogram& histogram, QString* words) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 12, 4));
    chart->setTitle(OutputCaption(output));

    QStringList said;
    said.append(
        QStringLiteral("Histogram of %1 over the samples, on a logarithmic value scale.").arg(OutputCaption(output)));
    said.append(QStringLiteral("Value at the entered inputs %1 (the red line); P2.5 %2, P50 %3, P97.5 %4 (the dashed "
                               "lines).")
                    .arg(Number(output.value), Number(output.p2_5), Number(output.p50), Number(output.p97_5)));

    // Starts at 1 so that the vertical axis has a height even without counts.
    long top = 1;
    for (long c : histogram.counts) top = std::max(top, c);
    // The entered value takes part in the range, so its red line is on the axis even when it lies
    // outside all samples. A value not above 0 has no place on a log axis and is left out.
    double lo = output.value > 0 ? output.value : HUGE_VAL, hi = output.value > 0 ? output.value : -HUGE_VAL;
    if (!histogram.edges.empty()) {
        lo = std::min(lo, histogram.edges.front());
        hi = std::max(hi, histogram.edges.back());
    }
    // Neither a positive entered value nor a bin: any positive range will do. Decades carries the
    // upper end of 10 on to 100.
    if (lo > hi) {
        lo = 0.1;
        hi = 10;
    }
    const auto [xMin, xMax] = Decades(lo, hi);

    auto* xAxis = new QLogValueAxis(chart);
    xAxis->setTitleText(QString::fromStdString(output.unit));
    xAxis->setBase(10);
    xAxis->setLabelFormat(QStringLiteral("%g"));
    xAxis->setMinorTickCount(8);
    xAxis->setRange(xMin, xMax);
    auto* yAxis = new QValueAxis(chart);
    yAxis->setTitleText(QStringLiteral("Samples"));
    yAxis->setLabelFormat(QStringLiteral("%d"));
    yAxis->setRange(0, double(top) * 1.08);
    // May widen the range just set, so the height of the vertical lines is read from the axis only
    // after this.
    yAxis->applyNiceNumbers();
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    if (!histogram.counts.empty()) {
        // The bars as one stepped outline over a zero base.
        auto* upper = new QLineSeries(chart);
        auto* lower = new QLineSeries(chart);
        QStringList bins;
        for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
            const double c = double(histogram.counts[i]);
            // Two points per bin make a flat top and a vertical step at the shared edge: counts 3
            // and 5 over the edges 1, 10 and 100 give (1, 3), (10, 3), (10, 5), (100, 5).
            upper->append(histogram.edges[i], c);
            upper->append(histogram.edges[i + 1], c);
            bins.append(
                QStringLiteral("%1 to %2: %3")
                    .arg(FN(histogram.edges[i]), FN(histogram.edges[i + 1]), QString::number(histogram.counts[i])));
        }
        lower->append(histogram.edges.front(), 0);
        lower->append(histogram.edges.back(), 0);
        auto* area = new QAreaSeries(upper, lower);
        area->setName(QStringLiteral("Samples"));
        area->setColor(QColor(110, 150, 200));
        area->setBorderColor(QColor(40, 80, 140));
        chart->addSeries(area);
        area->attachAxis(xAxis);
        area->attachAxis(yAxis);
        said.append(QStringLiteral("Samples per bin: ") + bins.join(QStringLiteral("; ")) + QLatin1Char('.'));
    } else {
        said.append(QStringLiteral("No sample has a positive value to show."));
    }
    if (histogram.notPositive > 0)
        said.append(QStringLiteral("%1 samples of zero or negative value are not shown.").arg(histogram.notPositive));

    QPen dashed(QColor(90, 90, 90));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(1.2);
    const double lineTop = yAxis->max();
    for (double p : {output.p2_5, output.p97_5}) {
        // Skips NaN as well as values a log axis cannot place.
        if (!(p > 0)) continue;
        QLineSeries* line = VerticalLine(chart, p, lineTop, dashed, QStringLiteral("Percentile"));
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    if (output.value > 0) {
        QPen red(QColor(200, 30, 30));
        red.setWidthF(2.2);
        QLineSeries* line = VerticalLine(chart, output.value, lineTop, red, QStringLiteral("Entered"));
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    *words = said.join(QLatin1Char(' '));
    return chart;
}

QChart* NewSharesChart(const UncertaintyResult& result, const UncertainOutput& output, QString* words) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 12, 4));
    chart->setTitle(QStringLiteral("Shares of variance"));

    // A chart may give its names at most 0.4 of its width: each name is
    // broken into lines that fit there, and the chart asks for the height
    // the lines take, the window scrolling rather than cutting a name short.
    auto* yAxis = new QBarCategoryAxis(chart);
    QFont small = yAxis->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    const QFontMetricsF metrics(small);
    // Room for about twelve average characters per line, measured in the reduced font that the
    // axis is given further down.
    const qreal budget = metrics.averageCharWidth() * 12;
    int lineCount = 0;
    QStringList categories, said;
    auto* set = new QBarSet(QStringLiteral("Share of variance (%)"));
    // The varied inputs, the first at the top (a horizontal bar chart puts
    // its first category at the bottom).
    for (std::size_t k = result.inputs.size(); k-- > 0;) {
        // An input counts as varied only if its cf is above 1; a missing or NaN cf leaves it out.
        // The loop for the words below must use the same test, or chart and description would
        // disagree.
        if (k >= result.cf.size() || !(result.cf[k] > 1)) continue;
        const double share = k < output.share.size() ? output.share[k] : NAN;
        // The words of the inputs table, not the column's code; the unit
        // (which a share does not depend on) left off to keep them short.
        QString words = Text(result.inputs[k].label);
        // Only the last bracket at the end is cut: "Half-life (air) (h)" would become "Half-life
        // (air)".
        if (words.endsWith(QLatin1Char(')')) && words.contains(QStringLiteral(" (")))
            words.truncate(words.lastIndexOf(QStringLiteral(" (")));
        int lines = 0;
        categories.append(WrapLabel(words, metrics, budget, &lines));
        // One extra line per name for the gap. Names of 2 and 1 lines give 5, and with the 9 added
        // below the chart asks for 14 line spacings.
        lineCount += lines + 1;
        // An undefined share still gets a bar of 0, because values and categories are matched by
        // position; the description calls it "not defined".
        set->append(std::isfinite(share) ? 100 * share : 0);
    }
    // Runs forwards, so the description names the inputs in the order seen from the top of the
    // chart.
    for (std::size_t k = 0; k < result.inputs.size(); ++k) {
        if (k >= result.cf.size() || !(result.cf[k] > 1)) continue;
        const double share = k < output.share.size() ? output.share[k] : NAN;
        said.append(QStringLiteral("%1 %2").arg(
            Text(result.inputs[k].label),
            std::isfinite(share) ? FN(100 * share) + QStringLiteral(" %") : QStringLiteral("not defined")));
    }
    auto* series = new QHorizontalBarSeries(chart);
    series->append(set);
    series->setBarWidth(0.6);
    set->setColor(QColor(60, 120, 90));
    chart->addSeries(series);
    yAxis->append(categories);
    yAxis->setLabelsFont(small);
    // Never "..." for a name: the lines above are made to fit.
    yAxis->setTruncateLabels(false);
    // The lines and a gap between names, the title and the value axis.
    chart->setMinimumHeight(metrics.lineSpacing() * (lineCount + 9));
    auto* xAxis = new QValueAxis(chart);
    // Fixed at 0 to 100 whatever the shares, so bars of different outputs can be compared by
    // length.
    xAxis->setRange(0, 100);
    xAxis->setTitleText(QStringLiteral("Share (%)"));
    xAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);

    // Nothing was said when no input passed the cf test; the chart then has no bars, and the words
    // give the reason.
    if (said.isEmpty()) {
        *words = QStringLiteral("Shares of the variance of %1: no input is varied.").arg(OutputCaption(output));
    } else {
        *words = QStringLiteral("Shares of the variance of %1 by input, from the sensitivity coefficients: ")
                     .arg(OutputCaption(output)) +
                 said.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return chart;
}

}  // namespace quarn
