// The time course window, opened by the main window's "Time Course" button
// after a Compute: how the amounts of the chemical build up under its
// Level III emissions from an empty environment, and how they fall once the
// emissions stop. The user sets when the emissions stop and when the course
// ends; the plot shows the amount in each compartment and in total, and the
// table the chemical's characteristic rise and clearance times. Built afresh
// at every opening, so it always shows the chemical of the last Compute, and
// discarded by OK.
#pragma once

#include <QDialog>
#include <QString>

#include "core/dynamics/TimeCourse.h"
#include "gui/analysis/TimeCourseChart.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace quarn {

struct AppState;
class TitleBand;

class frmTimeCourse : public QDialog {
    Q_OBJECT
public:
    explicit frmTimeCourse(AppState& state, QWidget* parent = nullptr);
    ~frmTimeCourse() override;

    // False when the chemical's characteristic times could not be computed;
    // Problem() then says why, and the window shows no numbers.
    bool Computed() const { return computed_; }
    const QString& Problem() const { return problem_; }

    const TimeCourseSeries& series() const { return series_; }
    const CharacteristicTimesResult& times() const { return times_; }
    const TimeCourseAxes& axes() const { return axes_; }

    // Checks the two time boxes (a failed check is shown as on every input
    // screen: message, highlight, focus), then computes and draws the course
    // of the scenario they give. False when a box failed or the course could
    // not be computed; the plot then keeps the course it showed.
    bool Draw();

    // Writes the plotted series to path as UTF-8 CSV, as a whole or not at
    // all. A failure is told to the user and gives false.
    bool SaveData(const QString& path);

    // The unit of the table's times.
    TimeUnit TimesUnit() const;

    // Esc leaves the window as OK does.
    void reject() override;

private:
    bool ReadScenario(TimeCourseScenario& scenario);
    void Plot();
    void FillTable();
    QString Description() const;
    void cmdCopy_Click();
    void cmdSaveData_Click();
    void cmdHelp_Click();
    void TimeTextChanged();

    AppState& state_;
    TitleBand* band_ = nullptr;
    QLineEdit* txtTStop_ = nullptr;
    QLineEdit* txtTEnd_ = nullptr;
    QComboBox* cboTStopUnit_ = nullptr;
    QComboBox* cboTEndUnit_ = nullptr;
    QComboBox* cboTimesUnit_ = nullptr;
    QRadioButton* optTimeLog_ = nullptr;
    QRadioButton* optAmountLog_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QChartView* plot_ = nullptr;
    bool computed_ = false;
    QString problem_;
    CharacteristicTimesResult times_;
    TimeCourseSeries series_;
    TimeCourseAxes axes_;
};

}  // namespace quarn
