// The uncertainty window: the main window's button that opens it after a
// Compute, the check of the confidence factors and of the sample count, a
// small run that fills the table and the charts, Cancel keeping nothing, the
// mark of results out of date, the results file, and the charts' words.
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "core/engine/Engine.h"
#include "gui/analysis/frmUncertainty.h"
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

QString Cell(const QTableWidget* grid, int row, int column) {
    // QTableWidget returns null for a cell that was never given an item. Such a cell reads here as
    // an empty text, the same as one that holds only blanks.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// Every message box, as "title: text", answered OK.
struct Told {
    // In the order told. Tests that check several cases clear it before each one, so that the
    // count belongs to that case alone.
    std::vector<QString> boxes;
    Told() {
        // The handler holds a pointer to this object, so it may not outlive it; the destructor
        // takes it away again. Answering at once keeps a box from waiting for a user.
        SetMessageHandler([this](const QString& text, const QString& title, int) {
            boxes.push_back(title + QStringLiteral(": ") + text);
            return int(AnswerOk);
        });
    }
    ~Told() { SetMessageHandler({}); }
};

// Searches all descendants, not just direct children, and gives null when none has both this type
// and this object name.
template <class T>
T* Find(const QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// setText goes past any validator on the field, so texts such as "abc" get as far as the check
// made at Run.
void SetSamples(frmUncertainty& w, const QString& n) { Find<QLineEdit>(&w, "txtSamples")->setText(n); }

// Runs and waits for the run's end.
bool RunToEnd(frmUncertainty& w) {
    // The spy has to be there before the click. wait() counts only signals that come after it is
    // called, so a run that ended within the click is caught by the isEmpty() test instead. True
    // means only that the run ended, which a cancelled one does too, so callers also look at
    // result().
    QSignalSpy ended(&w, &frmUncertainty::runEnded);
    test::Click(&w, "cmdRun");
    return !ended.isEmpty() || ended.wait(60000);
}

// Column 2 holds the confidence factor. Setting the item's text sends the table's change signals
// without opening an editor.
void TypeCf(frmUncertainty& w, int row, const QString& text) {
    Find<QTableWidget>(&w, "grdInputs")->item(row, 2)->setText(text);
    // The refusal is told once the cell's editor has closed.
    QCoreApplication::processEvents();
}

// Does nothing unless QUARN_SCREENSHOTS names a folder. When it does, the window stays shown
// afterwards, and the wait gives it time to paint before it is grabbed. The outcome of save() is
// not looked at, so a missing picture fails no test.
void Shot(QWidget& w, const QString& name) {
    const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
    if (shots.isEmpty()) return;
    w.show();
    QTest::qWait(100);
    w.grab().save(shots + QLatin1Char('/') + name);
}

}  // namespace

// Qt Test calls the private slots in the order they are declared, with init() before and cleanup()
// after each test. The tests share one AppState and one folder, and each makes its own window on
// that state.
class UncertaintyTest : public QObject {
    Q_OBJECT

private slots:
    // Sets the session and benzene up anew, since tests alter the shared model: one raises the
    // emission into air to 2000, and the next relies on 1000 again.
    void init() {
        QVERIFY(dir.isValid());
        InitSession(state, dir.path());
        ComputeBenzene(state);
    }
    // Runs after a failed test as well, so no message handler is carried over into the next one.
    void cleanup() { SetMessageHandler({}); }

    // Column 0 is the description, 1 the entered value and 2 the confidence factor. Values are
    // compared through FN, the formatting the table is expected to use, so the test does not fix
    // the number format itself.
    void inputsShowTheEnteredValuesAndTheDefaultFactors() {
        frmUncertainty w(state);
        auto* grid = Find<QTableWidget>(&w, "grdInputs");
        // Type 1: three properties, four half-lives, four emissions.
        QCOMPARE(grid->rowCount(), 11);
        QCOMPARE(Cell(grid, 0, 0), QStringLiteral("Water solubility (g/m³)"));
        QCOMPARE(Cell(grid, 0, 1), FN(1780));
        QCOMPARE(Cell(grid, 2, 1), FN(2.13));
        QCOMPARE(Cell(grid, 6, 1), FN(1700));
        QCOMPARE(Cell(grid, 8, 1), FN(1000));
        // Rows 0 to 6 are the properties and half-lives and start at 3. Rows 7 to 10 are the
        // emissions and start at 1, which holds them fixed in a run.
        for (int r = 0; r < 7; ++r) QCOMPARE(Cell(grid, r, 2), QStringLiteral("3"));
        for (int r = 7; r < 11; ++r) QCOMPARE(Cell(grid, r, 2), QStringLiteral("1"));
        QCOMPARE(Find<QLineEdit>(&w, "txtSamples")->text(), QStringLiteral("10000"));
        QCOMPARE(Find<QLineEdit>(&w, "txtSeed")->text(), QStringLiteral("1"));
        QVERIFY(!Find<QPushButton>(&w, "cmdSave")->isEnabled());
        QVERIFY(!Find<QPushButton>(&w, "cmdCopy")->isEnabled());
    }

    // All cases are typed into the same cell one after another, so their order matters: a refused
    // text must bring back what the last accepted one left. After "2.5" is taken, "0.999" is
    // refused and the cell shows 2.5 again, not the default 3. Both limits, 1 and 100, are
    // themselves allowed, and blanks around a number are dropped.
    void factorOutsideOneToHundredIsRefusedAndTheEarlierStays() {
        frmUncertainty w(state);
        Told told;
        const struct {
            const char* typed;
            bool taken;
            const char* shown;
        } cases[] = {{"0.5", false, "3"},  {"101", false, "3"},    {"abc", false, "3"},  {"", false, "3"},
                     {"-2", false, "3"},   {"1e3", false, "3"},    {"100", true, "100"}, {" 1 ", true, "1"},
                     {"2.5", true, "2.5"}, {"0.999", false, "2.5"}};
        for (const auto& c : cases) {
            told.boxes.clear();
            TypeCf(w, 0, QString::fromLatin1(c.typed));
            QCOMPARE(Cell(Find<QTableWidget>(&w, "grdInputs"), 0, 2), QString::fromLatin1(c.shown));
            // Exactly one box for a refusal: putting the earlier factor back changes the cell
            // again, and that change must not be told as a second one.
            QCOMPARE(int(told.boxes.size()), c.taken ? 0 : 1);
            if (!c.taken) {
                QVERIFY2(told.boxes[0].startsWith(QStringLiteral("Confidence Factor: The confidence factor entered "
                                                                 "for\r\nWater solubility (g/m³)")),
                         qPrintable(told.boxes[0]));
                QVERIFY(told.boxes[0].contains(QStringLiteral("from 1 to 100")));
            }
        }
        // What a run is given is what the table shows.
        SetSamples(w, QStringLiteral("100"));
        QVERIFY(RunToEnd(w));
        QVERIFY(w.result().ok);
        // 2.5 is the last accepted factor of row 0; row 1 was never touched and keeps its default.
        QCOMPARE(w.result().cf[0], 2.5);
        QCOMPARE(w.result().cf[1], 3.0);
    }

    // 99 and 1000001 lie just outside the allowed counts; other tests here run with 100 and start
    // a run with 1000000. A refusal tells one box and starts no run.
    void sampleCountAndSeedAreChecked() {
        frmUncertainty w(state);
        Told told;
        for (const char* n : {"99", "1000001", "150.5", "abc", ""}) {
            told.boxes.clear();
            SetSamples(w, QString::fromLatin1(n));
            test::Click(&w, "cmdRun");
            QCOMPARE(int(told.boxes.size()), 1);
            QVERIFY2(told.boxes[0].startsWith(QStringLiteral("Number of Samples: ")), n);
            QVERIFY(!w.Running());
        }
        // The count is made valid first, so that the seed is the only thing left to refuse.
        SetSamples(w, QStringLiteral("100"));
        told.boxes.clear();
        Find<QLineEdit>(&w, "txtSeed")->setText(QStringLiteral("-1"));
        test::Click(&w, "cmdRun");
        QCOMPARE(int(told.boxes.size()), 1);
        QVERIFY(told.boxes[0].startsWith(QStringLiteral("Seed: ")));
        QVERIFY(!w.Running());
        QVERIFY(!w.result().ok);
    }

    void smallRunFillsTheTableAndTheCharts() {
        frmUncertainty w(state);
        SetSamples(w, QStringLiteral("100"));
        QVERIFY(RunToEnd(w));
        const UncertaintyResult& r = w.result();
        QVERIFY(r.ok);
        QCOMPARE(r.samples, 100L);
        auto* grid = Find<QTableWidget>(&w, "grdOutputs");
        // Row n of the table stands for outputs[n]; the loop below and the tests that index
        // outputs rely on this order.
        QCOMPARE(grid->rowCount(), int(r.outputs.size()));
        // Amounts, concentrations, fugacities, residence times, Pov and CTD.
        QCOMPARE(grid->rowCount(), 17);
        QCOMPARE(Cell(grid, 0, 0), QStringLiteral("Amount in air (kg)"));
        // The value at the entered inputs is the Level III result of the Compute.
        QCOMPARE(Cell(grid, 0, 1), FN(state.model.LevelIIIResult.AmountKg[0]));
        // Row 4, after the amounts in the four media, is the total.
        QCOMPARE(Cell(grid, 4, 1), FN(state.model.LevelIIIResult.TotalAmountKg));
        for (int row = 0; row < grid->rowCount(); ++row) {
            const UncertainOutput& o = r.outputs[std::size_t(row)];
            QCOMPARE(Cell(grid, row, 2), FN(o.p2_5));
            QCOMPARE(Cell(grid, row, 3), FN(o.p50));
            QCOMPARE(Cell(grid, row, 4), FN(o.p97_5));
            QCOMPARE(Cell(grid, row, 5), FN(o.cf));
            QCOMPARE(Cell(grid, row, 6), FN(o.cfAnalytic));
            QVERIFY(o.p2_5 <= o.p50 && o.p50 <= o.p97_5);
        }
        // The window draws the numbers the batch tool draws for the same
        // chemical and seed: the stream of the chemical's name.
        UncertaintySettings same;
        // The settings must match what the window used: the count typed above and the window's
        // default seed of 1.
        same.samples = 100;
        same.seed = 1;
        same.stream = UncertaintyStream(state.model.Chemical.ChemName);
        same.screening = true;
        const UncertaintyResult batch = RunUncertainty(state.model, same);
        QVERIFY(batch.ok);
        // Output 4 is the total amount. QCOMPARE lets doubles differ by a tiny relative amount,
        // about 1 in 10^12.
        QCOMPARE(batch.outputs[4].p50, r.outputs[4].p50);
        QCOMPARE(batch.outputs[0].p2_5, r.outputs[0].p2_5);
        auto* progress = Find<QProgressBar>(&w, "prgRun");
        QCOMPARE(progress->value(), progress->maximum());
        QVERIFY(Find<QLabel>(&w, "lblStatus")->text().startsWith(QStringLiteral("100 samples, ")));
        // isHidden() and not isVisible(), because this window has not been shown: its children are
        // then all invisible, whether or not they were hidden themselves.
        QVERIFY(Find<QLabel>(&w, "lblOutOfDate")->isHidden());

        // Copy: the headings and every row.
        test::Click(&w, "cmdCopy");
        // Skipping empty parts drops the piece after a final line break, so the count below is one
        // heading and 17 rows.
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 18);
        QCOMPARE(lines[0], QStringLiteral("Output\tValue\tP2.5\tP50\tP97.5\tCf_out\tCf_out analytic"));
        QVERIFY(lines[1].startsWith(QStringLiteral("Amount in air (kg)\t") + Cell(grid, 0, 1) + QLatin1Char('\t')));

        // Choosing another output shows its histogram.
        grid->setCurrentCell(3, 0);
        // Row 3 is the sediment. Moving the current cell is enough to change the chart; no new run
        // is made.
        QVERIFY(Find<QChartView>(&w, "chtHistogram")
                    ->accessibleDescription()
                    .startsWith(QStringLiteral("Histogram of Amount in sediment (kg)")));
        Shot(w, QStringLiteral("shot-uncertainty-results.png"));
    }

    // Three ways to stop a run are tried: the Cancel button with no earlier results, Esc with
    // earlier results, and OK. The runs ask for 1000000 samples so that they are still going when
    // they are stopped.
    void cancelKeepsNothing() {
        frmUncertainty w(state);
        // Cancelled with no results before: still none.
        SetSamples(w, QStringLiteral("1000000"));
        {
            QSignalSpy ended(&w, &frmUncertainty::runEnded);
            test::Click(&w, "cmdRun");
            // The click returns while the run is still going, so the run does not hold up the
            // event loop and Cancel can be pressed.
            QVERIFY(w.Running());
            QVERIFY(Find<QPushButton>(&w, "cmdCancel")->isEnabled());
            QVERIFY(!Find<QPushButton>(&w, "cmdRun")->isEnabled());
            test::Click(&w, "cmdCancel");
            // The end is expected only once events are handled again, after the click on Cancel
            // has returned; wait() would not count a signal sent earlier.
            QVERIFY(ended.wait(5000));
        }
        QVERIFY(!w.Running());
        QVERIFY(!w.result().ok);
        QCOMPARE(Find<QTableWidget>(&w, "grdOutputs")->rowCount(), 0);
        QVERIFY(Find<QLabel>(&w, "lblStatus")->text().startsWith(QStringLiteral("Run cancelled")));

        // Cancelled after a run: that run's results stay as they were.
        SetSamples(w, QStringLiteral("100"));
        QVERIFY(RunToEnd(w));
        // The P2.5 of the first output. The cancelled run below uses another seed, so results
        // wrongly kept from it would be likely to change this text.
        const QString before = Cell(Find<QTableWidget>(&w, "grdOutputs"), 0, 2);
        SetSamples(w, QStringLiteral("1000000"));
        Find<QLineEdit>(&w, "txtSeed")->setText(QStringLiteral("2"));
        {
            QSignalSpy ended(&w, &frmUncertainty::runEnded);
            test::Click(&w, "cmdRun");
            // Lets the run get under way before Esc is sent.
            QTest::qWait(30);
            QTest::keyClick(&w, Qt::Key_Escape);  // Esc cancels too
            QVERIFY(ended.wait(5000));
        }
        QCOMPARE(w.result().samples, 100L);
        QCOMPARE(Cell(Find<QTableWidget>(&w, "grdOutputs"), 0, 2), before);
        QCOMPARE(Find<QProgressBar>(&w, "prgRun")->value(), 0);
        QVERIFY(Find<QPushButton>(&w, "cmdRun")->isEnabled());
        Shot(w, QStringLiteral("shot-uncertainty-cancelled.png"));

        // OK during a run stops it, keeps nothing and then closes the window.
        w.show();
        {
            QSignalSpy ended(&w, &frmUncertainty::runEnded);
            test::Click(&w, "cmdRun");
            test::Click(&w, "cmdOK");
            // OK only asks the run to stop; the window must stay until runEnded has come and close
            // after that.
            QVERIFY(w.isVisible());
            QVERIFY(ended.wait(5000));
        }
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result().samples, 100L);
    }

    // The mark depends on comparing the present inputs with those of the last run, not on whether
    // something was edited: 3 to 5 sets it, and 5 back to 3 clears it. Factors, seed and sample
    // count are each changed and put back in turn.
    void changedInputsAndANewComputeMarkTheResultsOutOfDate() {
        frmUncertainty w(state);
        SetSamples(w, QStringLiteral("100"));
        QVERIFY(RunToEnd(w));
        auto* mark = Find<QLabel>(&w, "lblOutOfDate");
        QVERIFY(!w.OutOfDate());
        QVERIFY(mark->isHidden());

        TypeCf(w, 3, QStringLiteral("5"));
        QVERIFY(w.OutOfDate());
        QVERIFY(!mark->isHidden());
        QVERIFY(mark->text().contains(QStringLiteral("out of date")));
        TypeCf(w, 3, QStringLiteral("3"));
        QVERIFY(!w.OutOfDate());
        Find<QLineEdit>(&w, "txtSeed")->setText(QStringLiteral("9"));
        QVERIFY(w.OutOfDate());
        Find<QLineEdit>(&w, "txtSeed")->setText(QStringLiteral("1"));
        // The seed is already back at 1, so the count alone makes the difference here.
        SetSamples(w, QStringLiteral("200"));
        QVERIFY(w.OutOfDate());
        SetSamples(w, QStringLiteral("100"));
        QVERIFY(!w.OutOfDate());

        // A new Compute: the results stay on show, marked, until the next run.
        state.model.Emissions.RateL3KgH = {2000, 0, 0, 0};
        // This changes the shared model behind the window's back; the window takes notice when
        // ModelComputed() is called.
        QVERIFY(ComputeModel(state.model).ok);
        w.ModelComputed();
        QVERIFY(w.OutOfDate());
        QVERIFY(!mark->isHidden());
        QCOMPARE(Find<QTableWidget>(&w, "grdOutputs")->rowCount(), 17);
        // The new emission into air is shown in row 7, while the factors, as in row 3, are kept
        // across the Compute.
        QCOMPARE(Cell(Find<QTableWidget>(&w, "grdInputs"), 7, 1), FN(2000));
        QCOMPARE(Cell(Find<QTableWidget>(&w, "grdInputs"), 3, 2), QStringLiteral("3"));
        QVERIFY(RunToEnd(w));
        QVERIFY(!w.OutOfDate());
        QVERIFY(mark->isHidden());
    }

    void saveResultsWritesUtf8Csv() {
        // The name has an accented letter, a comma and quotation marks, so that one field tests
        // both the encoding and the CSV quoting.
        ComputeBenzene(state, "Benzène, \"pure\"");
        frmUncertainty w(state);
        SetSamples(w, QStringLiteral("100"));
        Find<QLineEdit>(&w, "txtSeed")->setText(QStringLiteral("7"));
        TypeCf(w, 7, QStringLiteral("2"));  // the emission into air
        QVERIFY(RunToEnd(w));
        const QString path = dir.filePath(QStringLiteral("unc.csv"));
        QVERIFY(w.SaveResults(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The UTF-8 byte order mark. It is three bytes long, hence the mid(3) below.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder does its work when its result is turned into a QString, so the type must be
        // written out here and hasError() asked only afterwards.
        const QString text = utf8(bytes.mid(3));
        QVERIFY(!utf8.hasError());
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // The field is quoted because of its comma and quotation marks, and each mark inside it is
        // doubled.
        QCOMPARE(lines[0], QStringLiteral("Chemical,\"Benzène, \"\"pure\"\"\""));
        QCOMPARE(lines[1], QStringLiteral("Samples,100"));
        QCOMPARE(lines[2], QStringLiteral("Seed,7"));
        QVERIFY(lines.contains(QStringLiteral("Input,Description,Value,Cf")));
        QVERIFY(lines.contains(QStringLiteral("WatSol_g,Water solubility (g/m³),1780,3")));
        QVERIFY(lines.contains(QStringLiteral("Emission Air,Emission into air (kg/h),1000,2")));
        // The table of outputs follows the inputs at no fixed line, so its heading is searched
        // for; indexOf gives -1 when there is none.
        const int heading = int(lines.indexOf(QRegularExpression(QStringLiteral("^Output,.*"))));
        QVERIFY(heading > 0);
        const QStringList columns = lines[heading].split(QLatin1Char(','));
        const int inputs = 11;
        // 12 fixed columns, then one S and one Share column for each input: 12 + 2 * 11 = 34. The
        // S columns begin at 12 and the Share columns at 12 + 11 = 23.
        QCOMPARE(columns.size(), 12 + 2 * inputs);
        QCOMPARE(columns.mid(0, 12).join(QLatin1Char(',')),
                 QStringLiteral("Output,Description,Unit,Value,Mean,P2.5,P5,P50,P95,P97.5,Cf_out,Cf_out analytic"));
        QCOMPARE(columns[12], QStringLiteral("S WatSol_g"));
        QCOMPARE(columns[12 + inputs], QStringLiteral("Share WatSol_g"));
        // A row per output, the amount in air first, its value exactly as computed.
        const QStringList air = lines[heading + 1].split(QLatin1Char(','));
        // Splitting at plain commas works only while no field of this row is quoted; equal counts
        // confirm that.
        QCOMPARE(air.size(), columns.size());
        QCOMPARE(air[0], QStringLiteral("L3_Amount_Air_kg"));
        QCOMPARE(air[2], QStringLiteral("kg"));
        QCOMPARE(air[3].toDouble(), w.result().outputs[0].value);
        QCOMPARE(air[3].toFloat(), state.model.LevelIIIResult.AmountKg[0]);
        double shares = 0;
        // Columns 23 to 33. The shares of one output are fractions that add up to 1, apart from
        // rounding.
        for (int i = 0; i < inputs; ++i) shares += air[12 + inputs + i].toDouble();
        QVERIFY(std::abs(shares - 1) < 1e-9);
        // 17 outputs, the last line ended like every other.
        QCOMPARE(lines.size(), heading + 19);
        QCOMPARE(lines[heading + 17].section(QLatin1Char(','), 0, 0), QStringLiteral("CTD_km"));
        QCOMPARE(lines[heading + 18], QString());

        // A file that cannot be written: told, nothing left behind.
        Told told;
        const QString nowhere = dir.filePath(QStringLiteral("no such folder/unc.csv"));
        // SaveResults does not make the missing folder; it tells one box and returns false.
        QVERIFY(!w.SaveResults(nowhere));
        QCOMPARE(int(told.boxes.size()), 1);
        QVERIFY(told.boxes[0].startsWith(QStringLiteral("Save Uncertainty Results: The results could not be saved")));
        QVERIFY(!QFile::exists(nowhere));
    }

    void chartsSayTheirValuesInWords() {
        frmUncertainty w(state);
        auto* histogram = Find<QChartView>(&w, "chtHistogram");
        auto* shares = Find<QChartView>(&w, "chtShares");
        QVERIFY(histogram->accessibleDescription().startsWith(QStringLiteral("No results yet")));
        SetSamples(w, QStringLiteral("100"));
        QVERIFY(RunToEnd(w));
        const UncertainOutput& air = w.result().outputs[0];
        const QString words = histogram->accessibleDescription();
        QVERIFY(words.startsWith(QStringLiteral("Histogram of Amount in air (kg)")));
        QVERIFY(words.contains(QStringLiteral("Value at the entered inputs %1").arg(FN(air.value))));
        QVERIFY(
            words.contains(QStringLiteral("P2.5 %1, P50 %2, P97.5 %3").arg(FN(air.p2_5), FN(air.p50), FN(air.p97_5))));
        // Every sample used lies in one bin.
        long counted = 0;
        // The words before this point hold other numbers, so only the part with the bins is
        // searched.
        const QString bins = words.mid(words.indexOf(QStringLiteral("Samples per bin: ")));
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral(": (\\d+)[;.]")).globalMatch(bins);
        while (it.hasNext()) counted += it.next().captured(1).toLong();
        // Compared with the samples used, which is a separate number from the samples asked for.
        QCOMPARE(counted, w.result().used);

        // The shares of the seven varied inputs; the emissions are held fixed.
        const QString said = shares->accessibleDescription();
        QVERIFY(said.startsWith(QStringLiteral("Shares of the variance of Amount in air (kg) by input")));
        for (const char* input : {"Water solubility (g/m³)", "Vapour pressure (Pa)", "log Kow", "Half-life in air (h)",
                                  "Half-life in sediment (h)"})
            QVERIFY2(said.contains(QString::fromUtf8(input) + QLatin1Char(' ')), input);
        // share[3] belongs to input row 3, the half-life in air. Shares are fractions and the
        // words give percent, so 0.25 is passed to FN as 25.
        QVERIFY(said.contains(QStringLiteral("Half-life in air (h) %1 %").arg(FN(100 * air.share[3]))));
        // With their default factor of 1 the emissions do not vary and are left out of the words.
        QVERIFY(!said.contains(QStringLiteral("Emission")));

        // Help and the picture actions of both charts.
        w.show();
        test::HelpProbe probe;
        // The probe is set up before the click that opens the help viewer and is read after it.
        test::WhenHelpViewer(state, &w, Find<TitleBand>(&w, "lblTitle"), probe);
        test::Click(&w, "cmdHelp");
        QCOMPARE(probe.topic, QStringLiteral("UNCERTAINTY"));
        QCOMPARE(probe.band, QColor(128, 128, 128));
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/HelpFiles/Uncertainty.html")));
        QMenu* menu = Find<QPushButton>(&w, "cmdPicture")->menu();
        QVERIFY(menu);
        // One action of each kind for each of the two charts; findChildren looks into submenus
        // too.
        QCOMPARE(int(menu->findChildren<QAction*>(QStringLiteral("actCopyPicture")).size()), 2);
        QCOMPARE(int(menu->findChildren<QAction*>(QStringLiteral("actSavePicture")).size()), 2);
    }

    void mainWindowOpensItAfterComputeAndKeepsIt() {
        test::Started s;
        auto* button = Find<QPushButton>(s.window.get(), "cmdUncertainty");
        auto* frame = Find<QGroupBox>(s.window.get(), "FrameAnalysis");
        QVERIFY(button && frame);
        QCOMPARE(button->parentWidget(), frame);
        // The ampersand makes U the button's shortcut letter and is part of the text.
        QCOMPARE(button->text(), QStringLiteral("&Uncertainty"));
        // In its frame, below the other analysis, clear of every other frame.
        QVERIFY(frame->rect().contains(button->geometry()));
        // The button and the others found in the frame are compared by geometry(), which is
        // relative to a widget's parent.
        for (QPushButton* other : frame->findChildren<QPushButton*>())
            if (other != button) QVERIFY(!other->geometry().intersects(button->geometry()));
        // Direct children only, since their geometry() is given in the same coordinates as that of
        // the frame. The frame itself and hidden widgets are passed over.
        for (QWidget* other : s.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == frame || other->isHidden()) continue;
            QVERIFY2(!other->geometry().intersects(frame->geometry()), qPrintable(other->objectName()));
        }
        QVERIFY(s.window->rect().contains(frame->geometry()));
        QVERIFY(!button->isEnabled());
        test::AcceptAllSteps(*s.window);
        test::Click(s.window.get(), "cmdRunsm");
        QVERIFY(Find<QPushButton>(s.window.get(), "cmdResults")->isEnabled());
        QVERIFY(button->isEnabled());
        Shot(*s.window, QStringLiteral("shot-main-uncertainty.png"));

        // First opening: a run, then OK.
        QPointer<frmUncertainty> seen;
        // Arranged before the click below, because the window has to be worked while it is open as
        // a modal one.
        test::WhenModal([&seen](QWidget* modal) {
            seen = qobject_cast<frmUncertainty*>(modal);
            if (!seen) return;
            SetSamples(*seen, QStringLiteral("100"));
            // A failure here leaves only this lambda; the test function goes on, though it is
            // marked as failed.
            QVERIFY(RunToEnd(*seen));
            test::Click(seen, "cmdOK");
        });
        test::Click(s.window.get(), "cmdUncertainty");
        // A QPointer turns null when its object is deleted, so this shows that OK hid the window
        // and did not destroy it.
        QVERIFY(seen);
        QVERIFY(seen->result().ok);
        QVERIFY(!seen->OutOfDate());
        QVERIFY(!seen->isVisible());

        // A new Compute: the kept window shows the results out of date.
        test::Click(s.window.get(), "cmdRunsm");
        // Stays false if no window opens at all, so the check below covers the opening as well as
        // the mark.
        bool marked = false;
        test::WhenModal([&marked](QWidget* modal) {
            marked = !Find<QLabel>(modal, "lblOutOfDate")->isHidden();
            test::Click(modal, "cmdOK");
        });
        test::Click(s.window.get(), "cmdUncertainty");
        QVERIFY(marked);
        // The pointer from the first opening is still set and its window is out of date: the same
        // window, with its results, was kept.
        QVERIFY(seen && seen->OutOfDate());

        // Reopening an input step closes the outputs, this one with them.
        test::OpenAndPress(*s.window, "cmdEmis", "cmdOK");
        QVERIFY(!button->isEnabled());
    }

private:
    // Made once for the whole run of the tests and deleted with this object. Standing before
    // state, it is destroyed after it.
    QTemporaryDir dir;
    // Each window is built on this object, and the tests change its model directly to see how an
    // open window follows.
    AppState state;
};

QTEST_MAIN(UncertaintyTest)
#include "uncertainty.moc"
