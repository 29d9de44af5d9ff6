/*
 * Lays out a white page of six charts, one row per level with the bar graph left of the pie chart
 * and a heading above each row. The constructor builds the page without data; one of the four
 * public load methods must run before its image is taken. Each goes through Load, which refills
 * all the charts and headings from state_, so one window can serve the four results in turn.
 */
#include "gui/graphics/frmChartsPrint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/graphics/CompartmentChart.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/General.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {
namespace {

const QString kLevelNames[3] = {QStringLiteral("Level I"), QStringLiteral("Level II"), QStringLiteral("Level III")};

}  // namespace

frmChartsPrint::frmChartsPrint(AppState& state, QWidget* parent) : QWidget(parent, kFixedDialogFlags), state_(state) {
    setObjectName(QStringLiteral("frmChartsPrint"));
    setWindowTitle(QStringLiteral("Charts"));
    // White, as the printable flow diagram.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Twips(120), Twips(120), Twips(120), Twips(120));
    column->setSpacing(Twips(60));
    const QStringList labels = CompartmentLabels(true);
    for (int level = 0; level < 3; ++level) {
        // A heading above each row: the result and "Level I" over the first, the level's name over the others.
        auto* heading = new QLabel(this);
        heading->setObjectName(QStringLiteral("Label%1").arg(level + 1));
        heading->setAlignment(Qt::AlignCenter);
        // Plain text keeps the title's unit symbols from being read as markup, and the line break
        // that Load puts into the first heading still works.
        heading->setTextFormat(Qt::PlainText);
        QFont f = heading->font();
        f.setPointSizeF(12);
        f.setBold(true);
        heading->setFont(f);
        // The headings are still empty when the window's size is fixed below, so the room for the
        // two lines of the first one, result and level, is reserved here.
        if (level == 0) heading->setMinimumHeight(2 * QFontMetrics(f).height());
        labels_[level] = heading;
        column->addWidget(heading);

        auto* row = new QHBoxLayout;
        for (int style = 0; style < 2; ++style) {
            auto* chart =
                new CompartmentChart(style == 0 ? ChartStyle::Bar : ChartStyle::Pie, labels, kLevelNames[level], this);
            chart->setObjectName(QStringLiteral("ChartL%1_%2").arg(level + 1).arg(style));
            const int width = level == 0 && style == 1 ? 5175 : 5055;
            chart->setFixedSize(Twips(width), Twips(2655));
            charts_[level][style] = chart;
            row->addWidget(chart);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addStretch(1);
    FixDialogSize(this, 10590, 9885);
    CentreOnScreen(this);
}

frmChartsPrint::~frmChartsPrint() = default;

void frmChartsPrint::Load(int result) {
    const QString title = ChartTitle(result, state_.UnitSymbols);
    for (int level = 0; level < 3; ++level) {
        // The values are read from the model at each call, once per level, so the bar and pie
        // charts of a row always agree.
        const std::array<float, 4> values = ChartValues(state_.model, level, result);
        // The printed charts carry no title text: the page labels name the result and level.
        for (CompartmentChart* chart : charts_[level]) chart->Fill(values, QString(), 12, title);
    }
    // Only this heading changes with the result; the other two get the same text at every call.
    labels_[0]->setText(title + QStringLiteral("\n") + kLevelNames[0]);
    labels_[1]->setText(kLevelNames[1]);
    labels_[2]->setText(kLevelNames[2]);
}

void frmChartsPrint::LoadFug() { Load(ResultFugacity); }
void frmChartsPrint::LoadConc() { Load(ResultConcentration); }
void frmChartsPrint::LoadAmount() { Load(ResultAmount); }
void frmChartsPrint::LoadPercent() { Load(ResultPercent); }

}  // namespace quarn
