// The chemical parameters view: the cells it shows for each chemical type
// after a Compute, its read-only grids, OK and Esc, and its Help button.
// Expected texts are worked out by hand from the chemical's inputs and the
// standard environment (solids densities 1500 / 2400 / 2400 kg/m³, organic
// carbon 0.2 / 0.02 / 0.04, fish lipid 0.05).
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "gui/widgets/AppState.h"
#include "core/engine/Engine.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"
#include "tests/gui/ViewGrids.h"
#include "gui/views/frmChemParam.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Checks the chemical parameters window cell by cell against values worked out by hand. A test
// fills the chemical's inputs with Type1, Type2 or Type3, normally calls Compute() so that the
// derived values exist in the shared state, and only then builds the view from that state. The
// order matters, as the view shows what the state holds when it is built. The remaining tests
// cover the grids' looks, the fixed window size, the keys that close the window and the Help
// button. The state is made anew before each test.
const QString kDeg = QString(QChar(176));
const QString kCu = QString(QChar(179));
// A cell with nothing to show is expected to hold one space, not an empty text, and comparisons
// with this constant are exact.
const QString kBlank = QStringLiteral(" ");

// The inputs every type shares: molar mass, data temperature and the four
// half-lives as the chemical screen writes them on OK.
void CommonInputs(Chemical& ch, const char* name, int type) {
    ch.ChemName = name;
    ch.ChemType = static_cast<std::int16_t>(type);
    ch.MolMass = 78.11f;
    ch.DataTempC = 25.0f;
    // Written by hand as 25 + 273.15. Nothing here derives one from the other, so a change to one
    // temperature needs the same change to the other.
    ch.DataTempK = 298.15f;
    // In the order of the half-life grid's rows: air, water, soil, sediment. The last, 1E+11
    // hours, is the value for negligible degradation.
    ch.HalfLifeH = {17.0f, 170.0f, 550.0f, 1e11f};
}

// Benzene-like: a liquid at 25 °C.
void Type1(AppState& state, float meltPtC, float vapPress) {
    Chemical& ch = state.model.Chemical;
    CommonInputs(ch, "Benzene", 1);
    ch.WatSol_g = 1780.0f;
    ch.VapPress = vapPress;
    ch.LogKow = 2.13f;
    // The caller picks the melting point against the data temperature of 25 °C: 5.53 makes a
    // liquid, 100 a solid.
    ch.MeltPtC = meltPtC;
}

// Coefficients relative to water. Those ending in Lkg are in L/kg and the view must convert them
// by density; the air and aerosol ones are already dimensionless.
void Type2(AppState& state) {
    Chemical& ch = state.model.Chemical;
    CommonInputs(ch, "Involatile salt", 2);
    ch.K_Air_Water = 1e-5f;
    ch.K_Aerosol_Water = 2000.0f;
    ch.K_Soil_Water_Lkg = 10.0f;
    ch.K_Sed_Water_Lkg = 20.0f;
    ch.K_SusSed_Water_Lkg = 50.0f;
    ch.K_Fish_Water_Lkg = 3.0f;
}

// Coefficients relative to air, none of them in L/kg, so the view has no second form to show for
// them.
void Type3(AppState& state) {
    Chemical& ch = state.model.Chemical;
    CommonInputs(ch, "Insoluble polymer", 3);
    ch.K_Water_Air = 5000.0f;
    ch.K_Soil_Air = 1e5f;
    ch.K_Sed_Air = 2e5f;
    ch.K_SusSed_Air = 3e5f;
    ch.K_Fish_Air = 1e4f;
    ch.K_Aerosol_Air = 1e7f;
}

// Where the tests ask for screenshots, each tab of the view is saved as a picture.
void SaveShots(QWidget* screen, const QString& name) {
    const QByteArray dir = qgetenv("QUARN_SHOT_DIR");
    // Without QUARN_SHOT_DIR the function leaves before showing the window, so an ordinary run is
    // not affected.
    if (dir.isEmpty()) return;
    auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    screen->show();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets the newly chosen tab lay itself out and paint before the picture is taken.
        QApplication::processEvents();
        screen->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/shot-%1-%2.png").arg(name).arg(i));
    }
    // Leaves the view on its first tab, where it opened.
    tabs->setCurrentIndex(0);
}

}  // namespace

// Qt Test calls the private slots in the order declared, with init before and cleanup after each
// one and each data row. Compute and ExpectBlankRows are kept out of the slots section, or they
// would be taken for tests or refused for their arguments.
class ChemParamTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The reset has to come before InitSession, which would otherwise have its work wiped. A
        // chemical or emission left by one test therefore does not reach the next.
        state = AppState{};
        InitSession(state, dir.path());
    }
    // Runs after a failed test too, and puts an empty handler in place so that none is carried
    // into the next test.
    void cleanup() { SetMessageHandler({}); }

    // Computed cells show three significant digits, while inputs such as 78.11 and 12700 appear as
    // entered. The digits come from unrounded values: Kow is 134.896, so fish-water is 0.05 x
    // 134.896 = 6.7448 and shows 6.74, and soil-water is 0.048 x 55.307 = 2.6548 and shows 2.65.
    // The factor 0.048 is the organic carbon fraction 0.02 times 2400 / 1000.
    void liquidType1ShowsItsPropertiesAndDashesForTheFugacityRatio() {
        Type1(state, 5.53f, 12700.0f);
        // Type1 sets inputs only. Henry's constant, Koc and the other derived cells need this step
        // before the view is built.
        Compute();
        frmChemParam screen(state);

        QCOMPARE(Label(&screen, "lblTitle"), QStringLiteral("Chemical Parameters"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Chemical Parameters"));
        QCOMPARE(Label(&screen, "lblChemName"), QStringLiteral("Benzene"));
        QCOMPARE(Label(&screen, "lblChemType"), QStringLiteral("Chemical Type 1"));
        auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Ch&emical Properties"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Par&tition Coefficients"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Degradation"));
        // The view opens on the properties, whichever tab has the longest table.
        QCOMPARE(tabs->currentIndex(), 0);

        // 1780 / 78.11 = 22.79 mol/m³; H = 12700 / 22.79 = 557.3 Pa.m³/mol;
        // Kow = 10^2.13 = 134.9; Koc = 0.41 Kow = 55.31;
        // Kaw = 557.3 / (8.314 x 298.15) = 0.2248; aerosol-air = 6E+06 / 12700 = 472.4.
        CHECK_CELLS(&screen, {
                                 {"grdChemProp", 0, 0, QStringLiteral("Molar Mass")},
                                 {"grdChemProp", 0, 1, QStringLiteral("78.11")},
                                 {"grdChemProp", 0, 2, QStringLiteral("g/mol")},
                                 {"grdChemProp", 0, 3, kBlank},
                                 {"grdChemProp", 0, 4, kBlank},
                                 {"grdChemProp", 1, 0, QStringLiteral("Data Temperature")},
                                 {"grdChemProp", 1, 1, QStringLiteral("25")},
                                 {"grdChemProp", 1, 2, kDeg + QStringLiteral("C")},
                                 {"grdChemProp", 1, 3, QStringLiteral("298.15")},
                                 {"grdChemProp", 1, 4, QStringLiteral("K")},
                                 {"grdChemProp", 2, 0, QStringLiteral("Henry's Law Constant")},
                                 {"grdChemProp", 2, 1, QStringLiteral("557")},
                                 {"grdChemProp", 2, 2, QStringLiteral("Pa.m") + kCu + QStringLiteral("/mol")},
                                 {"grdChemProp", 2, 3, kBlank},
                                 {"grdChemProp", 3, 0, QStringLiteral("Water Solubility")},
                                 {"grdChemProp", 3, 1, QStringLiteral("1780")},
                                 {"grdChemProp", 3, 2, QStringLiteral("g/m") + kCu},
                                 {"grdChemProp", 3, 3, QStringLiteral("22.8")},
                                 {"grdChemProp", 3, 4, QStringLiteral("mol/m") + kCu},
                                 {"grdChemProp", 4, 0, QStringLiteral("Vapour Pressure")},
                                 {"grdChemProp", 4, 1, QStringLiteral("12700")},
                                 {"grdChemProp", 4, 2, QStringLiteral("Pa")},
                                 {"grdChemProp", 5, 0, QStringLiteral("Log Kow")},
                                 {"grdChemProp", 5, 1, QStringLiteral("2.13")},
                                 {"grdChemProp", 5, 2, kBlank},
                                 {"grdChemProp", 6, 0, QStringLiteral("Melting Point")},
                                 {"grdChemProp", 6, 1, QStringLiteral("5.53")},
                                 {"grdChemProp", 6, 2, kDeg + QStringLiteral("C")},
                                 // Liquid at the data temperature: no fugacity ratio to show.
                                 {"grdChemProp", 7, 0, QStringLiteral("Fugacity Ratio")},
                                 {"grdChemProp", 7, 1, QStringLiteral("-")},
                                 {"grdChemProp", 7, 2, kBlank},
                                 {"grdChemProp", 8, 0, QStringLiteral("Sub-cooled Liquid VP")},
                                 {"grdChemProp", 8, 1, QStringLiteral("-")},
                                 {"grdChemProp", 8, 2, kBlank},
                                 {"grdChemProp", 8, 4, kBlank},

                                 {"grdPartCoeff", 0, 0, kBlank},
                                 {"grdPartCoeff", 0, 1, QStringLiteral("Dimensionless")},
                                 {"grdPartCoeff", 0, 2, QStringLiteral("  L/kg")},
                                 {"grdPartCoeff", 1, 0, QStringLiteral("Log Octanol-Water (Log Kow)")},
                                 {"grdPartCoeff", 1, 1, QStringLiteral("2.13")},
                                 {"grdPartCoeff", 1, 2, QStringLiteral("-")},
                                 {"grdPartCoeff", 2, 0, QStringLiteral("Octanol-Water (Kow)")},
                                 {"grdPartCoeff", 2, 1, QStringLiteral("135")},
                                 {"grdPartCoeff", 2, 2, QStringLiteral("-")},
                                 {"grdPartCoeff", 3, 0, QStringLiteral("Organic C-Water")},
                                 {"grdPartCoeff", 3, 1, QStringLiteral("-")},
                                 {"grdPartCoeff", 3, 2, QStringLiteral("55.3")},
                                 {"grdPartCoeff", 4, 0, QStringLiteral("Air-Water (Kaw)")},
                                 {"grdPartCoeff", 4, 1, QStringLiteral("0.225")},
                                 {"grdPartCoeff", 4, 2, QStringLiteral("-")},
                                 // Soil solids 0.048 Koc = 2.655 and 0.02 Koc = 1.106 L/kg.
                                 {"grdPartCoeff", 5, 0, QStringLiteral("Soil-Water")},
                                 {"grdPartCoeff", 5, 1, QStringLiteral("2.65")},
                                 {"grdPartCoeff", 5, 2, QStringLiteral("1.11")},
                                 // Sediment solids 0.096 Koc = 5.310 and 0.04 Koc = 2.212 L/kg.
                                 {"grdPartCoeff", 6, 0, QStringLiteral("Sediment-Water")},
                                 {"grdPartCoeff", 6, 1, QStringLiteral("5.31")},
                                 {"grdPartCoeff", 6, 2, QStringLiteral("2.21")},
                                 // Suspended particles 0.3 Koc = 16.59 and 0.2 Koc = 11.06 L/kg.
                                 {"grdPartCoeff", 7, 0, QStringLiteral("Suspended Particles-Water")},
                                 {"grdPartCoeff", 7, 1, QStringLiteral("16.6")},
                                 {"grdPartCoeff", 7, 2, QStringLiteral("11.1")},
                                 // Fish 0.05 Kow = 6.745, the same in L/kg.
                                 {"grdPartCoeff", 8, 0, QStringLiteral("Fish-Water (Kfw)")},
                                 {"grdPartCoeff", 8, 1, QStringLiteral("6.74")},
                                 {"grdPartCoeff", 8, 2, QStringLiteral("6.74")},
                                 {"grdPartCoeff", 9, 0, QStringLiteral("Aerosol-Air")},
                                 {"grdPartCoeff", 9, 1, QStringLiteral("472")},
                                 {"grdPartCoeff", 9, 2, QStringLiteral("-")},

                                 // 17 h = 0.708 d; 170 h = 7.08 d; 550 h = 22.9 d;
                                 // negligible degradation 1E+11 h = 4.17E+09 d.
                                 {"grdHL", 0, 0, kBlank},
                                 {"grdHL", 0, 1, QStringLiteral("hours")},
                                 {"grdHL", 0, 2, QStringLiteral("days")},
                                 {"grdHL", 1, 0, QStringLiteral("Air")},
                                 {"grdHL", 1, 1, QStringLiteral("17.0")},
                                 {"grdHL", 1, 2, QStringLiteral("0.708")},
                                 {"grdHL", 2, 0, QStringLiteral("Water")},
                                 {"grdHL", 2, 1, QStringLiteral("170")},
                                 {"grdHL", 2, 2, QStringLiteral("7.08")},
                                 {"grdHL", 3, 0, QStringLiteral("Soil")},
                                 {"grdHL", 3, 1, QStringLiteral("550")},
                                 {"grdHL", 3, 2, QStringLiteral("22.9")},
                                 {"grdHL", 4, 0, QStringLiteral("Sediment")},
                                 {"grdHL", 4, 1, QStringLiteral("1.00E+11")},
                                 {"grdHL", 4, 2, QStringLiteral("4.17E+09")},
                             });
        SaveShots(&screen, QStringLiteral("chemparam-type1"));
    }

    // The fugacity ratio shows only for a melting point strictly above the
    // data temperature.
    void fugacityRatioRows_data() {
        // The first two columns are inputs for Type1, the other three the exact texts expected in
        // rows 7 and 8 of the properties grid.
        QTest::addColumn<float>("meltPtC");
        QTest::addColumn<float>("vapPress");
        QTest::addColumn<QString>("fugRatio");
        QTest::addColumn<QString>("subcooledVP");
        QTest::addColumn<QString>("unit");
        // exp(6.79 x (1 - 373.15 / 298.15)) = 0.1812; 1 Pa / 0.1812 = 5.519 Pa.
        QTest::newRow("solid at 100 C") << 100.0f << 1.0f << QStringLiteral("0.181") << QStringLiteral("5.52")
                                        << QStringLiteral("Pa");
        // The edge of the rule: 25 is not above 25, so it counts as liquid. The formula itself
        // would give exp(0) = 1 here, so a dash shows that the comparison decides and not the
        // ratio's value.
        QTest::newRow("melting at the data temperature")
            << 25.0f << 1.0f << QStringLiteral("-") << QStringLiteral("-") << kBlank;
    }
    void fugacityRatioRows() {
        QFETCH(float, meltPtC);
        QFETCH(float, vapPress);
        QFETCH(QString, fugRatio);
        QFETCH(QString, subcooledVP);
        QFETCH(QString, unit);
        // Only the melting point and the vapour pressure vary between rows. Init has already given
        // this row a fresh state.
        Type1(state, meltPtC, vapPress);
        Compute();
        frmChemParam screen(state);
        // The unit belongs to the value: with a dash in the sub-cooled cell the unit cell must be
        // blank, not Pa.
        CHECK_CELLS(&screen, {
                                 {"grdChemProp", 7, 1, fugRatio},
                                 {"grdChemProp", 8, 1, subcooledVP},
                                 {"grdChemProp", 8, 2, unit},
                             });
    }

    // Covers the conversion from L/kg and the absence of the type 1 rows. Soil at 10 L/kg becomes
    // 10 x 2.4 = 24.0, sediment 20 x 2.4 = 48.0, suspended particles 50 x 1.5 = 75.0, and fish
    // stays at 3.00 because its factor is 1.
    void type2ShowsWaterBasedCoefficientsOnly() {
        Type2(state);
        // A stale type 1 value must not leak into the view.
        state.model.Chemical.LogKow = 4.0f;
        // Comes after the stale Log Kow is set, so both the calculation and the view are given the
        // chance to pick it up.
        Compute();
        frmChemParam screen(state);
        QCOMPARE(Label(&screen, "lblChemType"), QStringLiteral("Chemical Type 2"));
        // L/kg to dimensionless: x 2400 / 1000 for soil and sediment solids,
        // x 1500 / 1000 for suspended particles, x 1000 / 1000 for fish.
        CHECK_CELLS(&screen, {
                                 {"grdChemProp", 0, 1, QStringLiteral("78.11")},
                                 {"grdChemProp", 1, 3, QStringLiteral("298.15")},
                                 {"grdPartCoeff", 0, 1, QStringLiteral("Dimensionless")},
                                 {"grdPartCoeff", 1, 0, QStringLiteral("Air-Water")},
                                 {"grdPartCoeff", 1, 1, QStringLiteral("1.00E-05")},
                                 {"grdPartCoeff", 1, 2, QStringLiteral("-")},
                                 {"grdPartCoeff", 2, 0, QStringLiteral("Soil-Water")},
                                 {"grdPartCoeff", 2, 1, QStringLiteral("24.0")},
                                 {"grdPartCoeff", 2, 2, QStringLiteral("10.0")},
                                 {"grdPartCoeff", 3, 0, QStringLiteral("Sediment-Water")},
                                 {"grdPartCoeff", 3, 1, QStringLiteral("48.0")},
                                 {"grdPartCoeff", 3, 2, QStringLiteral("20.0")},
                                 {"grdPartCoeff", 4, 0, QStringLiteral("Susp. Particles-Water")},
                                 {"grdPartCoeff", 4, 1, QStringLiteral("75.0")},
                                 {"grdPartCoeff", 4, 2, QStringLiteral("50.0")},
                                 {"grdPartCoeff", 5, 0, QStringLiteral("Fish-Water")},
                                 {"grdPartCoeff", 5, 1, QStringLiteral("3.00")},
                                 {"grdPartCoeff", 5, 2, QStringLiteral("3.00")},
                                 {"grdPartCoeff", 6, 0, QStringLiteral("Aerosol-Water")},
                                 {"grdPartCoeff", 6, 1, QStringLiteral("2000")},
                                 {"grdPartCoeff", 6, 2, QStringLiteral("-")},
                                 {"grdHL", 4, 1, QStringLiteral("1.00E+11")},
                                 {"grdHL", 4, 2, QStringLiteral("4.17E+09")},
                             });
        // The heading and six coefficients take rows 0 to 6. The grid keeps its ten rows for each
        // type, so the last three must be blanked.
        ExpectBlankRows(&screen, "grdPartCoeff", 7, 9);
        // A type 2 chemical has only its molar mass and data temperature here; the solubility,
        // vapour pressure and later rows stay empty, labels included.
        ExpectBlankRows(&screen, "grdChemProp", 2, 8);
    }

    // The inputs are shown as they are, without conversion. The values also cover both number
    // forms: 1E+04 is written 10000, while 1E+05 changes to 1.00E+05.
    void type3HasNoLitrePerKiloForms() {
        Type3(state);
        Compute();
        frmChemParam screen(state);
        QCOMPARE(Label(&screen, "lblChemName"), QStringLiteral("Insoluble polymer"));
        QCOMPARE(Label(&screen, "lblChemType"), QStringLiteral("Chemical Type 3"));
        CHECK_CELLS(&screen, {
                                 {"grdPartCoeff", 0, 2, QStringLiteral("  L/kg")},
                                 {"grdPartCoeff", 1, 0, QStringLiteral("Water-Air")},
                                 {"grdPartCoeff", 1, 1, QStringLiteral("5000")},
                                 {"grdPartCoeff", 2, 0, QStringLiteral("Soil-Air")},
                                 {"grdPartCoeff", 2, 1, QStringLiteral("1.00E+05")},
                                 {"grdPartCoeff", 3, 0, QStringLiteral("Sediment-Air")},
                                 {"grdPartCoeff", 3, 1, QStringLiteral("2.00E+05")},
                                 {"grdPartCoeff", 4, 0, QStringLiteral("Susp. Particles-Air")},
                                 {"grdPartCoeff", 4, 1, QStringLiteral("3.00E+05")},
                                 {"grdPartCoeff", 5, 0, QStringLiteral("Fish-Air")},
                                 {"grdPartCoeff", 5, 1, QStringLiteral("10000")},
                                 {"grdPartCoeff", 6, 0, QStringLiteral("Aerosol-Air")},
                                 {"grdPartCoeff", 6, 1, QStringLiteral("1.00E+07")},
                             });
        // A coefficient without an L/kg form shows a dash, which sets it apart from the unused
        // rows below that hold only a space.
        for (int r = 1; r <= 6; ++r) QCOMPARE(Cell(&screen, "grdPartCoeff", r, 2), QStringLiteral("-"));
        ExpectBlankRows(&screen, "grdPartCoeff", 7, 9);
        ExpectBlankRows(&screen, "grdChemProp", 2, 8);
        SaveShots(&screen, QStringLiteral("chemparam-type3"));
    }

    // Type 4 has no table of its own. The type 2 inputs and an air-water value of 0.5 are filled
    // in on purpose, so that empty rows prove the view goes by the type and not by which values
    // happen to be set.
    void unknownTypeFillsOnlyTheHeadingOfThePartitionGrid() {
        Type2(state);
        state.model.Chemical.ChemType = 4;
        state.model.Chemical.K_Air_Water = 0.5f;
        // Built without Compute(), unlike in the other tests: the view has to cope with a type it
        // does not know straight from the state.
        frmChemParam screen(state);
        QCOMPARE(Label(&screen, "lblChemType"), QStringLiteral("Chemical Type 4"));
        QCOMPARE(Cell(&screen, "grdPartCoeff", 0, 1), QStringLiteral("Dimensionless"));
        // Looser than ExpectBlankRows: trimmed, both an empty text and a space pass.
        for (int r = 1; r <= 9; ++r)
            for (int c = 0; c < 3; ++c) QVERIFY(Cell(&screen, "grdPartCoeff", r, c).trimmed().isEmpty());
    }

    void gridsAreReadOnlyOnTheScreenBackgroundWithTheirAlignments() {
        Type1(state, 5.53f, 12700.0f);
        Compute();
        frmChemParam screen(state);
        for (const char* name : {"grdChemProp", "grdPartCoeff", "grdHL"}) {
            auto* g = screen.findChild<QTableWidget*>(QString::fromLatin1(name));
            QVERIFY(g);
            QVERIFY(g->horizontalHeader()->isHidden());
            QVERIFY(g->verticalHeader()->isHidden());
            QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
            // The cells' background must match the window's, so that the grids look like part of
            // the screen and not like entry fields.
            QCOMPARE(g->palette().color(QPalette::Base), screen.palette().color(QPalette::Window));
        }
        auto* chem = screen.findChild<QTableWidget*>(QStringLiteral("grdChemProp"));
        QCOMPARE(chem->rowCount(), 9);
        QCOMPARE(chem->columnCount(), 5);
        // By column: the label, the value, its unit, the value in a second unit, and that unit.
        // Numbers go to the right, texts to the left.
        const int expected[5] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft};
        for (int c = 0; c < 5; ++c) {
            // Row 3, water solubility, has text in each of the five columns for this chemical. The
            // alignment is one set of flags holding both directions, so each is masked out before
            // it is compared.
            const int a = chem->item(3, c)->textAlignment();
            QCOMPARE(a & Qt::AlignHorizontal_Mask, expected[c]);
            QCOMPARE(a & Qt::AlignVertical_Mask, int(Qt::AlignVCenter));
        }
        auto* coeff = screen.findChild<QTableWidget*>(QStringLiteral("grdPartCoeff"));
        QCOMPARE(coeff->rowCount(), 10);
        QCOMPARE(coeff->columnCount(), 3);
        // Row 5 is soil-water and column 2 its L/kg figure.
        QCOMPARE(coeff->item(5, 2)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        auto* hl = screen.findChild<QTableWidget*>(QStringLiteral("grdHL"));
        QCOMPARE(hl->rowCount(), 5);
        QCOMPARE(hl->item(2, 1)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        // Every text shows in full: no column is narrower than its widest cell.
        for (QTableWidget* g : {chem, coeff, hl})
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    QVERIFY(g->fontMetrics().horizontalAdvance(g->item(r, c)->text()) < g->columnWidth(c));
    }

    // The window keeps its size whatever the name's length: a long name is
    // cut short in the band and whole in its tooltip and text.
    void longNameIsElidedAndTheWindowKeepsItsSize() {
        Type1(state, 5.53f, 12700.0f);
        Compute();
        // The size to keep is taken from a view with the short name, shown first because a
        // window's final size is settled only when it is shown.
        frmChemParam shortName(state);
        shortName.show();
        const QSize expected = shortName.size();

        // 300 letters are far wider than the window, so the label has to cut them short.
        const QString longName = QString(300, QLatin1Char('x'));
        state.model.Chemical.ChemName = longName.toStdString();
        frmChemParam screen(state);
        screen.show();
        QCOMPARE(screen.size(), expected);
        auto* name = screen.findChild<QLabel*>(QStringLiteral("lblChemName"));
        QVERIFY(name);
        // The label's text stays whole although less is painted; code that reads the name from the
        // label must not get the shortened form.
        QCOMPARE(name->text(), longName);
        QCOMPARE(name->toolTip(), longName);
        // Proves that the name really is too long for its label, without which the size check
        // above would say little.
        QVERIFY(name->width() < name->fontMetrics().horizontalAdvance(longName));
        // The label must also end inside the window, not run on past its right edge.
        QVERIFY(name->geometry().right() < screen.width());
        // This picture is asked for with QUARN_SCREENSHOTS; SaveShots reads QUARN_SHOT_DIR.
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty()) screen.grab().save(shots + QStringLiteral("/shot-chemparam-long-name.png"));
    }

    void okAcceptsAndEscapeDoesNot() {
        Type1(state, 5.53f, 12700.0f);
        Compute();
        frmChemParam screen(state);
        auto* ok = screen.findChild<QPushButton*>(QStringLiteral("cmdCP_OK"));
        // Being the default button is what lets Return, sent to the window below, press OK.
        QVERIFY(ok && ok->isDefault());
        QCOMPARE(ok->text(), QStringLiteral("O&K"));
        QCOMPARE(screen.findChild<QPushButton*>(QStringLiteral("cmdCP_Help"))->text(), QStringLiteral("&Help"));
        screen.show();
        screen.activateWindow();
        // Key handling depends on the window being active, so the test waits for that before
        // sending any.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::keyClick(&screen, Qt::Key_Escape);
        // A plain QDialog closes on Escape; this view must stay open.
        QVERIFY(screen.isVisible());
        QTest::keyClick(&screen, Qt::Key_Return);
        QVERIFY(!screen.isVisible());
        // Hiding alone does not show how the window closed. Accepted means that it went through
        // OK.
        QCOMPARE(screen.result(), int(QDialog::Accepted));

        // The first view is closed by now, so the access key is tried on a new one.
        frmChemParam again(state);
        again.show();
        again.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        // The K comes from the button's text O&K, so a change to that text moves the key.
        QTest::keyClick(&again, Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!again.isVisible());  // the access key clicks after a short press animation
        QCOMPARE(again.result(), int(QDialog::Accepted));
    }

    // While the help viewer is open, the view's band turns grey, its focus sits on OK and the
    // session names the topic. These last only as long as the viewer does, so they are noted from
    // inside its event loop and compared after it has closed.
    void helpOpensTheLargeViewerAndGivesTheBandBack() {
        Type1(state, 5.53f, 12700.0f);
        Compute();
        frmChemParam screen(state);
        screen.show();
        auto* band = screen.findChild<TitleBand*>(QStringLiteral("lblTitle"));
        QVERIFY(band);
        QString viewer;
        QString topicWhileOpen;
        QColor bandWhileOpen;
        QWidget* focusWhileOpen = nullptr;
        // Has to be queued before the click: the click does not return while the viewer is open,
        // and the viewer's own event loop is what runs this timer.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal window the notes keep their initial values, and the check of the
            // viewer's name fails.
            if (!modal) return;
            viewer = modal->objectName();
            topicWhileOpen = state.Session.HelpTopic;
            bandWhileOpen = band->colour();
            focusWhileOpen = screen.focusWidget();
            // Tries both names for a closing button and clicks the first one found.
            for (const char* name : {"cmdClose", "Command1"})
                if (auto* b = modal->findChild<QPushButton*>(QString::fromLatin1(name))) {
                    // Closes the viewer, which lets the click on Help below return so that the
                    // test can go on.
                    b->click();
                    return;
                }
        });
        screen.findChild<QPushButton*>(QStringLiteral("cmdCP_Help"))->click();
        QCOMPARE(viewer, QStringLiteral("frmHelp3"));
        QCOMPARE(topicWhileOpen, QStringLiteral("CHEMPARA"));
        QCOMPARE(bandWhileOpen, TitleBand::GreyColour());
        QCOMPARE(focusWhileOpen, screen.findChild<QPushButton*>(QStringLiteral("cmdCP_OK")));
        // The grey is only for the time the viewer is open; afterwards the band has its active
        // colour again.
        QCOMPARE(band->colour(), TitleBand::ActiveColour());
        QVERIFY(screen.isVisible());
    }

private:
    // Sets the environment up and computes with the default emissions, as the
    // main window does before the view can be opened.
    void Compute() {
        Model& model = state.model;
        // The hand-worked cells rest on this environment's densities and organic carbon fractions,
        // so a change to it changes the expected texts. It has to be set before ComputeModel, as
        // does the chemical, which the caller fills in first.
        QVERIFY(SetStandardEnvironment(model).ok);
        model.Emissions.AmountL1Kg = 100000;
        model.Emissions.RateL2KgH = 1000;
        model.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
        const ComputeOutcome outcome = ComputeModel(model);
        // On failure the test log shows the fault in words, which tells a bad input from a wrong
        // cell.
        QVERIFY2(outcome.ok, DescribeFault(outcome.fault).c_str());
    }

    // Checks rows first to last, both included, over each column the grid has, and wants exactly
    // one space per cell. A failure names the place and the text found, for example
    // grdPartCoeff(7,1) = '24.0'.
    static void ExpectBlankRows(QWidget* screen, const char* grid, int first, int last) {
        auto* g = screen->findChild<QTableWidget*>(QString::fromLatin1(grid));
        QVERIFY(g);
        for (int r = first; r <= last; ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                QVERIFY2(Cell(screen, grid, r, c) == kBlank, qPrintable(QStringLiteral("%1(%2,%3) = '%4'")
                                                                            .arg(QString::fromLatin1(grid))
                                                                            .arg(r)
                                                                            .arg(c)
                                                                            .arg(Cell(screen, grid, r, c))));
    }

    // One directory serves the whole run and is deleted with the test object. Unlike state, it is
    // not renewed by init, so files written there by one test are still present in the next.
    QTemporaryDir dir;
    AppState state;
};

QTEST_MAIN(ChemParamTest)
#include "chemparam.moc"
