// Named environments on the desktop: the environmental properties step
// chooses one and remembers the choice, the editor creates, changes and
// refuses, Delete, Import and Export work through the catalogue, and Compare
// Environments shows the chemical in each environment ticked. Expected
// values are worked by hand from the areas and depths typed.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/engine/Engine.h"
#include "core/environment/EnvironmentFile.h"
#include "core/environment/Temperature.h"
#include "core/results/ResultsFile.h"
#include "gui/analysis/frmCompareEnv.h"
#include "gui/analysis/frmUncertainty.h"
#include "gui/output/SaveToFile.h"
#include "gui/output/frmPrint.h"
#include "gui/views/ViewGrid.h"
#include "gui/views/frmChemParam.h"
#include "gui/views/frmEnvEdit.h"
#include "gui/views/frmEnvProp.h"
#include "gui/views/frmResults.h"
#include "gui/widgets/EnvironmentCatalog.h"
#include "gui/widgets/FailureAction.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// A lake district: a fifth of the Standard's region, half of it water.
EnvironmentInputs Lake() {
    // Starts from the Standard and changes only the name, notes and two areas. The depths
    // therefore stay the Standard's, such as 20 m of water, and the soil becomes 2E+10 - 1E+10 =
    // 1E+10 m².
    EnvironmentInputs in = StandardEnvironmentInputs();
    in.EnvName = "Lake district";
    in.Notes = "a test region";
    in.Area_m2 = 2e10f;
    in.WaterArea_m2 = 1e10f;
    return in;
}

// Only the water depth differs from the Standard, 10 m in place of 20. What makes it a shipped
// environment is the flag given in TestCatalog.
EnvironmentInputs Shipped() {
    EnvironmentInputs in = StandardEnvironmentInputs();
    in.EnvName = "Shipped region";
    in.Depth_Water_m = 10;
    return in;
}

// The flag after the inputs makes an entry read-only. The catalogue lists the Standard ahead of
// these two, so in the tests index 0 is the Standard, 1 the lake and 2 the shipped region.
std::shared_ptr<EnvironmentCatalog> TestCatalog() {
    return MemoryEnvironmentCatalog({{Lake(), false, {}}, {Shipped(), true, {}}});
}

// Names come in the catalogue's own order, which some tests compare. The result of List and its
// error text are ignored; a failed listing shows up as missing names.
QStringList Names(EnvironmentCatalog& catalog) {
    std::vector<EnvironmentEntry> entries;
    QString error;
    catalog.List(entries, error);
    QStringList names;
    for (const auto& e : entries) names << QString::fromStdString(e.inputs.EnvName);
    return names;
}

QString Cell(const QWidget* screen, const char* grid, int row, int column) {
    auto* g = screen->findChild<QTableWidget*>(QString::fromLatin1(grid));
    return g && g->item(row, column) ? g->item(row, column)->text().trimmed() : QStringLiteral("<none>");
}

QLineEdit* Box(const QWidget* screen, const char* name) {
    return screen->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Writes a picture only when QUARN_SHOT_DIR is set, so a normal run does nothing here. Pending
// events are processed first so that the grab shows the latest layout and values.
void Shot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("QUARN_SHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/env-%1.png").arg(name));
}

}  // namespace

// The tests share one state, one message list and one temporary folder. The folder lives as long
// as the test object, so files from one test are still there in the next; init resets the rest.
class EnvironmentsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    AppState state;
    // The text of each message shown, in order. An empty list at the end of a test means that
    // nothing was refused and nothing was asked.
    QStringList told;

private slots:
    // Qt Test calls this before each test function, and before each data row, so no test depends
    // on what another one chose or stored.
    void init() {
        state = AppState{};
        InitSession(state, dir.path());
        // Both forms of the data temperature are set because they are separate fields. The air's
        // density is worked out from the kelvin value, 298.15 for 25 °C.
        state.model.Chemical.DataTempC = 25.0f;
        state.model.Chemical.DataTempK = 298.15f;
        state.SettingsFile = dir.filePath(QStringLiteral("settings.ini"));
        // The settings file remembers the last environment chosen. Left in place, it would make
        // the next test open on that environment and not on the Standard.
        QFile::remove(state.SettingsFile);
        state.Environments = TestCatalog();
        told.clear();
        // Answers each message with OK at once, which also counts as consent when Delete asks its
        // question.
        SetMessageHandler([this](const QString& text, const QString&, int) {
            told << text;
            return int(AnswerOk);
        });
    }
    // Runs after a failed test too, so the handler, which points to this object, is never left
    // installed between tests.
    void cleanup() { SetMessageHandler({}); }

    void chooseShowsTheValuesAndTheChoiceIsKept() {
        {
            // The first screen lives in its own block, so it is gone before the second one below
            // is built and has to find the choice again.
            frmEnvProp screen(state);
            auto* combo = screen.findChild<QComboBox*>(QStringLiteral("cboEnvName"));
            QVERIFY(combo);
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->currentText(), QStringLiteral("QUARN Standard"));
            // The screen is never shown in this test, so isVisible would be false for everything.
            // isHidden tells whether the notice itself was hidden explicitly.
            QVERIFY(!screen.findChild<QLabel*>(QStringLiteral("lblNoChanges"))->parentWidget()->isHidden());
            QVERIFY(!Button(&screen, "cmdEnvEdit")->isEnabled());
            QVERIFY(!Button(&screen, "cmdEnvDelete")->isEnabled());

            // Changing the selection is enough: the model and EnvironmentInUse follow at once,
            // without OK.
            combo->setCurrentIndex(1);  // the lake district, a user's own
            QCOMPARE(QString::fromStdString(state.model.Environment.EnvName), QStringLiteral("Lake district"));
            // The soil is the region less the water: 2E+10 - 1E+10 m².
            QCOMPARE(state.model.Environment.Area[2], 1e10f);
            QCOMPARE(Cell(&screen, "grdAreas", 5, 1), QStringLiteral("1.00E+10"));
            // Water volume 1E+10 m² × 20 m.
            QCOMPARE(state.model.Environment.VolL12[1], 2e11f);
            QVERIFY(screen.findChild<QLabel*>(QStringLiteral("lblNoChanges"))->parentWidget()->isHidden());
            QVERIFY(Button(&screen, "cmdEnvEdit")->isEnabled());
            QVERIFY(Button(&screen, "cmdEnvDelete")->isEnabled());
            // EnvironmentInUse keeps the inputs as chosen, while the model holds the areas and
            // volumes derived from them.
            QCOMPARE(state.EnvironmentInUse.Area_m2, 2e10f);
            Shot(&screen, QStringLiteral("chosen"));

            combo->setCurrentIndex(2);  // shipped: read-only
            QVERIFY(!screen.findChild<QLabel*>(QStringLiteral("lblNoChanges"))->parentWidget()->isHidden());
            QVERIFY(!Button(&screen, "cmdEnvEdit")->isEnabled());
            // Goes back to the lake so that it, and not the shipped region, is the last choice to
            // be remembered.
            combo->setCurrentIndex(1);
        }
        // A new simulation, or the next start, offers the last choice again.
        state.model = Model{};
        // The empty model has lost its data temperature, which the air's density needs, so it is
        // set again before the screen is built.
        state.model.Chemical.DataTempK = 298.15f;
        frmEnvProp again(state);
        QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("cboEnvName"))->currentText(),
                 QStringLiteral("Lake district"));
        // The remembered name is not only shown in the list; the new model has been set up with
        // the lake's 2E+10 m² as well.
        QCOMPARE(state.model.Environment.Area[0], 2e10f);
        QVERIFY(told.isEmpty());
    }

    void newEditsACopyRefusesABrokenRuleAndSaves() {
        frmEnvProp screen(state);
        // Values are collected while the editor is open and compared after it has closed. A failed
        // check inside the lambda would leave only the lambda, and the test would run on.
        bool refusedAndMarked = false;
        QString derivedWater, airOutflow;
        WhenModal([&](QWidget* editor) {
            QCOMPARE(Box(editor, "txtEnvName")->text(), QStringLiteral("Copy of QUARN Standard"));
            // Every parameter has its box, its unit and the Standard's value.
            QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("lblStandard_Depth_Water_m"))->text(),
                     QStringLiteral("20"));
            QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("lblUnit_Depth_Water_m"))->text(), QStringLiteral("m"));
            // The air's outflow at Level III: 1E+14 m³ over 100 h.
            airOutflow = Cell(editor, "grdDerived", 0, 3);
            // The copy has to be renamed here because the name typed is the one it will be stored
            // and chosen under.
            Box(editor, "txtEnvName")->setText(QStringLiteral("Shallow"));
            Box(editor, "txtDepth_Water_m")->setText(QStringLiteral("5"));
            // The water's volume follows as it is typed: 1E+10 m² × 5 m.
            derivedWater = Cell(editor, "grdDerived", 1, 0);
            QLineEdit* fish = Box(editor, "txtVolFrac_Fish");
            // A fish fraction of 0.02 breaks a rule of the environment. Save must then leave the
            // editor open with this box coloured; the second Save, with 1E-06, stores the
            // environment and closes the editor.
            fish->setText(QStringLiteral("0.02"));
            Click(editor, "cmdSave");
            refusedAndMarked = editor->isVisible() && fish->palette().color(QPalette::Base) == HighlightColour();
            Shot(editor, QStringLiteral("editor-refused"));
            fish->setText(QStringLiteral("1E-06"));
            Click(editor, "cmdSave");
        });
        // The click returns only when the editor has closed, so the values collected above are
        // complete from the next line on.
        Button(&screen, "cmdEnvNew")->click();
        QCOMPARE(derivedWater, QStringLiteral("5.00E+10"));
        QCOMPARE(airOutflow, QStringLiteral("1.00E+12"));
        QVERIFY(refusedAndMarked);
        // One message for the refusal and none for the successful Save. It has to name the
        // parameter, so that the user can find the box among the tabs.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(QStringLiteral("VolFrac_Fish")), qPrintable(told[0]));
        // A newly stored environment is also chosen: the list shows it and the model already has
        // its 5 m of water.
        QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cboEnvName"))->currentText(), QStringLiteral("Shallow"));
        QCOMPARE(state.model.Environment.DepthL12[1], 5.0f);
        QVERIFY(Names(*state.Environments).contains(QStringLiteral("Shallow")));
    }

    void editCancelSaveAsAndDelete() {
        frmEnvProp screen(state);
        auto* combo = screen.findChild<QComboBox*>(QStringLiteral("cboEnvName"));
        combo->setCurrentIndex(1);

        // Cancel stores nothing.
        WhenModal([](QWidget* editor) {
            // The changed area is typed but never saved, so the stored lake must still have 2E+10
            // m² when the catalogue is read below.
            Box(editor, "txtArea_m2")->setText(QStringLiteral("3E+10"));
            Click(editor, "cmdCancel");
        });
        Button(&screen, "cmdEnvEdit")->click();
        std::vector<EnvironmentEntry> entries;
        QString error;
        state.Environments->List(entries, error);
        QCOMPARE(entries[1].inputs.Area_m2, 2e10f);

        // Save As… stores a second one under the name given.
        screen.SetNamePrompt([](QWidget*, const QString&) { return QStringLiteral("Lake district, deeper"); });
        // The name prompt set above answers without opening a dialog, so the editor is the only
        // modal window this action has to deal with.
        WhenModal([](QWidget* editor) {
            Box(editor, "txtDepth_Water_m")->setText(QStringLiteral("40"));
            editor->findChild<QPlainTextEdit*>(QStringLiteral("txtNotes"))->setPlainText(QStringLiteral("deeper"));
            Click(editor, "cmdSaveAs");
        });
        Button(&screen, "cmdEnvEdit")->click();
        // Save As leaves the lake it started from in place and adds the new one at the end of the
        // list.
        QCOMPARE(Names(*state.Environments),
                 (QStringList{QStringLiteral("QUARN Standard"), QStringLiteral("Lake district"),
                              QStringLiteral("Shipped region"), QStringLiteral("Lake district, deeper")}));
        // The new environment becomes the one in use, so the next press of Edit opens the deeper
        // lake and not the original.
        QCOMPARE(combo->currentText(), QStringLiteral("Lake district, deeper"));
        QCOMPARE(state.model.Environment.DepthL12[1], 40.0f);

        // A new name that another environment has is refused.
        WhenModal([](QWidget* editor) {
            // The comparison of names ignores case: "lake DISTRICT" clashes with "Lake district",
            // although the environment being edited is the deeper one.
            Box(editor, "txtEnvName")->setText(QStringLiteral("lake DISTRICT"));
            Click(editor, "cmdSave");
            // The refused Save leaves the editor open, so Cancel is needed to close it and let the
            // click below return.
            Click(editor, "cmdCancel");
        });
        Button(&screen, "cmdEnvEdit")->click();
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].contains(QStringLiteral("exists already")));

        // Delete asks first, then falls back to the Standard.
        Button(&screen, "cmdEnvDelete")->click();
        // The second message is the question Delete asks, and it names the environment. The
        // handler's OK confirms it.
        QCOMPARE(told.size(), 2);
        QVERIFY(told[1].contains(QStringLiteral("Lake district, deeper")));
        QVERIFY(!Names(*state.Environments).contains(QStringLiteral("Lake district, deeper")));
        // The deleted environment was the one in use, so both the list and the model have to go
        // back to the Standard.
        QCOMPARE(combo->currentText(), QStringLiteral("QUARN Standard"));
        QCOMPARE(QString::fromStdString(state.model.Environment.EnvName), QStringLiteral("QUARN Standard"));
    }

    void exportAndImport() {
        frmEnvProp screen(state);
        auto* combo = screen.findChild<QComboBox*>(QStringLiteral("cboEnvName"));
        combo->setCurrentIndex(1);
        const QString file = dir.filePath(QStringLiteral("lake.csv"));
        QString chosen = file;
        // The chooser captures the path by reference. Assigning to chosen later redirects the same
        // chooser, for Export and Import alike.
        screen.SetFileChooser([&chosen](QWidget*, bool, const QString&) { return chosen; });
        Button(&screen, "cmdEnvExport")->click();
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        written.close();
        QVERIFY(text.startsWith("Parameter,Value"));
        // Three spellings of the area are accepted, because the test is about the value being
        // there and not about how the number is formatted.
        QVERIFY(text.contains("Area_m2,2e+10") || text.contains("Area_m2,2E+10") ||
                text.contains("Area_m2,20000000000"));

        // The same file again: the name is taken.
        Button(&screen, "cmdEnvImport")->click();
        // The lake just exported is still in the catalogue, so importing it must be refused and
        // must not overwrite it.
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].contains(QStringLiteral("exists already")));

        // A file with a broken line names it, and nothing is added.
        const QString bad = dir.filePath(QStringLiteral("bad.csv"));
        QFile b(bad);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("Parameter,Value\nEnvName,Broken\nArea_m2,lots\n");
        b.close();
        chosen = bad;
        Button(&screen, "cmdEnvImport")->click();
        QCOMPARE(told.size(), 2);
        QVERIFY2(told[1].contains(QStringLiteral("Line 3")), qPrintable(told[1]));
        QCOMPARE(Names(*state.Environments).size(), 3);

        // A good one, renamed, is added and chosen.
        const QString good = dir.filePath(QStringLiteral("good.csv"));
        QFile g(good);
        QVERIFY(g.open(QIODevice::WriteOnly));
        // A copy is changed, because replace works in place and the exported text is const. Only
        // the name differs, so the imported area must again be 2E+10 m².
        g.write(QByteArray(text).replace("Lake district", "Imported lake"));
        g.close();
        chosen = good;
        Button(&screen, "cmdEnvImport")->click();
        // The count stays at two: a successful import shows no message.
        QCOMPARE(told.size(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("Imported lake"));
        QCOMPARE(state.model.Environment.Area[0], 2e10f);
    }

    void theProgramsCatalogueKeepsEnvironmentsInTheDatabase() {
        // A copy of the program's database: the screens' catalogue writes the
        // table of environments, and another catalogue reads it back.
        QVERIFY(QDir().mkpath(QFileInfo(state.Session.DatabasePath).path()));
        // QFile::copy doesn't overwrite an existing file, so an earlier copy has to go first.
        QFile::remove(state.Session.DatabasePath);
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/DataFile/dbQUARN.mdb"),
                            state.Session.DatabasePath));
        // The copy inherits the permissions of its source, which may be read-only. The import
        // below has to write to it.
        QFile::setPermissions(state.Session.DatabasePath, QFile::ReadOwner | QFile::WriteOwner);
        // Without a catalogue in the state, the screen uses the one kept in the session's
        // database, which is what this test is about.
        state.Environments.reset();
        {
            frmEnvProp screen(state);
            const QString file = dir.filePath(QStringLiteral("lake-db.csv"));
            std::string error;
            // The file to import is written directly by the environment file code, so this test
            // doesn't depend on Export.
            QVERIFY(WriteEnvironmentFile(file.toStdString(), Lake(), error));
            screen.SetFileChooser([&file](QWidget*, bool, const QString&) { return file; });
            Button(&screen, "cmdEnvImport")->click();
            QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cboEnvName"))->currentText(),
                     QStringLiteral("Lake district"));
        }
        // A second, separate state is pointed at the same database file. What it lists must come
        // from the file and can't come from anything the first state still holds in memory.
        AppState other;
        InitSession(other, dir.path());
        other.Session.DatabasePath = state.Session.DatabasePath;
        EnvironmentCatalog& stored = SessionEnvironments(other);
        // The Standard comes first, then the shipped environment from the database, then the
        // imported lake.
        QCOMPARE(Names(stored),
                 (QStringList{QStringLiteral("QUARN Standard"), QStringLiteral("EU regional (SimpleBox 4)"),
                              QStringLiteral("Lake district")}));
        QString error;
        // The shipped environment is protected in the catalogue itself, not only by the disabled
        // buttons, and the refusal gives a reason.
        QVERIFY(!stored.Change(QStringLiteral("EU regional (SimpleBox 4)"), Lake(), error));
        QVERIFY(!error.isEmpty());
        // A user's own environment can be deleted, which leaves the Standard and the shipped one.
        QVERIFY2(stored.Delete(QStringLiteral("Lake district"), error), qPrintable(error));
        QCOMPARE(Names(stored).size(), 2);
        QVERIFY(told.isEmpty());
    }

    void theResultsFileNamesAChosenEnvironmentOnly() {
        // The same model is written twice, first in the lake and then in the Standard. The name
        // line appears only in the first, so results in the Standard keep a file without it.
        QVERIFY(SetEnvironment(state.model, Lake()).ok);
        const std::string lake = ResultsFileText(state.model, {});
        QVERIFY(lake.find("ENVIRONMENT NAME:,   Lake district\r\n") != std::string::npos);
        QVERIFY(SetStandardEnvironment(state.model).ok);
        QVERIFY(ResultsFileText(state.model, {}).find("ENVIRONMENT NAME") == std::string::npos);
    }

    void compareInTheDesktopProgram() {
        Started s;
        // The started program gets the test's settings file, so that the choices made in it are
        // remembered in the temporary folder.
        s.state.SettingsFile = state.SettingsFile;
        s.state.Environments = TestCatalog();
        AcceptAllSteps(*s.window);
        Click(s.window.get(), "cmdRunsm");
        // Waits for the button to become enabled, so the total below is read only after Compute
        // has finished.
        QTRY_VERIFY(Button(s.window.get(), "cmdCompareEnv")->isEnabled());
        const float standardTotal = s.state.model.LevelIIIResult.TotalAmountKg;
        QString copied, standardTotalCell, lakeTotalCell;
        double percentSum = 0;
        int columns = 0;
        WhenModal([&](QWidget* w) {
            auto* list = w->findChild<QListWidget*>(QStringLiteral("lstEnvironments"));
            QCOMPARE(list->count(), 3);
            // Ticking the lake adds its column next to the Standard's while the window is open;
            // there is no separate button to press.
            list->item(1)->setCheckState(Qt::Checked);
            auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdCompare"));
            columns = grid->columnCount();
            QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Lake district"));
            standardTotalCell = grid->item(14, 0)->text();
            lakeTotalCell = grid->item(14, 1)->text();
            // Rows 6 to 9 hold the percentages in the four compartments. They are read from
            // rounded cell texts, so their sum is only required to be within 0.5 of 100.
            for (int r = 6; r < 10; ++r) percentSum += grid->item(r, 1)->text().toDouble();
            Click(w, "cmdCopy");
            // The clipboard is read inside the action, straight after Copy, before anything else
            // can replace its content.
            copied = QApplication::clipboard()->text();
            Shot(w, QStringLiteral("compare"));
            Click(w, "cmdOK");
        });
        Click(s.window.get(), "cmdCompareEnv");
        QCOMPARE(columns, 2);
        // The Standard's column must agree with the run made in the main window. The total goes
        // through the same FN formatting, so both sides are rounded alike.
        QCOMPARE(standardTotalCell, FN(standardTotal));
        QVERIFY(lakeTotalCell != standardTotalCell);
        QVERIFY2(std::abs(percentSum - 100) < 0.5, qPrintable(QString::number(percentSum)));
        // The copied text starts with a tab because the column of row names has no heading.
        QVERIFY(copied.startsWith(QStringLiteral("\tQUARN Standard\tLake district\n")));
        QVERIFY(copied.contains(QStringLiteral("Pov (d)\t")));
    }

    void theShippedEnvironmentInTheProgram() {
        // The program's own database: QUARN Standard and the shipped regional
        // environment, read-only. Nothing is written to it here.
        Started s;
        s.state.SettingsFile = state.SettingsFile;
        const QString eu = QStringLiteral("EU regional (SimpleBox 4)");
        // The environment step comes after the simulation and chemical steps, so these two are
        // accepted as they stand before it is opened.
        OpenAndPress(*s.window, "cmdSimID", "cmdUseOK");
        OpenAndPress(*s.window, "cmdChemProp", "cmdOK");
        bool readOnlyShown = false;
        WhenModal([&](QWidget* screen) {
            auto* combo = screen->findChild<QComboBox*>(QStringLiteral("cboEnvName"));
            // The entry is looked up by name, so the test doesn't depend on its place in the list.
            combo->setCurrentIndex(combo->findText(eu));
            // Taken while the screen is open and checked later. The notice must be shown and Edit
            // must be disabled, as for the read-only entry of the test catalogue.
            readOnlyShown = !screen->findChild<QLabel*>(QStringLiteral("lblNoChanges"))->parentWidget()->isHidden() &&
                            !Button(screen, "cmdEnvEdit")->isEnabled();
            Shot(screen, QStringLiteral("shipped"));
            Click(screen, "cmdEP_OK");
        });
        Click(s.window.get(), "cmdEnvProp");
        OpenAndPress(*s.window, "cmdEmis", "cmdOK");
        Click(s.window.get(), "cmdRunsm");
        QVERIFY(readOnlyShown);
        QCOMPARE(QString::fromStdString(s.state.model.Environment.EnvName), eu);
        // The shipped region: 2.2957E+11 m², of which 7.857E+09 m² water.
        QCOMPARE(s.state.model.Environment.Area[0], 2.2957e11f);
        // The soil is the region less the water, about 2.217E+11 m². The expected value is worked
        // out in single precision like the model's.
        QCOMPARE(s.state.model.Environment.Area[2], 2.2957e11f - 7.857e9f);
        QVERIFY(ResultsFileText(s.state.model, {}).find("ENVIRONMENT NAME:,   EU regional (SimpleBox 4)\r\n") !=
                std::string::npos);
        // The choice is remembered by name, and for a shipped environment just as for a user's
        // own.
        QCOMPARE(LastEnvironmentName(s.state), eu);
        Shot(s.window.get(), QStringLiteral("main"));
    }

    void theShippedEnvironmentsTemperatureInTheProgram() {
        // Benzene in the shipped regional environment, at 12 °C: the desktop
        // computes with the chemical re-expressed at that temperature, as the
        // batch program does, and keeps the chemical as given beside it.
        Started s;
        s.state.SettingsFile = state.SettingsFile;
        const QString eu = QStringLiteral("EU regional (SimpleBox 4)");
        OpenAndPress(*s.window, "cmdSimID", "cmdUseOK");
        WhenModal([&](QWidget* screen) {
            auto* combo = screen->findChild<QComboBox*>(QStringLiteral("cboChemName"));
            const int at = combo->findText(QStringLiteral("Benzene"));
            QVERIFY(at >= 0);
            combo->setCurrentIndex(at);
            // Qt emits activated only when a user picks an entry, not for setCurrentIndex. It is
            // emitted here by hand so that the screen reacts as it would to a real choice.
            emit combo->activated(at);
            Click(screen, "cmdOK");
        });
        Click(s.window.get(), "cmdChemProp");
        WhenModal([&](QWidget* screen) {
            auto* combo = screen->findChild<QComboBox*>(QStringLiteral("cboEnvName"));
            combo->setCurrentIndex(combo->findText(eu));
            Click(screen, "cmdEP_OK");
        });
        Click(s.window.get(), "cmdEnvProp");
        OpenAndPress(*s.window, "cmdEmis", "cmdOK");
        Click(s.window.get(), "cmdRunsm");
        QTRY_VERIFY(Button(s.window.get(), "cmdResults")->isEnabled());
        // The expected value is spelled out as an optional because QCOMPARE needs the same type on
        // both sides.
        QCOMPARE(s.state.EnvironmentInUse.Temperature_C, std::optional<float>(12.0f));

        // Benzene as the shipped data give it (no energies: the defaults).
        Chemical given;
        given.ChemName = "Benzene";
        given.ChemType = 1;
        given.MolMass = 78.11f;
        given.DataTempC = 25;
        given.DataTempK = 298.15f;
        given.WatSol_g = 1780;
        given.VapPress = 12700;
        given.LogKow = 2.13f;
        given.MeltPtC = 5.5f;
        given.HalfLifeH = {170, 170, 550, 1700};
        Model expected;
        // The expected result is computed directly with the engine, without any screen: the
        // chemical is brought to the environment's 12 °C, then the environment and the emissions
        // are set, then Compute runs.
        expected.Chemical = ChemicalInEnvironment(given, {}, s.state.EnvironmentInUse);
        QVERIFY(SetEnvironment(expected, s.state.EnvironmentInUse).ok);
        // The emissions are taken from the program's own record, so the two runs can differ only
        // in how the chemical and the environment were set up.
        expected.Emissions = s.state.model.Emissions;
        QVERIFY(ComputeModel(expected).ok);
        QCOMPARE(s.state.model.Chemical.DataTempC, 12.0f);
        QCOMPARE(s.state.model.LevelIIIResult.TotalAmountKg, expected.LevelIIIResult.TotalAmountKg);
        // The chemical as given is kept, unchanged, for saving.
        QVERIFY(s.state.ChemicalAsGiven.has_value());
        // The model now carries the chemical at 12 °C. This second copy still has 25 °C and the
        // 12700 Pa entered for it, so a later step can start from the original data again.
        QCOMPARE(s.state.ChemicalAsGiven->DataTempC, 25.0f);
        QCOMPARE(s.state.ChemicalAsGiven->VapPress, 12700.0f);
        // At 25 °C the total differs: the temperature was applied.
        Model at25;
        at25.Chemical = given;
        // The same environment and emissions as above; only the chemical is left at 25 °C. A
        // different total shows that the equality tested before isn't true by accident.
        QVERIFY(SetEnvironment(at25, s.state.EnvironmentInUse).ok);
        at25.Emissions = s.state.model.Emissions;
        QVERIFY(ComputeModel(at25).ok);
        QVERIFY(at25.LevelIIIResult.TotalAmountKg != expected.LevelIIIResult.TotalAmountKg);

        // The views say at which temperature the properties were used.
        const QString note = QStringLiteral("Properties at 12 \u00B0C (data at 25 \u00B0C)");
        {
            // The view is built directly on the program's state after the run; the label exists
            // only when the temperature has something to say.
            frmChemParam view(s.state);
            auto* label = view.findChild<QLabel*>(QStringLiteral("lblTemperatureNote"));
            QVERIFY(label);
            QCOMPARE(label->text(), note);
            Shot(&view, QStringLiteral("chemparam-note"));
        }
        {
            frmResults view(s.state);
            auto* label = view.findChild<QLabel*>(QStringLiteral("lblTemperatureNote"));
            QVERIFY(label);
            QCOMPARE(label->text(), note);
            Shot(&view, QStringLiteral("results-note"));
        }

        // Save To File and the printed tables show the properties as used and
        // say so in one line under the data temperature.
        {
            QTemporaryDir folder;
            const QString csv = folder.filePath(QStringLiteral("Sim1.csv"));
            QVERIFY(SaveFile(s.window.get(), s.state, csv));
            QFile file(csv);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file stores the degree sign as the single byte B0. The literal is split after
            // each one because the C that follows is a hexadecimal digit and would be read as part
            // of the escape.
            QVERIFY(
                file.readAll().contains("Data Temperature, 12 ,\xB0"
                                        "C\r\nProperties at 12 \xB0"
                                        "C (data at 25 \xB0"
                                        "C)\r\n\r\nHenry's Law Constant,"));

            const QString pdf = folder.filePath(QStringLiteral("tables.pdf"));
            frmPrint print(s.state, s.window.get());
            print.findChild<QCheckBox*>(QStringLiteral("chkPrint_0"))->setChecked(true);
            WhenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                // fileNameEdit is the name box inside Qt's own file dialog, so this relies on that
                // dialog being used and not the system's.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(pdf);
                // Accept is queued, so it runs once this action has returned to the dialog's event
                // loop.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            });
            Click(&print, "cmdSavePdf");
            QProcess text;
            // The check of the PDF needs the pdftotext program on the path; the dash sends its
            // text to standard output. If it can't be started, the wait below fails.
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            // pdftotext ends each page with a form feed, so the part before the first one is page
            // one.
            const QString page1 = QString::fromUtf8(text.readAllStandardOutput()).section(QLatin1Char('\f'), 0, 0);
            // The spacing between columns depends on the layout, so any run of blanks and line
            // ends is accepted between the pieces.
            QVERIFY(page1.contains(QRegularExpression(QStringLiteral(
                "Data Temperature\\s+12 \u00B0C\\s+Properties at 12 \u00B0C \\(data at 25 \u00B0C\\)\\s"))));
        }

        // The uncertainty window varies the chemical as given.
        {
            frmUncertainty window(s.state);
            auto* inputs = window.findChild<QTableWidget*>(QStringLiteral("grdInputs"));
            QVERIFY(inputs);
            QString vapourPressure;
            // The row is found by the start of its label, so neither its position nor the unit
            // after the name matters.
            for (int r = 0; r < inputs->rowCount(); ++r)
                if (inputs->item(r, 0) && inputs->item(r, 0)->text().startsWith(QStringLiteral("Vapour pressure")))
                    vapourPressure = inputs->item(r, 1)->text().trimmed();
            // The window must show the 12700 entered at 25 °C, not the lower vapour pressure that
            // the model now holds for 12 °C.
            QCOMPARE(vapourPressure, FN(12700));
        }

        // Compare Environments: each environment at its own temperature.
        Model standard;
        // The Standard has no temperature of its own, so the chemical goes in as given. This is
        // the value the first column must show.
        standard.Chemical = given;
        QVERIFY(SetStandardEnvironment(standard).ok);
        standard.Emissions = s.state.model.Emissions;
        QVERIFY(ComputeModel(standard).ok);
        QStringList heads, totals;
        WhenModal([&](QWidget* w) {
            auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdCompare"));
            for (int c = 0; c < grid->columnCount(); ++c) {
                // Nothing is ticked here: the Standard and the environment in use have their
                // columns as soon as the window opens.
                heads << grid->horizontalHeaderItem(c)->text();
                totals << grid->item(14, c)->text();
            }
            Click(w, "cmdOK");
        });
        Click(s.window.get(), "cmdCompareEnv");
        QCOMPARE(heads, (QStringList{QStringLiteral("QUARN Standard"), eu}));
        QCOMPARE(totals,
                 (QStringList{FN(standard.LevelIIIResult.TotalAmountKg), FN(expected.LevelIIIResult.TotalAmountKg)}));

        // Back in the Standard environment: the chemical as given, no note.
        // The step shows the air at the data temperature, 25 °C, as Compute
        // will use it (2938.425/8.314/298.15 = 1.19), not at 12 °C (1.24).
        QString airAtRegion, airInStandard;
        WhenModal([&](QWidget* screen) {
            // Read before the selection changes, so the same cell gives the air's density first
            // for the region and then for the Standard.
            airAtRegion = Cell(screen, "grdEnvProp", 3, 3);
            auto* combo = screen->findChild<QComboBox*>(QStringLiteral("cboEnvName"));
            combo->setCurrentIndex(combo->findText(QStringLiteral("QUARN Standard")));
            airInStandard = Cell(screen, "grdEnvProp", 3, 3);
            Click(screen, "cmdEP_OK");
        });
        Click(s.window.get(), "cmdEnvProp");
        // After the environment has changed, the emissions step is accepted again and Compute is
        // pressed; the results of the earlier run don't stand for the new choice.
        OpenAndPress(*s.window, "cmdEmis", "cmdOK");
        Click(s.window.get(), "cmdRunsm");
        QTRY_VERIFY(Button(s.window.get(), "cmdResults")->isEnabled());
        QCOMPARE(airAtRegion, QStringLiteral("1.24"));
        QCOMPARE(airInStandard, QStringLiteral("1.19"));
        // No second copy is kept when the chemical is used as given: the model itself holds the
        // original 25 °C and 12700 again, not values converted back from 12 °C.
        QVERIFY(!s.state.ChemicalAsGiven.has_value());
        QCOMPARE(s.state.model.Chemical.DataTempC, 25.0f);
        QCOMPARE(s.state.model.Chemical.VapPress, 12700.0f);
        QCOMPARE(s.state.model.LevelIIIResult.TotalAmountKg, standard.LevelIIIResult.TotalAmountKg);
        frmChemParam view(s.state);
        // The label is absent altogether and not just empty.
        QVERIFY(!view.findChild<QLabel*>(QStringLiteral("lblTemperatureNote")));
    }

    void theEditorKeepsTheTemperatureAndItsRule() {
        frmEnvProp screen(state);
        auto* combo = screen.findChild<QComboBox*>(QStringLiteral("cboEnvName"));
        // Reads both labels afresh at each call, so the same lambda serves before and after each
        // edit.
        const auto shown = [&screen] {
            return QStringList{screen.findChild<QLabel*>(QStringLiteral("lblEnvTemperature"))->text(),
                               screen.findChild<QLabel*>(QStringLiteral("lblHalfLifeRule"))->text()};
        };
        // The Standard has no temperature, shown as a dash, and Q10 is the rule an environment has
        // when none was chosen.
        QCOMPARE(shown(), (QStringList{QStringLiteral("\u2014"), QStringLiteral("Q10")}));
        combo->setCurrentIndex(1);  // the lake district, no temperature yet

        // The air's density, 2938.425/8.314 kg·K/m³ over T: 1.19 at the
        // chemical's 25 °C, 1.27 at 5 °C.
        QStringList rules, derivedAir;
        QString placeholder, ruleShown;
        WhenModal([&](QWidget* editor) {
            auto* rule = editor->findChild<QComboBox*>(QStringLiteral("cboHalfLifeTemperatureRule"));
            for (int i = 0; i < rule->count(); ++i) rules << rule->itemText(i);
            ruleShown = rule->currentText();
            placeholder = Box(editor, "txtTemperature_C")->placeholderText();
            // Read once before and once after typing the temperature. The step from 1.19 to 1.27
            // shows that the derived values follow the box without a Save.
            derivedAir << Cell(editor, "grdDerived", 0, 2);
            Box(editor, "txtTemperature_C")->setText(QStringLiteral("5"));
            derivedAir << Cell(editor, "grdDerived", 0, 2);
            rule->setCurrentIndex(rule->findText(QStringLiteral("REACH")));
            Shot(editor, QStringLiteral("editor-temperature"));
            Click(editor, "cmdSave");
        });
        Button(&screen, "cmdEnvEdit")->click();
        QCOMPARE(rules, (QStringList{QStringLiteral("Q10"), QStringLiteral("REACH"), QStringLiteral("None")}));
        QCOMPARE(ruleShown, QStringLiteral("Q10"));
        // The hint in the empty box tells which temperature applies when none is entered.
        QCOMPARE(placeholder, QStringLiteral("data temperature"));
        QCOMPARE(derivedAir, (QStringList{QStringLiteral("1.19"), QStringLiteral("1.27")}));

        std::vector<EnvironmentEntry> entries;
        QString error;
        state.Environments->List(entries, error);
        // Save must reach all three places: the stored entry, the environment in use and the
        // labels of the screen.
        QCOMPARE(entries[1].inputs.Temperature_C, std::optional<float>(5.0f));
        QCOMPARE(entries[1].inputs.HalfLifeRule, HalfLifeTemperatureRule::REACH);
        QCOMPARE(state.EnvironmentInUse.HalfLifeRule, HalfLifeTemperatureRule::REACH);
        QCOMPARE(shown(), (QStringList{QStringLiteral("5"), QStringLiteral("REACH")}));
        // Shown as the next Compute will use it: at 5 °C.
        QCOMPARE(Cell(&screen, "grdEnvProp", 3, 3), QStringLiteral("1.27"));
        Shot(&screen, QStringLiteral("envprop-temperature"));

        // Emptied again, with the rule None.
        WhenModal([&](QWidget* editor) {
            // An empty box is a valid entry and means no temperature; it must be stored as an
            // empty optional and not as 0 °C.
            Box(editor, "txtTemperature_C")->clear();
            auto* rule = editor->findChild<QComboBox*>(QStringLiteral("cboHalfLifeTemperatureRule"));
            rule->setCurrentIndex(rule->findText(QStringLiteral("None")));
            Click(editor, "cmdSave");
        });
        Button(&screen, "cmdEnvEdit")->click();
        // List replaces the old content of entries, so index 1 is the lake as it was just saved.
        state.Environments->List(entries, error);
        QCOMPARE(entries[1].inputs.Temperature_C, std::optional<float>());
        QCOMPARE(entries[1].inputs.HalfLifeRule, HalfLifeTemperatureRule::None);
        QCOMPARE(shown(), (QStringList{QStringLiteral("\u2014"), QStringLiteral("None")}));
        // Without its own temperature the lake is back at the chemical's 25 °C: 353.4309/298.15 =
        // 1.19.
        QCOMPARE(Cell(&screen, "grdEnvProp", 3, 3), QStringLiteral("1.19"));
        QVERIFY(told.isEmpty());
    }

    // After a Compute that re-expressed the chemical at an environment's
    // temperature, the properties step shows each environment as the next
    // Compute will set it up: one without a temperature at the data
    // temperature of the chemical as given. Shown again after the chemical
    // was accepted at another data temperature, it follows it.
    void thePropertiesStepShowsTheEnvironmentAsTheNextComputeUsesIt() {
        // The lake gets a temperature of 12 °C, while the Standard beside it has none; the two
        // must be shown at different temperatures.
        EnvironmentInputs cold = Lake();
        cold.Temperature_C = 12.0f;
        state.Environments = MemoryEnvironmentCatalog({{cold, false, {}}});
        Chemical given;
        given.ChemType = 1;
        given.DataTempC = 25;
        given.DataTempK = 298.15f;
        // This is the state a Compute at 12 °C leaves behind: the original at 25 °C kept apart,
        // and the model's chemical already converted to 285.15 K. No Compute is run here.
        state.ChemicalAsGiven = given;
        state.model.Chemical.DataTempC = 12;
        state.model.Chemical.DataTempK = 285.15f;

        // 2938.425/8.314 = 353.4309 kg·K/m³: 1.19 at 298.15 K, 1.24 at
        // 285.15 K, 1.27 at 278.15 K.
        frmEnvProp screen(state);
        auto* combo = screen.findChild<QComboBox*>(QStringLiteral("cboEnvName"));
        QCOMPARE(combo->currentText(), QStringLiteral("QUARN Standard"));
        // The value 1.19 comes from the 298.15 K of the chemical as given. Taking the model's
        // 285.15 K would show 1.24.
        QCOMPARE(Cell(&screen, "grdEnvProp", 3, 3), QStringLiteral("1.19"));
        combo->setCurrentIndex(1);
        QCOMPARE(Cell(&screen, "grdEnvProp", 3, 3), QStringLiteral("1.24"));
        combo->setCurrentIndex(0);
        // Going to the cold lake and back must not leave its temperature behind in the Standard.
        QCOMPARE(Cell(&screen, "grdEnvProp", 3, 3), QStringLiteral("1.19"));

        // The chemical accepted again, at 5 °C: the next showing follows.
        state.ChemicalAsGiven.reset();
        // With no separate original, the chemical in the model is itself the one given, so its
        // 278.15 K now counts.
        state.model.Chemical.DataTempC = 5;
        state.model.Chemical.DataTempK = 278.15f;
        // The same screen object is shown again without a new selection, so the refresh has to
        // come from the showing itself.
        screen.show();
        QCOMPARE(Cell(&screen, "grdEnvProp", 3, 3), QStringLiteral("1.27"));
        screen.hide();
        QVERIFY(told.isEmpty());
    }

    void windowsFitTheSmallScreenAtLargerFonts_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("125 %") << 1.25;
    }
    // Each row scales the application font and measures three windows under it.
    void windowsFitTheSmallScreenAtLargerFonts() {
        QFETCH(double, scale);
        // The font belongs to the whole application, so it is kept here and put back at the end
        // for the next row.
        const QFont before = QApplication::font();
        QFont f = before;
        f.setPointSizeF(before.pointSizeF() * scale);
        QApplication::setFont(f);
        {
            // The windows are built after the larger font is set and destroyed, at the end of this
            // block, before the old one returns.
            frmEnvProp prop(state);
            frmEnvEdit editor(state, *state.Environments, Lake(), false);
            frmCompareEnv compare(state);
            if (scale > 1) {
                auto* tabs = editor.findChild<QTabWidget*>(QStringLiteral("tabEnvGroups"));
                // Changes the tab only for the picture at the larger font.
                tabs->setCurrentIndex(1);
                Shot(&editor, QStringLiteral("editor-125"));
                Shot(&prop, QStringLiteral("envprop-125"));
            }
            for (QWidget* w : std::initializer_list<QWidget*>{&prop, &editor, &compare}) {
                w->adjustSize();
                // adjustSize may keep a top-level window below its size hint on a small screen.
                // Taking the larger of the frame and the hint catches a window whose content would
                // need more room than it got.
                const QSize size = w->frameGeometry().size().expandedTo(w->sizeHint());
                // The height limit of 740 stays below the 768 lines of a 1024 by 768 screen.
                QVERIFY2(size.width() <= 1024 && size.height() <= 740,
                         qPrintable(w->objectName() + QStringLiteral(" %1x%2").arg(size.width()).arg(size.height())));
            }
        }
        QApplication::setFont(before);
    }
};

QTEST_MAIN(EnvironmentsTest)
#include "environments.moc"
