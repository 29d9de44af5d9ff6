/*
 * Saves an analysis either as a workbook or as CSV text, chosen by the ending of the path.
 * SaveAnalysisData runs one of two callbacks and turns a failure text into a warning box. The
 * three Write functions can serve as the workbook callback: each lays its result out as a table of
 * numbers, describes a chart by column positions in that table, and passes both with the CSV text
 * to WriteTableWorkbook. An empty string means success all the way up, so each text returned must
 * reach the caller unaltered.
 */
#include "gui/analysis/AnalysisWorkbooks.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "core/results/ResultsFile.h"
#include "core/uncertainty/UncertaintyCsv.h"
#include "core/workbook/TableWorkbook.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/MessageBox.h"

namespace quarn {

// Only the ending counts, in either letter case: "run.XLSX" is a workbook, "run.xlsx.csv" is not.
bool IsWorkbookPath(const QString& path) { return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive); }

bool SaveAnalysisData(QWidget* parent, AppState& state, const QString& path, const QString& title,
                      const std::function<std::string()>& writeWorkbook, const std::function<std::string()>& csvText) {
    std::string failure;
    {
        // The inner block ends the life of busy before the warning box below can open.
        BusyCursor busy;
        // Only the chosen callback is called, so the CSV text is not built here when a workbook is
        // wanted.
        failure = IsWorkbookPath(path) ? writeWorkbook()
                                       : WriteFileAtomically(QFile::encodeName(path).toStdString(), csvText());
    }
    if (failure.empty()) return true;
    const int answer =
        ShowMessage(parent,
                    QStringLiteral("The data could not be saved to\r\n") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\r\n\r\n") + QString::fromStdString(failure) +
                        QStringLiteral("\r\n\r\nAny earlier file of that name is unchanged."),
                    title, StyleWarning);
    // Set on failure only; a successful save leaves the earlier answer in place.
    state.Validation.Answer = std::to_string(answer);
    return false;
}

std::string WriteTimeCourseWorkbook(const QString& path, const TimeCourseSeries& series, const std::string& chemName) {
    WorkbookSeries plotted;
    // The headings are fixed, so series.amountKg must hold its parts in this order, the total
    // last.
    plotted.headings = {"Time (h)", "Air (kg)", "Water (kg)", "Soil (kg)", "Sediment (kg)", "Total (kg)"};
    for (std::size_t i = 0; i < series.timesH.size(); ++i) {
        std::vector<double> row{series.timesH[i]};
        // A part shorter than the time list is filled with NaN, which keeps the rows equally wide:
        // with 5 times and 3 amounts, the last two rows hold NaN for that part.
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
    // Labels and rows grow together, so label i names row i. The name is not in the row itself,
    // which is why there is one heading more than a row has numbers.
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
    // Column 0 is the input's name and column 1 the first output. Without outputs there is no
    // column 1 to point at.
    if (!result.outputs.empty()) chart.yColumns = {1};
    return WriteTableWorkbook(QFile::encodeName(path).toStdString(), "QUARN uncertainty: " + chemName, "Uncertainty",
                              UncertaintyCsvText(result, chemName, seed), "Sensitivities", plotted, chart);
}

std::string WriteScreeningWorkbook(const QString& path, const std::string& chemName, const std::string& envName,
                                   const ScreeningResult* own, const std::vector<ScreeningPoint>& references) {
    // Pov against CTD, one column of CTD per series, so that the chart shows
    // the chemical apart from the references.
    WorkbookSeries plotted;
    plotted.headings = {"Chemical", "Pov (d)", "CTD (km), this chemical", "CTD (km), reference chemicals"};
    if (own) {
        plotted.labels.push_back(chemName);
        // Each point fills one CTD column and leaves NaN in the other, so it belongs to one series
        // only.
        plotted.rows.push_back({own->PovD, own->CtdKm, std::nan("")});
    }
    for (const ScreeningPoint& r : references) {
        plotted.labels.push_back(r.name);
        plotted.rows.push_back({r.result.PovD, std::nan(""), r.result.CtdKm});
    }
    WorkbookChart chart;
    chart.kind = WorkbookChart::Scatter;
    chart.title = "Persistence and travel distance: " + chemName;
    chart.xTitle = "Pov (d)";
    chart.yTitle = "CTD (km)";
    chart.logX = chart.logY = true;
    // The labels take column 0, so Pov, the first number of a row, is column 1.
    chart.xColumn = 1;
    // Without own, column 2 would hold nothing but NaN, so only the references are plotted.
    chart.yColumns = own ? std::vector<int>{2, 3} : std::vector<int>{3};
    return WriteTableWorkbook(QFile::encodeName(path).toStdString(), "QUARN persistence and transport: " + chemName,
                              "Persistence and Transport", ScreeningCsvText(chemName, envName, own, references),
                              "Plotted", plotted, chart);
}

}  // namespace quarn
