// The analysis windows' workbooks: the time course and the persistence and
// transport window saved as an Excel workbook from their Save Data dialog,
// read back with openpyxl: the CSV file's tables with numbers as numbers, the
// plotted series and their chart.
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "gui/analysis/frmScreening.h"
#include "gui/analysis/frmTimeCourse.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Runs the two analysis windows through a real save and compares the workbook on disk with the
// results the window still holds in memory. Each test computes a model, opens its window, and
// queues ChooseWorkbook before clicking Save Data, because the save dialog is modal and has to be
// answered while the click is in progress. ReadWorkbook then hands the file to an outside Python
// script and turns its output into JSON: a list of sheet names, and per sheet the cells and
// charts. Numbers are compared by relative tolerance, texts and sheet names exactly.
QJsonObject ReadWorkbook(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUARN_READ_WORKBOOK), path});
    // A reader that cannot start, takes over 60 seconds or exits with an error gives an empty
    // object. The tests then fail at their first comparison, the list of sheet names, rather than
    // at some cell.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Answers the next save dialog: notes its filters and the name it proposes
// after the workbook type is picked, and saves as dir/name.
void ChooseWorkbook(const QTemporaryDir& dir, const QString& name, QStringList& offered, QString& shownName) {
    // Queued before the click that opens the dialog. The directory and both outputs are captured
    // by reference, so the caller's variables must still exist when the dialog comes up; name is
    // copied.
    WhenModal([&dir, name, &offered, &shownName](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Some other modal window leaves offered and shownName untouched, which in both tests
        // means empty.
        if (!dialog) return;
        offered = dialog->nameFilters();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        const int at = types->findText(QStringLiteral("Excel workbook (*.xlsx)"));
        types->setCurrentIndex(at);
        // setCurrentIndex does not send the signals of a user's pick, so both are emitted by hand;
        // without them the dialog would not react to the new type.
        emit types->activated(at);
        emit types->textActivated(types->itemText(at));
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Read before the next line overwrites it, since the dialog's own proposal is what the
        // tests check for the .xlsx ending.
        shownName = nameBox->text();
        nameBox->setText(dir.filePath(name));
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own accept still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Whether a cell read back holds want to 7 significant digits.
bool Near(const QJsonValue& cell, double want) {
    // The tolerance scales with want: for 557 it is about 0.00028, and for 0 only an exact 0
    // passes. Null and text cells fail at isDouble, so a number stored as text is caught here.
    return cell.isDouble() && std::fabs(cell.toDouble() - want) <= 5e-7 * std::fabs(want);
}

}  // namespace

class AnalysisWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void timeCourseSavesAWorkbookFromItsDialog();
    void screeningSavesAWorkbookFromItsDialog();
};

void AnalysisWorkbookTest::timeCourseSavesAWorkbookFromItsDialog() {
    Started s;
    AcceptAllSteps(*s.window);
    Click(s.window.get(), "cmdRunsm");
    QTemporaryDir dir;
    frmTimeCourse screen(s.state);
    QVERIFY(screen.Computed());

    // The dialog offers the workbook; choosing it gives the name its extension.
    QStringList offered;
    QString shownName;
    ChooseWorkbook(dir, QStringLiteral("course"), offered, shownName);
    Click(&screen, "cmdSaveData");
    QCOMPARE(offered, (QStringList{QStringLiteral("CSV (*.csv)"), QStringLiteral("Excel workbook (*.xlsx)")}));
    QVERIFY2(shownName.endsWith(QStringLiteral(".xlsx")), qPrintable(shownName));
    const QString path = dir.filePath(QStringLiteral("course.xlsx"));
    QVERIFY(QFile::exists(path));

    const QJsonObject book = ReadWorkbook(path);
    QCOMPARE(book[QStringLiteral("sheets")].toVariant().toStringList(),
             (QStringList{QStringLiteral("Time Course"), QStringLiteral("Plotted")}));
    const QJsonObject sheets = book[QStringLiteral("sheet")].toObject();
    const TimeCourseSeries& series = screen.series();
    const QJsonArray table = sheets[QStringLiteral("Time Course")].toObject()[QStringLiteral("cells")].toArray();
    // One heading row, then one row per time, which is why time i is read from row i + 1 below.
    QCOMPARE(table.size(), qsizetype(series.timesH.size() + 1));
    QCOMPARE(table[0].toArray()[5].toString(), QStringLiteral("Total_kg"));
    // Only three rows are compared in value: the first, the one at stopIndex and the last.
    for (std::size_t i : {std::size_t(0), series.stopIndex, series.timesH.size() - 1}) {
        const QJsonArray row = table[qsizetype(i + 1)].toArray();
        QVERIFY(std::fabs(row[0].toDouble() - series.timesH[i]) <= 5e-7 * std::fabs(series.timesH[i]));
        // Column 0 holds the time, so part 0 is in column 1 and part 4 in column 5, the one headed
        // Total_kg.
        for (int part = 0; part < 5; ++part) {
            const double want = series.amountKg[std::size_t(part)][i];
            QVERIFY2(std::fabs(row[part + 1].toDouble() - want) <= 5e-7 * std::fabs(want),
                     qPrintable(QString::number(row[part + 1].toDouble())));
        }
    }
    const QJsonObject plotted = sheets[QStringLiteral("Plotted")].toObject();
    QCOMPARE(plotted[QStringLiteral("cells")].toArray()[0].toArray()[0].toString(), QStringLiteral("Time (h)"));
    const QJsonArray charts = plotted[QStringLiteral("charts")].toArray();
    QCOMPARE(charts.size(), 1);
    QCOMPARE(charts[0].toObject()[QStringLiteral("type")].toString(), QStringLiteral("scatterChart"));
    // One series for each of the five amounts in the table.
    QCOMPARE(charts[0].toObject()[QStringLiteral("series")].toInt(), 5);
}

void AnalysisWorkbookTest::screeningSavesAWorkbookFromItsDialog() {
    Started s;
    AcceptAllSteps(*s.window);
    Click(s.window.get(), "cmdRunsm");
    QTemporaryDir dir;
    frmScreening screen(s.state);
    QVERIFY(screen.Computed());
    const std::vector<ReferencePoint>& references = screen.references().points;
    // With no reference points the loop at the end would check nothing and still pass.
    QVERIFY(!references.empty());

    QStringList offered;
    QString shownName;
    ChooseWorkbook(dir, QStringLiteral("screening"), offered, shownName);
    Click(&screen, "cmdSaveData");
    QCOMPARE(offered, (QStringList{QStringLiteral("CSV (*.csv)"), QStringLiteral("Excel workbook (*.xlsx)")}));
    QVERIFY2(shownName.endsWith(QStringLiteral(".xlsx")), qPrintable(shownName));
    const QJsonObject book = ReadWorkbook(dir.filePath(QStringLiteral("screening.xlsx")));
    QCOMPARE(book[QStringLiteral("sheets")].toVariant().toStringList(),
             (QStringList{QStringLiteral("Persistence and Transport"), QStringLiteral("Plotted")}));
    const QJsonObject sheets = book[QStringLiteral("sheet")].toObject();
    const QString chemName = QString::fromStdString(s.state.model.Chemical.ChemName);

    // The window's table: rows 4 to 7 after the run's two lines and a blank.
    const ScreeningResult& own = screen.result();
    const QJsonArray table =
        sheets[QStringLiteral("Persistence and Transport")].toObject()[QStringLiteral("cells")].toArray();
    QCOMPARE(table[0].toArray()[1].toString(), chemName);
    QCOMPARE(table[1].toArray()[1].toString(), QString::fromStdString(s.state.model.Environment.EnvName));
    QCOMPARE(table[3].toArray()[1].toString(), QStringLiteral("Pov (d)"));
    // The array counts from 0: the headings are at index 3 and modes 0 to 2 at 4 to 6, which are
    // rows 4 to 7 counted from 1.
    for (int mode = 0; mode < 3; ++mode) {
        const QJsonArray row = table[4 + mode].toArray();
        QVERIFY2(Near(row[1], own.PovModeD[std::size_t(mode)]), qPrintable(QString::number(mode)));
    }
    QVERIFY(Near(table[4].toArray()[2], own.CtdAirKm));
    QVERIFY(Near(table[5].toArray()[2], own.CtdWaterKm));
    QVERIFY(Near(table[4].toArray()[3], own.ExportAirPercent));
    // The third mode has no travel distance, and its cell must be empty rather than 0.
    QVERIFY(table[6].toArray()[2].isNull());

    // The plotted points: the chemical's CTD and the references' in a column each.
    const QJsonObject plotted = sheets[QStringLiteral("Plotted")].toObject();
    const QJsonArray points = plotted[QStringLiteral("cells")].toArray();
    // The extra two rows are the headings and the chemical itself, so reference i sits at index i
    // + 2.
    QCOMPARE(points.size(), qsizetype(references.size() + 2));
    QCOMPARE(points[1].toArray()[0].toString(), chemName);
    QVERIFY(Near(points[1].toArray()[1], own.PovD));
    QVERIFY(Near(points[1].toArray()[2], own.CtdKm));
    QVERIFY(points[1].toArray()[3].isNull());
    for (std::size_t i = 0; i < references.size(); ++i) {
        const QJsonArray row = points[qsizetype(i + 2)].toArray();
        QCOMPARE(row[0].toString(), references[i].name);
        QVERIFY(Near(row[1], references[i].result.PovD));
        // The chemical fills column 2 and the references column 3, each leaving the other's blank.
        // That split gives the chart its two series.
        QVERIFY(row[2].isNull());
        QVERIFY(Near(row[3], references[i].result.CtdKm));
    }
    const QJsonArray charts = plotted[QStringLiteral("charts")].toArray();
    QCOMPARE(charts.size(), 1);
    const QJsonObject chart = charts[0].toObject();
    QCOMPARE(chart[QStringLiteral("type")].toString(), QStringLiteral("scatterChart"));
    QCOMPARE(chart[QStringLiteral("series")].toInt(), 2);
    QCOMPARE(chart[QStringLiteral("log")].toVariant().toStringList(),
             (QStringList{QStringLiteral("x_axis"), QStringLiteral("y_axis")}));
}

QTEST_MAIN(AnalysisWorkbookTest)
#include "analysisworkbook.moc"
