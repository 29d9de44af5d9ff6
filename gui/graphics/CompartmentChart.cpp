#include "gui/graphics/CompartmentChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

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
    setChart(chart);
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

    // The series is drawn anew, so the value axis scales itself to the new values.
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    if (style_ == ChartStyle::Bar) {
        auto* set = new QBarSet(QString());
        for (float v : values) set->append(static_cast<double>(v));
        auto* series = new QBarSeries;
        series->append(set);
        c->addSeries(series);
        auto* categories = new QBarCategoryAxis;
        categories->append(labels_);
        c->addAxis(categories, Qt::AlignBottom);
        series->attachAxis(categories);
        auto* axis = new QValueAxis;
        // Three significant digits read at any magnitude (1.2e-05, 340, 2.5e+06).
        axis->setLabelFormat(QStringLiteral("%.3g"));
        c->addAxis(axis, Qt::AlignLeft);
        series->attachAxis(axis);
    } else {
        auto* series = new QPieSeries;
        // The single row has no label: the pie carries no caption.
        series->setName(QString());
        for (int i = 0; i < 4; ++i) series->append(labels_.value(i), static_cast<double>(values[i]));
        c->addSeries(series);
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
