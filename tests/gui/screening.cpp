// The persistence and transport window: the table of the three emission
// modes, the reference chemicals computed from the user's database (one
// deleted), the log-log plot with its dashed boundaries and its description,
// Copy, a long name, a chemical that cannot be screened, and the main
// window's button that opens it with Results.
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "core/engine/Engine.h"
#include "core/environment/EnvironmentFile.h"
#include "core/environment/Temperature.h"
#include "core/store/ChemicalCsv.h"
#include "core/store/ChemicalStore.h"
#include "gui/analysis/PlotLabels.h"
#include "gui/analysis/ScreeningReferences.h"
#include "gui/analysis/frmScreening.h"
#include "gui/main/frmMain.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"
#include "tests/gui/ComputedChemicals.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;

namespace {

// Benzene as the shipped database has it, computed.

// The chemicals of the shipped data file.
std::vector<ChemicalRecord> ShippedRows() {
    // QVERIFY returns without a value, so it cannot be used in a function with a result. An
    // unreadable or unparsable file therefore gives an empty list.
    QFile csv(QStringLiteral(QUARN_SHIPPED_CSV));
    if (!csv.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = csv.readAll();
    std::vector<ChemicalRecord> rows;
    QString error;
    // The string view only borrows the bytes of `text`, so `text` has to live until the parser
    // returns.
    if (!ReadChemicalsCsv(std::string_view(text.constData(), std::size_t(text.size())), rows, &error)) return {};
    return rows;
}

QString Cell(const QTableWidget* grid, int row, int column) {
    // A cell without an item, an empty one and one of blanks all read as an empty string, so the
    // checks for empty cells below accept any of the three.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

}  // namespace

// QTest calls init() before each test function and each data row, and cleanup() after it. The
// tests share `dir` and `state`, so what one test changes in the database is undone by the rebuild
// in init(). A test that needs another chemical or another set of rows makes the change first and
// builds its frmScreening afterwards.
class ScreeningTest : public QObject {
    Q_OBJECT

private slots:
    // Sets up the folder, the session, the database and a computed model in that order, since each
    // step uses the one before. When a check fails here, QTest does not run the test function that
    // follows.
    void init() {
        // The user's own database: the shipped chemicals, less toluene.
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("DataFile"));
        InitSession(state, dir.path());
        QFile csv(QStringLiteral(QUARN_SHIPPED_CSV));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray text = csv.readAll();
        std::vector<ChemicalRecord> rows;
        QString error;
        QVERIFY2(ReadChemicalsCsv(std::string_view(text.constData(), std::size_t(text.size())), rows, &error),
                 qPrintable(error));
        // The folder lives as long as the test object, so the database of the test before is still
        // there. On the first run there is nothing to remove, which is why the result is not
        // checked.
        QFile::remove(state.Session.DatabasePath);
        QVERIFY(CreateChemicalDatabase(state.Session.DatabasePath, rows).ok);
        // The tests count on this gap: eight reference points and Toluene as the one missing name.
        QVERIFY(ChemicalStore(state.Session.DatabasePath).DeleteRecord(QStringLiteral("Toluene")).ok);
        // Leaves the computed Benzene in `state`, which the windows are built from. Tests with
        // another chemical overwrite it.
        ComputeBenzene(state);
    }
    // One test installs a handler that refers to a local variable of its own. QTest calls
    // cleanup() even when a check ended the test early, so that handler does not stay on into the
    // next test.
    void cleanup() { SetMessageHandler({}); }

    void tableHoldsEachModeWhereItIsDefined() {
        frmScreening screen(state);
        // The window is not shown here: the results have to be there once it is constructed.
        QVERIFY(screen.Computed());
        auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("grdScreening"));
        QVERIFY(grid);
        // The headings are ordinary cells in row 0 and column 0, so the numbers begin at row 1,
        // column 1.
        QCOMPARE(Cell(grid, 0, 1), QStringLiteral("Pov (d)"));
        QCOMPARE(Cell(grid, 0, 2), QStringLiteral("CTD (km)"));
        QCOMPARE(Cell(grid, 0, 3), QStringLiteral("Export by air (%)"));
        QCOMPARE(Cell(grid, 1, 0), QStringLiteral("Air"));
        QCOMPARE(Cell(grid, 2, 0), QStringLiteral("Water"));
        QCOMPARE(Cell(grid, 3, 0), QStringLiteral("Soil"));
        // Benzene by hand from the model's D values (see the screening tests).
        QCOMPARE(Cell(grid, 1, 1), FN(10.23008));
        // Expected values go through FN like those in the table, so the comparison is between
        // texts and only as fine as the digits FN writes.
        QCOMPARE(Cell(grid, 2, 1), FN(10.24526));
        QCOMPARE(Cell(grid, 3, 1), FN(12.17076));
        QCOMPARE(Cell(grid, 1, 2), FN(3519.411));
        QCOMPARE(Cell(grid, 2, 2), FN(11.14763));
        QCOMPARE(Cell(grid, 1, 3), FN(70.95893));
        // No CTD from soil, no export but from air.
        QCOMPARE(Cell(grid, 3, 2), QString());
        QCOMPARE(Cell(grid, 2, 3), QString());
        QCOMPARE(Cell(grid, 3, 3), QString());

        // Copy: the whole table, tab-separated, one line per row.
        grid->setCurrentCell(1, 1);
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
        // Skipping empty parts drops the piece after a closing line break, so the count is four,
        // the heading and three modes, whether or not the text ends with one.
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("Emission to\tPov (d)\tCTD (km)\tExport by air (%)"));
        QCOMPARE(lines[1], QStringLiteral("Air\t%1\t%2\t%3").arg(FN(10.23008), FN(3519.411), FN(70.95893)));
        // The two empty cells keep their tabs, so the row still has four columns when pasted.
        QCOMPARE(lines[3], QStringLiteral("Soil\t%1\t\t").arg(FN(12.17076)));
    }

    void referencesComeFromTheUsersDatabaseAndTheMissingOneIsNamed() {
        frmScreening screen(state);
        const References& refs = screen.references();
        // Compares the whole list, so a second missing name would fail as well. With eight points
        // and none failed, the deleted chemical is the only one left out.
        QCOMPARE(refs.missing, QStringList{QStringLiteral("Toluene")});
        QVERIFY(refs.failed.isEmpty());
        QCOMPARE(int(refs.points.size()), 8);
        auto* missing = screen.findChild<QLabel*>(QStringLiteral("lblMissing"));
        QVERIFY(missing->text().contains(QStringLiteral("not in the database")));
        QVERIFY(missing->text().contains(QStringLiteral("Toluene")));

        // Benzene as a reference gives what the chemical gives: the same rows.
        const ReferencePoint* benzene = nullptr;
        const ReferencePoint* pcb28 = nullptr;
        // Benzene is found by its database name, PCB 28 by its short label, as its name in the
        // database is longer. Both pointers lead into the window's own list and hold only while
        // `screen` lives.
        for (const ReferencePoint& p : refs.points) {
            if (p.name == QStringLiteral("Benzene")) benzene = &p;
            if (p.label == QStringLiteral("PCB 28")) pcb28 = &p;
        }
        QVERIFY(benzene && pcb28);
        // The reference is computed from the database row and the window's result from the model
        // in `state`. Equal values show that the two ways agree.
        QCOMPARE(benzene->result.PovD, screen.result().PovD);
        QCOMPARE(benzene->result.CtdKm, screen.result().CtdKm);

        // The plot: log axes, dashed boundaries at PCB 28, a point per chemical.
        auto* view = screen.findChild<QChartView*>(QStringLiteral("chtScreening"));
        QVERIFY(view && view->chart());
        const auto axes = view->chart()->axes();
        // Each direction: a log axis that places the points, and the axis
        // that writes its powers of ten in the program's number format.
        QCOMPARE(axes.size(), 4);
        int logAxes = 0;
        for (QAbstractAxis* axis : axes) {
            // The log axis stays hidden, as the visible numbers come from the category axis beside
            // it.
            if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
                ++logAxes;
                QVERIFY(!log->isVisible());
                continue;
            }
            auto* powers = qobject_cast<QCategoryAxis*>(axis);
            QVERIFY(powers);
            QVERIFY(powers->count() >= 2);
            for (const QString& tick : powers->categoriesLabels()) {
                // A category's end value is the exponent, since the axis is linear in powers of
                // ten: a tick at 2 must read as FN(100). The check against std::round keeps out
                // ticks between whole powers.
                const double at = powers->endValue(tick);
                QCOMPARE(at, std::round(at));
                QCOMPARE(tick, FN(std::pow(10.0, at)));
            }
        }
        QCOMPARE(logAxes, 2);
        int dashed = 0, points = 0;
        bool own = false, popLike = false;
        for (QAbstractSeries* s : view->chart()->series()) {
            // Series are told apart by class: a line is a boundary, a scatter series is a point or
            // the carrier of the "POP-like" text.
            if (auto* line = qobject_cast<QLineSeries*>(s); line && !qobject_cast<QScatterSeries*>(s)) {
                QCOMPARE(line->pen().style(), Qt::DashLine);
                const auto p = line->points();
                QCOMPARE(p.size(), 2);
                // Equal x at both ends means the upright line, which stands at the Pov of PCB 28.
                // Otherwise it is the level one, which lies at its CTD.
                if (p[0].x() == p[1].x())
                    QCOMPARE(p[0].x(), pcb28->result.PovD);
                else
                    QCOMPARE(p[0].y(), pcb28->result.CtdKm);
                ++dashed;
            } else if (auto* scatter = qobject_cast<QScatterSeries*>(s)) {
                // The label format serves as the name of a series. "POP-like" is a text placed by
                // a point of its own, so it leaves the loop before the points are counted.
                if (scatter->pointLabelsFormat() == QStringLiteral("POP-like")) {
                    popLike = true;
                    // Above and right of both boundaries.
                    QVERIFY(scatter->at(0).x() > pcb28->result.PovD);
                    QVERIFY(scatter->at(0).y() > pcb28->result.CtdKm);
                    continue;
                }
                ++points;
                // Benzene is on the plot twice under the same label, as a reference and as the
                // chemical. The marker larger than 10 tells the chemical's own point.
                if (scatter->pointLabelsFormat() == QStringLiteral("Benzene") && scatter->markerSize() > 10) own = true;
            }
        }
        QCOMPARE(dashed, 2);
        QCOMPARE(points, 9);  // eight references and the chemical
        QVERIFY(own);
        QVERIFY(popLike);

        // Said in words, every point with its values.
        const QString words = view->accessibleDescription();
        QVERIFY(words.contains(QStringLiteral("This chemical, Benzene: Pov %1 d, CTD %2 km.")
                                   .arg(FN(screen.result().PovD), FN(screen.result().CtdKm))));
        for (const ReferencePoint& p : refs.points)
            QVERIFY2(words.contains(
                         QStringLiteral("%1: Pov %2 d, CTD %3 km.").arg(p.name, FN(p.result.PovD), FN(p.result.CtdKm))),
                     qPrintable(p.name));
        QVERIFY(words.contains(QStringLiteral("POP-like")));
        // A reference without values must not be described as if it were plotted. The label under
        // test above names it instead.
        QVERIFY(!words.contains(QStringLiteral("Toluene")));

        // Pictures are written only when the variable names a folder. Unset or empty, the test
        // does the same checks and saves nothing.
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty()) {
            screen.show();
            QTest::qWait(100);
            screen.grab().save(shots + QStringLiteral("/shot-screening.png"));
        }
    }

    void helpOpensItsTopicAndPictureOffersTheMenu() {
        frmScreening screen(state);
        screen.show();
        auto* band = screen.findChild<TitleBand*>(QStringLiteral("lblTitle"));
        QVERIFY(band);
        test::HelpProbe probe;
        // The probe has to be armed before the click, because its fields are read directly after
        // it: by then the viewer must have been opened and seen.
        test::WhenHelpViewer(state, &screen, band, probe);
        test::Click(&screen, "cmdHelp");
        QCOMPARE(probe.topic, QStringLiteral("SCREENING"));
        QCOMPARE(probe.band, QColor(128, 128, 128));
        // Looks beside the test's own executable, so the help pages have to be put there before
        // the test runs.
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/HelpFiles/Screening.html")));

        auto* picture = screen.findChild<QPushButton*>(QStringLiteral("cmdPicture"));
        QVERIFY(picture && picture->menu());
        // findChild() searches the menu's children, so the actions must be owned by the menu.
        // Adding an action owned by something else would not be enough.
        QVERIFY(picture->menu()->findChild<QAction*>(QStringLiteral("actCopyPicture")));
        QVERIFY(picture->menu()->findChild<QAction*>(QStringLiteral("actSavePicture")));
    }

    void withoutPcb28ThereAreNoBoundaries() {
        // The database wants the full name here; "PCB 28" is only the label on the plot. The row
        // goes before the window is built, so that its references are computed without it.
        QVERIFY(ChemicalStore(state.Session.DatabasePath)
                    .DeleteRecord(QStringLiteral("PCB 28 (2,4,4'-trichlorobiphenyl)"))
                    .ok);
        frmScreening screen(state);
        QVERIFY(screen.references().missing.contains(QStringLiteral("PCB 28 (2,4,4'-trichlorobiphenyl)")));
        auto* view = screen.findChild<QChartView*>(QStringLiteral("chtScreening"));
        for (QAbstractSeries* s : view->chart()->series()) {
            // With no line series allowed, both boundaries are ruled out at once, and the next
            // check rules out the text that belongs to them.
            QVERIFY(qobject_cast<QScatterSeries*>(s));
            QVERIFY(qobject_cast<QScatterSeries*>(s)->pointLabelsFormat() != QStringLiteral("POP-like"));
        }
        QVERIFY(view->accessibleDescription().contains(QStringLiteral("No boundary lines")));
    }

    void labelsStayApartAndInsideThePlot() {
        const QString longName = QStringLiteral(
            "Poly(oxy-1,2-ethanediyl), alpha-[2-[bis(2-hydroxyethyl)amino]ethyl]-"
            "omega-hydroxy-, N-(C12-18 and C18-unsaturated alkyl) derivatives");
        // Computes again under the long name. No reference bears it, so the label of the chemical
        // can be told from the others.
        ComputeBenzene(state, longName.toStdString());
        frmScreening screen(state);
        screen.show();
        // The plot area gets its real size only with the layout of a shown window, so the labels
        // are measured after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto* view = screen.findChild<QChartView*>(QStringLiteral("chtScreening"));
        QChart* chart = view->chart();
        const QRectF area = chart->plotArea();
        std::vector<QGraphicsSimpleTextItem*> labels;
        // The labels are direct children of the chart, marked with "PlotLabel" under data key 0.
        // The cast is unchecked and rests on that mark, so only simple text items may carry it.
        for (QGraphicsItem* item : chart->childItems())
            if (item->data(0).toString() == QStringLiteral("PlotLabel"))
                labels.push_back(static_cast<QGraphicsSimpleTextItem*>(item));
        QCOMPARE(int(labels.size()), 10);  // the chemical, "POP-like" and eight references
        bool own = false;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Maps the label into the chart's coordinates, the ones plotArea() uses. Without this
            // the rectangle would start near the label's own origin and the comparison would mean
            // nothing.
            const QRectF r = labels[i]->mapRectToParent(labels[i]->boundingRect());
            // Lets a label stand out of the plot by one unit on each side, so rounding does not
            // fail the test.
            QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(r), qPrintable(labels[i]->text()));
            for (std::size_t j = 0; j < i; ++j) {
                const QRectF other = labels[j]->mapRectToParent(labels[j]->boundingRect());
                // Shrinks one rectangle by a unit on each side, so labels that merely touch pass:
                // one of 40 by 12 is tested as 38 by 10. Running j up to i looks at each pair
                // once.
                QVERIFY2(!r.adjusted(1, 1, -1, -1).intersects(other),
                         qPrintable(labels[i]->text() + QStringLiteral(" / ") + labels[j]->text()));
            }
            if (labels[i]->toolTip() == longName) {
                // Cut short on the plot, whole in the tooltip.
                own = true;
                QVERIFY(labels[i]->text().endsWith(QChar(0x2026)));
                QVERIFY(labels[i]->text().size() < longName.size());
            }
        }
        QVERIFY(own);
    }

    // Every reference keeps its name on the plot, with Benzene or Lead as the
    // chemical, in the standard and in the shipped regional environment: no
    // two names overlap, each lies inside the plot, none is left out.
    void everyReferenceIsNamedApartAndInside_data() {
        // Two switches give four rows. Each row is a run of its own with a fresh init(), so the
        // chemical and environment of one do not reach the next.
        QTest::addColumn<bool>("lead");
        QTest::addColumn<bool>("regional");
        QTest::newRow("Benzene, standard") << false << false;
        QTest::newRow("Benzene, regional") << false << true;
        QTest::newRow("Lead, standard") << true << false;
        QTest::newRow("Lead, regional") << true << true;
    }
    void everyReferenceIsNamedApartAndInside() {
        QFETCH(bool, lead);
        QFETCH(bool, regional);
        // The whole shipped set: Toluene back in.
        QFile::remove(state.Session.DatabasePath);
        // Replaces the database made by init(), which lacks Toluene. An empty list from
        // ShippedRows() would show up below, where no reference may be missing.
        QVERIFY(CreateChemicalDatabase(state.Session.DatabasePath, ShippedRows()).ok);
        Chemical given;
        // Lead is entered by hand with ratios against water, none to air, and half-lives so long
        // that reaction removes next to nothing. That puts its point far from Benzene's and gives
        // the labels another layout to solve.
        if (lead) {
            given.ChemName = "Lead";
            given.ChemType = 2;
            given.MolMass = 207.2f;
            given.DataTempC = 25;
            given.DataTempK = 298.15f;
            given.K_Air_Water = 0;
            given.K_Soil_Water_Lkg = 5010;
            given.K_Sed_Water_Lkg = 126000;
            given.K_SusSed_Water_Lkg = 398000;
            given.K_Fish_Water_Lkg = 300;
            given.K_Aerosol_Water = 10000;
            given.HalfLifeH = {1e11f, 1e11f, 1e11f, 1e11f};
        } else {
            ComputeBenzene(state);
            // Only the chemical is kept from this computation. It is computed again below in the
            // environment of the row.
            given = state.model.Chemical;
        }
        if (regional) {
            const EnvironmentFileResult file =
                ReadEnvironmentFile(QUARN_SHIPPED_ENVIRONMENTS "/EU_regional_SimpleBox4.csv");
            QVERIFY2(file.ok, file.error.c_str());
            state.EnvironmentInUse = file.inputs;
        } else {
            state.EnvironmentInUse = StandardEnvironmentInputs();
        }
        // The chemical is derived from the environment in use, so that is chosen first. The model
        // needs both before ComputeModel(), and the window is built from the outcome.
        state.model.Chemical = ChemicalInEnvironment(given, {}, state.EnvironmentInUse);
        QVERIFY(SetEnvironment(state.model, state.EnvironmentInUse).ok);
        QVERIFY(ComputeModel(state.model).ok);

        frmScreening screen(state);
        QVERIFY(screen.Computed());
        QVERIFY(screen.references().missing.isEmpty());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QChart* chart = screen.findChild<QChartView*>(QStringLiteral("chtScreening"))->chart();
        const QRectF area = chart->plotArea();
        QStringList names;
        // `names` and `placed` grow together, so index j gives both the rectangle and the text of
        // an earlier label for the message.
        std::vector<QRectF> placed;
        for (QGraphicsItem* item : chart->childItems()) {
            if (item->data(0).toString() != QStringLiteral("PlotLabel")) continue;
            auto* label = static_cast<QGraphicsSimpleTextItem*>(item);
            // A label that found no room could be hidden and still be a child of the chart, so
            // being in the list is not enough.
            QVERIFY2(label->isVisible(), qPrintable(label->text()));
            const QRectF r = label->mapRectToParent(label->boundingRect());
            // Stricter than the test above: the label must lie wholly inside the plot, and below
            // no overlap is let through, without the margin of one unit.
            QVERIFY2(area.contains(r), qPrintable(label->text()));
            for (std::size_t j = 0; j < placed.size(); ++j)
                QVERIFY2(!r.intersects(placed[j]), qPrintable(label->text() + QStringLiteral(" / ") + names[int(j)]));
            placed.push_back(r);
            names.append(label->text());
        }
        QVERIFY(names.contains(QString::fromStdString(given.ChemName)));
        // The powers of ten on the axes are written whole.
        for (QGraphicsItem* item : chart->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                QVERIFY2(!text->toPlainText().contains(QStringLiteral("...")) &&
                             !text->toPlainText().contains(QChar(0x2026)),
                         qPrintable(text->toPlainText()));
        // Benzene is a reference as well: computed alike, it lies under the
        // chemical's own point.
        for (const ReferencePoint& r : screen.references().points) {
            if (r.name != QString::fromStdString(given.ChemName)) continue;
            // The ratio makes the tolerance relative: a Pov of 10 days may differ by about 0.001
            // days. References with another name are passed over.
            QVERIFY(std::abs(r.result.PovD / screen.result().PovD - 1) < 1e-4);
            QVERIFY(std::abs(r.result.CtdKm / screen.result().CtdKm - 1) < 1e-4);
        }
        // Goes by the program's own list of references, so one added there is looked for here too.
        // A reference is named on the plot by its label, not by its database name.
        for (const ReferenceChemical& reference : ReferenceChemicals()) {
            const QString name = QString::fromUtf8(reference.label);
            QVERIFY2(names.contains(name), qPrintable(name));
        }
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        // The row is part of the file name, for example labels-lead-regional.png, so the four runs
        // do not overwrite each other.
        if (!shots.isEmpty())
            screen.grab().save(QStringLiteral("%1/labels-%2-%3.png")
                                   .arg(shots, lead ? QStringLiteral("lead") : QStringLiteral("benzene"),
                                        regional ? QStringLiteral("regional") : QStringLiteral("standard")));
    }

    // Eight names on nearly one point: those that find no room beside it go
    // further out, each tied to the point by a short line, none dropped.
    void crowdedNamesMoveOutWithALine() {
        // Built on its chart: a chart view made empty makes a chart of its
        // own, which setChart() would release and leave behind.
        auto* chart = new QChart;
        QChartView view(chart);
        view.resize(420, 320);
        auto* x = new QValueAxis(chart);
        auto* y = new QValueAxis(chart);
        x->setRange(0, 10);
        y->setRange(0, 10);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        std::vector<PlotLabel> labels;
        for (int i = 0; i < 8; ++i) {
            auto* s = new QScatterSeries(chart);
            // The points run from x = 5.00 to 5.07 on an axis of 0 to 10. In a view 420 wide that
            // is less than 3 pixels, so all eight names compete for the same room.
            s->append(5 + 0.01 * i, 5);
            s->setMarkerSize(8);
            // A series can be attached only to axes of the chart it belongs to, so addSeries()
            // comes before attachAxis().
            chart->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
            labels.push_back({s->at(0), s, QStringLiteral("Reference %1").arg(i + 1), view.font(), Qt::black, 8});
        }
        // The labels are placed before the view is shown but measured afterwards, so their
        // positions have to hold for the plot area as finally laid out.
        PlaceLabels(chart, std::move(labels));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRectF area = chart->plotArea();
        std::vector<QRectF> placed;
        QStringList names;
        int lines = 0;
        for (QGraphicsItem* item : chart->childItems()) {
            // A leader line is an item of its own with its own mark. Only visible ones count, as a
            // hidden line ties no name to its point.
            if (item->data(0).toString() == QStringLiteral("PlotLabelLeader") && item->isVisible()) ++lines;
            if (item->data(0).toString() != QStringLiteral("PlotLabel")) continue;
            auto* label = static_cast<QGraphicsSimpleTextItem*>(item);
            QVERIFY2(label->isVisible(), qPrintable(label->text()));
            const QRectF r = label->mapRectToParent(label->boundingRect());
            QVERIFY2(area.contains(r), qPrintable(label->text()));
            // Each label is compared with those already accepted, so after the loop every pair has
            // been looked at once.
            for (const QRectF& other : placed) QVERIFY2(!r.intersects(other), qPrintable(label->text()));
            placed.push_back(r);
            names.append(label->text());
        }
        for (int i = 1; i <= 8; ++i) QVERIFY(names.contains(QStringLiteral("Reference %1").arg(i)));
        // Four sides and four corners hold eight at the point at most; the
        // marker covers part of them, so some go further out, with a line.
        QVERIFY(lines > 0);
    }

    void longNameKeepsTheWindowsSize() {
        // Built and shown while `state` still holds the short name. It gives the size to compare
        // with, so it must come before the second ComputeBenzene().
        frmScreening shortName(state);
        shortName.show();
        const QString longName = QStringLiteral(
            "Poly(oxy-1,2-ethanediyl), alpha-[2-[bis(2-hydroxyethyl)amino]ethyl]-"
            "omega-hydroxy-, N-(C12-18 and C18-unsaturated alkyl) derivatives");
        ComputeBenzene(state, longName.toStdString());
        frmScreening screen(state);
        screen.show();
        QCOMPARE(screen.size(), shortName.size());
        auto* name = screen.findChild<QLabel*>(QStringLiteral("lblChemName"));
        // The label above the table keeps the whole name, unlike the one on the plot, which is cut
        // short. It must therefore find its room without widening the window.
        QCOMPARE(name->text(), longName);
        QVERIFY(name->geometry().right() < screen.width());
        QVERIFY(
            screen.findChild<QChartView*>(QStringLiteral("chtScreening"))->accessibleDescription().contains(longName));
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QTest::qWait(100);
            screen.grab().save(shots + QStringLiteral("/shot-screening-long-name.png"));
        }
    }

    void chemicalThatCannotBeScreenedShowsNoNumbers() {
        // Next to no capacity outside air and next to no reaction: nothing
        // leaves the closed system.
        Model& m = state.model;
        // Starts from an empty chemical, so that nothing of the Benzene from init() remains in the
        // fields not set here.
        m.Chemical = Chemical{};
        m.Chemical.ChemName = "Flat";
        m.Chemical.ChemType = 3;
        m.Chemical.MolMass = 300;
        m.Chemical.DataTempC = 25;
        m.Chemical.DataTempK = 298.15f;
        m.Chemical.K_Water_Air = m.Chemical.K_Soil_Air = m.Chemical.K_Sed_Air = 1E-30f;
        m.Chemical.K_SusSed_Air = m.Chemical.K_Fish_Air = m.Chemical.K_Aerosol_Air = 1E-30f;
        // Just below the largest float, about 3.4E+38, so the half-lives are still finite numbers
        // and not infinity.
        m.Chemical.HalfLifeH = {3E+38f, 3E+38f, 3E+38f, 3E+38f};
        // The model itself has to succeed: only then is the failure below that of the screening.
        QVERIFY(ComputeModel(m).ok);
        frmScreening screen(state);
        QVERIFY(!screen.Computed());
        QVERIFY(screen.Problem().contains(QStringLiteral("could not be computed")));
        auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("grdScreening"));
        // Rows and columns 1 to 3 are the numbers; the headings in row 0 and column 0 may stay.
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 4; ++c) QCOMPARE(Cell(grid, r, c), QString());
        QVERIFY(screen.findChild<QChartView*>(QStringLiteral("chtScreening"))
                    ->accessibleDescription()
                    .contains(QStringLiteral("Flat, could not be computed")));
    }

    void mainWindowButtonFollowsResults() {
        // Brings a main window with a state of its own, so the `state` member prepared by init()
        // plays no part in this test.
        test::Started s;
        auto* button = s.window->findChild<QPushButton*>(QStringLiteral("cmdScreening"));
        auto* results = s.window->findChild<QPushButton*>(QStringLiteral("cmdResults"));
        auto* frame = s.window->findChild<QGroupBox*>(QStringLiteral("FrameAnalysis"));
        QVERIFY(button && results && frame);
        QCOMPARE(frame->title(), QStringLiteral("Further Analysis"));
        // In a button's text "&&" shows one ampersand and "&T" makes T the shortcut key. The
        // accessible name is read out as it stands, so it has a single ampersand and no shortcut
        // mark.
        QCOMPARE(button->text(), QStringLiteral("Persistence && &Transport"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Persistence & Transport"));
        // In free space: clear of every other frame and of Compute.
        for (QWidget* other : s.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Direct children share the window's coordinates, so their geometries can be compared.
            // isHidden() passes over only widgets hidden themselves, whereas isVisible() would
            // also depend on the window being shown.
            if (other == frame || other->isHidden()) continue;
            QVERIFY2(!other->geometry().intersects(frame->geometry()), qPrintable(other->objectName()));
        }
        // Disabled until there are results: the steps are accepted and Compute is pressed before
        // it is looked at again.
        QVERIFY(!button->isEnabled());
        test::AcceptAllSteps(*s.window);
        test::Click(s.window.get(), "cmdRunsm");
        QVERIFY(results->isEnabled());
        QVERIFY(button->isEnabled() && frame->isEnabled());
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty()) s.window->grab().save(shots + QStringLiteral("/shot-main-further-analysis.png"));
        // A chemical that cannot be screened is told in a message box, and
        // no window opens.
        const LevelIIIResult computed = s.state.model.LevelIIIResult;
        // With the reaction and advection values cleared nothing leaves the system, so there is no
        // persistence to compute, while the button stays enabled from the run before.
        s.state.model.LevelIIIResult.DReact = {};
        s.state.model.LevelIIIResult.DAdv = {};
        std::vector<QString> told;
        // Takes the place of the message box, which would otherwise wait for a user: it notes
        // title and text and answers OK at once. cleanup() removes it.
        SetMessageHandler([&told](const QString& text, const QString& title, int) {
            told.push_back(title + QStringLiteral(": ") + text);
            return int(AnswerOk);
        });
        test::Click(s.window.get(), "cmdScreening");
        QCOMPARE(int(told.size()), 1);
        QVERIFY(
            told[0].startsWith(QStringLiteral("Persistence and Transport: The persistence and travel distance "
                                              "could not be computed")));
        QVERIFY(!QApplication::activeModalWidget());
        // Puts the results back, so the last check starts from the same state as after Compute.
        s.state.model.LevelIIIResult = computed;

        // Reopening an input step closes the outputs, this one with them.
        test::OpenAndPress(*s.window, "cmdEmis", "cmdOK");
        QVERIFY(!results->isEnabled());
        QVERIFY(!button->isEnabled());
    }

private:
    // Declared before `state`, so it is destroyed after it: the folder with the database is
    // deleted only when the state is gone.
    QTemporaryDir dir;
    AppState state;
};

// Makes the application object before the test object, as widgets need one. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(ScreeningTest)
#include "screening.moc"
