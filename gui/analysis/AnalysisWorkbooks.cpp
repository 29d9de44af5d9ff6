#include "gui/analysis/AnalysisWorkbooks.h"

#include <QFile>
#include <cmath>

#include "core/uncertainty/UncertaintyCsv.h"
#include "core/workbook/TableWorkbook.h"

namespace quarn {

bool IsWorkbookPath(const QString& path) { return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive); }

std::string WriteTimeCourseWorkbook(const QString& path, const TimeCourseSeries& series, const std::string& chemName) {
    WorkbookSeries plotted;
    plotted.headings = {"Time (h)", "Air (kg)", "Water (kg)", "Soil (kg)", "Sediment (kg)", "Total (kg)"};
    for (std::size_t i = 0; i < series.timesH.size(); ++i) {
        std::vector<double> row{series.timesH[i]};
        for (const std::vector<double>& part : series.amountKg) row.push_back(i < part.size() ? part[i] : std::nan(""));
        plotted.rows.push_back(std::move(row));
    }
    WorkbookChart chart;
    chart.kind = WorkbookChart::Line;
    chart.title = "Amount (kg) over time: " + chemName;
    chart.xTitle = "Time (h)";
    chart.yTitle = "Amount (kg)";
    chart.xColumn = 0;
    chart.yColumns = {1, 2, 3, 4, 5};
    return WriteTableWorkbook(QFile::encodeName(path).toStdString(), "QUARN time course: " + chemName, "Time Course",
                              TimeCourseCsvText(series), "Plotted", plotted, chart);
}

std::string WriteUncertaintyWorkbook(const QString& path, const UncertaintyResult& result, const std::string& chemName,
                                     std::uint64_t seed) {
    // The sensitivity of each output to each input: one row per input, one
    // column per output; the chart shows those of the first output.
    WorkbookSeries plotted;
    plotted.headings.push_back("Input");
    for (const UncertainOutput& output : result.outputs) plotted.headings.push_back("S " + output.name);
    for (std::size_t i = 0; i < result.inputs.size(); ++i) {
        plotted.labels.push_back(result.inputs[i].name);
        std::vector<double> row;
        for (const UncertainOutput& output : result.outputs) {
            row.push_back(i < output.sensitivity.size() ? output.sensitivity[i] : std::nan(""));
        }
        plotted.rows.push_back(std::move(row));
    }
    WorkbookChart chart;
    chart.kind = WorkbookChart::Column;
    chart.title = result.outputs.empty() ? std::string("Sensitivity")
                                         : "Sensitivity of " + result.outputs.front().label + ": " + chemName;
    chart.xTitle = "Input";
    chart.yTitle = "Sensitivity coefficient S";
    chart.xColumn = 0;
    if (!result.outputs.empty()) chart.yColumns = {1};
    return WriteTableWorkbook(QFile::encodeName(path).toStdString(), "QUARN uncertainty: " + chemName, "Uncertainty",
                              UncertaintyCsvText(result, chemName, seed), "Sensitivities", plotted, chart);
}

}  // namespace quarn
