// The persistence and transport window, opened by the main window's
// "Persistence & Transport" button after a Compute: the overall persistence
// (Pov) and characteristic travel distance (CTD) of the chemical for each
// emission mode, and a log-log plot of Pov against CTD that places it among
// reference chemicals computed from the user's database. Built afresh at
// every opening and discarded by OK.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/screening/Screening.h"
#include "gui/analysis/ScreeningReferences.h"

class QChart;
class QPagedPaintDevice;
class QPainter;
class QChartView;
class QLabel;
class QTableWidget;

namespace quarn {

struct AppState;
class TitleBand;

class frmScreening : public QDialog {
    Q_OBJECT
public:
    explicit frmScreening(AppState& state, QWidget* parent = nullptr);
    ~frmScreening() override;

    // False when the chemical's own results could not be computed; Problem()
    // then says why, and the window shows no numbers.
    bool Computed() const { return computed_; }
    const QString& Problem() const { return problem_; }

    const References& references() const { return references_; }
    const ScreeningResult& result() const { return result_; }

    // Writes the table and the plotted points at path: a workbook when the
    // path ends in .xlsx, else the CSV file. False, after telling the user,
    // when it could not be written.
    bool SaveData(const QString& path);

    // The printed page: the title, heading (the simulation's identifier,
    // the date), the chemical, the table and its notes as text and lines,
    // and the plot, on the whole page of device.
    void PaintPage(QPainter& painter, QPagedPaintDevice& device, const QStringList& heading);

    // Esc leaves the window as OK does.
    void reject() override;

private:
    void FillTable();
    void FillPlot();
    void cmdCopy_Click();
    void cmdSaveData_Click();
    void cmdHelp_Click();

    AppState& state_;
    TitleBand* band_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QChartView* plot_ = nullptr;
    QLabel* lblOverall_ = nullptr;
    QLabel* lblMissing_ = nullptr;
    bool computed_ = false;
    QString problem_;
    ScreeningResult result_;
    References references_;
};

}  // namespace quarn
