// The Simulation ID screen: its texts, OK without validation, the texts kept
// between openings and emptied by New Simulation, Esc, and its help topic.
#include <QLabel>
#include <QtTest>

#include "gui/widgets/TitleBand.h"
#include "gui/main/frmUseID.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// The result is null when no line edit has that object name. Callers such as emptyOkIsAccepted
// dereference it at once, so the names passed here must match those the screen gives its boxes.
QLineEdit* Box(const QWidget* screen, const char* name) {
    return screen->findChild<QLineEdit*>(QString::fromLatin1(name));
}

}  // namespace

// Each slot builds its own AppState or Started, so no session text passes from one slot to the
// next.
class SimIdTest : public QObject {
    Q_OBJECT
private slots:
    void textsOfTheScreen();
    void emptyOkIsAccepted();
    void escapeLeavesTheScreenOpen();
    void textsKeptUntilNewSimulation();
    void helpShowsTheSimulationIdTopic();
};

void SimIdTest::textsOfTheScreen() {
    AppState state;
    frmUseID screen(state);
    QCOMPARE(screen.findChild<TitleBand*>(QStringLiteral("lblUseID"))->text(), QStringLiteral("Simulation ID"));
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("lblUserName"))->text(),
             QStringLiteral("Enter Your Name and/or a Unique Simulation Identifier"));
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Additional Description/Comments (Optional)"));
    // The label texts have no mnemonic, so the buddy is what ties each label to its box for
    // assistive tools.
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("lblUserName"))->buddy(), Box(&screen, "txtUserName"));
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("Label1"))->buddy(), Box(&screen, "Text1"));
    QCOMPARE(Button(&screen, "cmdUseOK")->text(), QStringLiteral("O&K"));
    QVERIFY(Button(&screen, "cmdUseOK")->isDefault());
    QCOMPARE(Button(&screen, "cmdHelp")->text(), QStringLiteral("&Help"));
    // At 15 twips to the pixel (1440 per inch, 96 pixels per inch), 4335 / 15 = 289.
    QCOMPARE(Box(&screen, "txtUserName")->width(), 289);  // 4335 twips
    QCOMPARE(Box(&screen, "Text1")->width(), 289);
}

void SimIdTest::emptyOkIsAccepted() {
    AppState state;
    // Both fields start with a text so that the empty values at the end prove OK wrote them. The
    // boxes still open empty, so the screen does not fill them from these fields.
    state.Session.SimID = QStringLiteral("old");
    state.Session.Comments = QStringLiteral("old");
    frmUseID screen(state);
    screen.show();
    QVERIFY(Box(&screen, "txtUserName")->text().isEmpty());
    QVERIFY(Box(&screen, "Text1")->text().isEmpty());
    Click(&screen, "cmdUseOK");
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QVERIFY(!screen.isVisible());
    QCOMPARE(state.Session.SimID, QString());
    QCOMPARE(state.Session.Comments, QString());
}

void SimIdTest::escapeLeavesTheScreenOpen() {
    AppState state;
    frmUseID screen(state);
    screen.show();
    // QDialog's own answer to Esc is to reject and close, so this fails if the screen stops
    // handling the key itself.
    QTest::keyClick(&screen, Qt::Key_Escape);
    QVERIFY(screen.isVisible());
    // Enter presses O&K, the default button; Alt+K does too.
    QTest::keyClicks(Box(&screen, "txtUserName"), QStringLiteral("Run 7"));
    // The key goes to the box, not the button, so closing depends on O&K being the default button.
    QTest::keyClick(Box(&screen, "txtUserName"), Qt::Key_Return);
    QVERIFY(!screen.isVisible());
    QCOMPARE(state.Session.SimID, QStringLiteral("Run 7"));
}

void SimIdTest::textsKeptUntilNewSimulation() {
    Started s;
    const frmMain& w = *s.window;
    // Armed before the click, because the click returns only once the dialog it opens has closed.
    WhenModal([](QWidget* screen) {
        QTest::keyClicks(Box(screen, "txtUserName"), QStringLiteral("Lake study 3"));
        QTest::keyClicks(Box(screen, "Text1"), QStringLiteral("winter, low flow"));
        Click(screen, "cmdUseOK");
    });
    Click(&w, "cmdSimID");
    QCOMPARE(s.state.Session.SimID, QStringLiteral("Lake study 3"));
    QCOMPARE(s.state.Session.Comments, QStringLiteral("winter, low flow"));

    // Filled inside the dialog and compared after it, where a failed QCOMPARE leaves the test and
    // not just the lambda.
    QString name, comments;
    WhenModal([&](QWidget* screen) {
        name = Box(screen, "txtUserName")->text();
        comments = Box(screen, "Text1")->text();
        Click(screen, "cmdUseOK");
    });
    Click(&w, "cmdSimID");
    QCOMPARE(name, QStringLiteral("Lake study 3"));
    QCOMPARE(comments, QStringLiteral("winter, low flow"));

    SetMessageHandler([](const QString&, const QString&, int) { return int(AnswerOk); });
    Click(&w, "cmdNewSm");  // disabled before a Compute: nothing happens
    QCOMPARE(s.state.Validation.Answer, std::string());
    // The order matters: the steps must be accepted for the Compute, and New Simulation acts only
    // after one.
    AcceptAllSteps(w);
    Click(&w, "cmdRunsm");
    Click(&w, "cmdNewSm");
    SetMessageHandler({});
    WhenModal([&](QWidget* screen) {
        name = Box(screen, "txtUserName")->text();
        comments = Box(screen, "Text1")->text();
        Click(screen, "cmdUseOK");
    });
    Click(&w, "cmdSimID");
    // Both variables held the earlier texts until now, so empty values can only have come from the
    // reopened boxes.
    QCOMPARE(name, QString());
    QCOMPARE(comments, QString());
}

void SimIdTest::helpShowsTheSimulationIdTopic() {
    AppState state;
    InitSession(state, QCoreApplication::applicationDirPath());
    frmUseID screen(state);
    screen.show();
    TitleBand* band = screen.findChild<TitleBand*>(QStringLiteral("lblUseID"));
    // Filled while the help viewer is open. The band is grey during that time and has its own
    // colour again once the click returns.
    HelpProbe whileOpen;
    WhenHelpViewer(state, &screen, band, whileOpen);
    Click(&screen, "cmdHelp");
    QCOMPARE(whileOpen.topic, QStringLiteral("USERID"));
    QCOMPARE(whileOpen.band, QColor(128, 128, 128));
    QCOMPARE(whileOpen.focus, static_cast<QWidget*>(Button(&screen, "cmdUseOK")));
    QCOMPARE(band->colour(), QColor(0, 64, 64));
    QVERIFY(screen.isVisible());
}

QTEST_MAIN(SimIdTest)
#include "simid.moc"
