// Help viewers, the model calculations window and the about box: every topic
// opens in its viewer with its title and text, the caller's band is given back
// where the topic says so, a missing file is told in the viewer, and the
// calculations print to a PDF that reads back.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

#include "gui/widgets/AppState.h"
#include "gui/widgets/General.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"
#include "gui/help/frmAbout.h"
#include "gui/help/frmCalcs.h"

using namespace quarn;

namespace {

// What the test saw in the viewer while it was open.
struct Seen {
    // Stays empty when no modal window was active as the timer fired, so a test that compares it
    // fails instead of passing on defaults.
    QString viewer;
    QString title;
    QString text;
    QSize size;
    QString topicWhileOpen;
    // Stays an invalid colour when the test passes no band.
    QColor bandWhileOpen;
    // True only when the close button is both the dialog's default and labelled "C&lose".
    bool closeIsDefault = false;
    bool scrollsSideways = false;
};

// Inspects the modal viewer as soon as it shows, then closes it with its own button.
void InspectAndClose(Seen& seen, AppState& state, const TitleBand* band) {
    // The zero timer fires in the first event loop that runs, which is the viewer's own modal
    // loop. So this must be called before the viewer is opened, and seen and state must outlive
    // the open call because both are held by reference.
    QTimer::singleShot(0, [&seen, &state, band] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen.viewer = modal->objectName();
        seen.size = modal->size();
        seen.topicWhileOpen = state.Session.HelpTopic;
        if (band) seen.bandWhileOpen = band->colour();
        if (auto* title = modal->findChild<QLabel*>(QStringLiteral("Label1"))) seen.title = title->text();
        if (auto* text = modal->findChild<QTextBrowser*>(QStringLiteral("RichTextBox1"))) {
            seen.text = text->toPlainText();
            // The page must fit the viewer's width: nobody reads help by scrolling sideways.
            QApplication::processEvents();
            // The scroll bar's maximum is 0 when the page fits, and it is only meaningful once the
            // pending layout events have been handled.
            seen.scrollsSideways = text->horizontalScrollBar()->maximum() > 0;
        }
        // frmHelp3 names its button cmdClose; the other viewers name theirs Command1. A wrong name
        // here would leave the viewer open and the test waiting in its modal loop.
        const char* closeName = seen.viewer == QLatin1String("frmHelp3") ? "cmdClose" : "Command1";
        if (auto* close = modal->findChild<QPushButton*>(QString::fromLatin1(closeName))) {
            seen.closeIsDefault = close->isDefault() && close->text() == QStringLiteral("C&lose");
            // Comes last: the click ends the modal loop, so everything has to be read from the
            // viewer before it.
            close->click();
        }
    });
}

// Has pdftotext write to standard output (the "-") and returns that text. The result is empty when
// the tool cannot be started or needs more than 30 seconds, so a test should first look for text
// that must be present before trusting that other text is absent.
QString PdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Qt Test runs the private slots as tests, in the order they are declared. initTestCase runs once
// at the start, while init and cleanup surround every test and every data row. A slot ending in
// _data supplies the rows for the slot of the same name.
class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Where Print puts its PDF when no printer is installed.
        QVERIFY(home.isValid());
        // Has to happen before any test asks for the fallback PDF path, which is expected to lie
        // under this folder.
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    }

    // Starts each test from a fresh state, so a ProgramDir pointed at an empty folder by one test
    // does not carry over to the next.
    void init() {
        state = AppState{};
        InitSession(state, QCoreApplication::applicationDirPath());
    }
    // Runs even when a check ended the test early. The print test's handler refers to that test's
    // local variables, so it must not stay installed after they are gone.
    void cleanup() { SetMessageHandler({}); }

    void everyTopicOpensInItsViewer_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("twips");
        QTest::addColumn<bool>("restores");
        // Viewer sizes in twips, width by height. The test converts them with Twips before
        // comparing them with the window's size in pixels.
        const QSize large(9030, 6360), small(6405, 4710), database(8895, 6195);
        // The key is also the row's name, so a failure names its topic. The last argument tells
        // whether closing the viewer gives the caller's band its active colour back.
        const auto row = [](const char* key, const char* viewer, const char* title, QSize twips, bool restores) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(viewer) << QString::fromLatin1(title)
                               << twips << restores;
        };
        row("MAIN", "frmHelp3", "Help  -  General Program Information", large, false);
        row("NEWFEATS", "frmHelp3", "New Features", large, false);
        row("CHEMPROP", "frmHelp3", "Help  -  Chemical Properties", large, true);
        row("CHEMPARA", "frmHelp3", "Help  -  Chemical Parameters", large, true);
        row("NEWCHEM", "frmHelp3", "Help  -  New Chemical", large, true);
        row("ENVPROP", "frmHelp3", "Help  -  Environmental Properties", large, true);
        row("EMISSIONS", "frmHelp3", "Help  -  Emissions and Inflows", large, true);
        row("RESULTS", "frmHelp3", "Help  -  Results", large, true);
        row("PRINT", "frmHelp3", "Help  -  Print Simulation", large, true);
        row("USERID", "frmHelp2", "Help  -  Simulation ID", small, true);
        row("ENVPARA", "frmHelp2", "Help  -  Environmental Parameters", small, true);
        row("DIAG", "frmHelp2", "Help  -  Diagram", small, false);
        row("CHARTS", "frmHelp2", "Help  -  Charts", small, true);
        row("TIMECOURSE", "frmHelp3", "Help  -  Time Course", large, true);
        row("DBMessS", "frmHelpMain", "Help  -  Database Message (Save)", database, true);
        row("DBMessD", "frmHelpMain", "Help  -  Database Message (Delete)", database, true);
        row("DB_OP", "frmHelpMain", "Help  -  Database Addition/Change/Deletion", database, true);
    }
    void everyTopicOpensInItsViewer() {
        QFETCH(QString, key);
        QFETCH(QString, viewer);
        QFETCH(QString, title);
        QFETCH(QSize, twips);
        QFETCH(bool, restores);

        // The band is declared after its parent and so is destroyed first. In the other order the
        // parent would try to delete an object on the stack.
        QWidget caller;
        TitleBand band(QStringLiteral("Caller"), &caller);
        band.setGrey();  // as the caller's Help button does before opening the topic
        Seen seen;
        // Armed before OpenHelpTopic, which returns only after the viewer has been closed.
        InspectAndClose(seen, state, &band);
        OpenHelpTopic(state, &caller, &band, key);

        QCOMPARE(seen.viewer, viewer);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.size, QSize(Twips(twips.width()), Twips(twips.height())));
        QCOMPARE(seen.topicWhileOpen, key);
        // The band must stay grey for as long as the viewer is open, whether or not the topic
        // restores it afterwards.
        QCOMPARE(seen.bandWhileOpen, TitleBand::GreyColour());
        QVERIFY(seen.closeIsDefault);
        // A real page, not the line that stands in for a missing file.
        QVERIFY2(seen.text.size() > 300, qPrintable(seen.text.left(200)));
        QVERIFY(!seen.text.contains(QStringLiteral("could not be read")));
        QVERIFY(!seen.scrollsSideways);

        // For example, CHEMPROP turns the band active again, while MAIN leaves it as grey as the
        // caller set it.
        QCOMPARE(band.colour(), restores ? TitleBand::ActiveColour() : TitleBand::GreyColour());
        QVERIFY(state.Session.HelpTopic.isEmpty());
    }

    void keysAreMatchedExactly() {
        // "main" is not "MAIN": the large viewer opens without a title or text.
        TitleBand band(QStringLiteral("Caller"));
        // Greyed first, so that the active colour checked at the end can only come from
        // OpenHelpTopic.
        band.setGrey();
        Seen seen;
        InspectAndClose(seen, state, &band);
        OpenHelpTopic(state, nullptr, &band, QStringLiteral("main"));
        QCOMPARE(seen.viewer, QStringLiteral("frmHelp3"));
        QVERIFY(seen.title.isEmpty());
        QVERIFY(seen.text.isEmpty());
        QVERIFY(state.Session.HelpTopic.isEmpty());
        // A caller that greyed its band gets it back even for a key the table does not know.
        QCOMPARE(band.colour(), TitleBand::ActiveColour());
    }

    void aTopicWithoutABandStillCloses() {
        Seen seen;
        InspectAndClose(seen, state, nullptr);
        // CHARTS is one of the topics that restore the band, so this covers the restoring case
        // with no band to restore.
        OpenHelpTopic(state, nullptr, nullptr, QStringLiteral("CHARTS"));
        QCOMPARE(seen.viewer, QStringLiteral("frmHelp2"));
        QVERIFY(state.Session.HelpTopic.isEmpty());
    }

    void escapeClosesTheViewerLikeItsButton() {
        TitleBand band(QStringLiteral("Caller"));
        band.setGrey();
        QString viewer;
        // Uses its own timer because InspectAndClose would close the viewer with the button
        // instead of the key.
        QTimer::singleShot(0, [&viewer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            viewer = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        OpenHelpTopic(state, nullptr, &band, QStringLiteral("DB_OP"));
        QCOMPARE(viewer, QStringLiteral("frmHelpMain"));
        QCOMPARE(band.colour(), TitleBand::ActiveColour());
        QVERIFY(state.Session.HelpTopic.isEmpty());
    }

    void aMissingFileIsToldInTheViewer() {
        QTemporaryDir empty;
        state.ProgramDir = empty.path();
        Seen seen;
        InspectAndClose(seen, state, nullptr);
        OpenHelpTopic(state, nullptr, nullptr, QStringLiteral("CHEMPROP"));
        // The title is still the topic's own, so it does not depend on the file being readable.
        QCOMPARE(seen.title, QStringLiteral("Help  -  Chemical Properties"));
        QCOMPARE(seen.text, QStringLiteral("The help file HelpFiles/ChProp.html could not be read."));
    }

    void calculationsShowAndPrintToPdf() {
        frmCalcs calcs(state);
        auto* title = calcs.findChild<TitleBand*>(QStringLiteral("Label1"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("QUARN Model Calculations"));
        QCOMPARE(title->colour(), QColor(64, 64, 64));
        QCOMPARE(calcs.findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(), QStringLiteral("C&lose"));
        QCOMPARE(calcs.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->text(), QStringLiteral("&Print"));
        auto* text = calcs.findChild<QTextBrowser*>(QStringLiteral("RichTextBox1"));
        QVERIFY(text->toPlainText().contains(QStringLiteral("Mass balance equations")));
        // The page gets its real width only once the window is shown and its events are handled;
        // the scroll range means nothing before that.
        calcs.show();
        QApplication::processEvents();
        QCOMPARE(text->horizontalScrollBar()->maximum(), 0);

        QTemporaryDir out;
        const QString whole = out.filePath(QStringLiteral("whole.pdf"));
        // Nothing is selected yet, so the whole text is printed.
        QVERIFY(calcs.PrintToPdf(whole));
        const QString wholeText = PdfText(whole);
        QVERIFY2(wholeText.contains(QStringLiteral("Mass balance equations")), qPrintable(wholeText.left(300)));
        QVERIFY(wholeText.contains(QStringLiteral("Level I: closed-system equilibrium")));

        // With a selection only the selection is printed.
        QTextCursor found =
            text->document()->find(QStringLiteral("Intermedia D values"), 0, QTextDocument::FindCaseSensitively);
        // find returns a null cursor when there is no match, and otherwise a cursor that selects
        // the match. Setting it on the browser therefore makes the phrase the current selection.
        QVERIFY(!found.isNull());
        text->setTextCursor(found);
        const QString part = out.filePath(QStringLiteral("part.pdf"));
        QVERIFY(calcs.PrintToPdf(part));
        const QString partText = PdfText(part);
        QVERIFY2(partText.contains(QStringLiteral("Intermedia D values")), qPrintable(partText.left(300)));
        // Means something only after the check above, since an empty text from PdfText would pass
        // it too.
        QVERIFY(!partText.contains(QStringLiteral("Mass balance equations")));

        // A folder that does not exist cannot take the file.
        QVERIFY(!calcs.PrintToPdf(out.filePath(QStringLiteral("missing/calcs.pdf"))));
    }

    void printWithoutAPrinterWritesAPdfAndSaysWhere() {
        // The PDF fallback is used only when no printer is available, so there is nothing to test
        // on a machine that has one.
        if (!QPrinterInfoAvailableIsEmpty()) QSKIP("a printer is installed on this machine");
        frmCalcs calcs(state);
        QString told;
        int style = 0;
        // Stands in for the message box: it records the text and style and answers OK at once, so
        // no box waits for a user.
        SetMessageHandler([&](const QString& text, const QString&, int s) {
            told = text;
            style = s;
            return int(AnswerOk);
        });
        calcs.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
        const QString path = frmCalcs::FallbackPdfPath();
        // Confirms that the HOME set in initTestCase is honoured and the test writes nothing to
        // the user's real home folder.
        QVERIFY(path.startsWith(home.path()));
        QCOMPARE(style, int(StyleInfo));
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)), qPrintable(told));
        QVERIFY(PdfText(path).contains(QStringLiteral("QUARN Model Calculations")));
    }

    void calculationsWithoutTheirFileStillOpen() {
        QTemporaryDir empty;
        state.ProgramDir = empty.path();
        frmCalcs calcs(state);
        QCOMPARE(calcs.findChild<QTextBrowser*>(QStringLiteral("RichTextBox1"))->toPlainText(),
                 QStringLiteral("The help file HelpFiles/Calcs.html could not be read."));
    }

    void aboutBoxOpensTheNewFeatures() {
        frmAbout about(state);
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblProductName"))->text(), QStringLiteral("QUARN"));
        // The version is the label's second line. value(1) gives an empty string when there is no
        // such line, so the comparison fails instead of reading out of range.
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().split(QLatin1Char('\n')).value(1),
                 QStringLiteral("Version 2.02"));
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("imgIcon"))->pixmap().isNull());
        auto* close = about.findChild<QPushButton*>(QStringLiteral("cmdClose"));
        QCOMPARE(close->text(), QStringLiteral("C&lose"));
        about.show();

        Seen seen;
        // Armed before the click, because the click returns only once the viewer it opens has
        // closed.
        InspectAndClose(seen, state, nullptr);
        about.findChild<QPushButton*>(QStringLiteral("cmdNewFeats"))->click();
        QCOMPARE(seen.viewer, QStringLiteral("frmHelp3"));
        QCOMPARE(seen.title, QStringLiteral("New Features"));
        // After the viewer closes, focus within the about box must be on its Close button, not on
        // the button just clicked.
        QCOMPARE(about.focusWidget(), close);
        QVERIFY(about.isVisible());

        close->click();
        QVERIFY(!about.isVisible());
    }

    // Runs only when QUARN_SHOT_DIR names a folder; it checks nothing and just saves pictures of
    // three viewers, the calculations window and the about box.
    void screenshots() {
        const QByteArray dir = qgetenv("QUARN_SHOT_DIR");
        if (dir.isEmpty()) QSKIP("no screenshot folder given");
        const QString folder = QString::fromLocal8Bit(dir);
        for (const char* key : {"ENVPROP", "USERID", "DB_OP"}) {
            // Folder and key are captured by value, and key points to a string literal, so both
            // are still valid when the timer fires.
            QTimer::singleShot(0, [folder, key] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) return;
                modal->grab().save(folder + QStringLiteral("/shot-help-%1.png").arg(QString::fromLatin1(key)));
                // Ends the modal loop so that OpenHelpTopic returns and the next key can be
                // opened.
                modal->close();
            });
            OpenHelpTopic(state, nullptr, nullptr, QString::fromLatin1(key));
        }
        frmCalcs calcs(state);
        calcs.show();
        calcs.grab().save(folder + QStringLiteral("/shot-calcs.png"));
        frmAbout about(state);
        about.show();
        about.grab().save(folder + QStringLiteral("/shot-about.png"));
    }

private:
    // Defined below the class, after QPrinterInfo has been included.
    static bool QPrinterInfoAvailableIsEmpty();

    // Lives as long as the test object and is deleted with its contents, including the fallback
    // PDF.
    QTemporaryDir home;
    // Shared by all tests and handed to the windows under test; init resets it before each one.
    AppState state;
};

#include <QPrinterInfo>
bool HelpTest::QPrinterInfoAvailableIsEmpty() { return QPrinterInfo::availablePrinters().isEmpty(); }

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(HelpTest)
#include "help.moc"
