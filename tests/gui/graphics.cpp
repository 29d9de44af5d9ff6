// The flow diagram and the charts: the diagram's labels per level against
// stored results written here by hand, the chart values, labels, titles and
// legends per level, result and style, the option groups, a missing drawing,
// the printable windows, and the pictures that Copy and Save make.
//
// The results are not computed: each record field is given a value whose
// display text is worked out by hand (12345.4 -> "12345", 0.004 -> "4.00E-03"),
// so a label that reads a wrong field or formats it wrongly shows.
#include <QAccessible>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLogValueAxis>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <memory>

#include "core/engine/Engine.h"
#include "gui/graphics/CompartmentChart.h"
#include "gui/graphics/DiagramSheet.h"
#include "gui/graphics/PictureMenu.h"
#include "gui/graphics/frmCharts.h"
#include "gui/graphics/frmChartsPrint.h"
#include "gui/graphics/frmDiagram.h"
#include "gui/graphics/frmDiagramPrint.h"
#include "gui/main/frmMain.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"
#include "tests/gui/ViewGrids.h"

using namespace quarn;
using namespace quarn::test;

namespace {

using Values = std::array<float, 4>;

// Character 179 is the superscript three, built from its code so the expected units (ng/m and g/m
// with the small 3) do not depend on how this source file is encoded.
const QString kCu = QString(QChar(179));

// Stored results with hand-worked display texts (see the expectations below).
void FillResults(Model& m) {
    // The two names meet in the title label, which the tests expect as "Benzene  in  QUARN
    // Standard" with two spaces on each side of "in".
    m.Environment.EnvName = "QUARN Standard";
    m.Chemical.ChemName = "Benzene";
    m.Emissions.AmountL1Kg = 100000;
    m.Emissions.RateL2KgH = 1000;
    // One value for each way an emission can read: 1000 stays whole, 250.7 rounds to "251", 0.05
    // is padded to "0.0500" and zero is a bare "0". Only Level III shows these four.
    m.Emissions.RateL3KgH = {1000, 250.7f, 0.05f, 0};
    m.Emissions.TotalL3KgH = 1250.55f;

    LevelIResult& r1 = m.LevelIResult;
    r1.Fugacity = 3.5e-7f;
    // The first four values are air, water, soil and sediment. The last two, here 11 and 22,
    // belong to suspended particles and fish. No expected text or chart holds them, so a view that
    // runs past the fourth value or starts at the wrong one fails.
    r1.AmountKg = {12345.4f, 67.89f, 150000, 0.5f, 11, 22};
    r1.Percent = {12.3456f, 0.0678f, 87.5f, 0.004f, 0.01f, 0.02f};
    // The diagram shows ConcDisplay and the charts show ConcG. The two hold unrelated numbers on
    // purpose (air has 0.25 here and 1e-6 there), so a view that reads the other field cannot pass
    // by luck.
    r1.ConcDisplay = {0.25f, 5, 2500, 0};
    r1.ConcG = {1e-6f, 2e-3f, 0.5f, 7, 99, 98};

    LevelIIResult& r2 = m.LevelIIResult;
    r2.Fugacity = 2e-5f;
    r2.AmountKg = {500, 25, 0.02f, 7.5f, 3, 4};
    r2.Percent = {45, 2.25f, 0.0018f, 0.675f, 30, 20};
    r2.ConcDisplay = {1e6f, 42, 0.125f, 9.99f};
    r2.ConcG = {3e-5f, 0.1f, 0.2f, 0.3f, 77, 66};
    // The three residence times are all different, because the expected text lists them one under
    // another and a swap must show: 123.4 reads "123", 456.7 reads "457" and 1000 stays "1000".
    r2.ResTimeOverallH = 123.4f;
    r2.ResTimeReactH = 456.7f;
    r2.ResTimeAdvH = 1000;
    r2.TotalAmountKg = 123400;
    // The zero for soil is never expected on the diagram, which has no label for soil advection.
    // The sediment's 0.001 reads "1.00E-03".
    r2.AdvRateKg = {10.5f, 2, 0, 0.001f};
    r2.ReactRateKg = {900, 80.26f, 5.5f, 0.3f};

    LevelIIIResult& r3 = m.LevelIIIResult;
    r3.AmountKg = {3000, 40000, 500000, 6};
    r3.Percent = {0.55f, 7.3f, 92.1f, 0.0011f};
    r3.Fugacity = {1e-6f, 2e-6f, 0, 4.5e-9f};
    r3.ConcDisplay = {15, 250, 0.08f, 3.3f};
    r3.ConcG = {1.5e-8f, 2.5e-4f, 8e-5f, 3.3e-6f};
    r3.ResTimeOverallH = 48;
    r3.ResTimeReactH = 60;
    r3.ResTimeAdvH = 240;
    r3.TotalAmountKg = 543006;
    r3.AdvRateKg = {20, 30, 0, 0.4f};
    r3.ReactRateKg = {40, 50, 60, 0.7f};
    // The first index is the compartment the flow leaves, the second the one it enters. The values
    // in the two directions of a pair differ (air to water 12.5, water to air 3), so swapped
    // indices show up as a wrong label.
    r3.TransRateKg[Air][Water] = 12.5f;
    r3.TransRateKg[Air][Soil] = 0.75f;
    r3.TransRateKg[Water][Air] = 3;
    r3.TransRateKg[Water][Sediment] = 45;
    r3.TransRateKg[Soil][Air] = 0;
    r3.TransRateKg[Soil][Water] = 2e-4f;
    r3.TransRateKg[Sediment][Water] = 150;
    // Pairs the diagram has no arrow for.
    r3.TransRateKg[Water][Soil] = 999;
    r3.TransRateKg[Sediment][Air] = 888;
}

// The diagram's labels that show per level.
struct DiagramTexts {
    // Indexed like the records: air, water, soil, sediment. The same index ends the label's name,
    // so medium[2] is compared with lblMedium_2.
    QString medium[4];
    QString totals;
    // Set for Level III only. At the other levels the entries stay empty, which demands that the
    // labels are blank and not merely left unchecked.
    QString emis[4];
    QString trans[7];
    QString losses[7];  // Label10, 11, 12, 13, 14, 16, 17
};

// The order matches DiagramTexts::losses index for index: air advection, air reaction, water
// advection, water reaction, soil reaction, sediment advection, sediment reaction. Soil has one
// entry and the other compartments two, so the labels cannot be worked out from the compartment
// number.
const char* const kLossLabels[7] = {"Label10", "Label11", "Label12", "Label13", "Label14", "Label16", "Label17"};

// Takes the level counted from 0, as the option buttons are, so 0 is Level I, and anything but 0
// and 1 gives Level III. Texts a level does not set stay null strings, which compare equal to an
// empty label. That is how rates left over from a fuller level are caught.
DiagramTexts Expected(int level) {
    const QString ngm3 = QStringLiteral(" ng/m") + kCu;
    DiagramTexts t;
    switch (level) {
        case 0:
            // Amount, percent and ConcDisplay of air: 12345.4 drops its decimals, 12.3456 keeps
            // three figures and becomes 12.3, and 0.25 is padded to 0.250. The water, soil and
            // sediment lines take the same three fields with their own units.
            t.medium[0] = QStringLiteral("12345 kg (12.3 %)\n\nConc = 0.250") + ngm3;
            t.medium[1] = QStringLiteral("67.9 kg (0.0678 %)\n\nConc = 5.00 ng/L");
            t.medium[2] = QStringLiteral("1.50E+05 kg (87.5 %)\n\nConc = 2500 ng/g solids");
            t.medium[3] = QStringLiteral("0.500 kg (4.00E-03 %)\n\nConc = 0 ng/g solids");
            // The Level I total mass carries no unit.
            t.totals = QStringLiteral("Total Mass = 1.00E+05\n\nFugacity = 3.50E-07 Pa");
            break;
        case 1:
            // 1e6 goes over to the E notation here, while 2500 and 40000 elsewhere stay written
            // out. The set thus covers both sides of the change at the large end, as 0.0200 and
            // 1.80E-03 do at the small end.
            t.medium[0] = QStringLiteral("500 kg (45.0 %)\n\nConc = 1.00E+06") + ngm3;
            t.medium[1] = QStringLiteral("25.0 kg (2.25 %)\n\nConc = 42.0 ng/L");
            t.medium[2] = QStringLiteral("0.0200 kg (1.80E-03 %)\n\nConc = 0.125 ng/g solids");
            t.medium[3] = QStringLiteral("7.50 kg (0.675 %)\n\nConc = 9.99 ng/g solids");
            t.totals = QStringLiteral(
                "Fugacity = 2.00E-05 Pa\nResidence Times\n   Total = 123 h\n   Reaction = 457 h\n"
                "   Advection = 1000 h\nTotal Emission = 1000 kg\nTotal Mass = 1.23E+05 kg\n\n"
                "All loss rates have units of kg/h.");
            // Advection and reaction alternate by compartment, so the list is picked from
            // AdvRateKg and ReactRateKg in turn: 10.5 and 900 for air, 2 and 80.26 for water, then
            // 5.5 alone for soil, then 0.001 and 0.3 for sediment.
            for (int i = 0; i < 7; ++i)
                t.losses[i] = QStringList{"10.5", "900", "2.00", "80.3", "5.50", "1.00E-03", "0.300"}.at(i);
            break;
        default:
            // Level III puts the compartment's own fugacity on a line between amount and
            // concentration, and its lines follow each other without the blank line of the other
            // two levels.
            t.medium[0] = QStringLiteral("3000 kg (0.550 %)\nFug. = 1.00E-06 Pa\nConc = 15.0") + ngm3;
            t.medium[1] = QStringLiteral("40000 kg (7.30 %)\nFug. = 2.00E-06 Pa\nConc = 250 ng/L");
            t.medium[2] = QStringLiteral("5.00E+05 kg (92.1 %)\nFug. = 0 Pa\nConc = 0.0800 ng/g solids");
            t.medium[3] = QStringLiteral("6.00 kg (1.10E-03 %)\nFug. = 4.50E-09 Pa\nConc = 3.30 ng/g solids");
            t.totals = QStringLiteral(
                "Residence Times\n      Total = 48.0 h\n      Reaction = 60.0 h\n      Advection = 240 h\n"
                "Total Emissions = 1251 kg/h\nTotal Mass = 5.43E+05 kg\n\n"
                "All emission, transfer, and loss\n rates have units of kg/h.");
            for (int i = 0; i < 4; ++i) t.emis[i] = QStringList{"1000", "251", "0.0500", "0"}.at(i);
            // Air to water, air to soil, water to air, water to sediment,
            // soil to air, soil to water, sediment to water.
            for (int i = 0; i < 7; ++i)
                t.trans[i] = QStringList{"12.5", "0.750", "3.00", "45.0", "0", "2.00E-04", "150"}.at(i);
            for (int i = 0; i < 7; ++i)
                t.losses[i] = QStringList{"20.0", "40.0", "30.0", "50.0", "60.0", "0.400", "0.700"}.at(i);
            break;
    }
    return t;
}

// Every label of the fill operation reads as expected for the level.
bool DiagramShows(QWidget* screen, int level, QString& why) {
    const DiagramTexts t = Expected(level);
    // Keeps the first difference only, so the message names the label that went wrong first. The
    // caller must pass an empty why: text already in it would hide new differences and make the
    // result false.
    const auto check = [&](const QString& name, const QString& want) {
        const QString got = Label(screen, name.toLatin1().constData());
        if (got != want && why.isEmpty()) why = QStringLiteral("%1 = '%2', expected '%3'").arg(name, got, want);
    };
    // All 23 labels are compared at every level, those that should be blank included: four
    // compartments, the totals, four emissions, seven transfers and seven losses.
    for (int c = 0; c < 4; ++c) check(QStringLiteral("lblMedium_%1").arg(c), t.medium[c]);
    check(QStringLiteral("Label8"), t.totals);
    for (int c = 0; c < 4; ++c) check(QStringLiteral("lblEmis_%1").arg(c), t.emis[c]);
    for (int i = 0; i < 7; ++i) check(QStringLiteral("lblTransRateK_%1").arg(i), t.trans[i]);
    for (int i = 0; i < 7; ++i) check(QString::fromLatin1(kLossLabels[i]), t.losses[i]);
    return why.isEmpty();
}

// The name is the button's object name, a group name and an index counted from 0, such as
// OptLevel_2 for Level III. findChild gives null for a name that does not exist, and the callers
// use the result directly, so the names must follow the forms.
QRadioButton* Option(QWidget* screen, const QString& name) { return screen->findChild<QRadioButton*>(name); }

// The values, categories or slice labels, title and legend of one chart.
struct ChartSeen {
    QList<double> values;
    // Both limits stay 0 for a pie and for a log axis, because QLogValueAxis is not a QValueAxis
    // and the cast in Read passes it over.
    double axisMin = 0;  // the bar chart's value axis
    double axisMax = 0;
    QStringList labels;
    QString title;
    bool legend = false;
    bool visible = false;
};

// Turns a bar or a pie chart into the same plain record, so one set of expectations serves both
// styles. Title, legend and visibility are read before the series, so they are also there for a
// chart that was never filled.
ChartSeen Read(CompartmentChart* view) {
    ChartSeen seen;
    QChart* chart = view->chart();
    seen.title = chart->title();
    seen.legend = chart->legend()->isVisible();
    seen.visible = view->isVisibleTo(view->parentWidget());
    const QList<QAbstractSeries*> series = chart->series();
    // A filled chart has exactly one series. If a second fill added its series without removing
    // the first, the values and labels would come back empty and the comparison in the test would
    // fail.
    if (series.size() != 1) return seen;
    if (auto* bars = qobject_cast<QBarSeries*>(series.first())) {
        // The compartments are the four bars of a single bar set, not four sets of one bar. With
        // another layout the values stay empty.
        if (bars->count() == 1)
            for (int i = 0; i < bars->barSets().first()->count(); ++i) seen.values << bars->barSets().first()->at(i);
        for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
            if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) seen.labels = categories->categories();
        for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
            if (auto* scale = qobject_cast<QValueAxis*>(axis)) {
                seen.axisMin = scale->min();
                seen.axisMax = scale->max();
            }
    } else if (auto* pie = qobject_cast<QPieSeries*>(series.first())) {
        // The single row carries no caption.
        if (!pie->name().isEmpty()) seen.title += QStringLiteral(" <pie named '%1'>").arg(pie->name());
        for (QPieSlice* slice : pie->slices()) {
            seen.values << slice->value();
            seen.labels << slice->label();
        }
    }
    return seen;
}

// The values are widened from float to double as they are, so the charts must hold the stored
// float exactly. 0.1f becomes 0.10000000149..., and a double written as 0.1 would not be equal to
// it.
QList<double> AsList(const Values& v) { return {double(v[0]), double(v[1]), double(v[2]), double(v[3])}; }

// The popup menu open on the window, if any.
QMenu* OpenMenu(QWidget* window) {
    // Only direct children are searched, because the menu is expected to belong to the window
    // itself. A menu owned by the picture inside it is not found.
    for (QMenu* menu : window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (menu->isVisible()) return menu;
    return nullptr;
}

// Returned as the base type so that callers can tell the linear axis from the log one by a cast.
// It is null when the chart has no vertical axis, and the cast of null is null too, so the check
// then fails cleanly.
QAbstractAxis* ValueAxis(CompartmentChart* chart) { return chart->chart()->axes(Qt::Vertical).value(0); }

// Screenshots where the caller asks for them (QUARN_SHOT_DIR).
QString ShotDir() { return QString::fromLocal8Bit(qgetenv("QUARN_SHOT_DIR")); }

}  // namespace

// Every test builds its own windows on the one shared state and lets them go at its end. The
// windows read that state while they live, so a test can change a record and see the change after
// the next switch, and what it changes is undone by init() before the next test.
class GraphicsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. The stored results go in last, because a fresh
    // AppState replaces the whole model and would wipe them.
    void init() {
        state = AppState{};
        InitSession(state, QCoreApplication::applicationDirPath());
        FillResults(state.model);
    }
    // Runs after a failed test as well. The handler set in the failed-write test refers to a list
    // local to that test, so it must not stay in place once the test has returned.
    void cleanup() { SetMessageHandler({}); }

    // ---- flow diagram ------------------------------------------------------

    void diagramOpensOnLevelIAndSwitchesLevels() {
        frmDiagram screen(state);
        QCOMPARE(Label(&screen, "Label19_0"), QStringLiteral("QUARN"));
        QCOMPARE(Label(&screen, "Label19_1"), QStringLiteral("Version 2.02"));
        QCOMPARE(Label(&screen, "Label1"), QStringLiteral("Benzene  in  QUARN Standard"));
        // The window was never shown. Checked states, label texts and click() work on a hidden
        // window, so most tests here do without showing one.
        QVERIFY(Option(&screen, "OptLevel_0")->isChecked());
        QVERIFY(!Option(&screen, "OptLevel_1")->isChecked());
        QVERIFY(screen.sheet()->hasPicture());
        QString why;
        QVERIFY2(DiagramShows(&screen, 0, why), qPrintable(why));

        // Level III fills every label; back to Level I empties the rates
        // again; Level II fills the losses only.
        for (int level : {2, 0, 1, 2}) {
            Option(&screen, QStringLiteral("OptLevel_%1").arg(level))->click();
            QVERIFY2(DiagramShows(&screen, level, why), qPrintable(QStringLiteral("level %1: ").arg(level) + why));
        }
        // The description says the drawing's content in words.
        QCOMPARE(screen.sheet()->accessibleDescription().left(58),
                 QStringLiteral("Flow diagram, Level III: Air 3000 kg (0.550 %), Water 4000"));
    }

    void diagramReadsTheRecordsAtEverySwitch() {
        frmDiagram screen(state);
        Option(&screen, "OptLevel_2")->click();
        // Changes the record behind the open window. The label may not follow at once. Leaving
        // Level III and coming back has to fetch the number again, which fails if the window kept
        // a copy of the results or of its texts.
        state.model.LevelIIIResult.AdvRateKg[Air] = 0.5f;
        Option(&screen, "OptLevel_0")->click();
        Option(&screen, "OptLevel_2")->click();
        QCOMPARE(Label(&screen, "Label10"), QStringLiteral("0.500"));
    }

    void aLongNameIsCutShortAndTheWindowKeepsItsSize() {
        // Measured on a window that is built and dropped within this line, while the name is still
        // the short one. It has to come before the name is changed.
        const QSize usual = frmDiagram(state).size();
        state.model.Chemical.ChemName = std::string(300, 'x');
        frmDiagram screen(state);
        QCOMPARE(screen.size(), usual);
        auto* title = screen.findChild<QLabel*>(QStringLiteral("Label1"));
        // Only the right edge matters here, as a title that grew with its 300 letters would run
        // out of the window on that side.
        QVERIFY(title->geometry().right() < screen.width());
        // The whole name is still what a screen reader reads, and the tooltip.
        QCOMPARE(title->text(), QString(300, QLatin1Char('x')) + QStringLiteral("  in  QUARN Standard"));
        QCOMPARE(title->toolTip(), title->text());
    }

    void labelsStayOnTheWindowAndDoNotCoverEachOther() {
        // The widest number text the formats give ("-1.23E+12") in every
        // field the diagram shows, at every level of both windows.
        Model& m = state.model;
        // The text has nine characters: sign, three figures with a point, and a signed exponent.
        // The minus sign makes it longer than any text of the stored results, even though a real
        // amount would not be negative.
        const float widest = -1.23e12f;
        for (Vec6* v :
             {&m.LevelIResult.AmountKg, &m.LevelIResult.Percent, &m.LevelIIResult.AmountKg, &m.LevelIIResult.Percent})
            v->fill(widest);
        for (Vec4* v : {&m.LevelIResult.ConcDisplay, &m.LevelIIResult.ConcDisplay, &m.LevelIIResult.AdvRateKg,
                        &m.LevelIIResult.ReactRateKg, &m.LevelIIIResult.AmountKg, &m.LevelIIIResult.Percent,
                        &m.LevelIIIResult.Fugacity, &m.LevelIIIResult.ConcDisplay, &m.Emissions.RateL3KgH,
                        &m.LevelIIIResult.AdvRateKg, &m.LevelIIIResult.ReactRateKg})
            v->fill(widest);
        // Fills every pair of the table, those without an arrow included, which does no harm
        // because no label shows them.
        for (auto& row : m.LevelIIIResult.TransRateKg) row.fill(widest);
        for (float* f : {&m.Emissions.AmountL1Kg, &m.LevelIResult.Fugacity, &m.LevelIIResult.Fugacity,
                         &m.LevelIIResult.ResTimeOverallH, &m.LevelIIResult.ResTimeReactH, &m.LevelIIResult.ResTimeAdvH,
                         &m.Emissions.RateL2KgH, &m.LevelIIResult.TotalAmountKg, &m.LevelIIIResult.ResTimeOverallH,
                         &m.LevelIIIResult.ResTimeReactH, &m.LevelIIIResult.ResTimeAdvH, &m.Emissions.TotalL3KgH,
                         &m.LevelIIIResult.TotalAmountKg})
            *f = widest;

        frmDiagram screen(state);
        frmDiagramPrint page(state);
        for (int level = 0; level < 3; ++level) {
            Option(&screen, QStringLiteral("OptLevel_%1").arg(level))->click();
            switch (level) {
                case 0:
                    page.LoadL1();
                    break;
                case 1:
                    page.LoadL2();
                    break;
                default:
                    page.LoadL3();
                    break;
            }
            for (DiagramSheet* sheet : {screen.sheet(), page.sheet()}) {
                const QString where =
                    sheet->parentWidget()->objectName() + QStringLiteral(" level %1: ").arg(level + 1);
                // Labels without text are left out, since a blank one covers nothing. Which labels
                // count therefore changes with the level.
                QList<QLabel*> shown;
                for (QLabel* l : sheet->findChildren<QLabel*>())
                    if (!l->text().isEmpty()) shown << l;
                QList<QRect> boxes;
                for (QLabel* l : shown) {
                    // The label's whole place must lie on the sheet, which is stricter than asking
                    // it of the text alone.
                    QVERIFY2(sheet->rect().contains(l->geometry()), qPrintable(where + l->objectName()));
                    // The text's own box inside the label's place.
                    const QSize text =
                        l->fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), int(l->alignment()), l->text()).size();
                    // The text is set into its label by the label's alignment. Two labels may
                    // overlap with their empty margins, and only their texts may not. A text
                    // larger than its label gives a box that sticks out of it, so that case is
                    // caught too.
                    boxes << QStyle::alignedRect(Qt::LeftToRight, l->alignment(), text, l->geometry());
                }
                // Each pair is taken once, and a label is never compared with itself.
                for (int a = 0; a < shown.size(); ++a)
                    for (int b = a + 1; b < shown.size(); ++b) {
                        // The title is cut short to its place; its text() is the whole name.
                        if (shown[a]->objectName() == QLatin1String("Label1") ||
                            shown[b]->objectName() == QLatin1String("Label1"))
                            continue;
                        QVERIFY2(!boxes[a].intersects(boxes[b]),
                                 qPrintable(where + shown[a]->objectName() + QStringLiteral(" covers ") +
                                            shown[b]->objectName()));
                    }
            }
        }
    }

    void aMissingOrUnreadableDrawingLeavesTheLabelsOnWhite() {
        QTemporaryDir program;
        QDir(program.path()).mkpath(QStringLiteral("Images"));
        // Level I has no file at all, Level II a file that is not a drawing.
        QFile broken(program.path() + QStringLiteral("/Images/L2diag.svg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("this is no drawing");
        broken.close();
        state.ProgramDir = program.path();

        frmDiagram screen(state);
        for (int level : {0, 1}) {
            Option(&screen, QStringLiteral("OptLevel_%1").arg(level))->click();
            QVERIFY(!screen.sheet()->hasPicture());
            QString why;
            QVERIFY2(DiagramShows(&screen, level, why), qPrintable(why));
            // Inside the air box, above its label: white without the drawing.
            const QImage image = screen.sheet()->grab().toImage();
            // grab() paints the sheet although the window is hidden. The same point is read once
            // more further down with the drawing in place, where it must not be white. Without
            // that second look, a point that is white in the drawing as well would prove nothing.
            QCOMPARE(image.pixelColor(DiagramPx(3600), DiagramPx(700)), QColor(Qt::white));
        }

        // With the drawing the same place is coloured.
        state.ProgramDir = QCoreApplication::applicationDirPath();
        frmDiagram drawn(state);
        QVERIFY(drawn.sheet()->hasPicture());
        QVERIFY(drawn.sheet()->grab().toImage().pixelColor(DiagramPx(3600), DiagramPx(700)) != QColor(Qt::white));
    }

    void printableDiagramNamesTheLevelAndFillsLikeTheScreen() {
        frmDiagramPrint page(state);
        QCOMPARE(Label(&page, "Label1"), QStringLiteral("Benzene  in  QUARN Standard"));
        // The page is meant for paper, so it carries none of the screen's option buttons or push
        // buttons. The level is chosen by calling one of the three Load methods instead.
        QVERIFY(!page.findChild<QRadioButton*>());
        QVERIFY(!page.findChild<QPushButton*>());
        const QString names[3] = {QStringLiteral("Level I"), QStringLiteral("Level II"), QStringLiteral("Level III")};
        for (int level : {2, 0, 1}) {
            switch (level) {
                case 0:
                    page.LoadL1();
                    break;
                case 1:
                    page.LoadL2();
                    break;
                default:
                    page.LoadL3();
                    break;
            }
            QCOMPARE(Label(&page, "lblLevel"), names[level]);
            QString why;
            QVERIFY2(DiagramShows(&page, level, why), qPrintable(why));
        }
        // The soil emission sits higher on the page than on the screen.
        frmDiagram screen(state);
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("lblEmis_2"))->y() <
                screen.findChild<QLabel*>(QStringLiteral("lblEmis_2"))->y());
    }

    void diagramHelpOpensTheDiagramTopic() {
        frmDiagram screen(state);
        QString viewer, topic;
        QTimer::singleShot(0, [&] {
            // This runs inside the help window's own event loop. The timer has to be set before
            // the click, because the click does not return until the help window is closed.
            QWidget* modal = QApplication::activeModalWidget();
            // Without a modal window both strings stay empty and the comparisons below fail, so a
            // missing help window shows up as a plain failure and not as a crash.
            if (!modal) return;
            viewer = modal->objectName();
            topic = state.Session.HelpTopic;
            // Ends the help window's event loop. Without it the click below would wait for a user
            // who is not there.
            modal->close();
        });
        screen.findChild<QPushButton*>(QStringLiteral("cmdDiag_Help"))->click();
        QCOMPARE(viewer, QStringLiteral("frmHelp2"));
        QCOMPARE(topic, QStringLiteral("DIAG"));
    }

    // ---- charts ------------------------------------------------------------

    void chartsShowEveryLevelResultAndStyle_data() {
        // Both numbers count from 0 and end the names of the option buttons, so result 2 presses
        // OptResult_2, the amounts.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("result");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("title");
        const QString fug = QStringLiteral("Fugacity (Pa)");
        const QString conc = QStringLiteral("Concentration (g/m") + kCu + QStringLiteral(")");
        const QString amount = QStringLiteral("Amount (kg)");
        const QString percent = QStringLiteral("Amount (%)");
        // Levels I and II chart their one fugacity for every compartment, and
        // leave suspended particles and fish out.
        QTest::newRow("I fugacity") << 0 << 0 << Values{3.5e-7f, 3.5e-7f, 3.5e-7f, 3.5e-7f} << fug;
        // Taken from ConcG, whose title says g/m with the small 3, and not from ConcDisplay, which
        // holds the diagram's ng values. Only the first four of the six stored numbers belong on
        // the chart.
        QTest::newRow("I concentration") << 0 << 1 << Values{1e-6f, 2e-3f, 0.5f, 7} << conc;
        QTest::newRow("I amount") << 0 << 2 << Values{12345.4f, 67.89f, 150000, 0.5f} << amount;
        QTest::newRow("I percent") << 0 << 3 << Values{12.3456f, 0.0678f, 87.5f, 0.004f} << percent;
        QTest::newRow("II fugacity") << 1 << 0 << Values{2e-5f, 2e-5f, 2e-5f, 2e-5f} << fug;
        QTest::newRow("II concentration") << 1 << 1 << Values{3e-5f, 0.1f, 0.2f, 0.3f} << conc;
        QTest::newRow("II amount") << 1 << 2 << Values{500, 25, 0.02f, 7.5f} << amount;
        QTest::newRow("II percent") << 1 << 3 << Values{45, 2.25f, 0.0018f, 0.675f} << percent;
        QTest::newRow("III fugacity") << 2 << 0 << Values{1e-6f, 2e-6f, 0, 4.5e-9f} << fug;
        QTest::newRow("III concentration") << 2 << 1 << Values{1.5e-8f, 2.5e-4f, 8e-5f, 3.3e-6f} << conc;
        QTest::newRow("III amount") << 2 << 2 << Values{3000, 40000, 500000, 6} << amount;
        QTest::newRow("III percent") << 2 << 3 << Values{0.55f, 7.3f, 92.1f, 0.0011f} << percent;
    }
    void chartsShowEveryLevelResultAndStyle() {
        QFETCH(int, level);
        QFETCH(int, result);
        QFETCH(Values, values);
        QFETCH(QString, title);
        frmCharts screen(state);
        const QStringList names = {"Air", "Water", "Soil", "Sediment"};
        // The window opens on bars, so the pie is chosen first. That makes the later choice of
        // bars a real change and not a click on what already shows.
        for (int style : {1, 0}) {
            Option(&screen, QStringLiteral("OptLevel_%1").arg(level))->click();
            Option(&screen, QStringLiteral("OptResult_%1").arg(result))->click();
            Option(&screen, QStringLiteral("OptPlotStyle_%1").arg(style))->click();
            // Only the chosen chart shows.
            for (int l = 0; l < 3; ++l)
                for (int s = 0; s < 2; ++s)
                    QCOMPARE(screen.chart(l, s)->isVisibleTo(&screen), l == level && s == style);
            // Both charts of the level are filled, whichever shows.
            for (int s : {0, 1}) {
                // Read for both styles on each pass, so the hidden chart is checked as well as the
                // visible one.
                const ChartSeen seen = Read(screen.chart(level, s));
                QCOMPARE(seen.values, AsList(values));
                QCOMPARE(seen.labels, names);
                QCOMPARE(seen.title, title);
                QCOMPARE(seen.legend, s == 1);  // bars hidden, pie shown
                QCOMPARE(screen.chart(level, s)->chart()->titleFont().pointSize(), 14);
                // The value axis follows the values of every fill: from zero
                // to at least the highest bar, and not ten times beyond it.
                if (s == 0) {
                    const float top = *std::max_element(values.begin(), values.end());
                    // The upper limit is checked as a range because the axis may round up to a
                    // neat number. For 150000 anything from 150000 to 1500000 passes. A range left
                    // from another result would fail: after the amounts, fugacities of 3.5e-7
                    // would be too low to see.
                    QCOMPARE(seen.axisMin, 0.0);
                    QVERIFY2(seen.axisMax >= top && seen.axisMax <= 10 * top,
                             qPrintable(QStringLiteral("axis to %1 for %2").arg(seen.axisMax).arg(top)));
                }
            }
        }
    }

    void chartsOpenOnLevelIFugacityBarsAndOptionsKeepEachOther() {
        frmCharts screen(state);
        QCOMPARE(Label(&screen, "lblTitle"), QStringLiteral("Charts"));
        QVERIFY(Option(&screen, "OptLevel_0")->isChecked());
        QVERIFY(Option(&screen, "OptResult_0")->isChecked());
        QVERIFY(Option(&screen, "OptPlotStyle_0")->isChecked());
        QVERIFY(screen.chart(0, 0)->isVisibleTo(&screen));
        // Only the Level I charts were drawn at load.
        QVERIFY(Read(screen.chart(1, 0)).title.isEmpty());
        // An empty title is the sign of a chart that was never filled, since each fill on this
        // window sets one.
        QVERIFY(Read(screen.chart(2, 1)).title.isEmpty());

        // A failed comparison leaves only this lambda. The failure is recorded and the test fails,
        // but the clicks after it still run.
        const auto expect = [&](int level, int result, int style) {
            // Walks through the whole group and not just the chosen button, so two buttons checked
            // at once, or a group cleared by a click in another one, is noticed.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(Option(&screen, QStringLiteral("OptLevel_%1").arg(i))->isChecked(), i == level);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(Option(&screen, QStringLiteral("OptResult_%1").arg(i))->isChecked(), i == result);
            for (int i = 0; i < 2; ++i)
                QCOMPARE(Option(&screen, QStringLiteral("OptPlotStyle_%1").arg(i))->isChecked(), i == style);
            QVERIFY(screen.chart(level, style)->isVisibleTo(&screen));
        };
        Option(&screen, "OptPlotStyle_1")->click();  // pie: level and result stay
        expect(0, 0, 1);
        Option(&screen, "OptLevel_2")->click();  // level: result and style stay
        expect(2, 0, 1);
        Option(&screen, "OptResult_2")->click();  // result: level and style stay
        expect(2, 2, 1);
        QCOMPARE(Read(screen.chart(2, 1)).values, AsList(Values{3000, 40000, 500000, 6}));
        QCOMPARE(screen.chart(2, 1)->accessibleDescription(),
                 QStringLiteral("Amount (kg), Level III: Air 3000, Water 40000, Soil 5.00E+05, Sediment 6.00"));
    }

    void chartsHelpGreysTheBandWhileTheTopicShows() {
        frmCharts screen(state);
        // Looked up before the help opens, because the timer's code needs it while the click below
        // is still waiting.
        auto* band = screen.findChild<TitleBand*>(QStringLiteral("lblTitle"));
        QString viewer, topic;
        QColor whileOpen;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            viewer = modal->objectName();
            topic = state.Session.HelpTopic;
            // Must be read while the help window is open. The band takes its active colour again
            // when the help closes, so after the click the grey could no longer be seen.
            whileOpen = band->colour();
            modal->close();
        });
        screen.findChild<QPushButton*>(QStringLiteral("cmd_Help"))->click();
        QCOMPARE(viewer, QStringLiteral("frmHelp2"));
        QCOMPARE(topic, QStringLiteral("CHARTS"));
        QCOMPARE(whileOpen, TitleBand::GreyColour());
        QCOMPARE(band->colour(), TitleBand::ActiveColour());
    }

    void printableChartsFillAllLevelsWithOneResult() {
        frmChartsPrint page(state);
        // One call fills all six charts of the page, three levels in two styles, with the same
        // result.
        page.LoadConc();
        QCOMPARE(Label(&page, "Label1"), QStringLiteral("Concentration (g/m") + kCu + QStringLiteral(")\nLevel I"));
        QCOMPARE(Label(&page, "Label2"), QStringLiteral("Level II"));
        QCOMPARE(Label(&page, "Label3"), QStringLiteral("Level III"));
        const Values conc[3] = {{1e-6f, 2e-3f, 0.5f, 7}, {3e-5f, 0.1f, 0.2f, 0.3f}, {1.5e-8f, 2.5e-4f, 8e-5f, 3.3e-6f}};
        for (int level = 0; level < 3; ++level) {
            for (int style = 0; style < 2; ++style) {
                const ChartSeen seen = Read(page.chart(level, style));
                QCOMPARE(seen.values, AsList(conc[level]));
                // The page uses the short "Sed" where the window writes "Sediment".
                QCOMPARE(seen.labels, (QStringList{"Air", "Water", "Soil", "Sed"}));
                // The page labels name the result: the charts carry no title.
                QVERIFY(seen.title.isEmpty());
                QCOMPARE(page.chart(level, style)->chart()->titleFont().pointSize(), 12);
                QCOMPARE(seen.legend, style == 1);
            }
        }
        // The same page is filled again and again. Each Load must replace the earlier series,
        // since Read returns no values for a chart that holds two of them.
        page.LoadPercent();
        QCOMPARE(Label(&page, "Label1"), QStringLiteral("Amount (%)\nLevel I"));
        QCOMPARE(Read(page.chart(1, 1)).values, AsList(Values{45, 2.25f, 0.0018f, 0.675f}));
        page.LoadFug();
        QCOMPARE(Read(page.chart(2, 0)).values, AsList(Values{1e-6f, 2e-6f, 0, 4.5e-9f}));
        page.LoadAmount();
        QCOMPARE(Label(&page, "Label1"), QStringLiteral("Amount (kg)\nLevel I"));
        QCOMPARE(Read(page.chart(0, 0)).values, AsList(Values{12345.4f, 67.89f, 150000, 0.5f}));
    }

    // ---- pictures ----------------------------------------------------------

    void savedPicturesOpenAgainAtTheirSize() {
        QTemporaryDir dir;
        frmDiagram diagram(state);
        frmCharts charts(state);
        // Shown first so that the layout gives the chart its final size. The expected sizes are
        // taken after the wait, and a size read earlier could differ from that of the picture.
        diagram.show();
        charts.show();
        QVERIFY(QTest::qWaitForWindowExposed(&charts));
        // The diagram at the sheet's size, the chart at the chart's.
        const std::pair<QWidget*, QSize> pictures[2] = {
            {diagram.sheet(), diagram.sheet()->size()},
            {charts.chart(0, 0), charts.chart(0, 0)->chart()->size().toSize()}};
        for (const auto& [picture, size] : pictures) {
            // The extension is in capitals on purpose: the format must be chosen without regard to
            // case. The file takes the picture's object name, which is how the sheet's file comes
            // to be Diagram.SVG below.
            const QString svg = dir.filePath(picture->objectName() + QStringLiteral(".SVG"));
            const QString png = dir.filePath(picture->objectName() + QStringLiteral(".png"));
            QVERIFY(SavePicture(picture, svg));
            QVERIFY(SavePicture(picture, png));
            QSvgRenderer drawing(svg);
            QVERIFY(drawing.isValid());
            // The drawing's own size must equal the size on the screen in pixels, so that it opens
            // as large as the PNG does.
            QCOMPARE(drawing.defaultSize(), size);
            const QImage image(png);
            QCOMPARE(image.size(), size);
        }
        // The diagram's numbers are in the drawing as text.
        QFile svgFile(dir.filePath(QStringLiteral("Diagram.SVG")));
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        QVERIFY(svgFile.readAll().contains("12345 kg (12.3 %)"));
        // Two pictures in two formats make four files, and a fifth would be a leftover from the
        // writing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);  // no temporary files left
    }

    void aPictureThatCannotBeWrittenIsToldAndLeavesNoFile() {
        QTemporaryDir dir;
        frmDiagram diagram(state);
        QStringList told;
        // Stands in for the message box, so no one has to press a button. Title, text and style
        // are joined into one line with bars between them, which lets the checks below look at the
        // start and the end of it.
        SetMessageHandler([&told](const QString& text, const QString& title, int style) {
            told << title + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(style);
            return int(AnswerOk);
        });
        // The folder does not exist, and saving must not create it. The check for an empty
        // directory below counts folders as well as files for this reason.
        const QString missingFolder = dir.filePath(QStringLiteral("no such folder/diagram.png"));
        QVERIFY(!SavePicture(diagram.sheet(), missingFolder));
        QVERIFY(!SavePicture(diagram.sheet(), dir.filePath(QStringLiteral("diagram.jpg"))));
        // One message for each refused save. A second message for the same failure would be as
        // wrong as none.
        QCOMPARE(told.size(), 2);
        QVERIFY(told[0].startsWith(QStringLiteral("Save Picture|The picture could not be saved as\r\n")));
        QVERIFY(told[0].endsWith(QStringLiteral("|48")));
        QVERIFY(told[1].contains(QStringLiteral(".png or .svg")));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

        // A failed write keeps the earlier picture as it was.
        const QString earlier = dir.filePath(QStringLiteral("kept.png"));
        // The first save has to succeed, so that there is a picture to lose.
        QVERIFY(SavePicture(diagram.sheet(), earlier));
        const QByteArray before = [&] {
            QFile f(earlier);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Without the write permission no file can be created or replaced in the folder. The
        // execute permission stays, because without it the files inside could not even be opened.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool refused = !SavePicture(diagram.sheet(), earlier);
        // Given back at once, before any check can leave the test, because the temporary folder
        // could not be cleared away otherwise.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A user whom permissions do not bind, such as root, can still write here. The save then
        // succeeds and there is nothing to compare.
        if (refused) {
            QFile f(earlier);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
    }

    void contextMenuCopiesThePicture() {
        frmDiagram diagram(state);
        QMenu menu;
        FillPictureMenu(&menu, diagram.sheet(), QStringLiteral("Diagram"));
        const QList<QAction*> actions = menu.actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("Copy Picture"));
        QCOMPARE(actions[1]->text(), QStringLiteral("Save Picture") + QChar(0x2026));
        // Cleared first, so that a picture left by an earlier test cannot pass for the one copied
        // here.
        QApplication::clipboard()->clear();
        actions[0]->trigger();
        QCOMPARE(QApplication::clipboard()->image().size(), diagram.sheet()->size());
        // With this policy a right click only sends a signal, which lets the window put up its own
        // menu.
        QCOMPARE(diagram.sheet()->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // A chart's picture is the chart alone on white, at the chart's size,
    // without the window's colour around it.
    void aSavedChartIsTheChartAloneOnWhite() {
        QTemporaryDir dir;
        frmCharts charts(state);
        charts.show();
        QVERIFY(QTest::qWaitForWindowExposed(&charts));
        for (int style : {0, 1}) {
            // The chart must be the visible one and laid out before its size means anything, so
            // the style is chosen and the events are handled before the picture is taken.
            Option(&charts, QStringLiteral("OptPlotStyle_%1").arg(style))->click();
            QApplication::processEvents();
            CompartmentChart* chart = charts.chart(0, style);
            const QString png = dir.filePath(QStringLiteral("chart%1.png").arg(style));
            QVERIFY(SavePicture(chart, png));
            const QImage image(png);
            QCOMPARE(image.size(), chart->chart()->size().toSize());
            // Pixels count from 0, so the last column of a picture 400 wide is 399. Reading at the
            // full width would fall outside the image.
            const int w = image.width() - 1;
            const int h = image.height() - 1;
            // The four corners and the middle of the top edge are where a border or the window's
            // background would show if the picture took in more than the chart.
            for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h), QPoint(w / 2, 0)})
                QVERIFY2(image.pixelColor(corner) == QColor(Qt::white),
                         qPrintable(QStringLiteral("style %1 at %2,%3: %4")
                                        .arg(style)
                                        .arg(corner.x())
                                        .arg(corner.y())
                                        .arg(image.pixelColor(corner).name())));
        }
    }

    // Save Picture's dialog opens in the pictures folder, else the documents
    // folder, else the home folder; never where the program runs from.
    void savePictureStartsInPicturesElseDocumentsElseHome() {
        QTemporaryDir home;
        const QByteArray homeWas = qgetenv("HOME");
        const QByteArray configWas = qgetenv("XDG_CONFIG_HOME");
        // Runs however the test ends, a failed comparison included. It is declared after the
        // temporary folder and so runs before that folder is deleted, and later tests never see a
        // home that is gone.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", homeWas);
            // A null value means the variable was not set at all, which is different from set and
            // empty. It is removed again and not written back as an empty one.
            if (configWas.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", configWas);
        });
        // No user-dirs file: the pictures and documents folders are the usual ones under home.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));

        frmDiagram diagram(state);
        const auto startFolder = [&diagram] {
            QString seen;
            // Set before the menu action is triggered, because the action does not return while
            // its dialog is open. The timer then fires inside the dialog's event loop.
            QTimer::singleShot(0, [&seen] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    // The canonical path resolves links, so a temporary folder that is reached
                    // through one still compares equal to the root below, which is resolved in the
                    // same way.
                    seen = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
                    // Rejecting the dialog closes it without choosing a file, so nothing is saved
                    // and the action can return.
                    dialog->reject();
                }
            });
            QMenu menu;
            FillPictureMenu(&menu, diagram.sheet(), QStringLiteral("Diagram"));
            menu.findChild<QAction*>(QStringLiteral("actSavePicture"))->trigger();
            return seen;
        };
        const QString root = QFileInfo(home.path()).canonicalFilePath();
        QCOMPARE(startFolder(), root);
        // The folders appear one at a time, the less preferred first, so each step has to change
        // the answer. With both made at once, the documents step would never be seen.
        QVERIFY(QDir(root).mkdir(QStringLiteral("Documents")));
        QCOMPARE(startFolder(), root + QStringLiteral("/Documents"));
        QVERIFY(QDir(root).mkdir(QStringLiteral("Pictures")));
        QCOMPARE(startFolder(), root + QStringLiteral("/Pictures"));
    }

    // ---- keyboard and screen reader ----------------------------------------

    // The diagram and each chart take the focus, show it, and open their
    // menu from the keyboard as a popup menu of their window.
    void picturesTakeTheFocusAndOpenTheirMenuFromTheKeyboard_data() {
        // Key and modifiers travel as plain numbers and are turned back into Qt's types where the
        // key is pressed.
        QTest::addColumn<bool>("diagram");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("diagram, Menu key") << true << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("diagram, Shift+F10") << true << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("chart, Menu key") << false << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("chart, Shift+F10") << false << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void picturesTakeTheFocusAndOpenTheirMenuFromTheKeyboard() {
        QFETCH(bool, diagram);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // The window owns the picture, so the plain pointer next to it is good only as long as
        // this one holds the window. The concrete type is needed just long enough to ask for the
        // sheet or the chart.
        std::unique_ptr<QDialog> window;
        QWidget* picture = nullptr;
        if (diagram) {
            auto* d = new frmDiagram(state);
            picture = d->sheet();
            window.reset(d);
        } else {
            auto* c = new frmCharts(state);
            picture = c->chart(0, 0);
            window.reset(c);
        }
        window->show();
        window->activateWindow();
        // The keyboard focus goes to the active window only, so hasFocus() below could be false
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(picture->focusPolicy() & Qt::TabFocus);
        picture->setFocus(Qt::TabFocusReason);
        QVERIFY(picture->hasFocus());

        // The focus shows on the screen, and never in the picture taken.
        const QPoint edge(1, picture->height() / 2);
        const QColor highlight = picture->palette().color(QPalette::Highlight);
        // Tried again until it holds or time runs out, since the repaint with the mark comes some
        // time after the focus has moved.
        QTRY_COMPARE(window->grab().toImage().pixelColor(picture->mapTo(window.get(), edge)), highlight);
        QApplication::clipboard()->clear();
        CopyPicture(picture);
        QVERIFY(QApplication::clipboard()->image().pixelColor(edge) != highlight);

        // The key press must return with the menu still open. A menu that ran its own event loop
        // here would hold the test at this line.
        QTest::keyClick(picture, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QMenu* menu = OpenMenu(window.get());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("PictureMenu"));
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Copy Picture"));
        // Asks for what a screen reader is told about the menu, whose role must be that of a popup
        // menu and not of a menu in a menu bar.
        QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(announced);
        QCOMPARE(announced->role(), QAccessible::PopupMenu);
        // A second press while it shows opens no second menu.
        QTest::keyClick(picture, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        int shown = 0;
        for (QMenu* m : window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) shown += m->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
        menu->close();

        // The mark goes with the focus.
        window->findChild<QPushButton*>()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(window->grab().toImage().pixelColor(picture->mapTo(window.get(), edge)) != highlight);
    }

    // Each of the diagram's 18 rates says which flow it is, with its number.
    void rateLabelsSayWhichFlowTheyAre() {
        const struct {
            const char* label;
            QString level2;  // empty: silent at Level II
            QString level3;
        } rates[18] = {
            {"lblEmis_0", {}, "Emission into air, 1000 kg/h"},
            {"lblEmis_1", {}, "Emission into water, 251 kg/h"},
            {"lblEmis_2", {}, "Emission into soil, 0.0500 kg/h"},
            {"lblEmis_3", {}, "Emission into sediment, 0 kg/h"},
            {"lblTransRateK_0", {}, "Air to water transfer, 12.5 kg/h"},
            {"lblTransRateK_1", {}, "Air to soil transfer, 0.750 kg/h"},
            {"lblTransRateK_2", {}, "Water to air transfer, 3.00 kg/h"},
            {"lblTransRateK_3", {}, "Water to sediment transfer, 45.0 kg/h"},
            {"lblTransRateK_4", {}, "Soil to air transfer, 0 kg/h"},
            {"lblTransRateK_5", {}, "Soil to water transfer, 2.00E-04 kg/h"},
            {"lblTransRateK_6", {}, "Sediment to water transfer, 150 kg/h"},
            {"Label10", "Air advection loss, 10.5 kg/h", "Air advection loss, 20.0 kg/h"},
            {"Label11", "Air reaction loss, 900 kg/h", "Air reaction loss, 40.0 kg/h"},
            {"Label12", "Water advection loss, 2.00 kg/h", "Water advection loss, 30.0 kg/h"},
            {"Label13", "Water reaction loss, 80.3 kg/h", "Water reaction loss, 50.0 kg/h"},
            {"Label14", "Soil reaction loss, 5.50 kg/h", "Soil reaction loss, 60.0 kg/h"},
            {"Label16", "Sediment advection loss, 1.00E-03 kg/h", "Sediment advection loss, 0.400 kg/h"},
            {"Label17", "Sediment reaction loss, 0.300 kg/h", "Sediment reaction loss, 0.700 kg/h"},
        };
        frmDiagram screen(state);
        frmDiagramPrint page(state);
        page.LoadL3();
        // Gives the name a screen reader hears for a label. A label that is missing gives a text
        // with its name in it, so the comparison fails and says which one.
        const auto heard = [](QWidget* window, const char* name) {
            auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
            QAccessibleInterface* a = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
            return a ? a->text(QAccessible::Name) : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
        };
        // From the level where all 18 speak, through the one where only the seven losses do, to
        // the one where all are silent. In this order each switch has to take names away and not
        // just add them.
        for (int level : {2, 1, 0}) {
            Option(&screen, QStringLiteral("OptLevel_%1").arg(level))->click();
            for (const auto& r : rates) {
                const QString want = level == 2 ? r.level3 : level == 1 ? r.level2 : QString();
                QCOMPARE(heard(&screen, r.label), want);
            }
        }
        for (const auto& r : rates) QCOMPARE(heard(&page, r.label), r.level3);
    }

    // ---- log scale and values on the charts ----------------------------------

    void logScaleSwitchesTheBarAxis() {
        frmCharts screen(state);
        auto* log = screen.findChild<QCheckBox*>(QStringLiteral("chkLogScale"));
        QVERIFY(log);
        QVERIFY(!log->isChecked());
        QCOMPARE(log->accessibleName(), QStringLiteral("Log scale"));
        // The check boxes took room the window had spare: it keeps its size.
        QCOMPARE(screen.size(), QSize(Twips(9660), Twips(6375)));
        // Chosen before the log scale is switched on, so the switch has to rebuild a chart that is
        // already drawn.
        Option(&screen, "OptResult_2")->click();  // Level I amounts: 12345.4, 67.89, 150000, 0.5
        QVERIFY(qobject_cast<QValueAxis*>(ValueAxis(screen.chart(0, 0))));

        log->click();
        auto* axis = qobject_cast<QLogValueAxis*>(ValueAxis(screen.chart(0, 0)));
        QVERIFY(axis);
        // The log axis takes the place of the linear one. If both stayed, the chart would have two
        // scales, and which of them ValueAxis returns would be a matter of order.
        QCOMPARE(screen.chart(0, 0)->chart()->axes(Qt::Vertical).size(), 1);
        // From the power of ten at or below the smallest amount to the one at or above the largest.
        QCOMPARE(axis->min(), 0.1);
        // The largest amount is 150000, between 1e5 and 1e6, so the axis ends at 1e6. The smallest
        // is 0.5, which puts the other end at 0.1.
        QCOMPARE(axis->max(), 1e6);
        QCOMPARE(Read(screen.chart(0, 0)).values, AsList(Values{12345.4f, 67.89f, 150000, 0.5f}));

        // Another level keeps the scale. Level III fugacities, one of them zero.
        Option(&screen, "OptLevel_2")->click();
        Option(&screen, "OptResult_0")->click();
        axis = qobject_cast<QLogValueAxis*>(ValueAxis(screen.chart(2, 0)));
        QVERIFY(axis);
        // The smallest fugacity above zero is 4.5e-9, which gives 1e-9, and the largest is 2e-6,
        // which gives 1e-5. The zero of soil takes no part, as no power of ten lies at or below
        // it.
        QCOMPARE(axis->min(), 1e-9);
        QCOMPARE(axis->max(), 1e-5);
        // The bar of nothing stands at the foot of the axis, with no height.
        QCOMPARE(Read(screen.chart(2, 0)).values.at(2), axis->min());

        // A pie has no value axis.
        Option(&screen, "OptPlotStyle_1")->click();
        QVERIFY(!log->isEnabled());
        Option(&screen, "OptPlotStyle_0")->click();
        QVERIFY(log->isEnabled());

        // Off again: the linear axis and the stored values.
        log->click();
        QVERIFY(qobject_cast<QValueAxis*>(ValueAxis(screen.chart(2, 0))));
        // The soil value is zero again. The foot of the log axis was a stand for drawing only and
        // must not stay in the bars.
        QCOMPARE(Read(screen.chart(2, 0)).values, AsList(Values{1e-6f, 2e-6f, 0, 4.5e-9f}));
    }

    void showValuesWritesEachValue() {
        frmCharts screen(state);
        screen.show();
        auto* values = screen.findChild<QCheckBox*>(QStringLiteral("chkShowValues"));
        QVERIFY(values);
        QVERIFY(!values->isChecked());
        QCOMPARE(values->accessibleName(), QStringLiteral("Show values"));
        Option(&screen, "OptLevel_2")->click();
        QVERIFY(screen.chart(2, 0)->valueTexts().isEmpty());

        values->click();
        const QStringList fugacities = {"1.00E-06", "2.00E-06", "0", "4.50E-09"};
        QCOMPARE(screen.chart(2, 0)->valueTexts(), fugacities);
        // The pie is hidden at this point and is still given its texts, so that changing the style
        // later needs no new fill.
        QCOMPARE(screen.chart(2, 1)->valueTexts(), fugacities);
        // The legend still names the compartments.
        QStringList legend;
        // On a pie the legend normally takes its words from the slices. Once the slices carry
        // values, the names must reach the legend in another way, and this is the check for it.
        for (QLegendMarker* m : screen.chart(2, 1)->chart()->legend()->markers()) legend << m->label();
        QCOMPARE(legend, (QStringList{"Air", "Water", "Soil", "Sediment"}));
        // Another result shows its own values, on a log scale too.
        Option(&screen, "OptResult_2")->click();
        screen.findChild<QCheckBox*>(QStringLiteral("chkLogScale"))->click();
        // The texts give the stored amounts and not their logarithms or the heights of the bars.
        QCOMPARE(screen.chart(2, 0)->valueTexts(), (QStringList{"3000", "40000", "5.00E+05", "6.00"}));

        values->click();
        QVERIFY(screen.chart(2, 0)->valueTexts().isEmpty());
        QVERIFY(screen.chart(2, 1)->valueTexts().isEmpty());
        // With the values gone the slices carry the compartment names again.
        QCOMPARE(Read(screen.chart(2, 1)).labels, (QStringList{"Air", "Water", "Soil", "Sediment"}));

        // The printed charts keep the plain look.
        frmChartsPrint page(state);
        page.LoadAmount();
        for (int level = 0; level < 3; ++level) {
            // The window above still has its log scale on, and the page is linear all the same:
            // the choice belongs to that window and does not travel through the shared state.
            QVERIFY(qobject_cast<QValueAxis*>(ValueAxis(page.chart(level, 0))));
            for (int style = 0; style < 2; ++style) QVERIFY(page.chart(level, style)->valueTexts().isEmpty());
        }
    }

    // ---- the main window's buttons -----------------------------------------

    void mainWindowOpensTheDiagramAndTheCharts() {
        frmMain main(state);
        QStringList opened;
        // Has to be called before each of the two windows is opened, because opening one blocks
        // until it is closed. Each call closes one window only.
        const auto closeNext = [&opened] {
            QTimer::singleShot(0, [&opened] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) return;
                opened << modal->objectName();
                // The two windows name their OK button differently, so the button is picked by the
                // window that is open.
                const char* ok = modal->objectName() == QLatin1String("frmDiagram") ? "cmdDiag_OK" : "cmd_OK";
                modal->findChild<QPushButton*>(QString::fromLatin1(ok))->click();
            });
        };
        closeNext();
        // Called by its name through Qt's meta object. In the same thread this is a direct call,
        // so it returns only after the timer has closed the diagram.
        QMetaObject::invokeMethod(&main, "cmdDiag_Click");
        closeNext();
        QMetaObject::invokeMethod(&main, "cmdCharts_Click");
        QCOMPARE(opened, (QStringList{"frmDiagram", "frmCharts"}));
    }

    // ---- screenshots (only where QUARN_SHOT_DIR names a folder) -------------

    void screenshots() {
        if (ShotDir().isEmpty()) QSKIP("QUARN_SHOT_DIR not set");
        // A real Compute of a benzene-like chemical.
        state.model = Model{};
        Model& m = state.model;
        m.Chemical.ChemName = "Benzene";
        m.Chemical.ChemType = 1;
        m.Chemical.MolMass = 78.11f;
        m.Chemical.DataTempC = 25;
        // The data temperature is stored twice, in degrees and in kelvin, and both are set by hand
        // here: 25 + 273.15 = 298.15.
        m.Chemical.DataTempK = 298.15f;
        m.Chemical.HalfLifeH = {17, 170, 550, 1700};
        m.Chemical.WatSol_g = 1780;
        m.Chemical.VapPress = 12700;
        m.Chemical.LogKow = 2.13f;
        m.Chemical.MeltPtC = 5.53f;
        // The air density of the environment depends on the data temperature.
        QVERIFY(SetStandardEnvironment(m).ok);
        m.Emissions.AmountL1Kg = 100000;
        m.Emissions.RateL2KgH = 1000;
        m.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
        // All inputs must be in place before this, and the windows are built after it, so that
        // they open on computed numbers and not on an empty model.
        QVERIFY(ComputeModel(m).ok);
        const QString dir = ShotDir();

        frmDiagram diagram(state);
        diagram.show();
        for (int level = 0; level < 3; ++level) {
            Option(&diagram, QStringLiteral("OptLevel_%1").arg(level))->click();
            // Lets the switch to the new level be laid out and painted before the window is
            // grabbed.
            QApplication::processEvents();
            diagram.grab().save(dir + QStringLiteral("/diagram-L%1.png").arg(level + 1));
        }
        frmDiagramPrint page(state);
        page.LoadL3();
        page.grab().save(dir + QStringLiteral("/diagram-print-L3.png"));
        // The widest texts the number formats give, everywhere at once.
        {
            // A copy, so the computed results stay as they are for the chart pictures further
            // down. It is declared before the window that reads it and so outlives it.
            AppState wide = state;
            LevelIIIResult& r = wide.model.LevelIIIResult;
            for (Vec4* v : {&r.AmountKg, &r.Percent, &r.Fugacity, &r.ConcDisplay, &r.AdvRateKg, &r.ReactRateKg,
                            &wide.model.Emissions.RateL3KgH})
                v->fill(-1.23e12f);
            for (auto& row : r.TransRateKg) row.fill(-1.23e12f);
            frmDiagram widest(wide);
            widest.show();
            Option(&widest, "OptLevel_2")->click();
            QApplication::processEvents();
            widest.grab().save(dir + QStringLiteral("/diagram-L3-widest.png"));
        }

        frmCharts charts(state);
        charts.show();
        // The order is that of the OptResult buttons, since the index both presses the button and
        // names the file. With three levels and two styles this makes 24 pictures.
        const char* const results[4] = {"fugacity", "concentration", "amount", "percent"};
        for (int level = 0; level < 3; ++level) {
            Option(&charts, QStringLiteral("OptLevel_%1").arg(level))->click();
            for (int result = 0; result < 4; ++result) {
                Option(&charts, QStringLiteral("OptResult_%1").arg(result))->click();
                for (int style = 0; style < 2; ++style) {
                    Option(&charts, QStringLiteral("OptPlotStyle_%1").arg(style))->click();
                    QApplication::processEvents();
                    charts.grab().save(dir + QStringLiteral("/charts-L%1-%2-%3.png")
                                                 .arg(level + 1)
                                                 .arg(QString::fromLatin1(results[result]))
                                                 .arg(style == 0 ? QStringLiteral("bar") : QStringLiteral("pie")));
                }
            }
        }
        // The Level I amounts on a log scale with their values.
        Option(&charts, "OptLevel_0")->click();
        Option(&charts, "OptResult_2")->click();
        // Bars have to be chosen before the log scale box is clicked. The loop above ended on a
        // pie, and while a pie shows the box is disabled and a click on it does nothing.
        Option(&charts, "OptPlotStyle_0")->click();
        charts.findChild<QCheckBox*>(QStringLiteral("chkLogScale"))->click();
        charts.findChild<QCheckBox*>(QStringLiteral("chkShowValues"))->click();
        for (int style = 0; style < 2; ++style) {
            Option(&charts, QStringLiteral("OptPlotStyle_%1").arg(style))->click();
            QTest::qWait(50);  // the chart lets go of the linear axis's drawing
            charts.grab().save(dir + QStringLiteral("/charts-L1-amount-log-values-%1.png").arg(style));
        }
        // The focus on the chart, and the picture saved from it.
        charts.activateWindow();
        charts.chart(0, 1)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        charts.grab().save(dir + QStringLiteral("/charts-focus.png"));
        SavePicture(charts.chart(0, 1), dir + QStringLiteral("/chart-picture.png"));
        frmChartsPrint chartsPage(state);
        chartsPage.LoadConc();
        chartsPage.grab().save(dir + QStringLiteral("/charts-print-concentration.png"));
    }

private:
    // Replaced as a whole by init(). The windows keep reading it while they live, so a test that
    // builds one must let it go before it returns.
    AppState state;
};

// Makes the QApplication that widgets and the clipboard need, then runs the private slots. The moc
// file is included below because the test class is declared in this source file and not in a
// header.
QTEST_MAIN(GraphicsTest)
#include "graphics.moc"
