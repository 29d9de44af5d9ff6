/*
 * Shows the main window and leads the user through a fixed sequence: four input steps, Compute,
 * then the output views. Accepting a step enables the button of the next one, and ShowStartState
 * goes back to the first. Opening a step screen closes the outputs, and only a successful Compute
 * leaves them open again. The step screens, the print dialog and the uncertainty screen are built
 * on first use and kept until New Simulation, while the other views are built for one opening.
 * Data passes between the screens through the shared AppState.
 */
#include "gui/main/frmMain.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "core/engine/Engine.h"
#include "core/environment/Temperature.h"
#include "core/store/ChemicalColumns.h"
#include "gui/analysis/frmCompareEnv.h"
#include "gui/analysis/frmScreening.h"
#include "gui/analysis/frmTimeCourse.h"
#include "gui/analysis/frmUncertainty.h"
#include "gui/chemical/frmChemProp.h"
#include "gui/graphics/frmCharts.h"
#include "gui/graphics/frmDiagram.h"
#include "gui/help/HelpViewer.h"
#include "gui/help/frmAbout.h"
#include "gui/help/frmCalcs.h"
#include "gui/main/frmEmis.h"
#include "gui/main/frmUseID.h"
#include "gui/output/SaveToFile.h"
#include "gui/output/frmPrint.h"
#include "gui/views/frmChemParam.h"
#include "gui/views/frmEnvParam.h"
#include "gui/views/frmEnvProp.h"
#include "gui/views/frmResults.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"

namespace quarn {
namespace {

// The step, output and Compute buttons are narrow for their captions in a
// desktop font; like the buttons of the older toolkits they break a long
// caption over two lines ("Environmental" / "Properties").
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The style first draws the button without a caption, so its frame and pressed look stay those
    // of the desktop; the caption is then drawn on top with word wrap. It must be copied before
    // option.text is cleared. TextShowMnemonic keeps the access key's ampersand from being drawn.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        // A little air at the sides, so a caption that only just fits breaks instead.
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(3, 0, -3, 0);
        style()->drawItemText(&painter, area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, option.palette,
                              isEnabled(), caption, QPalette::ButtonText);
    }
};

// Removes every ampersand, so "&Quit" reads "Quit". A doubled one, which stands for a real
// ampersand, is lost as well; such a caption needs its name set by hand.
QString Spoken(QString caption) { return caption.remove(QLatin1Char('&')); }

QFont ButtonFont(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

// The frame owns the button. The order of the calls matters: findChildren later returns the
// buttons of a tool or analysis frame in the order they were made, and that decides their rows.
QPushButton* MakeButton(QWidget* frame, const char* name, const QString& caption, bool wraps) {
    QPushButton* b = wraps ? new WrapButton(caption, frame) : new QPushButton(caption, frame);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(Spoken(caption));
    return b;
}

QLabel* MakeMark(QWidget* frame, const char* name, const QPixmap& picture) {
    auto* mark = new QLabel(frame);
    mark->setObjectName(QString::fromLatin1(name));
    mark->setPixmap(picture);
    mark->setAlignment(Qt::AlignCenter);
    return mark;
}

QPixmap Picture(const QString& programDir, const char* file) {
    // A missing file gives an empty picture: the mark then shows nothing.
    return QIcon(programDir + QStringLiteral("/Images/") + QString::fromLatin1(file)).pixmap(32, 32);
}

// Design positions, kept on desktops the table does not list and on 640x480.
constexpr MainLayout kDesignLayout{{195, 300}, {3360, 3000}, {4500, 300}, {7320, 360}, {7350, 1800}, {7350, 4260}};

// The tool frames: buttons 120 twips in from the side, the first below the
// caption, one every 480 twips.
constexpr int kToolLeft = 120;
// With this value and the next two, button i starts at 300 + 480 * i twips, so the third (i = 2)
// starts at 1260, and 480 - 375 leaves 105 twips between two buttons.
constexpr int kToolTop = 300;
constexpr int kToolStep = 480;
constexpr int kToolHeight = 375;

}  // namespace

// Looks for an exact match of the text, such as "1024x768"; a resolution between two rows does not
// take the nearest one but gets the design layout. The positions are in twips, and
// ArrangeForScreen converts them.
MainLayout MainLayoutFor(const QString& resolution) {
    struct Row {
        const char* resolution;
        MainLayout layout;
    };
    // The points are matched to the members of MainLayout by their order alone, so a change of
    // order there has to be repeated in each row and in kDesignLayout.
    static constexpr Row table[] = {
        {"800x600", {{840, 1440}, {4200, 3800}, {5520, 1440}, {9000, 1540}, {9000, 2955}, {9000, 5400}}},
        {"1024x768", {{1400, 2660}, {5500, 5430}, {7500, 2660}, {12000, 2660}, {12000, 4095}, {12000, 6615}}},
        {"1152x864", {{2100, 3250}, {6200, 5900}, {8500, 3250}, {13500, 3250}, {13500, 4685}, {13500, 7205}}},
        {"1280x1024", {{3000, 4500}, {7150, 7000}, {9500, 4500}, {14300, 4500}, {14300, 5935}, {14300, 8455}}},
    };
    for (const Row& row : table)
        if (resolution == QLatin1String(row.resolution)) return row.layout;
    return kDesignLayout;
}

// The order counts: the controls must exist before they can be placed, and the frames must be
// placed before childrenRect can tell how large the restored window has to be.
frmMain::frmMain(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    BusyCursor busy;
    SaveCount = 1;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("QUARN"));
    setWindowIcon(QIcon(state_.ProgramDir + QStringLiteral("/Images/Quarn.ico")));

    BuildControls();
    ArrangeForScreen(ScreenResolutionText());
    ShowStartState();
    // The window opens maximised; restored, it still shows every frame.
    const QRect used = childrenRect();
    resize(used.right() + Twips(195), used.bottom() + Twips(300));
}

// Defined here because deleting the kept screens needs their complete types, which the includes
// above supply. The screens are also handed this window as parent; the members are destroyed
// before the QWidget base, and a deleted child leaves its parent's list, so the base does not
// delete it a second time.
frmMain::~frmMain() = default;

void frmMain::BuildControls() {
    const QFont buttonFont = ButtonFont(font());
    QFont frameFont = font();
    frameFont.setPointSizeF(12);
    frameFont.setBold(true);

    // Model input: the four steps with their marks.
    fmInputs_ = new QGroupBox(QStringLiteral("MODEL INPUT"), this);
    fmInputs_->setObjectName(QStringLiteral("fmInputs"));
    fmInputs_->setFont(frameFont);
    fmInputs_->resize(Twips(3015), Twips(5895));
    cmdSimID_ = MakeButton(fmInputs_, "cmdSimID", QStringLiteral("Simulation ID"), true);
    cmdChemProp_ = MakeButton(fmInputs_, "cmdChemProp", QStringLiteral("Chemical Properties"), true);
    cmdEnvProp_ = MakeButton(fmInputs_, "cmdEnvProp", QStringLiteral("Environmental Properties"), true);
    cmdEmis_ = MakeButton(fmInputs_, "cmdEmis", QStringLiteral("Emissions"), true);

    const QPixmap pointer = Picture(state_.ProgramDir, "Point.ico");
    const QPixmap check = Picture(state_.ProgramDir, "Check.ico");
    ImgSimID_ = MakeMark(fmInputs_, "ImgSimID", pointer);
    // Screen readers hear what the mark means, not a picture name.
    ImgSimID_->setAccessibleName(QStringLiteral("Next step"));
    ImgChemProp_ = MakeMark(fmInputs_, "ImgChemProp", check);
    ImgEnvProp_ = MakeMark(fmInputs_, "ImgEnvProp", check);
    ImgEmis_ = MakeMark(fmInputs_, "ImgEmis", check);
    for (QLabel* mark : {ImgChemProp_, ImgEnvProp_, ImgEmis_}) mark->setAccessibleName(QStringLiteral("Step accepted"));
    const int stepTops[4] = {1320, 2400, 3600, 4800};
    QPushButton* steps[4] = {cmdSimID_, cmdChemProp_, cmdEnvProp_, cmdEmis_};
    QLabel* marks[4] = {ImgSimID_, ImgChemProp_, ImgEnvProp_, ImgEmis_};
    // One top value serves the button and its mark, so the two stay on one row. The font is set on
    // each button because a child would otherwise take over the larger font of its group box.
    for (int i = 0; i < 4; ++i) {
        steps[i]->setFont(buttonFont);
        steps[i]->setGeometry(Twips(720), Twips(stepTops[i]), Twips(1935), Twips(495));
        marks[i]->setGeometry(Twips(120), Twips(stepTops[i]), Twips(480), Twips(480));
    }
    // The holders of the two pictures ImgSimID switches between; never shown.
    ImgCheck_ = MakeMark(fmInputs_, "ImgCheck", pointer);
    // ImgCheck_ carries the pointer and ImgHand_ the check mark. ShowStartState and cmdSimID_Click
    // copy from them on that basis, so the pictures cannot be exchanged here alone.
    ImgHand_ = MakeMark(fmInputs_, "ImgHand", check);
    ImgCheck_->setGeometry(Twips(120), Twips(480), Twips(480), Twips(480));
    ImgHand_->setGeometry(Twips(720), Twips(480), Twips(480), Twips(480));
    ImgCheck_->hide();
    ImgHand_->hide();

    cmdRunsm_ = MakeButton(this, "cmdRunsm", QStringLiteral("Compute   --->"), true);
    cmdRunsm_->setFont(buttonFont);
    cmdRunsm_->resize(Twips(975), Twips(615));

    // Model output: the views of the last Compute.
    fmOutput_ = new QGroupBox(QStringLiteral("MODEL OUTPUT"), this);
    fmOutput_->setObjectName(QStringLiteral("fmOutput"));
    fmOutput_->setFont(frameFont);
    fmOutput_->resize(Twips(2655), Twips(5895));
    cmdChemParam_ = MakeButton(fmOutput_, "cmdChemParam", QStringLiteral("Chemical Parameters"), true);
    cmdEnvParam_ = MakeButton(fmOutput_, "cmdEnvParam", QStringLiteral("Environmental Parameters"), true);
    cmdResults_ = MakeButton(fmOutput_, "cmdResults", QStringLiteral("Results"), true);
    cmdDiag_ = MakeButton(fmOutput_, "cmdDiag", QStringLiteral("Diagram"), true);
    cmdCharts_ = MakeButton(fmOutput_, "cmdCharts", QStringLiteral("Charts"), true);
    const int outputTops[5] = {1080, 2040, 3000, 3960, 4920};
    QPushButton* outputs[5] = {cmdChemParam_, cmdEnvParam_, cmdResults_, cmdDiag_, cmdCharts_};
    for (int i = 0; i < 5; ++i) {
        outputs[i]->setFont(buttonFont);
        outputs[i]->setGeometry(Twips(360), Twips(outputTops[i]), Twips(1935), Twips(495));
    }

    // The three tool frames, one button under another. A caption wider than
    // the reference button widens the buttons and their frames alike.
    fmCalc_ = new QGroupBox(QStringLiteral("Calculations"), this);
    fmCalc_->setObjectName(QStringLiteral("fmCalc"));
    FrameSimTools_ = new QGroupBox(QStringLiteral("Simulation Tools"), this);
    FrameSimTools_->setObjectName(QStringLiteral("FrameSimTools"));
    FrameProgTools_ = new QGroupBox(QStringLiteral("Program Tools"), this);
    FrameProgTools_->setObjectName(QStringLiteral("FrameProgTools"));
    cmdCalcs_ = MakeButton(fmCalc_, "cmdCalcs", QStringLiteral("Displa&y"), false);
    cmdNewSm_ = MakeButton(FrameSimTools_, "cmdNewSm", QStringLiteral("&New Simulation"), false);
    cmdPrint_ = MakeButton(FrameSimTools_, "cmdPrint", QStringLiteral("&Print Simulation"), false);
    cmdFile_ = MakeButton(FrameSimTools_, "cmdFile", QStringLiteral("&Save To File"), false);
    cmdAbout_ = MakeButton(FrameProgTools_, "cmdAbout", QStringLiteral("&About ..."), false);
    cmdHelp_ = MakeButton(FrameProgTools_, "cmdHelp", QStringLiteral("&Help"), false);
    cmdQuit_ = MakeButton(FrameProgTools_, "cmdQuit", QStringLiteral("&Quit"), false);

    // Two passes are needed: the first finds the widest title or caption over all three frames,
    // the second sizes buttons and frames with that one width. 1335 twips is the least width; a
    // title adds 8 pixels of room and a caption 360 twips.
    int toolWidth = Twips(1335);
    QGroupBox* toolFrames[3] = {fmCalc_, FrameSimTools_, FrameProgTools_};
    for (QGroupBox* frame : toolFrames) {
        toolWidth = std::max(toolWidth, QFontMetrics(frame->font()).horizontalAdvance(frame->title()) + 8);
        for (QPushButton* b : frame->findChildren<QPushButton*>()) {
            const int textWidth = QFontMetrics(b->font()).horizontalAdvance(Spoken(b->text()));
            toolWidth = std::max(toolWidth, textWidth + Twips(360));
        }
    }
    for (QGroupBox* frame : toolFrames) {
        const QList<QPushButton*> buttons = frame->findChildren<QPushButton*>();
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setGeometry(Twips(kToolLeft), Twips(kToolTop + i * kToolStep), toolWidth, Twips(kToolHeight));
        const int rows = int(buttons.size());
        // A frame with three buttons gets 300 + 2 * 480 + 375 + 180 = 1815 twips of height, one
        // with a single button 300 + 375 + 180 = 855.
        frame->resize(toolWidth + 2 * Twips(kToolLeft), Twips(kToolTop + (rows - 1) * kToolStep + kToolHeight + 180));
    }

    // Further analysis, beyond the three levels: a frame of its own below the
    // program tools, as wide as its caption needs, so the frames above keep
    // their places and sizes.
    FrameAnalysis_ = new QGroupBox(QStringLiteral("Further Analysis"), this);
    FrameAnalysis_->setObjectName(QStringLiteral("FrameAnalysis"));
    cmdScreening_ = MakeButton(FrameAnalysis_, "cmdScreening", QStringLiteral("Persistence && &Transport"), false);
    // "&&" is the ampersand itself.
    const QString screeningSpoken = QStringLiteral("Persistence & Transport");
    // MakeButton has already set a name through Spoken, but that one lacks the ampersand between
    // the two words; this puts it back.
    cmdScreening_->setAccessibleName(screeningSpoken);
    cmdUncertainty_ = MakeButton(FrameAnalysis_, "cmdUncertainty", QStringLiteral("&Uncertainty"), false);
    connect(cmdUncertainty_, &QPushButton::clicked, this, &frmMain::cmdUncertainty_Click);
    cmdTimeCourse_ = MakeButton(FrameAnalysis_, "cmdTimeCourse", QStringLiteral("Time &Course"), false);
    cmdCompareEnv_ = MakeButton(FrameAnalysis_, "cmdCompareEnv", QStringLiteral("Compare &Environments…"), false);
    // The analysis buttons one under another, as in the tool frames, all as
    // wide as the widest caption.
    const QList<QPushButton*> analyses = FrameAnalysis_->findChildren<QPushButton*>();
    // Starts from toolWidth, so this frame is never narrower than the buttons above it. The result
    // is not fed back, so a long caption here does not widen the tool frames.
    int analysisWidth =
        std::max(toolWidth, QFontMetrics(FrameAnalysis_->font()).horizontalAdvance(FrameAnalysis_->title()) + 8);
    // Measures the accessible name, not the stripped caption, since it still holds the ampersand
    // that is drawn.
    for (QPushButton* b : analyses)
        analysisWidth =
            std::max(analysisWidth, QFontMetrics(b->font()).horizontalAdvance(b->accessibleName()) + Twips(360));
    for (int i = 0; i < analyses.size(); ++i)
        analyses[i]->setGeometry(Twips(kToolLeft), Twips(kToolTop + i * kToolStep), analysisWidth, Twips(kToolHeight));
    FrameAnalysis_->resize(analysisWidth + 2 * Twips(kToolLeft),
                           Twips(kToolTop + int(analyses.size() - 1) * kToolStep + kToolHeight + 180));

    connect(cmdSimID_, &QPushButton::clicked, this, &frmMain::cmdSimID_Click);
    connect(cmdChemProp_, &QPushButton::clicked, this, &frmMain::cmdChemProp_Click);
    connect(cmdEnvProp_, &QPushButton::clicked, this, &frmMain::cmdEnvProp_Click);
    connect(cmdEmis_, &QPushButton::clicked, this, &frmMain::cmdEmis_Click);
    connect(cmdRunsm_, &QPushButton::clicked, this, &frmMain::cmdRunsm_Click);
    connect(cmdChemParam_, &QPushButton::clicked, this, &frmMain::cmdChemParam_Click);
    connect(cmdEnvParam_, &QPushButton::clicked, this, &frmMain::cmdEnvParam_Click);
    connect(cmdResults_, &QPushButton::clicked, this, &frmMain::cmdResults_Click);
    connect(cmdDiag_, &QPushButton::clicked, this, &frmMain::cmdDiag_Click);
    connect(cmdCharts_, &QPushButton::clicked, this, &frmMain::cmdCharts_Click);
    connect(cmdScreening_, &QPushButton::clicked, this, &frmMain::cmdScreening_Click);
    connect(cmdTimeCourse_, &QPushButton::clicked, this, &frmMain::cmdTimeCourse_Click);
    connect(cmdCompareEnv_, &QPushButton::clicked, this, &frmMain::cmdCompareEnv_Click);
    connect(cmdCalcs_, &QPushButton::clicked, this, &frmMain::cmdCalcs_Click);
    connect(cmdNewSm_, &QPushButton::clicked, this, &frmMain::cmdNewSm_Click);
    connect(cmdPrint_, &QPushButton::clicked, this, &frmMain::cmdPrint_Click);
    connect(cmdFile_, &QPushButton::clicked, this, &frmMain::cmdFile_Click);
    connect(cmdAbout_, &QPushButton::clicked, this, &frmMain::cmdAbout_Click);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmMain::cmdHelp_Click);
    connect(cmdQuit_, &QPushButton::clicked, this, &frmMain::cmdQuit_Click);
}

// Only moves the frames; their sizes come from BuildControls. FrameAnalysis_ has no entry in the
// layout and goes last, because its place is worked out from where FrameProgTools_ has just been
// put: bottom() is the last pixel row inside that frame, so + 1 gives the first free one, and a
// gap of 240 twips follows.
void frmMain::ArrangeForScreen(const QString& resolution) {
    const MainLayout at = MainLayoutFor(resolution);
    const auto place = [](QWidget* w, QPoint twips) { w->move(Twips(twips.x()), Twips(twips.y())); };
    place(fmInputs_, at.fmInputs);
    place(cmdRunsm_, at.cmdRunsm);
    place(fmOutput_, at.fmOutput);
    place(fmCalc_, at.fmCalc);
    place(FrameSimTools_, at.FrameSimTools);
    place(FrameProgTools_, at.FrameProgTools);
    // In the free space below the program tools, whatever the resolution.
    FrameAnalysis_->move(FrameProgTools_->x(), FrameProgTools_->geometry().bottom() + 1 + Twips(240));
}

// Closes or opens the outputs, the analyses and the simulation tools as one group. Display, About,
// Help and Quit are not in the list and stay usable. The step slots close the group before their
// screen opens and do not reopen it on Cancel; the user runs Compute again for that.
void frmMain::SetOutputsEnabled(bool enabled) {
    // Compute keeps its state either way.
    for (QWidget* w : std::initializer_list<QWidget*>{
             fmOutput_, cmdChemParam_, cmdEnvParam_, cmdResults_, cmdDiag_, cmdCharts_, FrameAnalysis_, cmdScreening_,
             cmdUncertainty_, cmdTimeCourse_, cmdCompareEnv_, FrameSimTools_, cmdPrint_, cmdNewSm_, cmdFile_})
        w->setEnabled(enabled);
}

void frmMain::ShowStartState() {
    cmdSimID_->setEnabled(true);
    cmdChemProp_->setEnabled(false);
    cmdEnvProp_->setEnabled(false);
    cmdEmis_->setEnabled(false);
    cmdRunsm_->setEnabled(false);
    SetOutputsEnabled(false);
    cmdHelp_->setEnabled(true);
    ImgSimID_->setPixmap(ImgCheck_->pixmap());  // the pointer: start here
    ImgSimID_->setAccessibleName(QStringLiteral("Next step"));
    ImgSimID_->show();
    // These three marks are state as well as pictures: cmdChemProp_Click and cmdEmis_Click read
    // isHidden() to tell whether their step was accepted before. Hiding them here makes the steps
    // count as new.
    ImgChemProp_->hide();
    ImgEnvProp_->hide();
    ImgEmis_->hide();
}

// Destroys the kept screens; the next click builds each again. For frmEmis this means that the
// default rates are written into the model at that moment, not here.
void frmMain::UnloadStepScreens() {
    // Each (the print dialog too) starts from its defaults at its next
    // opening; the environment screen thereby sets the environment up again.
    useID_.reset();
    chemProp_.reset();
    envProp_.reset();
    emis_.reset();
    print_.reset();
    uncertainty_.reset();
}

// ---- input steps -------------------------------------------------------------

void frmMain::cmdSimID_Click() {
    {
        // The inner braces end the busy cursor before exec() starts to wait for the user. The
        // other step slots do the same.
        BusyCursor busy;
        SetOutputsEnabled(false);
        if (!useID_) useID_ = std::make_unique<frmUseID>(state_, this);
    }
    if (useID_->exec() == QDialog::Accepted) {
        // Enabled before it gets the focus, because Qt ignores setFocus on a disabled widget.
        cmdChemProp_->setEnabled(true);
        ImgSimID_->setPixmap(ImgHand_->pixmap());  // the check mark
        ImgSimID_->setAccessibleName(QStringLiteral("Step accepted"));
        cmdChemProp_->setFocus();
    }
}

void frmMain::cmdChemProp_Click() {
    {
        BusyCursor busy;
        SetOutputsEnabled(false);
        if (!chemProp_) chemProp_ = std::make_unique<frmChemProp>(state_, this);
        if (!ImgChemProp_->isHidden()) {
            // Accepted before: Cancel must bring back what is shown now.
            state_.Session.TakeBackup = true;
            chemProp_->SyncChemBackup();
        }
    }
    if (chemProp_->exec() == QDialog::Accepted) {
        // The model's chemical is now the one the user gave, with the
        // energies the screen holds for it (checked by its OK).
        state_.ChemicalAsGiven.reset();
        // Emptied first and filled only for ChemType 1, so the energies of an earlier chemical
        // cannot be used with this one. With ChemicalAsGiven reset above, the next Compute takes
        // the model's chemical as the given one.
        state_.ChemicalEnergies = {};
        if (state_.model.Chemical.ChemType == 1) state_.ChemicalEnergies = chemProp_->ScreenTexts().energies;
        cmdEnvProp_->setEnabled(true);
        ImgChemProp_->show();
        cmdEnvProp_->setFocus();
    } else if (!ImgChemProp_->isHidden()) {
        // Cancelled, but accepted once before: the step still counts, so the focus moves on.
        cmdEnvProp_->setFocus();
    }
}

void frmMain::cmdEnvProp_Click() {
    {
        BusyCursor busy;
        SetOutputsEnabled(false);
        if (!envProp_) envProp_ = std::make_unique<frmEnvProp>(state_, this);
    }
    // Cancel changes neither the mark nor the next button; a step accepted earlier stays accepted.
    if (envProp_->exec() == QDialog::Accepted) {
        cmdEmis_->setEnabled(true);
        ImgEnvProp_->show();
        cmdEmis_->setFocus();
    }
}

void frmMain::cmdEmis_Click() {
    {
        BusyCursor busy;
        SetOutputsEnabled(false);
        if (!emis_) emis_ = std::make_unique<frmEmis>(state_, this);
    }
    if (emis_->exec() == QDialog::Accepted) {
        ImgEmis_->show();
        // The one place where Compute becomes available; from then on it stays so until New
        // Simulation.
        cmdRunsm_->setEnabled(true);
        cmdRunsm_->setFocus();
    } else if (!ImgEmis_->isHidden()) {
        cmdRunsm_->setFocus();
    }
}

// Works in three stages: pick the chemical to compute with, set up the environment again if that
// choice requires it, then compute. A fault in either of the last two ends in the same message,
// with the outputs closed.
void frmMain::cmdRunsm_Click() {
    // When the environment needs no new set-up, the test before ComputeModel sees this default
    // value, so a default ComputeOutcome has to count as ok.
    ComputeOutcome outcome;
    {
        BusyCursor busy;
        SetOutputsEnabled(true);
        // In an environment with a temperature of its own the model computes
        // with the chemical re-expressed at it, and the environment is set
        // up again at that temperature; the chemical as given is kept.
        const Chemical given = state_.ChemicalAsGiven ? *state_.ChemicalAsGiven : state_.model.Chemical;
        // Starts from the chemical as given, not from the model's, which a former Compute may have
        // overwritten with the re-expressed one. Otherwise a second Compute in the same
        // environment would convert values already converted.
        EnvironmentChemical chemical =
            ChemicalForEnvironment(given, EnergiesOf(state_.ChemicalEnergies), state_.EnvironmentInUse);
        const bool reexpressed = chemical.asGiven.has_value();
        // Has to be read before ChemicalAsGiven is overwritten below.
        const bool wasReexpressed = state_.ChemicalAsGiven.has_value();
        state_.model.Chemical = std::move(chemical.used);
        state_.ChemicalAsGiven = std::move(chemical.asGiven);
        // Also needed when only the previous Compute was re-expressed: the environment was then
        // set up for the other temperature and has to return. When neither holds, the environment
        // is left as it stands.
        if (reexpressed || wasReexpressed) outcome = SetEnvironment(state_.model, state_.EnvironmentInUse);
        if (outcome.ok) outcome = ComputeModel(state_.model);
        // A failed computation leaves the previous numbers in the records;
        // the views must not show them as if they belonged to these inputs.
        if (!outcome.ok) SetOutputsEnabled(false);
    }
    // The message waits until the busy cursor is gone. Compute itself stays enabled, so the user
    // can change an input and try again.
    if (!outcome.ok) {
        const QString text = QString::fromStdString(DescribeFault(outcome.fault)) +
                             QStringLiteral(
                                 "\r\n\r\nThe results of the last successful Compute are kept, but the "
                                 "outputs stay closed until Compute succeeds.");
        const int answer = ShowMessage(this, text, QStringLiteral("Computation Failed"), StyleWarning);
        state_.Validation.Answer = std::to_string(answer);
        cmdRunsm_->setFocus();
        return;
    }
    // Told only after a success, and only if the screen has been opened since the last New
    // Simulation.
    if (uncertainty_) uncertainty_->ModelComputed();
    cmdChemParam_->setFocus();
}

// ---- outputs -------------------------------------------------------------------

void frmMain::cmdChemParam_Click() {
    {
        // Built per opening, so it always shows the chemical of the last Compute.
        frmChemParam view(state_, this);
        view.exec();
    }
    // Closing a view moves the focus to the next output: chemical parameters, environmental
    // parameters, results, diagram, charts, then the Display button.
    cmdEnvParam_->setFocus();
}

void frmMain::cmdEnvParam_Click() {
    {
        frmEnvParam view(state_, this);
        view.exec();
    }
    cmdResults_->setFocus();
}

void frmMain::cmdResults_Click() {
    {
        frmResults view(state_, this);
        view.exec();
    }
    // The diagram is the next step of the workflow.
    cmdDiag_->setFocus();
}

void frmMain::cmdDiag_Click() {
    {
        // Built per opening, so it always shows the last Compute.
        frmDiagram diagram(state_, this);
        diagram.exec();
    }
    cmdCharts_->setFocus();
}

void frmMain::cmdCharts_Click() {
    {
        frmCharts charts(state_, this);
        charts.exec();
    }
    cmdCalcs_->setFocus();
}

void frmMain::cmdScreening_Click() {
    std::unique_ptr<frmScreening> screening;
    {
        BusyCursor busy;
        screening = std::make_unique<frmScreening>(state_, this);
    }
    // Asked right after construction: when there is no result, the screen is not opened and
    // Problem() supplies the text of the message.
    if (!screening->Computed()) {
        const int answer =
            ShowMessage(this, screening->Problem(), QStringLiteral("Persistence and Transport"), StyleWarning);
        state_.Validation.Answer = std::to_string(answer);
        cmdScreening_->setFocus();
        return;
    }
    screening->exec();
    cmdScreening_->setFocus();
}

void frmMain::cmdUncertainty_Click() {
    // Unlike the other analyses this screen is kept between openings, which is why Compute reports
    // to it and New Simulation unloads it.
    if (!uncertainty_) {
        BusyCursor busy;
        uncertainty_ = std::make_unique<frmUncertainty>(state_, this);
    }
    uncertainty_->exec();
    cmdUncertainty_->setFocus();
}

void frmMain::cmdTimeCourse_Click() {
    std::unique_ptr<frmTimeCourse> course;
    {
        BusyCursor busy;
        course = std::make_unique<frmTimeCourse>(state_, this);
    }
    // Same course as the screening: without a result the message takes the place of the screen.
    if (!course->Computed()) {
        const int answer = ShowMessage(this, course->Problem(), QStringLiteral("Time Course"), StyleWarning);
        state_.Validation.Answer = std::to_string(answer);
        cmdTimeCourse_->setFocus();
        return;
    }
    course->exec();
    cmdTimeCourse_->setFocus();
}

void frmMain::cmdCompareEnv_Click() {
    std::unique_ptr<frmCompareEnv> compare;
    {
        BusyCursor busy;
        compare = std::make_unique<frmCompareEnv>(state_, this);
    }
    compare->exec();
    cmdCompareEnv_->setFocus();
}

// ---- tools ---------------------------------------------------------------------

void frmMain::cmdCalcs_Click() {
    {
        // This view can be opened before the first Compute, as SetOutputsEnabled leaves its button
        // alone.
        frmCalcs calcs(state_, this);
        calcs.exec();
    }
    cmdCalcs_->setFocus();
}

void frmMain::cmdNewSm_Click() {
    const QString question = QStringLiteral(
        "\"New Simulation\" results in all program \r\n"
        "forms resetting to their default values\r\n"
        "in order to begin a new simulation.\r\n"
        "Select \"OK\" to proceed.");
    const int answer = ShowMessage(this, question, QStringLiteral(" New Simulation "), StyleQuestion);
    state_.Validation.Answer = std::to_string(answer);
    // Any other answer leaves the inputs, the marks and the kept screens untouched.
    if (answer != AnswerOk) {
        cmdPrint_->setFocus();
        return;
    }
    BusyCursor busy;
    // The model records keep the last results; no view opens before the
    // next Compute.
    ShowStartState();
    UnloadStepScreens();
    cmdSimID_->setFocus();
}

void frmMain::cmdPrint_Click() {
    {
        BusyCursor busy;
        if (!print_) print_ = std::make_unique<frmPrint>(state_, this);
        // Called at every opening, because the dialog is kept while the simulation may have been
        // computed anew.
        print_->ShowSimulation();
    }
    print_->exec();
    // Printed or cancelled, the next step is saving the results to a file.
    cmdFile_->setFocus();
}

void frmMain::cmdFile_Click() {
    const QString path = AskResultsFileName(this, state_.ProgramDir, SaveCount);
    if (path.isEmpty()) return;  // cancelled: nothing written, the same name next time
    // The counter moves only after a successful save: with SaveCount at 1, a failed save asks with
    // 1 again next time and a successful one with 2.
    if (!SaveFile(path)) return;
    ++SaveCount;
    cmdAbout_->setFocus();
}

// The quarn:: selects the free function; without it the name would find this method.
bool frmMain::SaveFile(const QString& path) { return quarn::SaveFile(this, state_, path); }

void frmMain::cmdAbout_Click() {
    {
        std::unique_ptr<frmAbout> about;
        {
            BusyCursor busy;
            about = std::make_unique<frmAbout>(state_, this);
        }
        about->exec();
    }
    cmdAbout_->setFocus();
}

void frmMain::cmdHelp_Click() { OpenHelpTopic(state_, this, nullptr, QStringLiteral("MAIN")); }

void frmMain::cmdQuit_Click() {
    const int answer = ShowMessage(this, QStringLiteral(" Do you wish to exit the QUARN Program? "),
                                   QStringLiteral(" Program Exit "), StyleQuestion);
    state_.Validation.Answer = std::to_string(answer);
    // close() goes through the window's close event, the same path as its title bar button, so
    // both ways of leaving end alike.
    if (answer == AnswerOk) close();
}

}  // namespace quarn
