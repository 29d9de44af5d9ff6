// The time course window: the main window's button that opens it after
// Compute, the time boxes and their checks, the two axis switches with the
// stop marker, the table of characteristic times and its Copy, Save Data,
// the plot's description, Help and the picture menu. The numbers themselves
// come from core/dynamics and are tested there; here they must reach the
// screen, the clipboard and the file unchanged.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "core/engine/Engine.h"
#include "gui/analysis/frmTimeCourse.h"
#include "gui/main/frmMain.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/FailureAction.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;

namespace {

// A type 1 chemical from the shipped database, computed with the default
// emissions.
void Compute(AppState& state, const std::string& name, float molMass, float watSol, float vapPress, float logKow,
             float meltPt, std::array<float, 4> halfLives) {
    // Starts from a blank Chemical, since init() has already put benzene into the same state and a
    // field not set below would otherwise keep its value. The QVERIFY at the end returns from this
    // helper only: a failed Compute is recorded, but the calling test goes on.
    Model& m = state.model;
    m.Chemical = Chemical{};
    m.Chemical.ChemName = name;
    m.Chemical.ChemType = 1;
    m.Chemical.MolMass = molMass;
    m.Chemical.DataTempC = 25;
    m.Chemical.DataTempK = 298.15f;
    m.Chemical.WatSol_g = watSol;
    m.Chemical.VapPress = vapPress;
    m.Chemical.LogKow = logKow;
    m.Chemical.MeltPtC = meltPt;
    m.Chemical.HalfLifeH = halfLives;
    SetStandardEnvironment(m);
    m.Emissions.AmountL1Kg = 100000;
    m.Emissions.RateL2KgH = 1000;
    m.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
    QVERIFY(ComputeModel(m).ok);
}

// init() computes this one before every test. A test that needs another chemical calls its own
// helper afterwards, which replaces the chemical and the results in the same state.
void ComputeBenzene(AppState& state) {
    Compute(state, "Benzene", 78.11f, 1780, 12700, 2.13f, 5.5f, {170, 170, 550, 1700});
}

// Its sediment takes years.
void ComputePcb153(AppState& state) {
    // The last three half-lives of 55000 h are about 6.3 years each (55000 / 8760), against at
    // most 1700 h, or 71 days, for benzene. That makes the slow chemical the one to use where long
    // times matter.
    Compute(state, "PCB 153 (2,2',4,4',5,5'-hexachlorobiphenyl)", 360.88f, 0.00095f, 0.00012f, 6.92f, 103,
            {1700, 55000, 55000, 55000});
}

// A cell without an item reads as an empty text, so a missing cell shows up as a failed comparison
// and not as a crash. Blanks around the text do not count.
QString Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// The view stays the same for the life of the screen while Draw and the axis switches replace its
// chart. Tests may keep this pointer but must ask it for chart() again after each redraw.
QChartView* Plot(const QWidget* screen) { return screen->findChild<QChartView*>(QStringLiteral("chtTimeCourse")); }

// Null unless there is exactly one axis in that direction. A redraw that left the old axis beside
// the new one therefore fails the caller's check, since qobject_cast of null is null too.
QAbstractAxis* Axis(const QChart* chart, Qt::Orientation orientation) {
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.size() == 1 ? axes.front() : nullptr;
}

// The compartments, the total and the stop marker are all series of the chart, told apart by name
// alone. Null means that no series has the name, or that the first one that has it is not a line.
QLineSeries* Series(const QChart* chart, const QString& name) {
    for (QAbstractSeries* s : chart->series())
        if (s->name() == name) return qobject_cast<QLineSeries*>(s);
    return nullptr;
}

// Only fills the boxes. The course stays as it was until cmdDraw is clicked, which the tests use
// to look at the screen between typing and drawing.
void SetTimes(QWidget* screen, const QString& stop, int stopUnit, const QString& end, int endUnit) {
    screen->findChild<QLineEdit*>(QStringLiteral("txtTStop"))->setText(stop);
    screen->findChild<QComboBox*>(QStringLiteral("cboTStopUnit"))->setCurrentIndex(stopUnit);
    screen->findChild<QLineEdit*>(QStringLiteral("txtTEnd"))->setText(end);
    screen->findChild<QComboBox*>(QStringLiteral("cboTEndUnit"))->setCurrentIndex(endUnit);
}

// Positions in the unit boxes, not factors. They must follow the order of the entries: index 2 is
// years, the unit both time boxes start with.
constexpr int kHours = 0, kDays = 1, kYears = 2;

// What the last message said and how many there were. The count lets a test tell one message from
// several, and from none.
struct Told {
    QString text, title;
    int count = 0;
};

// The handler keeps a reference to told, which is a local of the calling test. It must not run
// after that test has returned, so cleanup() takes it out after each one. Answering OK lets the
// code that raised the message carry on.
void Listen(Told& told) {
    SetMessageHandler([&told](const QString& text, const QString& title, int) {
        told.text = text;
        told.title = title;
        ++told.count;
        return int(AnswerOk);
    });
}

// With QUARN_SCREENSHOTS set, a picture of the window as it shows: on an X
// display (QT_QPA_PLATFORM=xcb) as the X server has it, taken by xwd into
// an .xwd file, elsewhere as Qt paints it into a PNG file.
void Shoot(QWidget* screen, const QString& name) {
    // Without the variable this returns before touching the screen, so tests can call it anywhere
    // at no cost. With it, the screen is shown here, even in tests that never show it themselves.
    const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
    if (shots.isEmpty()) return;
    screen->show();
    // Runs the event loop so that the window is laid out and painted before the picture is taken.
    // The X server has to map and draw it as well, hence the longer wait there.
    QTest::qWait(QGuiApplication::platformName() == QLatin1String("xcb") ? 600 : 100);
    const QString path = shots + QStringLiteral("/") + name;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // execute() blocks until xwd has finished, so the window cannot change or close during the
        // capture. The exit code is not looked at: a picture that could not be taken does not fail
        // a test.
        QProcess::execute(QStringLiteral("xwd"),
                          {QStringLiteral("-id"), QString::number(screen->winId()), QStringLiteral("-silent"),
                           QStringLiteral("-out"), path + QStringLiteral(".xwd")});
    } else {
        screen->grab().save(path + QStringLiteral(""));
    }
}

}  // namespace

// The tests share one AppState member, and each builds its own frmTimeCourse from it. The screen
// takes the results as they are when it is constructed, so a test that wants another chemical must
// compute it first.
class TimeCourseTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test and before every row of a data-driven one. The reset has
    // to come first: it clears what the last run left, such as the ErrorFound flag of a rejected
    // time, and would wipe the session and the results if it came later.
    void init() {
        state = AppState{};
        InitSession(state, QCoreApplication::applicationDirPath());
        ComputeBenzene(state);
    }
    // Runs after a failed test too, so no handler outlives the Told it writes to.
    void cleanup() { SetMessageHandler({}); }

    void opensWithTheDefaultScenario() {
        frmTimeCourse screen(state);
        QVERIFY(screen.Computed());
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("lblChemName"))->text(), QStringLiteral("Benzene"));
        QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("txtTStop"))->text(), QStringLiteral("1"));
        QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("txtTEnd"))->text(), QStringLiteral("2"));
        QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cboTStopUnit"))->currentText(), QStringLiteral("years"));
        QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cboTEndUnit"))->currentText(), QStringLiteral("years"));
        // A year of 365 days.
        QCOMPARE(screen.series().scenario.tStopH, 8760.0);
        QCOMPARE(screen.series().scenario.tEndH, 17520.0);
        const TimeCourseSeries& s = screen.series();
        // At least, not exactly, because the stop time is put in as a point of its own where the
        // even spacing does not hit it. stopIndex is the position of that point, so its time must
        // be the stop itself.
        QVERIFY(s.timesH.size() >= 401);
        QCOMPARE(s.timesH[s.stopIndex], 8760.0);
        Shoot(&screen, QStringLiteral("shot-timecourse-benzene"));
    }

    // One row per kind of bad input. The column box names the field that must be blamed, and
    // cleared says whether its text is removed. An entry that is wrong by itself (zero, negative,
    // not a number, too large) is cleared, while two valid times in the wrong order stay for the
    // user to correct.
    void badTimesAreRejectedWithTheMessage_data() {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("stopUnit");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("endUnit");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("stop empty") << "" << kDays << "2" << kYears << "txtTStop"
                                    << "Incomplete Field" << false;
        QTest::newRow("stop zero") << "0" << kDays << "2" << kYears << "txtTStop"
                                   << "Zero Not Permitted" << true;
        QTest::newRow("stop negative") << "-3" << kDays << "2" << kYears << "txtTStop"
                                       << "Negative Value Not Permitted" << true;
        QTest::newRow("end not a number") << "30" << kDays << "2 y" << kYears << "txtTEnd"
                                          << "Non-numeric value" << true;
        // 1E+39 is a well-formed number but lies above the largest single precision value, about
        // 3.4E+38.
        QTest::newRow("end beyond range") << "30" << kDays << "1E+39" << kYears << "txtTEnd"
                                          << "Outside Reasonable Bounds" << true;
        // Equal once in hours: 365 days are a year.
        QTest::newRow("end at the stop") << "1" << kYears << "365" << kDays << "txtTEnd"
                                         << "Outside Reasonable Bounds" << false;
        // The times are compared in hours, not as typed: 1 day is 24 h and comes before the stop
        // at 48 h.
        QTest::newRow("end before the stop") << "48" << kHours << "1" << kDays << "txtTEnd"
                                             << "Outside Reasonable Bounds" << false;
    }
    void badTimesAreRejectedWithTheMessage() {
        QFETCH(QString, stop);
        QFETCH(int, stopUnit);
        QFETCH(QString, end);
        QFETCH(int, endUnit);
        QFETCH(QString, box);
        QFETCH(QString, title);
        QFETCH(bool, cleared);

        frmTimeCourse screen(state);
        screen.show();
        // A QPointer turns null when its object is deleted. It first proves that the rejected Draw
        // kept this chart, and at the end that the good one deleted it.
        QPointer<QChart> shown = Plot(&screen)->chart();
        const std::vector<double> before = screen.series().timesH;
        SetTimes(&screen, stop, stopUnit, end, endUnit);
        auto* failing = screen.findChild<QLineEdit*>(box);
        // Read before Draw, which may empty the box. For the rows that are not cleared, this is
        // the text that must still be there.
        const QString typed = failing->text();
        Told told;
        Listen(told);
        test::Click(&screen, "cmdDraw");

        // Exactly one message: the check stops at the first bad field and does not report the
        // other as well.
        QCOMPARE(told.count, 1);
        QCOMPARE(told.title, title);
        QVERIFY(!told.text.isEmpty());
        QVERIFY(state.Validation.ErrorFound);
        QCOMPARE(failing->text(), cleared ? QString() : typed);
        QCOMPARE(failing->palette().color(QPalette::Base), HighlightColour());
        QCOMPARE(screen.focusWidget(), failing);
        // Nothing was drawn: the plot keeps its course.
        QVERIFY(shown);
        QCOMPARE(Plot(&screen)->chart(), shown.data());
        QCOMPARE(screen.series().timesH, before);

        // A good pair draws the course it gives and takes the highlight off.
        SetTimes(&screen, QStringLiteral("30"), kDays, QStringLiteral("0.5"), kYears);
        // Looked at before cmdDraw is clicked, so it is the new text that takes the highlight off,
        // not the successful Draw.
        QCOMPARE(failing->palette().color(QPalette::Base), screen.palette().color(QPalette::Base));
        // Assigns to the same object, so the handler's reference stays valid and its count starts
        // again from 0.
        told = {};
        test::Click(&screen, "cmdDraw");
        QCOMPARE(told.count, 0);
        // 30 days are 30 * 24 = 720 h, and half a year is 0.5 * 8760 = 4380 h.
        QCOMPARE(screen.series().scenario.tStopH, 720.0);
        QCOMPARE(screen.series().scenario.tEndH, 4380.0);
        QVERIFY(shown.isNull());  // the replaced chart was deleted
    }

    void axesSwitchBetweenLinearAndLogarithmic() {
        // Replaces the benzene from init(). This must come before the screen is built.
        ComputePcb153(state);
        frmTimeCourse screen(state);
        screen.show();
        QChartView* view = Plot(&screen);
        QVERIFY(view && view->chart());

        // Linear both ways: time in years from 0, the stop marked at 1 year.
        auto* time = qobject_cast<QValueAxis*>(Axis(view->chart(), Qt::Horizontal));
        auto* amount = qobject_cast<QValueAxis*>(Axis(view->chart(), Qt::Vertical));
        QVERIFY(time && amount);
        QCOMPARE(time->titleText(), QStringLiteral("Time (years)"));
        QCOMPARE(time->min(), 0.0);
        QCOMPARE(time->max(), 2.0);
        QCOMPARE(amount->titleText(), QStringLiteral("Amount (kg)"));
        QLineSeries* stop = Series(view->chart(), QStringLiteral("Emission stops"));
        QVERIFY(stop);
        // The marker is a vertical line made of two points with the same x, given in the unit of
        // the axis: 8760 h is 1 on an axis in years.
        QCOMPARE(stop->count(), 2);
        QCOMPARE(stop->at(0).x(), 1.0);
        QCOMPARE(stop->at(1).x(), 1.0);
        for (const char* part : {"Air", "Water", "Soil", "Sediment", "Total"}) {
            QLineSeries* line = Series(view->chart(), QString::fromLatin1(part));
            QVERIFY2(line, part);
            // On linear axes every point of the series is drawn. The logarithmic cases below make
            // no such check, since points at or below 0 cannot be shown there.
            QCOMPARE(line->count(), qsizetype(screen.series().timesH.size()));
            // The environment starts empty (to rounding).
            QCOMPARE(line->at(0).x(), 0.0);
            // A bound relative to the steady state total (index 4), because the computed start may
            // differ from 0 by rounding and an absolute limit would depend on the chemical.
            QVERIFY(std::abs(line->at(0).y()) < 1E-12 * screen.times().steadyStateKg[4]);
        }
        Shoot(&screen, QStringLiteral("shot-timecourse-pcb153-lin-lin"));

        // Log time: the points are spaced for the axis, which starts after 0.
        QPointer<QChart> linear = view->chart();
        // The switch redraws at once, without cmdDraw, and deletes the old chart. The axis and
        // series pointers taken from it above must not be used after this line.
        QTest::mouseClick(screen.findChild<QRadioButton*>(QStringLiteral("optTimeLog")), Qt::LeftButton);
        QVERIFY(linear.isNull());
        auto* logTime = qobject_cast<QLogValueAxis*>(Axis(view->chart(), Qt::Horizontal));
        QVERIFY(logTime);
        // A logarithmic axis has no place for 0, so the scale and the first time must both lie
        // above it.
        QVERIFY(logTime->min() > 0);
        QCOMPARE(logTime->max(), 2.0);
        QVERIFY(screen.axes().logTime);
        const std::vector<double>& t = screen.series().timesH;
        QVERIFY(t.size() >= 401);
        QVERIFY(t.front() > 0);
        // Evenly spaced in log t (away from the stop, which is added).
        QVERIFY(std::abs(std::log(t[2] / t[1]) / std::log(t[1] / t[0]) - 1) < 1E-9);
        QCOMPARE(Series(view->chart(), QStringLiteral("Emission stops"))->at(0).x(), 1.0);
        for (QPointF p : Series(view->chart(), QStringLiteral("Total"))->points()) QVERIFY(p.x() > 0);
        Shoot(&screen, QStringLiteral("shot-timecourse-pcb153-log-lin"));

        // Log amount too: nothing at or below 0 is drawn.
        QTest::mouseClick(screen.findChild<QRadioButton*>(QStringLiteral("optAmountLog")), Qt::LeftButton);
        auto* logAmount = qobject_cast<QLogValueAxis*>(Axis(view->chart(), Qt::Vertical));
        QVERIFY(logAmount);
        QVERIFY(logAmount->min() > 0);
        for (const char* part : {"Air", "Water", "Soil", "Sediment", "Total"})
            for (QPointF p : Series(view->chart(), QString::fromLatin1(part))->points()) QVERIFY(p.y() > 0);
        const QLineSeries* marker = Series(view->chart(), QStringLiteral("Emission stops"));
        // The marker must run over the full height of the axis. Its foot has to be the axis
        // minimum here, since an end at 0 could not be drawn on a logarithmic scale.
        QCOMPARE(marker->at(0).y(), logAmount->min());
        QCOMPARE(marker->at(1).y(), logAmount->max());
        Shoot(&screen, QStringLiteral("shot-timecourse-pcb153-log-log"));

        // Linear time, log amount: the empty start is left out, or (a
        // rounding above zero) drawn off the bottom.
        QTest::mouseClick(screen.findChild<QRadioButton*>(QStringLiteral("optTimeLinear")), Qt::LeftButton);
        QVERIFY(qobject_cast<QValueAxis*>(Axis(view->chart(), Qt::Horizontal)));
        auto* amountOnly = qobject_cast<QLogValueAxis*>(Axis(view->chart(), Qt::Vertical));
        QVERIFY(amountOnly);
        // Going back to linear time computes the points again from 0, which brings back the empty
        // start that the logarithmic amount axis cannot show.
        QCOMPARE(screen.series().timesH.front(), 0.0);
        for (const char* part : {"Air", "Water", "Soil", "Sediment", "Total"}) {
            const QPointF first = Series(view->chart(), QString::fromLatin1(part))->at(0);
            // Either way of hiding the start passes: the first drawn point is later than 0, or it
            // lies below the visible range.
            QVERIFY2(first.x() > 0 || first.y() < amountOnly->min(), part);
        }
        Shoot(&screen, QStringLiteral("shot-timecourse-pcb153-lin-log"));

        // The axis switches keep the scenario of the last Draw, whatever the
        // boxes hold meanwhile.
        SetTimes(&screen, QStringLiteral("abc"), kDays, QStringLiteral("2"), kYears);
        Told told;
        Listen(told);
        QTest::mouseClick(screen.findChild<QRadioButton*>(QStringLiteral("optTimeLog")), Qt::LeftButton);
        QCOMPARE(told.count, 0);
        QCOMPARE(screen.series().scenario.tStopH, 8760.0);

        // The time axis takes the unit of the end.
        SetTimes(&screen, QStringLiteral("10"), kDays, QStringLiteral("30"), kDays);
        test::Click(&screen, "cmdDraw");
        // Still a logarithmic axis: Draw takes new times but keeps the axis choice made by the
        // last switch.
        auto* days = qobject_cast<QLogValueAxis*>(Axis(view->chart(), Qt::Horizontal));
        QVERIFY(days);
        QCOMPARE(days->titleText(), QStringLiteral("Time (d)"));
        QCOMPARE(days->max(), 30.0);
        QCOMPARE(Series(view->chart(), QStringLiteral("Emission stops"))->at(0).x(), 10.0);
    }

    void tableHoldsTheCharacteristicTimesInTheChosenUnit() {
        frmTimeCourse screen(state);
        auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("grdTimes"));
        auto* unit = screen.findChild<QComboBox*>(QStringLiteral("cboTimesUnit"));
        QVERIFY(grid && unit);
        QCOMPARE(unit->accessibleName(), QStringLiteral("Characteristic times unit"));
        // Row 0 holds the headings as ordinary cells, and the five parts follow from row 1. That
        // is the reason for the row + 1 in the comparisons below.
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->columnCount(), 6);
        const char* rows[5] = {"Total", "Air", "Water", "Soil", "Sediment"};
        // The table begins with the total, while the results keep it last, at index 4. This maps a
        // table row to its place in the results: the row Air is 1 in the table after the total and
        // 0 in the results.
        const int parts[5] = {4, 0, 1, 2, 3};
        const CharacteristicTimesResult& r = screen.times();
        // One column per time; hours, days (24 h) and years (8760 h).
        struct Case {
            int index;
            const char* unit;
            double hours;
        };
        // Days come last on purpose, as the Copy check after the loop expects the table to be left
        // in that unit.
        for (const Case& c : {Case{0, "hours", 1}, Case{2, "years", 8760}, Case{1, "days", 24}}) {
            unit->setCurrentIndex(c.index);
            const QString u = QString::fromLatin1(c.unit);
            QCOMPARE(unit->currentText(), u);
            const QStringList headings = {QStringLiteral("Amount in"),
                                          QStringLiteral("Steady state (kg)"),
                                          QStringLiteral("Rise to 50 % (%1)").arg(u),
                                          QStringLiteral("Rise to 95 % (%1)").arg(u),
                                          QStringLiteral("Fall to 50 % (%1)").arg(u),
                                          QStringLiteral("Fall to 5 % (%1)").arg(u)};
            for (int col = 0; col < headings.size(); ++col) QCOMPARE(Cell(grid, 0, col), headings[col]);
            for (int row = 0; row < 5; ++row) {
                QCOMPARE(Cell(grid, row + 1, 0), QString::fromLatin1(rows[row]));
                const CharacteristicTimes& t = r.parts[std::size_t(parts[row])];
                QVERIFY(t.applicable);
                QCOMPARE(Cell(grid, row + 1, 1), FN(r.steadyStateKg[std::size_t(parts[row])]));
                // In column order, 2 to 5. Clear95H is the time until 95 % is gone, which is why
                // its heading reads "Fall to 5 %".
                const double hours[4] = {t.Rise50H, t.Rise95H, t.Clear50H, t.Clear95H};
                for (int k = 0; k < 4; ++k) {
                    QVERIFY(hours[k] > 0);
                    QCOMPARE(Cell(grid, row + 1, 2 + k), FN(hours[k] / c.hours));
                }
            }
            // The screen reader hears each cell with its column and row.
            QCOMPARE(grid->horizontalHeaderItem(2)->text(), headings[2]);
            QCOMPARE(grid->verticalHeaderItem(2)->text(), QStringLiteral("Air"));
        }
        // The steady state is the Level III one (stored in single precision).
        for (std::size_t c = 0; c < 4; ++c)
            QVERIFY(std::abs(r.steadyStateKg[c] / state.model.LevelIIIResult.AmountKg[c] - 1) < 1E-5);

        // Copy: the whole table in days, tab-separated, one line per row.
        grid->setCurrentCell(2, 3);
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
        // SkipEmptyParts drops the empty piece after a final line break, leaving the heading and
        // five rows.
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("Amount in\tSteady state (kg)\tRise to 50 % (days)\tRise to 95 % "
                                          "(days)\tFall to 50 % (days)\tFall to 5 % (days)"));
        const CharacteristicTimes& total = r.parts[4];
        QCOMPARE(lines[1], QStringLiteral("Total\t%1\t%2\t%3\t%4\t%5")
                               .arg(FN(r.steadyStateKg[4]), FN(total.Rise50H / 24), FN(total.Rise95H / 24),
                                    FN(total.Clear50H / 24), FN(total.Clear95H / 24)));
    }

    void tableStartsInTheUnitOfTheLongestTime() {
        // Half-lives of an hour: every time under three days, in hours.
        // Benzene: up to 88.8 days. PCB 153: its sediment takes decades.
        struct Case {
            const char* chemical;
            const char* unit;
        };
        // The unit is chosen while the screen is built, so each case computes first and then opens
        // a new one.
        for (const Case& c : {Case{"fast", "hours"}, Case{"benzene", "days"}, Case{"pcb153", "years"}}) {
            // Wrapped in QLatin1String to compare the characters; == on two const char pointers
            // would compare addresses.
            if (QLatin1String(c.chemical) == QLatin1String("fast"))
                Compute(state, "Fast", 78.11f, 1780, 12700, 2.13f, 5.5f, {1, 1, 1, 1});
            else if (QLatin1String(c.chemical) == QLatin1String("benzene"))
                ComputeBenzene(state);
            else
                ComputePcb153(state);
            frmTimeCourse screen(state);
            QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cboTimesUnit"))->currentText(),
                     QString::fromLatin1(c.unit));
        }
    }

    void escLeavesAsOkAndTheUnitBoxesAreNamed() {
        frmTimeCourse screen(state);
        QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cboTStopUnit"))->accessibleName(),
                 QStringLiteral("Stop time unit"));
        QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cboTEndUnit"))->accessibleName(),
                 QStringLiteral("End time unit"));
        screen.show();
        // The key is sent only once the window is really on the display.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
        // QDialog would give Rejected for Esc. This window only shows results and has nothing to
        // cancel, so Esc must end like OK.
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

    void saveDataWritesTheSeriesAsUtf8Csv() {
        QTemporaryDir dir;
        frmTimeCourse screen(state);
        const QString path = dir.filePath(QStringLiteral("course.csv"));
        // Called with a path, SaveData writes without a dialog. The way through the button is
        // tested further down.
        QVERIFY(screen.SaveData(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The type must be spelled out: the decoder decodes only when its result is converted to a
        // QString, and hasError() means something only after that. With auto nothing would have
        // been decoded yet.
        const QString text = utf8(bytes);
        QVERIFY(!utf8.hasError());
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.front(), QStringLiteral("Time_h,Air_kg,Water_kg,Soil_kg,Sediment_kg,Total_kg"));
        const TimeCourseSeries& s = screen.series();
        QCOMPARE(lines.size(), qsizetype(s.timesH.size() + 1));
        // Each row the plotted time and amounts, read back exactly.
        for (std::size_t i : {std::size_t(0), s.stopIndex, s.timesH.size() - 1}) {
            const QStringList cells = lines[qsizetype(i + 1)].split(QLatin1Char(','));
            QCOMPARE(cells.size(), 6);
            QCOMPARE(cells[0].toDouble(), s.timesH[i]);
            for (int part = 0; part < 5; ++part) QCOMPARE(cells[part + 1].toDouble(), s.amountKg[std::size_t(part)][i]);
        }

        // Through the button: the program's save dialog, a name without its
        // extension takes .csv.
        test::WhenModal([&dir](QWidget* modal) {
            // The cast and the name fileNameEdit below work only with Qt's own file dialog, as a
            // native one has no such child widget.
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Data"));
            QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(dir.filePath(QStringLiteral("by button")));
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        test::Click(&screen, "cmdSaveData");
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("by button.csv"))));

        // A folder that does not exist: told, and no file anywhere.
        Told told;
        Listen(told);
        const QString nowhere = dir.filePath(QStringLiteral("missing/course.csv"));
        // The caller gets false and the user one message that names the full path in the system's
        // own notation.
        QVERIFY(!screen.SaveData(nowhere));
        QCOMPARE(told.count, 1);
        QCOMPARE(told.title, QStringLiteral("Save Data"));
        QVERIFY(told.text.contains(QDir::toNativeSeparators(nowhere)));
        QVERIFY(!QFile::exists(nowhere));
    }

    void plotSaysItsContentInWords() {
        frmTimeCourse screen(state);
        QChartView* view = Plot(&screen);
        const TimeCourseSeries& s = screen.series();
        const CharacteristicTimesResult& r = screen.times();
        QString words = view->accessibleDescription();
        QVERIFY(words.contains(QStringLiteral("Benzene")));
        QVERIFY(words.contains(QStringLiteral("linear time axis in years and a linear amount axis")));
        // The amounts at the stop and at the end, each part.
        const char* names[5] = {"Air", "Water", "Soil", "Sediment", "Total"};
        for (std::size_t i : {s.stopIndex, s.timesH.size() - 1}) {
            QStringList parts;
            // The five amounts are joined into one phrase and looked for as a whole, so their
            // order and the name before each number are checked too. Here the names follow the
            // order of the results, with the total last.
            for (std::size_t p = 0; p < 5; ++p)
                parts.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(names[p]), FN(s.amountKg[p][i])));
            QVERIFY2(words.contains(parts.join(QStringLiteral(", "))), qPrintable(words));
        }
        QVERIFY(words.contains(QStringLiteral("stops at %1 h").arg(FN(8760))));
        QVERIFY(words.contains(QStringLiteral("At the end, %1 h").arg(FN(17520))));
        // The characteristic times, the total's and each compartment's.
        for (std::size_t p = 0; p < 5; ++p) {
            const CharacteristicTimes& t = r.parts[p];
            // Each time appears twice, in hours and then in days in brackets. A lone percent sign
            // is no place marker for arg(), so "50 % %2" keeps its sign and takes only the number.
            QVERIFY(words.contains(QStringLiteral("%1: rise to 50 % %2 (%3), rise to 95 % %4 (%5), fall to 50 % "
                                                  "%6 (%7), fall to 5 % %8 (%9).")
                                       .arg(QString::fromLatin1(names[p]), FN(t.Rise50H), FN(t.Rise50H / 24),
                                            FN(t.Rise95H), FN(t.Rise95H / 24), FN(t.Clear50H), FN(t.Clear50H / 24),
                                            FN(t.Clear95H), FN(t.Clear95H / 24))));
        }
        // It follows the plot.
        QTest::mouseClick(screen.findChild<QRadioButton*>(QStringLiteral("optAmountLog")), Qt::LeftButton);
        // words is a copy of the old description, so it has to be fetched again after the redraw.
        words = view->accessibleDescription();
        QVERIFY(words.contains(QStringLiteral("linear time axis in years and a logarithmic amount axis")));
    }

    void helpOpensItsTopicAndPictureOffersTheMenu() {
        frmTimeCourse screen(state);
        screen.show();
        auto* band = screen.findChild<TitleBand*>(QStringLiteral("lblTitle"));
        QVERIFY(band);
        test::HelpProbe probe;
        // Armed before the click on Help, and it fills probe while the viewer is open. The grey
        // band is a state of that moment and could not be seen afterwards.
        test::WhenHelpViewer(state, &screen, band, probe);
        test::Click(&screen, "cmdHelp");
        QCOMPARE(probe.topic, QStringLiteral("TIMECOURSE"));
        QCOMPARE(probe.band, QColor(128, 128, 128));
        // The topic's page has to lie in HelpFiles beside the program, so the test needs that
        // folder copied to where it runs.
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/HelpFiles/TimeCourse.html")));

        auto* picture = screen.findChild<QPushButton*>(QStringLiteral("cmdPicture"));
        QVERIFY(picture && picture->menu());
        QVERIFY(picture->menu()->findChild<QAction*>(QStringLiteral("actCopyPicture")));
        QVERIFY(picture->menu()->findChild<QAction*>(QStringLiteral("actSavePicture")));
    }

    void mainWindowButtonFollowsResultsAndShowsTheLastCompute() {
        test::Started s;
        auto* button = s.window->findChild<QPushButton*>(QStringLiteral("cmdTimeCourse"));
        auto* screening = s.window->findChild<QPushButton*>(QStringLiteral("cmdScreening"));
        auto* results = s.window->findChild<QPushButton*>(QStringLiteral("cmdResults"));
        auto* frame = s.window->findChild<QGroupBox*>(QStringLiteral("FrameAnalysis"));
        QVERIFY(button && screening && results && frame);
        QCOMPARE(button->parentWidget(), frame);
        QCOMPARE(button->text(), QStringLiteral("Time &Course"));
        // Below the screening button, the frame around both, clear of every
        // other frame.
        QVERIFY(button->geometry().top() > screening->geometry().bottom());
        QCOMPARE(button->width(), screening->width());
        // A child's geometry is in its parent's coordinates, like rect(), so this comparison
        // relies on the frame being the button's parent.
        QVERIFY(frame->rect().contains(button->geometry()));
        // Direct children only, so that all the rectangles compared are in the window's
        // coordinates.
        for (QWidget* other : s.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden() is true only for widgets hidden on purpose. isVisible() would be false
            // for every child of a window not yet shown, and the check would then skip them all.
            if (other == frame || other->isHidden()) continue;
            QVERIFY2(!other->geometry().intersects(frame->geometry()), qPrintable(other->objectName()));
        }
        QVERIFY(!button->isEnabled());
        test::AcceptAllSteps(*s.window);
        test::Click(s.window.get(), "cmdRunsm");
        QVERIFY(results->isEnabled());
        QVERIFY(button->isEnabled());

        double firstTotal = 0;
        // Armed before the button is clicked, since the click runs the dialog to its end. The
        // cmdOK at the end of the lambda is what lets that click return.
        test::WhenModal([&firstTotal, &s](QWidget* modal) {
            auto* screen = qobject_cast<frmTimeCourse*>(modal);
            QVERIFY(screen);
            QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("lblChemName"))->text(),
                     QString::fromStdString(s.state.model.Chemical.ChemName));
            firstTotal = screen->times().steadyStateKg[4];
            test::Click(screen, "cmdOK");
        });
        test::Click(s.window.get(), "cmdTimeCourse");
        QVERIFY(firstTotal > 0);
        QVERIFY(!QApplication::activeModalWidget());

        // A new Compute with ten times the emissions: the window shows its course.
        test::WhenModal([](QWidget* emis) {
            // Boxes 0 to 2 take the Level III rates. The steady state is proportional to them, so
            // ten times the rates must give ten times the total.
            for (int i = 0; i < 3; ++i)
                emis->findChild<QLineEdit*>(QStringLiteral("txtEmisL3_kg_%1").arg(i))->setText(QStringLiteral("10000"));
            test::Click(emis, "cmdOK");
        });
        test::Click(s.window.get(), "cmdEmis");
        QVERIFY(!button->isEnabled());  // reopening an input step closes the outputs
        test::Click(s.window.get(), "cmdRunsm");
        QVERIFY(button->isEnabled());
        double secondTotal = 0;
        test::WhenModal([&secondTotal](QWidget* modal) {
            auto* screen = qobject_cast<frmTimeCourse*>(modal);
            QVERIFY(screen);
            // Shows that the window describes the new emissions, before its numbers are compared
            // with those of the first run.
            QVERIFY(screen->findChild<QLabel*>(QStringLiteral("lblEmission"))->text().contains(FN(10000)));
            secondTotal = screen->times().steadyStateKg[4];
            test::Click(screen, "cmdOK");
        });
        test::Click(s.window.get(), "cmdTimeCourse");
        // Rates in single precision.
        QVERIFY(std::abs(secondTotal / firstTotal - 10) < 1E-6);
        Shoot(s.window.get(), QStringLiteral("shot-main-time-course"));
    }

private:
    // Qt Test uses one object for all the tests, so this lives through the whole run and is fresh
    // in each test only because init() resets it.
    AppState state;
};

QTEST_MAIN(TimeCourseTest)
#include "timecourse.moc"
