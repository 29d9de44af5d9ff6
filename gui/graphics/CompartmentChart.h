// One chart of the four compartments, as the charts window and the printable
// charts window draw it: a bar graph (one bar per compartment, no legend) or
// a pie (one wedge per compartment, with a legend). And the values and title
// texts they chart: the stored results of the last Compute, unscaled.
#pragma once

#include <QChartView>
#include <QStringList>
#include <array>

class QBarSeries;
class QBarSet;
class QGraphicsSimpleTextItem;
class QLogValueAxis;
class QPieSeries;
class QValueAxis;

namespace quarn {

struct Model;
struct UnitSymbols;

// The four results a chart can show, in the order of the result options.
enum ChartResult : int { ResultFugacity = 0, ResultConcentration = 1, ResultAmount = 2, ResultPercent = 3 };

// "Fugacity (Pa)", "Concentration (g/m³)", "Amount (kg)", "Amount (%)".
QString ChartTitle(int result, const UnitSymbols& units);

// The charted values of Air, Water, Soil and Sediment at level 0 (Level I), 1
// or 2, as stored. At Levels I and II the one fugacity stands for every
// compartment, and suspended particles and fish are left out.
std::array<float, 4> ChartValues(const Model& model, int level, int result);

// The compartment labels: "Air", "Water", "Soil", then "Sediment" (charts
// window) or "Sed" (printable window).
QStringList CompartmentLabels(bool shortSediment);

enum class ChartStyle { Bar, Pie };

class CompartmentChart : public QChartView {
    Q_OBJECT
public:
    // levelName ("Level I") is said in the chart's accessible description.
    CompartmentChart(ChartStyle style, const QStringList& labels, const QString& levelName, QWidget* parent);

    // Draws the four values with the title text in Arial of the given size
    // (an empty title draws none). subject names the values in the
    // accessible description when the chart carries no title.
    void Fill(const std::array<float, 4>& values, const QString& title, qreal titlePointSize,
              const QString& subject = QString());

    // The bar graph's value axis: linear (the default) or logarithmic, on
    // which a small compartment shows beside a large one. A pie has no axis.
    void SetLogScale(bool on);
    bool logScale() const { return logScale_; }

    // Each bar's or wedge's value (FormatNumber) written at it; off by default.
    void SetShowValues(bool on);
    bool showValues() const { return showValues_; }
    // The value texts shown, in compartment order; none while hidden.
    QStringList valueTexts() const;

    ChartStyle style() const { return style_; }
    const QStringList& labels() const { return labels_; }
    // The values last drawn, and the title text last set.
    const std::array<float, 4>& values() const { return values_; }
    const QString& titleText() const { return title_; }

private:
    void ShowBars();
    void PlaceValueLabels();

    ChartStyle style_;
    QStringList labels_;
    QString levelName_;
    QBarSeries* series_ = nullptr;
    QBarSet* bars_ = nullptr;  // the bar chart's one row of four values
    QValueAxis* valueAxis_ = nullptr;
    QLogValueAxis* logAxis_ = nullptr;  // on the chart instead of valueAxis_ on a log scale
    std::array<QGraphicsSimpleTextItem*, 4> barValues_{};
    QPieSeries* pie_ = nullptr;  // the pie's four wedges
    std::array<float, 4> values_{};
    QString title_;
    bool logScale_ = false;
    bool showValues_ = false;
};

}  // namespace quarn
