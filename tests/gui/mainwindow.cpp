// The main window: its captions, the enabling rules of the workflow, Compute
// and its faults, New Simulation, Quit, and the frame positions per desktop
// resolution.
#include "tests/gui/mainwindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QtTest>
#include <string>
#include <vector>

#include "gui/main/frmEmis.h"
#include "gui/main/frmUseID.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// EnabledButtons looks only at these 17 names, so a button missing from the list is never
// reported. Tests also take the array's size as the count for "everything enabled".
const char* const kAllButtons[] = {"cmdSimID",    "cmdChemProp", "cmdEnvProp", "cmdEmis",   "cmdRunsm", "cmdChemParam",
                                   "cmdEnvParam", "cmdResults",  "cmdDiag",    "cmdCharts", "cmdCalcs", "cmdNewSm",
                                   "cmdPrint",    "cmdFile",     "cmdAbout",   "cmdHelp",   "cmdQuit"};

// The eight buttons that work only while there are current results. With the five of kStartButtons
// and the four for the later steps and Compute they make up the 17 of kAllButtons.
const char* const kOutputs[] = {"cmdChemParam", "cmdEnvParam", "cmdResults", "cmdDiag",
                                "cmdCharts",    "cmdNewSm",    "cmdPrint",   "cmdFile"};

// The names of the enabled buttons, sorted.
QStringList EnabledButtons(const frmMain& w) {
    // isEnabled is also false for a button inside a disabled group box, so a disabled frame takes
    // its buttons out of the list. Each name must exist in the window, because the pointer from
    // Button is used unchecked.
    QStringList on;
    for (const char* name : kAllButtons)
        if (Button(&w, name)->isEnabled()) on << QString::fromLatin1(name);
    on.sort();
    return on;
}

// Takes the list by value, so sorting leaves a shared constant such as kStartButtons as it was.
// Expected lists need this order because EnabledButtons returns its names sorted.
QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

// Gives null when the window has no label of that name; the callers use the result unchecked.
QLabel* Mark(const frmMain& w, const char* name) { return w.findChild<QLabel*>(QString::fromLatin1(name)); }

// Compares pixels, so two labels match even if each has its own copy of the picture. The null
// check keeps two labels without a picture from counting as equal.
bool SamePicture(const QLabel* a, const QLabel* b) {
    return !a->pixmap().isNull() && a->pixmap().toImage() == b->pixmap().toImage();
}

// Asks the window for its own focus widget, which it remembers even when it is not the active
// window. An empty name means that no child has had the focus.
QString FocusName(const frmMain& w) { return w.focusWidget() ? w.focusWidget()->objectName() : QString(); }

// One message box, with the three values the handler was given for it.
struct Box {
    QString text, title;
    int style = 0;
};

// Captures every message box and answers it with `answer`.
std::vector<Box>& CaptureBoxes(int answer) {
    // The list is static because the handler goes on writing to it after this function returns.
    // Each call empties and returns the same list, so a reference taken earlier in a test stays
    // valid and shows the new boxes.
    static std::vector<Box> boxes;
    boxes.clear();
    // The handler answers at once, so no real box opens and waits for a user.
    SetMessageHandler([answer](const QString& text, const QString& title, int style) {
        boxes.push_back({text, title, style});
        return answer;
    });
    return boxes;
}

// The buttons enabled before any step is accepted, and again after New Simulation is confirmed.
const QStringList kStartButtons = {"cmdSimID", "cmdCalcs", "cmdAbout", "cmdHelp", "cmdQuit"};

}  // namespace

// Each test builds its own Started, so none depends on the steps another has taken. The slot
// ending in _data is not a test itself; Qt Test calls it to get the rows for the slot of the same
// name.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void captionsAndStartState();
    void stepsEnableTheNextStep();
    void reopeningAStepDisablesOutputsNotCompute();
    void computationFaultIsToldAndOutputsStayDisabled();
    void viewsAreBuiltPerOpening();
    void helpOpensTheGeneralTopic();
    void newSimulationCancelAndOk();
    void quitCancelKeepsEverythingOkCloses();
    void framesFollowTheResolutionTable_data();
    void framesFollowTheResolutionTable();
};

void MainWindowTest::captionsAndStartState() {
    Started s;
    const frmMain& w = *s.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("QUARN"));
    QCOMPARE(w.SaveCount, 1);

    const std::pair<const char*, const char*> captions[] = {
        {"cmdSimID", "Simulation ID"},
        {"cmdChemProp", "Chemical Properties"},
        {"cmdEnvProp", "Environmental Properties"},
        {"cmdEmis", "Emissions"},
        {"cmdRunsm", "Compute   --->"},
        {"cmdChemParam", "Chemical Parameters"},
        {"cmdEnvParam", "Environmental Parameters"},
        {"cmdResults", "Results"},
        {"cmdDiag", "Diagram"},
        {"cmdCharts", "Charts"},
        {"cmdCalcs", "Displa&y"},
        {"cmdNewSm", "&New Simulation"},
        {"cmdPrint", "&Print Simulation"},
        {"cmdFile", "&Save To File"},
        {"cmdAbout", "&About ..."},
        {"cmdHelp", "&Help"},
        {"cmdQuit", "&Quit"},
    };
    // The captions are compared as stored, with the & that marks the shortcut key and the run of
    // blanks in the Compute caption.
    for (const auto& [name, caption] : captions) QCOMPARE(Button(&w, name)->text(), QString::fromUtf8(caption));
    const std::pair<const char*, const char*> frames[] = {
        {"fmInputs", "MODEL INPUT"},           {"fmOutput", "MODEL OUTPUT"},        {"fmCalc", "Calculations"},
        {"FrameSimTools", "Simulation Tools"}, {"FrameProgTools", "Program Tools"},
    };
    for (const auto& [name, caption] : frames)
        QCOMPARE(w.findChild<QGroupBox*>(QString::fromLatin1(name))->title(), QString::fromLatin1(caption));
    const QGroupBox* inputs = w.findChild<QGroupBox*>(QStringLiteral("fmInputs"));
    QCOMPARE(inputs->font().pointSizeF(), 12.0);
    QVERIFY(inputs->font().bold());
    QVERIFY(Button(&w, "cmdSimID")->font().bold());

    // Comparing the whole list catches a button wrongly enabled as well as one wrongly disabled.
    QCOMPARE(EnabledButtons(w), Sorted(kStartButtons));
    QVERIFY(!w.findChild<QGroupBox*>(QStringLiteral("fmOutput"))->isEnabled());
    QVERIFY(!w.findChild<QGroupBox*>(QStringLiteral("FrameSimTools"))->isEnabled());

    // The pointer marks the first step; no step carries a check yet.
    QVERIFY(Mark(w, "ImgSimID")->isVisible());
    // ImgCheck and ImgHand stay hidden and only hold the two pictures; a step's label shows a copy
    // of one of them.
    QVERIFY(SamePicture(Mark(w, "ImgSimID"), Mark(w, "ImgCheck")));  // ImgCheck holds the pointer
    QVERIFY(!SamePicture(Mark(w, "ImgSimID"), Mark(w, "ImgHand")));
    for (const char* name : {"ImgChemProp", "ImgEnvProp", "ImgEmis", "ImgCheck", "ImgHand"})
        QVERIFY2(!Mark(w, name)->isVisible(), name);
    // The label is still hidden here, but must already have its picture at full size.
    QCOMPARE(Mark(w, "ImgEmis")->pixmap().size(), QSize(32, 32));
}

void MainWindowTest::stepsEnableTheNextStep() {
    Started s;
    const frmMain& w = *s.window;

    // OpenAndPress sets its timer before it clicks, since the click returns only when the modal
    // screen has closed. The checks below therefore see the window after the step is over.
    OpenAndPress(w, "cmdSimID", "cmdUseOK");
    QCOMPARE(EnabledButtons(w), Sorted(kStartButtons + QStringList{"cmdChemProp"}));
    QVERIFY(SamePicture(Mark(w, "ImgSimID"), Mark(w, "ImgHand")));  // now the check mark
    QCOMPARE(FocusName(w), QStringLiteral("cmdChemProp"));

    OpenAndPress(w, "cmdChemProp", "cmdOK");
    QVERIFY(Button(&w, "cmdEnvProp")->isEnabled());
    QVERIFY(Mark(w, "ImgChemProp")->isVisible());
    // Accepting a step may enable the next one only, not the one after it.
    QVERIFY(!Button(&w, "cmdEmis")->isEnabled());
    QCOMPARE(FocusName(w), QStringLiteral("cmdEnvProp"));

    OpenAndPress(w, "cmdEnvProp", "cmdEP_OK");
    QVERIFY(Button(&w, "cmdEmis")->isEnabled());
    QVERIFY(Mark(w, "ImgEnvProp")->isVisible());
    QVERIFY(!Button(&w, "cmdRunsm")->isEnabled());
    QCOMPARE(FocusName(w), QStringLiteral("cmdEmis"));

    OpenAndPress(w, "cmdEmis", "cmdOK");
    QVERIFY(Mark(w, "ImgEmis")->isVisible());
    QVERIFY(Button(&w, "cmdRunsm")->isEnabled());
    QCOMPARE(FocusName(w), QStringLiteral("cmdRunsm"));
    // Four accepted steps are not enough for the outputs; they wait for Compute.
    for (const char* name : kOutputs) QVERIFY2(!Button(&w, name)->isEnabled(), name);

    Click(&w, "cmdRunsm");
    // The size alone is enough, as EnabledButtons can return only names from kAllButtons.
    QCOMPARE(EnabledButtons(w).size(), qsizetype(std::size(kAllButtons)));
    QCOMPARE(FocusName(w), QStringLiteral("cmdChemParam"));
    QVERIFY(s.state.model.LevelIIIResult.TotalAmountMol > 0);

    // A cancelled chemical step that was accepted before sends the focus on.
    OpenAndPress(w, "cmdChemProp", "cmdCancel");
    QCOMPARE(FocusName(w), QStringLiteral("cmdEnvProp"));
}

void MainWindowTest::reopeningAStepDisablesOutputsNotCompute() {
    Started s;
    const frmMain& w = *s.window;
    // AcceptAllSteps presses the four input steps and no more, so each test that needs results
    // clicks Compute itself.
    AcceptAllSteps(w);
    Click(&w, "cmdRunsm");

    // Each input step, even when its screen is cancelled or accepted unchanged.
    const std::pair<const char*, const char*> reopen[] = {
        {"cmdEmis", "cmdCancel"}, {"cmdSimID", "cmdUseOK"}, {"cmdEnvProp", "cmdEP_OK"}, {"cmdChemProp", "cmdCancel"}};
    for (const auto& [step, press] : reopen) {
        // Each pass must begin with the outputs enabled, or finding them disabled after the step
        // would prove nothing.
        QVERIFY2(Button(&w, "cmdChemParam")->isEnabled(), step);
        OpenAndPress(w, step, press);
        for (const char* name : kOutputs) QVERIFY2(!Button(&w, name)->isEnabled(), name);
        QVERIFY(!w.findChild<QGroupBox*>(QStringLiteral("fmOutput"))->isEnabled());
        QVERIFY(!w.findChild<QGroupBox*>(QStringLiteral("FrameSimTools"))->isEnabled());
        QVERIFY2(Button(&w, "cmdRunsm")->isEnabled(), step);
        // Computes again to enable the outputs for the next pass, and after the last pass for the
        // check below the loop.
        Click(&w, "cmdRunsm");
    }
    OpenAndPress(w, "cmdEmis", "cmdCancel");
    QCOMPARE(FocusName(w), QStringLiteral("cmdRunsm"));  // the step had been accepted
}

void MainWindowTest::computationFaultIsToldAndOutputsStayDisabled() {
    Started s;
    const frmMain& w = *s.window;
    AcceptAllSteps(w);
    Click(&w, "cmdRunsm");
    QVERIFY(Button(&w, "cmdResults")->isEnabled());
    // A copy taken before the fault, to compare with the model afterwards.
    const float accepted = s.state.model.LevelIIIResult.TotalAmountMol;

    // A type 3 chemical that water, particles and fish cannot hold: the
    // Level III balance of the water divides by a zero capacity.
    Chemical& c = s.state.model.Chemical;
    c.ChemType = 3;
    c.K_Water_Air = 0;
    c.K_Soil_Air = 2000;
    c.K_Sed_Air = 3000;
    c.K_SusSed_Air = 0;
    c.K_Fish_Air = 0;
    c.K_Aerosol_Air = 100;
    // The handler has to be in place before the click, because the box comes up while the click is
    // still being handled.
    std::vector<Box>& boxes = CaptureBoxes(AnswerOk);
    Click(&w, "cmdRunsm");

    QCOMPARE(boxes.size(), size_t(1));
    QCOMPARE(boxes[0].title, QStringLiteral("Computation Failed"));
    QCOMPARE(boxes[0].style, 48);
    QVERIFY(!boxes[0].text.isEmpty());
    // Answer holds the handler's reply as text: "1" for AnswerOk here, "2" for AnswerCancel in the
    // tests below.
    QCOMPARE(s.state.Validation.Answer, std::string("1"));
    for (const char* name : kOutputs) QVERIFY2(!Button(&w, name)->isEnabled(), name);
    QVERIFY(Button(&w, "cmdRunsm")->isEnabled());
    QCOMPARE(s.state.model.LevelIIIResult.TotalAmountMol, accepted);  // the last good results stay
    // A failed check returns from the test before this line; the destructor of Started then
    // removes the handler.
    SetMessageHandler({});
}

void MainWindowTest::viewsAreBuiltPerOpening() {
    Started s;
    const frmMain& w = *s.window;
    AcceptAllSteps(w);
    Click(&w, "cmdRunsm");

    // The class names carry the namespace because that is how the meta-object reports them.
    // Closing one of the first three views moves the focus on to another output button, while the
    // last two leave it on the button pressed.
    const struct {
        const char* button;
        const char* screen;
        const char* close;
        const char* nextFocus;
    } views[] = {{"cmdChemParam", "quarn::frmChemParam", "cmdCP_OK", "cmdEnvParam"},
                 {"cmdEnvParam", "quarn::frmEnvParam", "cmdEP_OK", "cmdResults"},
                 {"cmdResults", "quarn::frmResults", "cmdOK", "cmdDiag"},
                 {"cmdCalcs", "quarn::frmCalcs", "cmdClose", "cmdCalcs"},
                 {"cmdAbout", "quarn::frmAbout", "cmdClose", "cmdAbout"}};
    for (const auto& v : views) {
        QString opened;
        // Capturing by reference works because the click below does not return until the view has
        // closed. If no view opens, opened stays empty and the comparison fails.
        WhenModal([&opened, &v](QWidget* view) {
            opened = QString::fromLatin1(view->metaObject()->className());
            Click(view, v.close);
        });
        Click(&w, v.button);
        QCOMPARE(opened, QString::fromLatin1(v.screen));
        QCOMPARE(FocusName(w), QString::fromLatin1(v.nextFocus));
        // The four are the input step screens, kept as children of the window between openings. A
        // view left behind after closing would make it five.
        QVERIFY(w.findChildren<QDialog*>().size() == 4);  // only the kept step screens remain
    }
}

void MainWindowTest::helpOpensTheGeneralTopic() {
    Started s;
    const frmMain& w = *s.window;
    QString topic;
    // The topic has to be read while the viewer is open, since it is empty again once the click
    // returns.
    WhenModal([&topic, &s](QWidget* viewer) {
        topic = s.state.Session.HelpTopic;
        CloseViewer(viewer);
    });
    Click(&w, "cmdHelp");
    QCOMPARE(topic, QStringLiteral("MAIN"));
    QCOMPARE(s.state.Session.HelpTopic, QString());
}

void MainWindowTest::newSimulationCancelAndOk() {
    Started s;
    const frmMain& w = *s.window;
    AcceptAllSteps(w);
    Click(&w, "cmdRunsm");
    const QString question = QStringLiteral(
        "\"New Simulation\" results in all program \r\nforms resetting to their default values\r\n"
        "in order to begin a new simulation.\r\nSelect \"OK\" to proceed.");

    std::vector<Box>& boxes = CaptureBoxes(AnswerCancel);
    Click(&w, "cmdNewSm");
    QCOMPARE(boxes.size(), size_t(1));
    QCOMPARE(boxes[0].text, question);
    QCOMPARE(boxes[0].title, QStringLiteral(" New Simulation "));
    QCOMPARE(boxes[0].style, 33);
    QCOMPARE(s.state.Validation.Answer, std::string("2"));
    QCOMPARE(EnabledButtons(w).size(), qsizetype(std::size(kAllButtons)));  // nothing changed
    QVERIFY(Mark(w, "ImgEmis")->isVisible());
    QCOMPARE(FocusName(w), QStringLiteral("cmdPrint"));
    // Cancel must keep the step screens themselves, with whatever was entered in them, and not
    // only the buttons and marks.
    QVERIFY(w.findChild<frmEmis*>());

    CaptureBoxes(AnswerOk);  // the same list, emptied
    Click(&w, "cmdNewSm");
    QCOMPARE(boxes.size(), size_t(1));
    QCOMPARE(boxes[0].text, question);
    QCOMPARE(s.state.Validation.Answer, std::string("1"));
    QCOMPARE(EnabledButtons(w), Sorted(kStartButtons));
    QVERIFY(SamePicture(Mark(w, "ImgSimID"), Mark(w, "ImgCheck")));
    for (const char* name : {"ImgChemProp", "ImgEnvProp", "ImgEmis"}) QVERIFY2(!Mark(w, name)->isVisible(), name);
    QCOMPARE(FocusName(w), QStringLiteral("cmdSimID"));
    // The step screens are gone, so each starts from its defaults.
    QVERIFY(!w.findChild<frmEmis*>());
    QVERIFY(!w.findChild<frmUseID*>());
    QVERIFY(w.findChildren<QDialog*>().isEmpty());
    SetMessageHandler({});
}

void MainWindowTest::quitCancelKeepsEverythingOkCloses() {
    Started s;
    const frmMain& w = *s.window;
    // One accepted step takes the window out of its start state, so a cancelled Quit that reset it
    // would show in the list of buttons.
    OpenAndPress(w, "cmdSimID", "cmdUseOK");
    const QStringList before = EnabledButtons(w);

    std::vector<Box>& boxes = CaptureBoxes(AnswerCancel);
    Click(&w, "cmdQuit");
    QCOMPARE(boxes.size(), size_t(1));
    QCOMPARE(boxes[0].text, QStringLiteral(" Do you wish to exit the QUARN Program? "));
    QCOMPARE(boxes[0].title, QStringLiteral(" Program Exit "));
    QCOMPARE(boxes[0].style, 33);
    QCOMPARE(s.state.Validation.Answer, std::string("2"));
    QVERIFY(w.isVisible());
    QCOMPARE(EnabledButtons(w), before);

    CaptureBoxes(AnswerOk);  // the same list, emptied
    Click(&w, "cmdQuit");
    QCOMPARE(s.state.Validation.Answer, std::string("1"));
    // Quit closes the window but does not destroy it: Started still owns it, so w can be used
    // here.
    QVERIFY(!w.isVisible());
    SetMessageHandler({});
}

void MainWindowTest::framesFollowTheResolutionTable_data() {
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QPoint>("inputs");
    QTest::addColumn<QPoint>("compute");
    QTest::addColumn<QPoint>("output");
    QTest::addColumn<QPoint>("calc");
    QTest::addColumn<QPoint>("simTools");
    QTest::addColumn<QPoint>("progTools");
    // Twips from the table, 15 to the pixel, rounded to the nearest pixel.
    QTest::newRow("1024x768") << QStringLiteral("1024x768") << QPoint(93, 177) << QPoint(367, 362) << QPoint(500, 177)
                              << QPoint(800, 177) << QPoint(800, 273) << QPoint(800, 441);
    QTest::newRow("800x600") << QStringLiteral("800x600") << QPoint(56, 96) << QPoint(280, 253) << QPoint(368, 96)
                             << QPoint(600, 103) << QPoint(600, 197) << QPoint(600, 360);
    // Not in the table, and the smallest desktop: the design positions.
    for (const char* design : {"1600x1200", "640x480"})
        QTest::newRow(design) << QString::fromLatin1(design) << QPoint(13, 20) << QPoint(224, 200) << QPoint(300, 20)
                              << QPoint(488, 24) << QPoint(490, 120) << QPoint(490, 284);
}

void MainWindowTest::framesFollowTheResolutionTable() {
    QFETCH(QString, resolution);
    Started s;
    frmMain& w = *s.window;
    w.ArrangeForScreen(QStringLiteral("1280x1024"));  // somewhere else first
    w.ArrangeForScreen(resolution);
    // pos() is relative to the parent widget, not the desktop. Looking up a plain QWidget lets one
    // helper serve the group boxes and the Compute button alike.
    const auto at = [&w](const char* name) { return w.findChild<QWidget*>(QString::fromLatin1(name))->pos(); };
    // QTEST compares with the named column of the current row, so the names must match those given
    // to addColumn.
    QTEST(at("fmInputs"), "inputs");
    QTEST(at("cmdRunsm"), "compute");
    QTEST(at("fmOutput"), "output");
    QTEST(at("fmCalc"), "calc");
    QTEST(at("FrameSimTools"), "simTools");
    QTEST(at("FrameProgTools"), "progTools");
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "mainwindow.moc"
