// The main window: the input steps (Simulation ID, Chemical Properties,
// Environmental Properties, Emissions), Compute, the output views and the
// simulation and program tools.
//
// The workflow is a chain of enabling rules: accepting a step enables the
// next one and marks it with a check; reopening any step disables the
// outputs until Compute runs again. The four step screens are built at their
// first opening and kept (hidden) until New Simulation destroys them, so they
// show the user's last values in between.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

#include "gui/widgets/AppState.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace quarn {

class frmUseID;
class frmChemProp;
class frmEnvProp;
class frmEmis;
class frmPrint;
class frmUncertainty;

// Where the main window's frames and the Compute button sit (twips, left and
// top) on a desktop of the given resolution ("1024x768"). Resolutions the
// table does not know keep the design positions.
struct MainLayout {
    QPoint fmInputs;
    QPoint cmdRunsm;
    QPoint fmOutput;
    QPoint fmCalc;
    QPoint FrameSimTools;
    QPoint FrameProgTools;
};
MainLayout MainLayoutFor(const QString& resolution);

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(AppState& state, QWidget* parent = nullptr);
    ~frmMain() override;

    // Moves the frames and the Compute button for the desktop resolution
    // (ScreenResolutionText() when the window loads).
    void ArrangeForScreen(const QString& resolution);

    // Writes the results file of the last Compute to path; a failure is told
    // to the user and gives false.
    bool SaveFile(const QString& path);

    // The number of the next results file ("Sim1", "Sim2", ...); it grows
    // only with a save that succeeded.
    int SaveCount = 1;

private slots:
    // Input steps.
    void cmdSimID_Click();
    void cmdChemProp_Click();
    void cmdEnvProp_Click();
    void cmdEmis_Click();
    void cmdRunsm_Click();
    // Outputs.
    void cmdChemParam_Click();
    void cmdEnvParam_Click();
    void cmdResults_Click();
    void cmdDiag_Click();
    void cmdCharts_Click();
    void cmdScreening_Click();
    void cmdUncertainty_Click();
    void cmdTimeCourse_Click();
    void cmdCompareEnv_Click();
    // Tools.
    void cmdCalcs_Click();
    void cmdNewSm_Click();
    void cmdPrint_Click();
    void cmdFile_Click();
    void cmdAbout_Click();
    void cmdHelp_Click();
    void cmdQuit_Click();

private:
    void BuildControls();
    void SetOutputsEnabled(bool enabled);  // false: "disable the outputs"
    void ShowStartState();
    void UnloadStepScreens();

    AppState& state_;

    QGroupBox* fmInputs_ = nullptr;
    QGroupBox* fmOutput_ = nullptr;
    QGroupBox* fmCalc_ = nullptr;
    QGroupBox* FrameSimTools_ = nullptr;
    QGroupBox* FrameProgTools_ = nullptr;
    QGroupBox* FrameAnalysis_ = nullptr;

    QPushButton* cmdSimID_ = nullptr;
    QPushButton* cmdChemProp_ = nullptr;
    QPushButton* cmdEnvProp_ = nullptr;
    QPushButton* cmdEmis_ = nullptr;
    QPushButton* cmdRunsm_ = nullptr;
    QPushButton* cmdChemParam_ = nullptr;
    QPushButton* cmdEnvParam_ = nullptr;
    QPushButton* cmdResults_ = nullptr;
    QPushButton* cmdDiag_ = nullptr;
    QPushButton* cmdCharts_ = nullptr;
    QPushButton* cmdScreening_ = nullptr;
    QPushButton* cmdUncertainty_ = nullptr;
    QPushButton* cmdTimeCourse_ = nullptr;
    QPushButton* cmdCompareEnv_ = nullptr;
    QPushButton* cmdCalcs_ = nullptr;
    QPushButton* cmdNewSm_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdFile_ = nullptr;
    QPushButton* cmdAbout_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdQuit_ = nullptr;

    QLabel* ImgSimID_ = nullptr;
    QLabel* ImgChemProp_ = nullptr;
    QLabel* ImgEnvProp_ = nullptr;
    QLabel* ImgEmis_ = nullptr;
    QLabel* ImgCheck_ = nullptr;  // holds the pointer picture
    QLabel* ImgHand_ = nullptr;   // holds the check mark picture

    // The step screens, kept from their first opening until New Simulation.
    std::unique_ptr<frmUseID> useID_;
    std::unique_ptr<frmChemProp> chemProp_;
    std::unique_ptr<frmEnvProp> envProp_;
    std::unique_ptr<frmEmis> emis_;
    // The print dialog, kept likewise from its first opening until New Simulation.
    std::unique_ptr<frmPrint> print_;
    // The uncertainty window, kept likewise, so a run's results outlast the
    // window's closing; a new Compute marks them out of date.
    std::unique_ptr<frmUncertainty> uncertainty_;
};

}  // namespace quarn
