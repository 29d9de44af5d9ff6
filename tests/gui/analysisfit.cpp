// The analysis windows and the environment editor on a 1024×768 screen: each
// opens inside the screen's available area with its buttons in view, at the
// desktop font it is run with (the test runs twice, the second time at 125 %:
// QT_FONT_DPI=120), and with a chemical or environment name of 298
// characters. The offscreen platform is given a
// screen of that size before the application starts.
#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "core/engine/Engine.h"
#include "gui/analysis/frmScreening.h"
#include "gui/analysis/frmTimeCourse.h"
#include "gui/analysis/frmUncertainty.h"
#include "gui/views/frmEnvEdit.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/EnvironmentCatalog.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "tests/gui/ComputedChemicals.h"

using namespace quarn;

namespace {

// Lead as the shipped data file gives it: a chemical of type 2, not degraded.
void ComputeLead(AppState& state) {
    // The whole chemical is reset first, so nothing of an earlier one remains. Unlike benzene,
    // lead gets its partition coefficients directly, with no solubility, vapour pressure or log
    // Kow to derive them from.
    Model& m = state.model;
    m.Chemical = Chemical{};
    m.Chemical.ChemName = "Lead";
    m.Chemical.ChemType = 2;
    m.Chemical.MolMass = 207.2f;
    m.Chemical.DataTempC = 25;
    m.Chemical.DataTempK = 298.15f;
    m.Chemical.K_Air_Water = 0;
    m.Chemical.K_Soil_Water_Lkg = 5010;
    m.Chemical.K_Sed_Water_Lkg = 126000;
    m.Chemical.K_SusSed_Water_Lkg = 398000;
    m.Chemical.K_Fish_Water_Lkg = 300;
    m.Chemical.K_Aerosol_Water = 10000;
    // 1e11 hours are about 11 million years, so loss by degradation is next to nothing without a
    // half-life of zero or infinity.
    m.Chemical.HalfLifeH = {1e11f, 1e11f, 1e11f, 1e11f};
    SetStandardEnvironment(m);
    m.Emissions.AmountL1Kg = 100000;
    m.Emissions.RateL2KgH = 1000;
    m.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
    // QVERIFY returns without a value when it fails, so a helper that uses it has to be void.
    QVERIFY(ComputeModel(m).ok);
}

// A name of 298 characters, words and all.
QString LongName() {
    // The phrase is appended whole until the text is long enough, and left() then cuts the excess
    // to exactly 298. All characters are ASCII, so the length stays the same as a std::string.
    QString name = QStringLiteral(
        "Poly(oxy-1,2-ethanediyl), alpha-[2-[bis(2-hydroxyethyl)amino]ethyl]-omega-hydroxy-, "
        "N-(C12-18 and C18-unsaturated alkyl) derivatives, compounds with ");
    while (name.size() < 298) name += QStringLiteral("polyethylene glycol mono(hydrogen sulfate) ");
    return name.left(298);
}

// Any name other than the first two opens the time course window, so a new window needs its own
// branch here as well as its row in the test data.
std::unique_ptr<QDialog> Open(const QString& which, AppState& state) {
    if (which == QLatin1String("screening")) return std::make_unique<frmScreening>(state);
    if (which == QLatin1String("uncertainty")) return std::make_unique<frmUncertainty>(state);
    return std::make_unique<frmTimeCourse>(state);
}

}  // namespace

// Every data row runs with its own init() and cleanup(). The tests of the analysis windows compute
// their chemical themselves, after init(), because the name or the chemical depends on the row.
class AnalysisFitTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("DataFile"));
        // Answers every message with 1, so that no message box waits for a click and holds up the
        // run.
        SetMessageHandler([](const QString&, const QString&, int) { return 1; });
        InitSession(state, dir.path());
    }
    void cleanup() { SetMessageHandler({}); }

    void windowLiesInsideTheScreen_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("longName");
        // Gives six rows, each window once with the short name and once with the long one.
        for (const char* w : {"screening", "uncertainty", "timecourse"}) {
            QTest::newRow(w) << QString::fromLatin1(w) << false;
            QTest::newRow((std::string(w) + " long name").c_str()) << QString::fromLatin1(w) << true;
        }
    }
    void windowLiesInsideTheScreen() {
        QFETCH(QString, which);
        QFETCH(bool, longName);
        const QString name = longName ? LongName() : QStringLiteral("Benzene");
        // Checks the premise of the row first: 298 characters for the long name, 7 for "Benzene".
        QCOMPARE(name.size(), longName ? 298 : 7);
        ComputeBenzene(state, name.toStdString());
        // Opened after the computation, since the window starts from the computed model.
        std::unique_ptr<QDialog> window = Open(which, state);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A window manager frames the window as it maps it.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) QTest::qWait(300);
        const QRect area = window->screen()->availableGeometry();
        // The screen has 1024×768 pixels; at 125 % Qt counts them in units
        // of 1.25 pixels.
        QCOMPARE(window->screen()->geometry().size() * window->devicePixelRatio(), QSize(1024, 768));
        // Compares the outer frame, position included: a window small enough but placed partly off
        // the screen fails too. The message gives its size and place.
        QVERIFY2(area.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1x%2 at %3,%4")
                                                                        .arg(window->frameGeometry().width())
                                                                        .arg(window->frameGeometry().height())
                                                                        .arg(window->frameGeometry().x())
                                                                        .arg(window->frameGeometry().y())));
        // Room left for a window manager's title bar and borders.
        QVERIFY(window->width() <= area.width() - 12);
        // With the whole 1024×768 available, the limits are 1012 across and 732 down.
        QVERIFY(window->height() <= area.height() - 36);

        // OK and Help are in view, whatever the content does.
        for (const char* button : {"cmdOK", "cmdHelp"}) {
            // isVisible() is also true for a button that lies beyond the window's edge, so its
            // rectangle is converted to window coordinates and compared as well.
            auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
            QVERIFY2(b && b->isVisible(), button);
            const QRect in(b->mapTo(window.get(), QPoint(0, 0)), b->size());
            QVERIFY2(window->rect().contains(in), button);
        }
        // Across, everything shows: no part of a picture or a table is
        // cut off at the right.
        auto* content = window->findChild<QScrollArea*>(QStringLiteral("scrContent"));
        QVERIFY(content);
        QVERIFY(!content->horizontalScrollBar()->isVisible());
        QList<QWidget*> parts;
        for (QChartView* v : window->findChildren<QChartView*>()) parts.append(v);
        for (QTableWidget* t : window->findChildren<QTableWidget*>()) parts.append(t);
        // Without this, a window in which no chart or table was found would pass the loop below
        // unchecked.
        QVERIFY(!parts.isEmpty());
        for (QWidget* part : parts) {
            // This x is one past the part's last pixel, so it may equal the viewport's width: a
            // part at 10 that is 500 wide gives 510 and just fits a viewport of 510.
            const int right = part->mapTo(content->viewport(), QPoint(part->width(), 0)).x();
            QVERIFY2(right <= content->viewport()->width(), qPrintable(part->objectName()));
        }
        // Names the folder for pictures; when it is unset, nothing is saved and the test does only
        // its checks. A file is called, for instance, fit-screening-long-120.png.
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QTest::qWait(100);
            // The whole screen under a window manager, else the window.
            const bool real = QGuiApplication::platformName() != QLatin1String("offscreen");
            (real ? window->screen()->grabWindow(0) : window->grab())
                .save(QStringLiteral("%1/fit-%2%3-%4.png")
                          .arg(shots, which, longName ? QStringLiteral("-long") : QString())
                          .arg(qEnvironmentVariable("QT_FONT_DPI", QStringLiteral("96"))));
            // The cast gives null for the other two windows, which have no run to start.
            if (auto* uncertainty = qobject_cast<frmUncertainty*>(window.get())) {
                // And with results, the bottom scrolled into view.
                uncertainty->findChild<QLineEdit*>(QStringLiteral("txtSamples"))->setText(QStringLiteral("100"));
                // Listens before the click, so that a run ending within it is not missed.
                QSignalSpy ended(uncertainty, &frmUncertainty::runEnded);
                uncertainty->findChild<QAbstractButton*>(QStringLiteral("cmdRun"))->click();
                QVERIFY(!ended.isEmpty() || ended.wait(60000));
                // The maximum is read after the run, when the results may have changed the height
                // of the content.
                content->verticalScrollBar()->setValue(content->verticalScrollBar()->maximum());
                QTest::qWait(200);
                (real ? window->screen()->grabWindow(0) : window->grab())
                    .save(QStringLiteral("%1/fit-uncertainty-run%2-%3.png")
                              .arg(shots, longName ? QStringLiteral("-long") : QString())
                              .arg(qEnvironmentVariable("QT_FONT_DPI", QStringLiteral("96"))));
            }
        }
    }

    // The environment editor, on each of its tabs: inside the screen, Save,
    // Save As…, Cancel and Help in view, and every box of the tab reachable
    // without scrolling sideways.
    void environmentEditorLiesInsideTheScreen_data() {
        QTest::addColumn<bool>("longName");
        QTest::addColumn<double>("fontScale");
        QTest::newRow("Lake district") << false << 1.0;
        QTest::newRow("long name") << true << 1.0;
        // A desktop font larger still: the tabs scroll down.
        QTest::newRow("long name, larger font") << true << 1.25;
    }
    void environmentEditorLiesInsideTheScreen() {
        QFETCH(bool, longName);
        QFETCH(double, fontScale);
        const QFont before = QApplication::font();
        QFont larger = before;
        // The font is set before the window is built, so the editor is laid out with it from the
        // start.
        larger.setPointSizeF(before.pointSizeF() * fontScale);
        QApplication::setFont(larger);
        // A failing check returns from the middle of the function, so the font is put back by a
        // guard; otherwise the next row would take the enlarged font as its starting point. The
        // guard is declared before the window and therefore acts after the window is gone.
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        EnvironmentInputs lake = StandardEnvironmentInputs();
        lake.EnvName = longName ? LongName().toStdString() : std::string("Lake district");
        lake.Notes = "a test region";
        // The catalog holds just this one environment. It is declared before the window, which
        // gets a reference to it, and so outlives it.
        auto catalog = MemoryEnvironmentCatalog({{lake, false, {}}});
        frmEnvEdit window(state, *catalog, lake, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) QTest::qWait(300);
        // Shows that the name box holds the name uncut: 298 characters, or the 13 of "Lake
        // district".
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtEnvName"))->text().size(), longName ? 298 : 13);
        const QRect area = window.screen()->availableGeometry();
        // QSize rounds after multiplying, so the check holds for scaled screens too: 819×614 units
        // times 1.25 are 1023.75×767.5, rounded to 1024×768.
        QCOMPARE(window.screen()->geometry().size() * window.devicePixelRatio(), QSize(1024, 768));
        const QRect frame = window.frameGeometry();
        QVERIFY2(
            area.contains(frame),
            qPrintable(
                QStringLiteral("%1x%2 at %3,%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())));
        QVERIFY(window.width() <= area.width() - 12);
        QVERIFY(window.height() <= area.height() - 36);

        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabEnvGroups"));
        QVERIFY(tabs);
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            // Lets the newly chosen tab be laid out before anything on it is measured.
            QTest::qWait(20);
            // Checked again on each tab, as a tab with larger content could push the buttons out
            // of the window.
            for (const char* button : {"cmdSave", "cmdSaveAs", "cmdCancel", "cmdHelp"}) {
                auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(button));
                QVERIFY2(b && b->isVisible(), button);
                const QRect in(b->mapTo(&window, QPoint(0, 0)), b->size());
                QVERIFY2(window.rect().contains(in), button);
            }
            // Across, every box in view and its unit show whole; down, the
            // tab scrolls when it must.
            QList<QWidget*> parts;
            // isVisibleTo() leaves out the boxes on tabs that are not showing but keeps those
            // scrolled out of sight, which still have to fit across.
            for (QLineEdit* box : window.findChildren<QLineEdit*>())
                if (box->isVisibleTo(&window)) parts.append(box);
            // Guards against a search that finds next to nothing; only the last tab may have two
            // boxes or fewer.
            QVERIFY(parts.size() > 2 || t == tabs->count() - 1);
            for (QLabel* unit : window.findChildren<QLabel*>())
                if (unit->objectName().startsWith(QLatin1String("lblUnit_")) && unit->isVisibleTo(&window))
                    parts.append(unit);
            // Added without a look at its visibility, so it is measured on every pass, whichever
            // tab is showing.
            parts.append(window.findChild<QComboBox*>(QStringLiteral("cboHalfLifeTemperatureRule")));
            for (QWidget* part : parts) {
                const QRect in(part->mapTo(&window, QPoint(0, 0)), part->size());
                // Only left and right count here. right() is the last pixel inside, so it must be
                // less than the width: a box at 700 that is 100 wide ends at 799 and fits a window
                // of 800.
                QVERIFY2(in.left() >= 0 && in.right() < window.width(), qPrintable(part->objectName()));
            }
            // Down, each box of the tab can be scrolled into view.
            if (auto* scroll = qobject_cast<QScrollArea*>(tabs->currentWidget())) {
                QVERIFY(!scroll->horizontalScrollBar()->isVisible());
                for (QLineEdit* box : scroll->widget()->findChildren<QLineEdit*>()) {
                    // Scrolls the box to the top of the viewport, or as far as the bar goes. With
                    // content 900 high in a viewport of 500 the bar stops at 400, and a box at 850
                    // then lies at 450, which is still in view if it is at most 50 high.
                    scroll->verticalScrollBar()->setValue(box->mapTo(scroll->widget(), QPoint(0, 0)).y());
                    const QRect in(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
                    QVERIFY2(scroll->viewport()->rect().contains(in), qPrintable(box->objectName()));
                }
                // Back to the top, so that a picture shows the tab as it opens.
                scroll->verticalScrollBar()->setValue(0);
            }
            if (!shots.isEmpty()) {
                QTest::qWait(100);
                const bool real = QGuiApplication::platformName() != QLatin1String("offscreen");
                (real ? window.screen()->grabWindow(0) : window.grab())
                    .save(QStringLiteral("%1/fit-envedit%2-tab%3-%4.png")
                              .arg(shots, QString(longName ? QStringLiteral("-long") : QString()) +
                                              (fontScale > 1 ? QStringLiteral("-larger") : QString()))
                              .arg(t)
                              .arg(qEnvironmentVariable("QT_FONT_DPI", QStringLiteral("96"))));
            }
        }
    }

    // Every name beside the bars of the shares of variance is shown whole,
    // inside the picture, however many lines it takes.
    void sharesChartShowsEveryNameWhole_data() {
        QTest::addColumn<bool>("lead");
        QTest::addColumn<QStringList>("names");
        // These four inputs are expected for both chemicals. Benzene adds three more, which makes
        // seven names, and lead adds its five partition coefficients, which makes nine.
        const QStringList halfLives = {QStringLiteral("Half-life in air"), QStringLiteral("Half-life in water"),
                                       QStringLiteral("Half-life in soil"), QStringLiteral("Half-life in sediment")};
        QTest::newRow("Benzene") << false
                                 << QStringList{QStringLiteral("Water solubility"), QStringLiteral("Vapour pressure"),
                                                QStringLiteral("log Kow")} +
                                        halfLives;
        QTest::newRow("Lead") << true
                              << QStringList{QStringLiteral("Soil-water partition coefficient"),
                                             QStringLiteral("Sediment-water partition coefficient"),
                                             QStringLiteral("Suspended particles-water partition coefficient"),
                                             QStringLiteral("Fish-water partition coefficient"),
                                             QStringLiteral("Aerosol-water partition coefficient")} +
                                     halfLives;
    }
    void sharesChartShowsEveryNameWhole() {
        QFETCH(bool, lead);
        QFETCH(QStringList, names);
        if (lead)
            ComputeLead(state);
        else
            ComputeBenzene(state, "Benzene");
        frmUncertainty w(state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QLineEdit*>(QStringLiteral("txtSamples"))->setText(QStringLiteral("100"));
        // The chart is examined only after a run, since the shares of variance come from its
        // results.
        QSignalSpy ended(&w, &frmUncertainty::runEnded);
        w.findChild<QAbstractButton*>(QStringLiteral("cmdRun"))->click();
        QVERIFY(!ended.isEmpty() || ended.wait(60000));
        // Gives the chart time to lay out its labels before they are measured.
        QTest::qWait(100);
        auto* view = w.findChild<QChartView*>(QStringLiteral("chtShares"));
        QVERIFY(view && view->chart());
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty())
            view->grab().save(QStringLiteral("%1/shares-%2-%3.png")
                                  .arg(shots, lead ? QStringLiteral("lead") : QStringLiteral("benzene"))
                                  .arg(qEnvironmentVariable("QT_FONT_DPI", QStringLiteral("96"))));
        QStringList shown;
        // Goes through all items of the scene and picks out the visible texts, so numbers and
        // titles drawn as text items are held to the same checks as the names.
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (!text || !text->isVisible()) continue;
            // A name broken over several lines becomes one line again, with single blanks, so it
            // can be compared with the expected name.
            const QString words = text->toPlainText().simplified();
            // 0x2026 is the ellipsis character; it or three dots would mean that a label was
            // shortened.
            QVERIFY2(!words.contains(QChar(0x2026)) && !words.contains(QStringLiteral("...")), qPrintable(words));
            // Inside the picture, not cut at its edge.
            const QRect at = view->mapFromScene(text->sceneBoundingRect()).boundingRect();
            QVERIFY2(view->viewport()->rect().contains(at), qPrintable(words));
            shown.append(words);
        }
        // Other texts may be shown as well, but each expected name must match one label in full.
        for (const QString& name : names) QVERIFY2(shown.contains(name), qPrintable(name));
    }

private:
    // Destroyed after the state, as it is declared before it, so the session's folder lasts as
    // long as the session.
    QTemporaryDir dir;
    AppState state;
};

// Written out instead of QTEST_MAIN because the platform plugin reads its settings when
// QApplication is constructed; the file and the environment variable must be ready by then. The
// process number in the file name keeps two runs at the same time apart.
int main(int argc, char** argv) {
    // A screen of 1024×768; QT_FONT_DPI, when set, gives the desktop font
    // scale.
    const QString config =
        QDir::temp().filePath(QStringLiteral("quarn-analysisfit-%1.json").arg(QCoreApplication::applicationPid()));
    {
        // The block closes the file, which writes out its content before the application reads it.
        // If it can't be opened, the program ends with 2 and runs no test.
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return 2;
        file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1024, "height": 768}]})");
    }
    // Under a real X server (xvfb-run with a window manager, to look at the
    // windows with their frames) the platform is left as it is.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Any other platform named in the variable stays in force, and the screen file is then simply
    // not used.
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    int status = 0;
    {
        // The test object goes before the application, and both are gone before the screen file is
        // removed. qExec returns 0 when every test passed, and that becomes the exit code.
        QApplication app(argc, argv);
        AnalysisFitTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    QFile::remove(config);
    return status;
}

#include "analysisfit.moc"
