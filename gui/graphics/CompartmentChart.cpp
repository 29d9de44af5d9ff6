#include "gui/graphics/CompartmentChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLogValueAxis>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/engine/Model.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"

namespace quarn {
namespace {

// The share of the plot a pie takes when it shows no values (the chart's own choice).
constexpr double kPieSize = 0.7;

}  // namespace

QString ChartTitle(int result, const UnitSymbols& units) {
    switch (result) {
        case ResultFugacity:
            return QStringLiteral("Fugacity (Pa)");
        case ResultConcentration:
            return QStringLiteral("Concentration (g/m") + units.Cubed + QStringLiteral(")");
        case ResultAmount:
            return QStringLiteral("Amount (kg)");
        default:
            return QStringLiteral("Amount (%)");
    }
}

std::array<float, 4> ChartValues(const Model& m, int level, int result) {
    // The first four entries of a six-phase array are the four compartments.
    const auto first4 = [](const Vec6& v) { return std::array<float, 4>{v[0], v[1], v[2], v[3]}; };
    switch (level) {
        case 0: {
            const LevelIResult& r = m.LevelIResult;
            switch (result) {
                case ResultFugacity:
                    return {r.Fugacity, r.Fugacity, r.Fugacity, r.Fugacity};
                case ResultConcentration:
                    return first4(r.ConcG);
                case ResultAmount:
                    return first4(r.AmountKg);
                default:
                    return first4(r.Percent);
            }
        }
        case 1: {
            const LevelIIResult& r = m.LevelIIResult;
            switch (result) {
                case ResultFugacity:
                    return {r.Fugacity, r.Fugacity, r.Fugacity, r.Fugacity};
                case ResultConcentration:
                    return first4(r.ConcG);
                case ResultAmount:
                    return first4(r.AmountKg);
                default:
                    return first4(r.Percent);
            }
        }
        default: {
            const LevelIIIResult& r = m.LevelIIIResult;
            switch (result) {
                case ResultFugacity:
                    return r.Fugacity;
                case ResultConcentration:
                    return r.ConcG;
                case ResultAmount:
                    return r.AmountKg;
                default:
                    return r.Percent;
            }
        }
    }
}

QStringList CompartmentLabels(bool shortSediment) {
    return {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil"),
            shortSediment ? QStringLiteral("Sed") : QStringLiteral("Sediment")};
}

CompartmentChart::CompartmentChart(ChartStyle style, const QStringList& labels, const QString& levelName,
                                   QWidget* parent)
    : QChartView(parent), style_(style), labels_(labels), levelName_(levelName) {
    setRenderHint(QPainter::Antialiasing);
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // Bars need no legend: the categories name them. The pie's wedges are named in its legend.
    chart->legend()->setVisible(style_ == ChartStyle::Pie);
    if (style_ == ChartStyle::Pie) chart->legend()->setAlignment(Qt::AlignRight);
    // The view made a chart of its own, which it lets go of, not deletes,
    // when it takes this one.
    QChart* made = QChartView::chart();
    setChart(chart);
    delete made;
    if (style_ == ChartStyle::Bar) {
        bars_ = new QBarSet(QString());
        for (int i = 0; i < 4; ++i) bars_->append(0.0);
        series_ = new QBarSeries;
        series_->append(bars_);
        chart->addSeries(series_);
        auto* categories = new QBarCategoryAxis;
        categories->append(labels_);
        chart->addAxis(categories, Qt::AlignBottom);
        series_->attachAxis(categories);
        valueAxis_ = new QValueAxis;
        // Three significant digits read at any magnitude (1.2e-05, 340, 2.5e+06).
        valueAxis_->setLabelFormat(QStringLiteral("%.3g"));
        chart->addAxis(valueAxis_, Qt::AlignLeft);
        series_->attachAxis(valueAxis_);
        // Kept by the view while the chart shows the linear axis.
        logAxis_ = new QLogValueAxis(this);
        logAxis_->setBase(10);
        logAxis_->setLabelFormat(QStringLiteral("%g"));
        for (auto& text : barValues_) {
            text = new QGraphicsSimpleTextItem(chart);
            text->setVisible(false);
            // Over the bars, where a value written inside its bar must show.
            text->setZValue(100);
        }
        // The values stay at their bars when the plot area moves or grows.
        connect(chart, &QChart::plotAreaChanged, this, &CompartmentChart::PlaceValueLabels);
    } else {
        pie_ = new QPieSeries;
        // The compartments' colours of the flow diagram, dark enough to tell apart.
        const QColor colours[4] = {QColor(0x7f, 0xb3, 0xe0), QColor(0x1f, 0x5f, 0xa8), QColor(0xc9, 0xa1, 0x5b),
                                   QColor(0x6e, 0x55, 0x3a)};
        for (int i = 0; i < 4; ++i) {
            QPieSlice* slice = pie_->append(labels_.value(i), 0.0);
            slice->setColor(colours[i]);
            slice->setBorderColor(Qt::white);
        }
        chart->addSeries(pie_);
        // The legend names the compartments, whatever the wedges' labels say.
        const QList<QLegendMarker*> markers = chart->legend()->markers(pie_);
        for (int i = 0; i < markers.size(); ++i) markers[i]->setLabel(labels_.value(i));
    }
    setAccessibleName((style_ == ChartStyle::Bar ? QStringLiteral("Bar graph, ") : QStringLiteral("Pie chart, ")) +
                      levelName_);
}

void CompartmentChart::Fill(const std::array<float, 4>& values, const QString& title, qreal titlePointSize,
                            const QString& subject) {
    values_ = values;
    title_ = title;
    QChart* c = chart();
    c->setTitleFont(QFont(QStringLiteral("Arial"), static_cast<int>(titlePointSize)));
    c->setTitle(title);

    // The chart's one series keeps its place and takes the new values.
    if (style_ == ChartStyle::Bar) {
        ShowBars();
    } else {
        const QList<QPieSlice*> slices = pie_->slices();
        for (int i = 0; i < 4; ++i) slices[i]->setValue(static_cast<double>(values[i]));
        // The single row has no label: the pie carries no caption.
        pie_->setName(QString());
    }
    SetShowValues(showValues_);

    // What a screen reader says about the chart.
    const QString named = subject.isEmpty() ? title : subject;
    QString words = named.isEmpty() ? QString() : named + QStringLiteral(", ");
    words += levelName_ + QStringLiteral(": ");
    for (int i = 0; i < 4; ++i) {
        if (i > 0) words += QStringLiteral(", ");
        words += labels_.value(i) + QLatin1Char(' ') + FN(values[i]);
    }
    setAccessibleDescription(words);
}

void CompartmentChart::ShowBars() {
    if (!logScale_) {
        double low = 0;  // bars stand on zero
        double high = 0;
        for (int i = 0; i < 4; ++i) {
            const double v = static_cast<double>(values_[i]);
            bars_->replace(i, v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The value axis spans the bars in round steps; four zero bars get
        // an axis of 0 to 1 rather than none.
        if (high <= low) high = low + 1;
        valueAxis_->setRange(low, high);
        valueAxis_->applyNiceNumbers();
        return;
    }
    // The log axis runs from the power of ten at or below the smallest
    // positive value to the one at or above the largest.
    double smallest = 0;
    double largest = 0;
    for (const float value : values_) {
        const double v = static_cast<double>(value);
        if (v <= 0) continue;
        smallest = smallest == 0 ? v : std::min(smallest, v);
        largest = std::max(largest, v);
    }
    double low = 1;
    double high = 10;
    if (largest > 0) {
        low = std::pow(10.0, std::floor(std::log10(smallest)));
        high = std::pow(10.0, std::ceil(std::log10(largest)));
        if (high <= low) high = low * 10;
    }
    logAxis_->setRange(low, high);
    // A log axis has no zero: a bar of nothing stands at the foot of the
    // axis, with no height, as it has on the linear axis.
    for (int i = 0; i < 4; ++i) {
        const double v = static_cast<double>(values_[i]);
        bars_->replace(i, v > 0 ? v : low);
    }
}

void CompartmentChart::SetLogScale(bool on) {
    if (style_ != ChartStyle::Bar || on == logScale_) return;
    logScale_ = on;
    QAbstractAxis* from = on ? static_cast<QAbstractAxis*>(valueAxis_) : logAxis_;
    QAbstractAxis* to = on ? static_cast<QAbstractAxis*>(logAxis_) : valueAxis_;
    chart()->removeAxis(from);
    // The chart lets go of the axis it no longer shows; the view keeps it.
    from->setParent(this);
    // A log axis must never meet a bar of zero: its bars are set before it
    // comes, the linear axis's after.
    if (on) ShowBars();
    chart()->addAxis(to, Qt::AlignLeft);
    series_->attachAxis(to);
    if (!on) ShowBars();
    PlaceValueLabels();
}

void CompartmentChart::SetShowValues(bool on) {
    showValues_ = on;
    if (style_ == ChartStyle::Bar) {
        for (int i = 0; i < 4; ++i) {
            barValues_[i]->setText(FN(values_[i]));
            barValues_[i]->setVisible(on);
        }
        PlaceValueLabels();
        return;
    }
    // A wedge's label is its value; the legend keeps the compartments' names.
    // Thin wedges side by side put their labels on longer and longer arms,
    // so that the labels stand apart rather than on one another; the pie is
    // drawn a little smaller to leave the arms room inside the plot.
    pie_->setPieSize(on ? 0.55 : kPieSize);
    const QList<QPieSlice*> slices = pie_->slices();
    int crowded = 0;
    for (int i = 0; i < slices.size(); ++i) {
        slices[i]->setLabel(on ? FN(values_[i]) : labels_.value(i));
        slices[i]->setLabelVisible(on);
        crowded = slices[i]->percentage() < 0.03 ? crowded + 1 : 0;
        slices[i]->setLabelArmLengthFactor(0.2 * std::max(1, crowded));
    }
}

void CompartmentChart::PlaceValueLabels() {
    if (style_ != ChartStyle::Bar || !showValues_) return;
    const QRectF plot = chart()->plotArea();
    for (int i = 0; i < 4; ++i) {
        QGraphicsSimpleTextItem* text = barValues_[i];
        const QRectF box = text->boundingRect();
        // The top of the bar as drawn (on a log axis a bar of nothing is at its foot).
        const QPointF top = chart()->mapToPosition(QPointF(i, bars_->at(i)), series_);
        // Above the bar, or in white just inside it when the bar reaches the top.
        const bool inside = top.y() - box.height() - 2 < plot.top();
        text->setBrush(inside ? QBrush(Qt::white) : chart()->axes(Qt::Horizontal).value(0)->labelsBrush());
        text->setPos(top.x() - box.width() / 2, inside ? top.y() + 2 : top.y() - box.height() - 2);
    }
}

QStringList CompartmentChart::valueTexts() const {
    QStringList texts;
    if (style_ == ChartStyle::Bar) {
        for (const QGraphicsSimpleTextItem* text : barValues_)
            if (text->isVisible()) texts << text->text();
    } else {
        for (const QPieSlice* slice : pie_->slices())
            if (slice->isLabelVisible()) texts << slice->label();
    }
    return texts;
}

}  // namespace quarn
