// The environment screens: the properties step sets the standard environment
// up when it is built, both screens show it in the agreed texts, and their
// Help buttons open the right viewer and give the band back.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/engine/Engine.h"
#include "gui/views/frmEnvParam.h"
#include "gui/views/frmEnvProp.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"
#include "tests/gui/ViewGrids.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Code points 178 and 179 are the superscript two and three, so the expected units do not depend
// on the encoding the compiler assumes for this source.
const QString kSq = QString(QChar(178));
const QString kCu = QString(QChar(179));

// Sets both scales by hand, 25 + 273.15 = 298.15. Assigning one field does not update the other,
// so a test that needs another temperature must set each field it relies on.
void UseChemicalAt25C(AppState& state) {
    state.model.Chemical.DataTempC = 25.0f;
    state.model.Chemical.DataTempK = 298.15f;
}

// A missing grid or cell counts as not bold, so a true result also proves that the cell exists.
bool CellBold(QWidget* screen, const char* grid, int row, int column) {
    auto* g = screen->findChild<QTableWidget*>(QString::fromLatin1(grid));
    return g && g->item(row, column) && g->item(row, column)->font().bold();
}

// Where the tests ask for screenshots, each tab of a screen is saved as a picture.
void SaveShots(QWidget* screen, const QString& name) {
    const QByteArray dir = qgetenv("QUARN_SHOT_DIR");
    // An unset variable reads as empty, so an ordinary run returns here without switching tabs.
    if (dir.isEmpty()) return;
    auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Delivers the events the tab switch has posted, such as layout requests, so the picture
        // shows the page laid out.
        QApplication::processEvents();
        screen->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/shot-%1-%2.png").arg(name).arg(i));
    }
    // Goes back to the first tab, whichever one was current on entry.
    tabs->setCurrentIndex(0);
}

// Closes the help viewer that the Help button is about to open, after noting
// which viewer it is and how the caller's band looks while it shows.
struct ViewerProbe {
    // Stays empty if no modal window was found, which makes the caller's comparison with the
    // expected viewer fail.
    QString viewer;
    QColor bandWhileOpen;
};

// Call this before pressing Help. The zero timer fires at the next pass of an event loop, which is
// the viewer's own loop while the click is still waiting for it to close. The probe is held by
// reference and must outlive the timer.
void CloseViewerWhenShown(ViewerProbe& probe, TitleBand* band) {
    QTimer::singleShot(0, [&probe, band] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Both values are noted before the click below, because closing the viewer ends the state
        // they describe.
        probe.viewer = modal->objectName();
        probe.bandWhileOpen = band->colour();
        // findChild gives null for a name the viewer lacks, so the names are tried in turn, and
        // the return keeps it to one press.
        for (const char* name : {"cmdClose", "Command1"})
            if (auto* b = modal->findChild<QPushButton*>(QString::fromLatin1(name))) {
                b->click();
                return;
            }
    });
}

}  // namespace

// Qt Test runs init and cleanup around every test function and every data row, so both rows of the
// help test start from a fresh state. Only the temporary directory carries over from one test to
// the next.
class EnvViewsTest : public QObject {
    Q_OBJECT

private slots:
    // The temperature is set last, so nothing InitSession does to the model can replace it.
    void init() {
        state = AppState{};
        InitSession(state, dir.path());
        UseChemicalAt25C(state);
    }
    // Drops a handler that a test installed. Its lambda refers to that test's local variables, and
    // cleanup also runs when a failed check has left the test early.
    void cleanup() { SetMessageHandler({}); }

    void propertiesSetTheEnvironmentUpAndShowIt() {
        // The name is empty beforehand, so the one found after construction must come from the
        // screen's constructor.
        QVERIFY(state.model.Environment.EnvName.empty());
        frmEnvProp screen(state);
        QCOMPARE(QString::fromStdString(state.model.Environment.EnvName), QStringLiteral("QUARN Standard"));
        QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cboEnvName"))->currentText(),
                 QStringLiteral("QUARN Standard"));
        QCOMPARE(Label(&screen, "lblNoChanges"), QStringLiteral("NOTE: No changes may be made to values"));
        QCOMPARE(screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 0);
        QCOMPARE(screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->tabText(0),
                 QStringLiteral("&Areas and Depths"));

        // Each row gives grid, row, column and exact text, leading blanks included. In grdTransVel
        // the two value columns differ by the 8766 hours of a 365.25-day year: 6.00E-10 × 8766 =
        // 5.26E-06.
        const Expect cells[] = {
            // Air density at 25 °C is 1.1854 kg/m³; the soil's bulk density 1500.237.
            {"grdEnvProp", 3, 3, QStringLiteral("1.19")},
            {"grdEnvProp", 9, 3, QStringLiteral("1500")},
            {"grdEnvProp", 2, 0, QStringLiteral(" Air:")},
            {"grdEnvProp", 1, 0, QStringLiteral(" ")},
            {"grdEnvProp", 0, 0, QString()},
            {"grdEnvProp", 7, 1, QStringLiteral("Susp. Part.")},
            {"grdEnvProp", 7, 2, QStringLiteral("5.00E-06")},
            {"grdEnvProp", 3, 2, QStringLiteral("-")},
            {"grdEnvProp", 1, 3, QStringLiteral("kg/m") + kCu},
            {"grdEnvProp", 13, 3, QStringLiteral("1280")},
            {"grdEnvProp", 12, 2, QStringLiteral("0.500")},
            {"grdAreas", 5, 1, QStringLiteral("9.00E+10")},
            {"grdAreas", 5, 5, QStringLiteral("1.80E+10")},
            {"grdAreas", 6, 4, QStringLiteral("0.0500")},
            {"grdAreas", 0, 2, QStringLiteral("Level I & Level II")},
            {"grdAreas", 2, 1, QStringLiteral("m ") + kSq},
            {"grdAreas", 2, 3, QStringLiteral("m") + kCu},
            {"grdTransVel", 0, 1, QStringLiteral("m/hour")},
            {"grdTransVel", 1, 0, QStringLiteral("Air side air-water MTC")},
            {"grdTransVel", 1, 2, QStringLiteral("43830")},
            {"grdTransVel", 4, 2, QStringLiteral("5.26E-06")},
            {"grdTransVel", 4, 1, QStringLiteral("6.00E-10")},
            {"grdTransVel", 12, 0, QStringLiteral("Soil solids runoff rate")},
        };
        CHECK_CELLS(&screen, cells);

        const std::pair<const char*, const char*> labels[] = {
            {"lblOCLSusp_1", "0.2"},    {"lblOCLFish_1", "0.05"}, {"lblOCLSoilSol_1", "0.02"},
            {"lblOCLSedSol_1", "0.04"}, {"lblARTAIR_1", "100"},   {"lblARTWATER_1", "1000"},
            {"lblARTSOIL_1", "0"},      {"lblARTSED_1", "50000"}, {"lblOCLSedSol_0", "Sediment Soilds"},
        };
        for (const auto& [name, text] : labels) QCOMPARE(Label(&screen, name), QString::fromLatin1(text));

        auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("grdAreas"));
        // Base is the colour behind the cells; matching it to Window makes the grid blend into the
        // screen.
        QCOMPARE(grid->palette().color(QPalette::Base), screen.palette().color(QPalette::Window));
        // The mask removes the vertical alignment bits, so only the horizontal part is compared.
        QCOMPARE(grid->item(3, 1)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
        SaveShots(&screen, QStringLiteral("envprop"));
    }

    void propertiesOkAcceptsAndEscapeDoesNot() {
        frmEnvProp screen(state);
        screen.show();
        screen.activateWindow();
        // Shortcuts are matched only in the active window, so the Alt+K below would do nothing
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // A plain QDialog rejects itself on Escape; this screen has to stay open.
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        QTest::keyClick(&screen, Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!screen.isVisible());  // the access key clicks after a short press animation
        // A dialog that was merely hidden would still report Rejected, so this proves that the key
        // led to accept.
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

    void absurdTemperatureIsToldAndTheScreenStillOpens() {
        // Only the Kelvin field becomes absurd; the Celsius one keeps the 25 from init.
        state.model.Chemical.DataTempK = 0.0f;
        QStringList told;
        int style = 0;
        // Stands in for the message box: it records the text and style and answers OK at once, so
        // the test does not wait for a user.
        SetMessageHandler([&](const QString& text, const QString&, int s) {
            told << text;
            style = s;
            return int(AnswerOk);
        });
        frmEnvProp screen(state);
        // Exactly one message is expected, and the check also guards the told[0] below against an
        // empty list.
        QCOMPARE(told.size(), 1);
        QCOMPARE(style, int(StyleWarning));
        QVERIFY(told[0].contains(QStringLiteral("data temperature")));
        // The grid's presence shows that the constructor carried on after the warning.
        QVERIFY(screen.findChild<QTableWidget*>(QStringLiteral("grdAreas")) != nullptr);
    }

    void parametersShowTheDerivedValues() {
        // The parameters screen runs no set-up of its own, so the environment and then its flows
        // are computed before it is built.
        QVERIFY(SetStandardEnvironment(state.model).ok);
        QVERIFY(CalcAdvectiveFlows(state.model).ok);
        frmEnvParam screen(state);
        // Hours and days share one cell, so the blanks between them are part of the expected text.
        // Days are hours / 24: 100 gives 4.17, and 50000 gives 2083, which keeps all its whole
        // digits.
        const Expect cells[] = {
            // Water: 1000 h and 1000 / 24 = 41.67 d.
            {"grdEnvProp", 6, 5, QStringLiteral("1000      41.7")},
            {"grdEnvProp", 3, 5, QStringLiteral("100      4.17")},
            {"grdEnvProp", 10, 5, QStringLiteral("0      0")},
            {"grdEnvProp", 14, 5, QStringLiteral("50000      2083")},
            {"grdEnvProp", 4, 5, QStringLiteral("-        -")},
            {"grdEnvProp", 11, 5, QStringLiteral("        ")},
            // The soil has no advective outflow at either level.
            {"grdEnvProp", 10, 6, QStringLiteral("-")},
            {"grdEnvProp", 10, 7, QStringLiteral("-")},
            {"grdEnvProp", 3, 6, QStringLiteral("1.00E+12")},
            {"grdEnvProp", 14, 6, QStringLiteral("2000")},
            {"grdEnvProp", 14, 7, QStringLiteral("10000")},
            {"grdEnvProp", 3, 0, QStringLiteral(" Air:  Bulk")},
            {"grdEnvProp", 4, 0, QStringLiteral("       Pure Air")},
            {"grdEnvProp", 7, 0, QStringLiteral("        Liquid")},
            {"grdEnvProp", 8, 0, QStringLiteral("       Susp. Particles ")},
            {"grdEnvProp", 14, 0, QStringLiteral(" Sediment: Bulk")},
            {"grdEnvProp", 2, 0, QString()},
            {"grdEnvProp", 0, 0, QStringLiteral(" ")},
            {"grdEnvProp", 1, 1, QStringLiteral(" Volume")},
            {"grdEnvProp", 2, 2, QStringLiteral("   m") + kCu},
            {"grdEnvProp", 2, 3, QStringLiteral(" kg/m") + kCu},
            {"grdEnvProp", 2, 5, QStringLiteral("hours     days")},
            {"grdEnvProp", 2, 6, QStringLiteral("m") + kCu + QStringLiteral("/h")},
            {"grdEnvProp", 8, 4, QStringLiteral("0.200")},
            {"grdEnvProp", 9, 4, QStringLiteral("0.0500")},
            {"grdEnvProp", 11, 2, QStringLiteral("3.60E+09")},
            {"grdEnvProp", 5, 2, QStringLiteral("2000")},
            {"grdAreas", 2, 1, QStringLiteral("m") + kSq},
            {"grdAreas", 5, 1, QStringLiteral("9.00E+10")},
            {"grdAreas", 5, 5, QStringLiteral("1.80E+10")},
            {"grdTransVel", 0, 0, QStringLiteral("Transport Velocity Parameters")},
            {"grdTransVel", 0, 2, QStringLiteral("m/y")},
            {"grdTransVel", 10, 2, QStringLiteral("1.75E-03")},
        };
        CHECK_CELLS(&screen, cells);
        // Headings are bold and values are not; each grid is sampled rather than checked cell by
        // cell.
        QVERIFY(CellBold(&screen, "grdEnvProp", 2, 7));
        QVERIFY(!CellBold(&screen, "grdEnvProp", 3, 3));
        QVERIFY(CellBold(&screen, "grdAreas", 1, 5));
        QVERIFY(!CellBold(&screen, "grdAreas", 2, 1));
        QVERIFY(CellBold(&screen, "grdTransVel", 0, 1));
        SaveShots(&screen, QStringLiteral("envparam"));
    }

    void parametersRunNoSetUp() {
        // Built over an environment that was never set up, the view shows it as it is.
        frmEnvParam screen(state);
        QVERIFY(state.model.Environment.EnvName.empty());
        // An untouched environment shows a plain zero here, not a standard value.
        QCOMPARE(Cell(&screen, "grdAreas", 3, 1), QStringLiteral("0"));
    }

    void helpOpensTheTopicAndGivesTheBandBack_data() {
        QTest::addColumn<bool>("properties");
        QTest::addColumn<QString>("viewer");
        QTest::newRow("properties") << true << QStringLiteral("frmHelp3");
        QTest::newRow("parameters") << false << QStringLiteral("frmHelp2");
    }
    void helpOpensTheTopicAndGivesTheBandBack() {
        QFETCH(bool, properties);
        QFETCH(QString, viewer);
        // The base pointer lets one body serve both screens; QDialog's virtual destructor makes
        // deleting through it correct.
        std::unique_ptr<QDialog> screen;
        if (properties)
            screen = std::make_unique<frmEnvProp>(state);
        else
            screen = std::make_unique<frmEnvParam>(state);
        screen->show();
        auto* band = screen->findChild<TitleBand*>(QStringLiteral("lblTitle"));
        // The probe reads the band's colour through this pointer, so a missing band must stop the
        // test here.
        QVERIFY(band);
        ViewerProbe probe;
        CloseViewerWhenShown(probe, band);
        // Returns only after the viewer has closed, so the probe is filled and the checks below
        // see the screen as the viewer left it.
        screen->findChild<QPushButton*>(QStringLiteral("cmdEP_Help"))->click();
        QCOMPARE(probe.viewer, viewer);
        QCOMPARE(probe.bandWhileOpen, TitleBand::GreyColour());
        QCOMPARE(band->colour(), TitleBand::ActiveColour());
        QVERIFY(state.Session.HelpTopic.isEmpty());
        // Focus must end on OK, not on the Help button just used. QWidget::focusWidget reports the
        // screen's own focus child even if its window is not active.
        QCOMPARE(screen->focusWidget(), screen->findChild<QPushButton*>(QStringLiteral("cmdEP_OK")));
    }

private:
    // Declared before state, so it is destroyed after it; the directory is removed once the test
    // object goes.
    QTemporaryDir dir;
    AppState state;
};

// Supplies main with a QApplication, which widgets need before any of them is built.
QTEST_MAIN(EnvViewsTest)
#include "envviews.moc"
