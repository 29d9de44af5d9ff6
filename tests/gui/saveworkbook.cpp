// Save To File as an Excel workbook: chosen in the save dialog, read back
// with openpyxl as another program would, every number equal to the stored
// result and formatted as the window shows it; LibreOffice opens it; a full
// disk keeps the earlier file; Cancel writes nothing.
#include <sys/resource.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <vector>

#include "core/text/FormatNumber.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Exercises saving a computed session from the main window as an .xlsx workbook, and checks both
// the file and what the user is told. Each test builds a Computed session, redirects message boxes
// with CaptureBoxes, arms SaveAs and only then clicks cmdFile, because the click does not return
// until the dialog has been answered. ReadWorkbook turns the saved file into JSON through a Python
// script, and Lookup and Same compare its cells with the model's own records. The box list is
// shared by the tests and is emptied by each CaptureBoxes call.
struct Box {
    QString text;
    int style = 0;
};

// The list is static, so the handler can reach it without a capture and the returned reference
// stays valid after this function ends. Returning AnswerOk answers the message at once, so no box
// waits for a user.
std::vector<Box>& CaptureBoxes() {
    static std::vector<Box> boxes;
    boxes.clear();
    SetMessageHandler([](const QString& text, const QString&, int style) {
        boxes.push_back({text, style});
        return int(AnswerOk);
    });
    return boxes;
}

// Must equal the dialog's list entry exactly, since findText matches the whole text and its case
// by default.
const QString kWorkbookFilter = QStringLiteral("Excel workbook (*.xlsx)");

// Answers the next save dialog as a user does: picks the file type from its
// list, types the name and accepts; or cancels when name is empty.
void SaveAs(const QString& filter, const QString& name) {
    // Filter and name are captured by value because the callback runs after SaveAs has returned,
    // when the caller's temporaries are gone.
    WhenModal([filter, name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // A missing list or entry gives -1, and the dialog then keeps the file type it opened
        // with.
        const int at = types ? types->findText(filter) : -1;
        if (at >= 0) {
            // Changing the index from code does not emit the activated signals, which Qt keeps for
            // a choice by the user, so they are emitted by hand below.
            types->setCurrentIndex(at);
            // What a click on the list sends.
            emit types->activated(at);
            emit types->textActivated(filter);
        }
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The type has been picked by now, so a cancel is tested with the workbook type selected.
        if (name.isEmpty() || !nameBox) {
            dialog->reject();
            return;
        }
        nameBox->setText(name);
        // Queued, so that this callback finishes before accept runs; accept may open the question
        // about replacing a file, which has its own event loop. It is called by name because
        // QFileDialog makes accept protected.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}

// Gives an empty object when the script cannot start, takes over a minute, exits with an error or
// prints no valid JSON. Later lookups then answer "<no row ...>", so the test fails at a
// comparison, with the script's error output in the log.
QJsonObject ReadWorkbook(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUARN_READ_WORKBOOK), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning() << reader.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The cell of a sheet in the row labelled `label` (the n-th such row) and
// the column headed `heading` in the nearest bold row above it.
QJsonValue Lookup(const QJsonObject& sheet, const QString& label, const QString& heading, int n = 1) {
    const QJsonArray cells = sheet[QStringLiteral("cells")].toArray();
    const QJsonArray bold = sheet[QStringLiteral("bold")].toArray();
    for (int r = 0; r < cells.size(); ++r) {
        const QJsonArray row = cells[r].toArray();
        // The order of the conditions matters: n is counted down only on rows whose label matches.
        // With n = 2 the first match leaves 1 and is passed over, the second leaves 0 and is used.
        if (row.isEmpty() || row[0].toString() != label || --n > 0) continue;
        for (int h = r - 1; h >= 0; --h) {
            const QJsonArray head = cells[h].toArray();
            // A heading row is known by its second cell being bold, so a bold title standing alone
            // in the first column is passed over and the search goes on upwards.
            if (head.size() < 2 || !bold[h].toArray()[1].toBool()) continue;
            for (int c = 0; c < head.size(); ++c) {
                // A row may be shorter than its headings; a cell past its end is returned as null,
                // not read.
                if (head[c].toString() == heading) return c < row.size() ? row[c] : QJsonValue();
            }
            // Failures come back as text, which Same rejects as not a number and which the failure
            // message then shows.
            return QJsonValue(QStringLiteral("<no column %1>").arg(heading));
        }
    }
    return QJsonValue(QStringLiteral("<no row %1>").arg(label));
}

// A number read back equals the stored single-precision value to seven
// significant digits.
bool Same(const QJsonValue& got, float want) {
    // The tolerance is relative: for a stored 2.0 the value read may differ by 1e-6. A stored zero
    // must be read back as exactly zero.
    if (!got.isDouble()) return false;
    return std::fabs(got.toDouble() - double(want)) <= 5e-7 * std::fabs(double(want));
}

// The texts are set after the run, since they are taken at the time of saving and need no new
// calculation. The snowman is a character the CSV file replaces with "?", and the workbook must
// keep it.
struct Computed : Started {
    Computed() {
        AcceptAllSteps(*window);
        Click(window.get(), "cmdRunsm");
        state.Session.SimID = QStringLiteral("Run, 7");
        state.Session.Comments = QStringLiteral("wet \u00b5g \u2603");
    }
};

}  // namespace

class SaveWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void workbookHoldsTheResultsAsNumbers();
    void fullDiskAndCancelKeepWhatWasThere();
    void summaryTellsTheEnvironmentsTemperature();
};

void SaveWorkbookTest::workbookHoldsTheResultsAsNumbers() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    QTemporaryDir dir;
    SaveAs(kWorkbookFilter, dir.filePath(QStringLiteral("book")));
    Click(&w, "cmdFile");
    // The message is guarded because the macro may evaluate it even when the check passes, and
    // boxes[0] does not exist in an empty list.
    QVERIFY2(boxes.empty(), boxes.empty() ? "" : qPrintable(boxes[0].text));
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));  // the type's extension was added
    QVERIFY(QFileInfo::exists(path));
    // The count starts at 1, and a successful save raises it by one.
    QCOMPARE(w.SaveCount, 2);

    const QJsonObject book = ReadWorkbook(path);
    QCOMPARE(book[QStringLiteral("sheets")].toVariant().toStringList(),
             (QStringList{"Summary", "Chemical", "Environment", "Level I", "Level II", "Level III"}));
    const Model& m = s.state.model;
    QCOMPARE(book[QStringLiteral("title")].toString(),
             QStringLiteral("QUARN results: ") + QString::fromStdString(m.Chemical.ChemName));
    QCOMPARE(book[QStringLiteral("creator")].toString(), QStringLiteral("QUARN"));
    const QJsonObject sheets = book[QStringLiteral("sheet")].toObject();
    const QJsonObject summary = sheets[QStringLiteral("Summary")].toObject();
    QCOMPARE(Lookup(summary, "Simulation ID", "Value").toString(), QStringLiteral("Run, 7"));
    QCOMPARE(Lookup(summary, "Comments", "Value").toString(), QStringLiteral("wet \u00b5g \u2603"));
    QCOMPARE(Lookup(summary, "Chemical name", "Value").toString(), QString::fromStdString(m.Chemical.ChemName));
    QCOMPARE(Lookup(summary, "Environment", "Value").toString(), QStringLiteral("QUARN Standard"));
    // With no temperature of its own the environment gets this text in place of a number;
    // summaryTellsTheEnvironmentsTemperature covers the other case.
    QCOMPARE(Lookup(summary, "Temperature", "Value").toString(), QStringLiteral("data temperature"));

    // Values of every sheet and table, from the records the window shows.
    struct Check {
        const char* sheet;
        const char* label;
        const char* heading;
        float want;
        int n;
    };
    const LevelIIIResult& r3 = m.LevelIIIResult;
    // The last field picks among tables that repeat a label on one sheet: "Water" with 2 on Level
    // II is the second row so labelled, the advection loss. In the compartment arrays 0 is air, 1
    // water, 2 soil and 3 sediment; TransVelMY and DProcess are indexed by process instead.
    const std::vector<Check> checks = {
        {"Summary", "Emission to Water", "Value", m.Emissions.RateL3KgH[1], 1},
        {"Chemical", "Molar Mass", "Value", m.Chemical.MolMass, 1},
        {"Chemical", "Soil-Water", "L/kg", m.Chemical.K_Soil_Water_Lkg, 1},
        {"Chemical", "Sediment", "days", m.Chemical.HalfLifeD[3], 1},
        {"Environment", "Water", "Volume, Level III (m³)", m.Environment.VolL3[1], 1},
        {"Environment", "Soil: Bulk", "Density (kg/m³)", m.Environment.BulkDensity[2], 1},
        {"Environment", "Rain rate", "m/year", m.Environment.TransVelMY[2], 1},
        {"Level I", "Fugacity", "Value", m.LevelIResult.Fugacity, 1},
        {"Level I", "Fish", "Conc. (µg/g)", m.LevelIResult.ConcUgG[5], 1},
        {"Level I", "Soil", "Amount (%)", m.LevelIResult.Percent[2], 1},
        {"Level II", "Reaction", "D value (mol/Pa.h)", m.LevelIIResult.DReactTotal, 1},
        {"Level II", "Sediment", "Amount (kg)", m.LevelIIResult.AmountKg[3], 1},
        {"Level II", "Water", "Rate of loss (kg/h)", m.LevelIIResult.AdvRateKg[1], 2},
        {"Level II", "Soil", "Rate of loss (mol/h)", m.LevelIIResult.ReactRateMol[2], 3},
        {"Level III", "Air", "Fugacity (Pa)", r3.Fugacity[0], 1},
        {"Level III", "Soil", "Amount (kg)", r3.AmountKg[2], 2},
        {"Level III", "  Aerosol", "Conc. (µg/g of solids)", r3.ConcUgGAerosol, 1},
        {"Level III", "Overall", "Residence time (d)", r3.ResTimeOverallD, 1},
        {"Level III", "Sediment", "D value (mol/Pa.h)", r3.DReact[3], 4},
        {"Level III", "Soil to Water", "Rate of transport (kg/h)", r3.TransRateKg[2][1], 1},
        {"Level III", "Soil-Water runoff (solids)", "D value (mol/Pa.h)", r3.DProcess[13], 1},
    };
    for (const Check& c : checks) {
        const QJsonValue got = Lookup(sheets[QString::fromUtf8(c.sheet)].toObject(), QString::fromUtf8(c.label),
                                      QString::fromUtf8(c.heading), c.n);
        QVERIFY2(Same(got, c.want),
                 qPrintable(QStringLiteral("%1 / %2 / %3: %4, not %5")
                                .arg(c.sheet, c.label, QString::fromUtf8(c.heading), got.toVariant().toString())
                                .arg(double(c.want), 0, 'g', 9)));
    }

    // Every number shows as the window shows it; headings are bold and
    // frozen; the columns are wider than the default where text needs it.
    int numbers = 0;
    for (const QString& name : sheets.keys()) {
        const QJsonObject sheet = sheets[name].toObject();
        QCOMPARE(sheet[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
        QVERIFY(sheet[QStringLiteral("bold")].toArray()[0].toArray()[0].toBool());
        QVERIFY2(sheet[QStringLiteral("widths")].toObject()[QStringLiteral("A")].toDouble() > 10, qPrintable(name));
        const QJsonArray cells = sheet[QStringLiteral("cells")].toArray();
        const QJsonArray formats = sheet[QStringLiteral("formats")].toArray();
        for (int r = 0; r < cells.size(); ++r) {
            const QJsonArray row = cells[r].toArray();
            for (int c = 0; c < row.size(); ++c) {
                if (!row[c].isDouble()) continue;
                ++numbers;
                const QString format = formats[r].toArray()[c].toString();
                // The expected cell format is worked out from the window's own text for the
                // number. Text with an E wants the exponent pattern; otherwise the digits after
                // the point are counted. "12.5" has 4 characters with the point at index 2, so 4 -
                // 2 - 1 = 1 digit and the format is "0.0"; "345" has no point and wants "0".
                const std::string shown = FormatNumber(row[c].toDouble(), '.');
                QString want = QStringLiteral("0.00E+00");
                if (shown.find('E') == std::string::npos) {
                    const std::size_t point = shown.find('.');
                    want = point == std::string::npos
                               ? QStringLiteral("0")
                               : QStringLiteral("0.") + QString(int(shown.size() - point - 1), '0');
                }
                // Both indexes count from zero, so this is the ninth row, second column. A row
                // added above it on the Summary sheet means changing the 8.
                if (name == QLatin1String("Summary") && c == 1 && r == 8) continue;  // the chemical type
                if (name == QLatin1String("Chemical") && row[0].toString().contains(QStringLiteral("Log"))) {
                    want = QStringLiteral("0.00");  // log Kow has its fixed pattern
                }
                QVERIFY2(format == want, qPrintable(QStringLiteral("%1 row %2 col %3: %4 shown as %5, not %6")
                                                        .arg(name)
                                                        .arg(r + 1)
                                                        .arg(c + 1)
                                                        .arg(row[c].toDouble())
                                                        .arg(format, want)));
            }
        }
    }
    // Keeps the loop above from passing on nearly empty sheets, where it would have compared next
    // to nothing.
    QVERIFY(numbers > 300);

    // The native charts: the Level I pie and the Level III columns on a
    // logarithmic value axis.
    const QJsonArray pies = sheets[QStringLiteral("Level I")].toObject()[QStringLiteral("charts")].toArray();
    QCOMPARE(pies.size(), 1);
    QCOMPARE(pies[0].toObject()[QStringLiteral("type")].toString(), QStringLiteral("pieChart"));
    QCOMPARE(pies[0].toObject()[QStringLiteral("series")].toInt(), 1);
    const QJsonArray bars = sheets[QStringLiteral("Level III")].toObject()[QStringLiteral("charts")].toArray();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars[0].toObject()[QStringLiteral("type")].toString(), QStringLiteral("barChart"));
    // The whole array is compared, so the value axis must be the only logarithmic one.
    QCOMPARE(bars[0].toObject()[QStringLiteral("log")].toArray(), QJsonArray{QStringLiteral("y_axis")});

    // LibreOffice opens it (no repair) and converts its first sheet.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // QSKIP leaves the function and reports the test as skipped, so checks that do not need
    // LibreOffice belong above this line.
    if (office.isEmpty()) QSKIP("LibreOffice is not installed");
    QProcess convert;
    // A profile inside the temporary folder keeps the conversion apart from the user's settings
    // and from a LibreOffice already running, which could otherwise take over the request.
    convert.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                           QStringLiteral("--outdir"), dir.filePath(QStringLiteral("converted")), path});
    QVERIFY(convert.waitForFinished(180000));
    QFile csv(dir.filePath(QStringLiteral("converted/book.csv")));
    QVERIFY2(csv.open(QIODevice::ReadOnly), convert.readAllStandardError().constData());
    const QString text = QString::fromUtf8(csv.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("Item,Value,Unit\n")), qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral("Chemical name,") + QString::fromStdString(m.Chemical.ChemName)));
}

// An environment with a temperature of its own: the Summary sheet gives it,
// as a number in °C, and the rule the half-lives follow.
void SaveWorkbookTest::summaryTellsTheEnvironmentsTemperature() {
    Computed s;
    // Changed after the run and saved without a new one, so the sheet must take these from the
    // environment in use at the time of saving. 12.5 is exact in single precision; a value such as
    // 12.1 would widen to a slightly different double and fail the comparison.
    s.state.EnvironmentInUse.Temperature_C = 12.5f;
    s.state.EnvironmentInUse.HalfLifeRule = HalfLifeTemperatureRule::REACH;
    CaptureBoxes();
    QTemporaryDir dir;
    SaveAs(kWorkbookFilter, dir.filePath(QStringLiteral("warm")));
    Click(s.window.get(), "cmdFile");
    const QJsonObject summary = ReadWorkbook(dir.filePath(QStringLiteral("warm.xlsx")))[QStringLiteral("sheet")]
                                    .toObject()["Summary"]
                                    .toObject();
    QCOMPARE(Lookup(summary, "Temperature", "Value").toDouble(), 12.5);
    QCOMPARE(Lookup(summary, "Temperature", "Unit").toString(), QStringLiteral("\u00b0C"));
    QCOMPARE(Lookup(summary, "Half-life temperature rule", "Value").toString(), QStringLiteral("REACH"));
}

void SaveWorkbookTest::fullDiskAndCancelKeepWhatWasThere() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    {
        // The inner block closes the file, so its text is on disk before the dialog opens.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("an earlier workbook");
    }
    // Cancel with the workbook chosen: nothing written, the count kept.
    SaveAs(kWorkbookFilter, QString());
    Click(&w, "cmdFile");
    QVERIFY(boxes.empty());
    QCOMPARE(w.SaveCount, 1);

    // A file size limit cuts the write short, as a full disk does.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the old one can be set again without privileges. Writing
    // past it normally ends the process with SIGXFSZ; with that signal ignored the write returns
    // an error instead. The workbook has to be larger than these 4096 bytes for the save to fail.
    small.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The dialog asks before replacing the file; Yes.
    auto* poll = new QTimer;
    // Polls because the question appears while Click is still running. The file dialog is modal
    // too, but the cast turns it away until the message box is on top. The timer is stopped before
    // the click so that it cannot fire again, and deleteLater is used because this code runs
    // inside the timer's own signal.
    QObject::connect(poll, &QTimer::timeout, [poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll->stop();
        poll->deleteLater();
        box->button(QMessageBox::Yes)->click();
    });
    poll->start(10);
    SaveAs(kWorkbookFilter, path);
    Click(&w, "cmdFile");
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal handler hold for the whole process, so both are put back before the
    // checks below, which leave the function on failure.
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes[0].style, int(StyleWarning));
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("The results could not be saved to\r\n") + path),
             qPrintable(boxes[0].text));
    QVERIFY(boxes[0].text.endsWith(QStringLiteral("Any earlier file of that name is unchanged.")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("an earlier workbook"));
    // Hidden files are listed as well, so a partly written temporary file left behind would fail
    // this.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.xlsx")});
    QCOMPARE(w.SaveCount, 1);
}

QTEST_MAIN(SaveWorkbookTest)
#include "saveworkbook.moc"
