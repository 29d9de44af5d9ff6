#include "gui/graphics/CompartmentChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>

#include "core/engine/Model.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"

namespace quarn {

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
        auto* series = new QBarSeries;
        series->append(bars_);
        chart->addSeries(series);
        auto* categories = new QBarCategoryAxis;
        categories->append(labels_);
        chart->addAxis(categories, Qt::AlignBottom);
        series->attachAxis(categories);
        valueAxis_ = new QValueAxis;
        // Three significant digits read at any magnitude (1.2e-05, 340, 2.5e+06).
        valueAxis_->setLabelFormat(QStringLiteral("%.3g"));
        chart->addAxis(valueAxis_, Qt::AlignLeft);
        series->attachAxis(valueAxis_);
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
        double low = 0;  // bars stand on zero
        double high = 0;
        for (int i = 0; i < 4; ++i) {
            const double v = static_cast<double>(values[i]);
            bars_->replace(i, v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The value axis spans the bars in round steps; four zero bars get
        // an axis of 0 to 1 rather than none.
        if (high <= low) high = low + 1;
        valueAxis_->setRange(low, high);
        valueAxis_->applyNiceNumbers();
    } else {
        const QList<QPieSlice*> slices = pie_->slices();
        for (int i = 0; i < 4; ++i) slices[i]->setValue(static_cast<double>(values[i]));
        // The single row has no label: the pie carries no caption.
        pie_->setName(QString());
    }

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

}  // namespace quarn
