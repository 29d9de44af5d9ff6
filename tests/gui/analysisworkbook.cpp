// The analysis windows' workbooks: the time course saved as an Excel
// workbook from its Save Data dialog, read back with openpyxl: the CSV
// file's table with numbers as numbers, the plotted series and their chart.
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

#include "gui/analysis/frmTimeCourse.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

QJsonObject ReadWorkbook(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUARN_READ_WORKBOOK), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

}  // namespace

class AnalysisWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void timeCourseSavesAWorkbookFromItsDialog();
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
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        offered = dialog->nameFilters();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        const int at = types->findText(QStringLiteral("Excel workbook (*.xlsx)"));
        types->setCurrentIndex(at);
        emit types->activated(at);
        emit types->textActivated(types->itemText(at));
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        shownName = nameBox->text();
        nameBox->setText(dir.filePath(QStringLiteral("course")));
        static_cast<QDialog*>(dialog)->accept();
    });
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
    QCOMPARE(table.size(), qsizetype(series.timesH.size() + 1));
    QCOMPARE(table[0].toArray()[5].toString(), QStringLiteral("Total_kg"));
    for (std::size_t i : {std::size_t(0), series.stopIndex, series.timesH.size() - 1}) {
        const QJsonArray row = table[qsizetype(i + 1)].toArray();
        QVERIFY(std::fabs(row[0].toDouble() - series.timesH[i]) <= 5e-7 * std::fabs(series.timesH[i]));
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
    QCOMPARE(charts[0].toObject()[QStringLiteral("series")].toInt(), 5);
}

QTEST_MAIN(AnalysisWorkbookTest)
#include "analysisworkbook.moc"
