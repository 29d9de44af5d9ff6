// The emissions screen: its load (fixed amounts, default rates, backup), the
// check of the four Level III boxes and what a failure does to them, OK,
// Cancel and Esc with the backup, and a fresh screen after New Simulation.
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

#include "gui/widgets/TitleBand.h"
#include "gui/main/frmEmis.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Highlighted compares against this exact colour, so it has to stay equal to the one the screen
// paints a failed box with.
const QColor kHighlight(0, 192, 192);

// The boxes are found by object name, with i from 0 to 3 in the order air, water, soil, sediment.
// A name that doesn't match gives null, which the helpers below dereference without a check.
QLineEdit* Rate(const QWidget* screen, int i) {
    return screen->findChild<QLineEdit*>(QStringLiteral("txtEmisL3_kg_%1").arg(i));
}

QStringList Rates(const QWidget* screen) {
    QStringList texts;
    for (int i = 0; i < 4; ++i) texts << Rate(screen, i)->text();
    return texts;
}

// The list needs at least four texts. setText replaces a box's whole content and, unlike typed
// keys, doesn't emit textEdited, only textChanged.
void SetRates(const QWidget* screen, const QStringList& texts) {
    for (int i = 0; i < 4; ++i) Rate(screen, i)->setText(texts[i]);
}

// Reads the palette of the box itself, so the mark is detected without painting or showing the
// screen.
bool Highlighted(const QLineEdit* box) { return box->palette().color(QPalette::Base) == kHighlight; }

// A session without the main window, for tests that build the screen directly. Each test declares
// it first, so it is destroyed last: the screen goes before the state it was given, and the
// message handler is dropped even when a failed check returns early.
struct Fresh {
    AppState state;
    Fresh() { InitSession(state, QCoreApplication::applicationDirPath()); }
    ~Fresh() { SetMessageHandler({}); }
};

}  // namespace

// The screen is built directly on a Fresh session where it can be tested alone. Only the Cancel
// test goes through the main window, because it needs the screen to be reopened and then replaced.
class EmissionsTest : public QObject {
    Q_OBJECT
private slots:
    void loadWritesFixedAmountsAndDefaults();
    void okStoresTheBoxesInSinglePrecision();
    void failedCheckMarksTheBox_data();
    void failedCheckMarksTheBox();
    void anyEditRemovesTheHighlight();
    void cancelRestoresTheLoadTimeValues();
    void helpShowsTheEmissionsTopic();
};

void EmissionsTest::loadWritesFixedAmountsAndDefaults() {
    Fresh s;
    Emissions& e = s.state.model.Emissions;
    // Values that differ from every default are put into the record before the screen is built. If
    // the constructor left one of them alone, the comparisons below would show it.
    e.AmountL1Kg = 1;
    e.RateL2KgH = 2;
    e.RateL3KgH = {3, 4, 5, 6};
    frmEmis screen(s.state);

    QCOMPARE(e.AmountL1Kg, 100000.0f);
    QCOMPARE(e.RateL2KgH, 1000.0f);
    QCOMPARE(e.RateL3KgH, (Vec4{1000, 1000, 1000, 0}));
    QCOMPARE(Rates(&screen), (QStringList{"1000", "1000", "1000", "0"}));
    // The backup is taken after the defaults are written, so it holds 1000, 1000, 1000, 0 and not
    // the 3, 4, 5, 6 set above. TakeBackup is then off, which marks the backup as done.
    QCOMPARE(s.state.Session.ChemBackup.Emissions, (std::array<float, 4>{1000, 1000, 1000, 0}));
    QVERIFY(!s.state.Session.TakeBackup);

    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("lblEmisLevel1"))->text(),
             QStringLiteral("Emissions for Level I are 100000 kg\r(fixed amount)"));
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("lblEmisLevel2"))->text(),
             QStringLiteral("Emissions for Level II are 1000 kg/h\r(fixed amount)"));
    QCOMPARE(screen.findChild<TitleBand*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Emission Rates"));
    QCOMPARE(screen.findChild<QGroupBox*>(QStringLiteral("FrameEmisRate"))->title(),
             QStringLiteral("Emission Rate for Level III (kg/h)"));
    // The ampersand makes the letter after it the shortcut, so this button answers to Alt+K.
    QCOMPARE(Button(&screen, "cmdOK")->text(), QStringLiteral("O&K"));
    QVERIFY(Button(&screen, "cmdOK")->isDefault());
    QCOMPARE(Button(&screen, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    QCOMPARE(Button(&screen, "cmdHelp")->text(), QStringLiteral("&Help"));
    // The label before each box names it, in the order air, water, soil, sediment.
    const char* captions[] = {"Into Air", "Into Water", "Into Soil", "Into Sediment"};
    for (int i = 0; i < 4; ++i) {
        const QLabel* caption = nullptr;
        // The caption is matched through its buddy, the box that its shortcut would focus, so the
        // check ties each text to the right box and not just to a place in the layout.
        for (const QLabel* l : screen.findChildren<QLabel*>())
            if (l->buddy() == Rate(&screen, i)) caption = l;
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString::fromLatin1(captions[i]));
    }
}

void EmissionsTest::okStoresTheBoxesInSinglePrecision() {
    Fresh s;
    frmEmis screen(s.state);
    screen.show();
    // A leading blank and an exponent are both accepted: " 1.5E3" is stored as 1500. The 0.1 must
    // come back as the float 0.1f, and the zero passes because the other boxes are positive.
    SetRates(&screen, {" 1.5E3", "0.1", "2", "0"});
    Click(&screen, "cmdOK");
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QVERIFY(!screen.isVisible());
    QVERIFY(!s.state.Validation.ErrorFound);
    QCOMPARE(s.state.model.Emissions.RateL3KgH, (Vec4{1500.0f, 0.1f, 2.0f, 0.0f}));
}

// In each row, box is the one that gets the focus, cleared says whether its text is wiped, and
// highlighted whether it is coloured. The last two vary independently: an empty box is coloured
// but has nothing to clear.
void EmissionsTest::failedCheckMarksTheBox_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    const QString incomplete =
        QStringLiteral("The highlighted field has not\r\nbeen completed.  Please enter a value.");
    // This failure belongs to the form as a whole, so no box is coloured or emptied. The focus
    // still goes to the first box.
    QTest::newRow("all zero") << QStringList{"0", "0", "0", "0"} << 0 << false << false
                              << QStringLiteral("Total Must Exceed Zero")
                              << QStringLiteral(
                                     "At least one of the fields on this form\r\n"
                                     "       must be greater than zero.      \r\n"
                                     "Please enter at least one positive value.");
    QTest::newRow("not a number") << QStringList{"7", "abc", "7", "7"} << 1 << true << true
                                  << QStringLiteral("Non-numeric value")
                                  << QStringLiteral(
                                         "The highlighted field contains a non-numeric\r\n"
                                         "character.  Please enter a numeric value.");
    QTest::newRow("empty") << QStringList{"7", "7", "", "7"} << 2 << false << true << QStringLiteral("Incomplete Field")
                           << incomplete;
    // The fault is in the last box, so the three valid ones before it must be passed over and keep
    // their sevens.
    QTest::newRow("negative") << QStringList{"7", "7", "7", "-5"} << 3 << true << true
                              << QStringLiteral("Negative Value Not Permitted")
                              << QStringLiteral(
                                     "The highlighted field may not hold\r\n"
                                     "a negative value.  Please enter a valid number.");
    // Three boxes are wrong in three different ways. Only the empty first one is reported and
    // coloured; "abc" and "-1" must stay as typed.
    QTest::newRow("first failure wins") << QStringList{"", "abc", "-1", "7"} << 0 << false << true
                                        << QStringLiteral("Incomplete Field") << incomplete;
}

void EmissionsTest::failedCheckMarksTheBox() {
    QFETCH(QStringList, typed);
    QFETCH(int, box);
    QFETCH(bool, cleared);
    QFETCH(bool, highlighted);
    QFETCH(QString, title);
    QFETCH(QString, prompt);

    Fresh s;
    frmEmis screen(s.state);
    screen.show();
    QString shownTitle, shownPrompt;
    int shownStyle = 0, boxes = 0;
    // The handler stands in for the real message box, which would wait for a user. It captures the
    // locals by reference, and the destructor of Fresh removes it at the end of the test.
    SetMessageHandler([&](const QString& text, const QString& t, int style) {
        shownPrompt = text;
        shownTitle = t;
        shownStyle = style;
        ++boxes;
        return int(AnswerOk);
    });
    SetRates(&screen, typed);
    Click(&screen, "cmdOK");

    // Exactly one message per press of OK: the check stops at its first failure.
    QCOMPARE(boxes, 1);
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownPrompt, prompt);
    QCOMPARE(shownStyle, 48);
    QCOMPARE(s.state.Validation.Answer, std::string("1"));
    QVERIFY(s.state.Validation.ErrorFound);
    QVERIFY(screen.isVisible());  // the screen stays open
    // Asks the screen for its own focus child, which Qt keeps even if the window isn't the active
    // one.
    QCOMPARE(screen.focusWidget(), Rate(&screen, box));
    // The expected texts are the typed ones, with the failing box emptied only where the row says
    // so. For "not a number" that gives 7, blank, 7, 7.
    QStringList expected = typed;
    if (cleared) expected[box].clear();
    QCOMPARE(Rates(&screen), expected);
    // For the row "all zero" the right side is false for all four boxes, so this also proves that
    // nothing was coloured.
    for (int i = 0; i < 4; ++i) QCOMPARE(Highlighted(Rate(&screen, i)), highlighted && i == box);
    // Nothing was stored: the record holds the defaults of the load.
    QCOMPARE(s.state.model.Emissions.RateL3KgH, (Vec4{1000, 1000, 1000, 0}));
}

void EmissionsTest::anyEditRemovesTheHighlight() {
    Fresh s;
    frmEmis screen(s.state);
    screen.show();
    SetMessageHandler([](const QString&, const QString&, int) { return int(AnswerOk); });
    SetRates(&screen, {"7", "abc", "7", "7"});
    Click(&screen, "cmdOK");
    QVERIFY(Highlighted(Rate(&screen, 1)));

    // Real key presses are used here, so the box emits the same signals as when a user types.
    QTest::keyClicks(Rate(&screen, 3), "1");  // another box than the marked one
    for (int i = 0; i < 4; ++i) QVERIFY(!Highlighted(Rate(&screen, i)));
    // The box must be back at the application's own base colour for such a widget; merely being
    // something other than the highlight isn't enough.
    QCOMPARE(Rate(&screen, 1)->palette().color(QPalette::Base),
             QApplication::palette(Rate(&screen, 1)).color(QPalette::Base));
}

// The backup is taken when the screen loads, so Cancel goes back to the load
// values even after an OK with others; New Simulation brings a fresh screen.
void EmissionsTest::cancelRestoresTheLoadTimeValues() {
    // The whole program is started because the life of the screen between openings belongs to the
    // main window. The three steps before Emissions are accepted first.
    Started s;
    const frmMain& w = *s.window;
    OpenAndPress(w, "cmdSimID", "cmdUseOK");
    OpenAndPress(w, "cmdChemProp", "cmdOK");
    OpenAndPress(w, "cmdEnvProp", "cmdEP_OK");

    // The action has to be registered before the click: the click opens the screen modally and
    // returns only after the action has closed it.
    WhenModal([](QWidget* screen) {
        SetRates(screen, {"5", "5", "5", "5"});
        Click(screen, "cmdOK");
    });
    Click(&w, "cmdEmis");
    QCOMPARE(s.state.model.Emissions.RateL3KgH, (Vec4{5, 5, 5, 5}));

    // Reopened: the boxes as left; change one and leave with Esc.
    QStringList reopened;
    WhenModal([&reopened](QWidget* screen) {
        reopened = Rates(screen);
        Rate(screen, 0)->setText(QStringLiteral("9"));
        QTest::keyClick(screen, Qt::Key_Escape);
    });
    Click(&w, "cmdEmis");
    QCOMPARE(reopened, (QStringList{"5", "5", "5", "5"}));
    // The closed screen stays a hidden child of the main window, which is why its boxes can be
    // read afterwards and why the next opening shows them as they were left.
    const frmEmis* screen = w.findChild<frmEmis*>();
    QVERIFY(screen && !screen->isVisible());
    // Esc puts the backup of the load into the boxes, not the fives shown on opening. The record
    // isn't touched and keeps the fives of the last OK.
    QCOMPARE(Rates(screen), (QStringList{"1000", "1000", "1000", "0"}));
    QCOMPARE(s.state.model.Emissions.RateL3KgH, (Vec4{5, 5, 5, 5}));

    // The same with the Cancel button.
    WhenModal([](QWidget* screen) {
        Rate(screen, 3)->setText(QStringLiteral("12"));
        Click(screen, "cmdCancel");
    });
    Click(&w, "cmdEmis");
    QCOMPARE(Rates(screen), (QStringList{"1000", "1000", "1000", "0"}));
    QCOMPARE(s.state.model.Emissions.RateL3KgH, (Vec4{5, 5, 5, 5}));

    Click(&w, "cmdRunsm");  // New Simulation is there only after a Compute
    SetMessageHandler([](const QString&, const QString&, int) { return int(AnswerOk); });
    Click(&w, "cmdNewSm");
    // New Simulation has destroyed the old screen, so the pointer taken above must not be used
    // from here on.
    QVERIFY(!w.findChild<frmEmis*>());
    SetMessageHandler({});
    OpenAndPress(w, "cmdSimID", "cmdUseOK");
    OpenAndPress(w, "cmdChemProp", "cmdOK");
    OpenAndPress(w, "cmdEnvProp", "cmdEP_OK");
    // Filled while the new screen is open, before Cancel, so it shows what the load wrote to the
    // record.
    Vec4 atLoad{};
    WhenModal([&reopened, &atLoad, &s](QWidget* screen) {
        reopened = Rates(screen);
        atLoad = s.state.model.Emissions.RateL3KgH;
        Click(screen, "cmdCancel");
    });
    Click(&w, "cmdEmis");
    QCOMPARE(reopened, (QStringList{"1000", "1000", "1000", "0"}));
    QCOMPARE(atLoad, (Vec4{1000, 1000, 1000, 0}));
    QVERIFY(!Button(&w, "cmdRunsm")->isEnabled());  // cancelled: Compute stays off
}

void EmissionsTest::helpShowsTheEmissionsTopic() {
    Fresh s;
    frmEmis screen(s.state);
    screen.show();
    TitleBand* band = screen.findChild<TitleBand*>(QStringLiteral("lblTitle"));
    HelpProbe whileOpen;
    // Registered before the click for the same reason as WhenModal. The probe records the state
    // while the help viewer is open; the checks follow once it has closed.
    WhenHelpViewer(s.state, &screen, band, whileOpen);
    Click(&screen, "cmdHelp");
    QCOMPARE(whileOpen.topic, QStringLiteral("EMISSIONS"));
    QCOMPARE(whileOpen.band, QColor(128, 128, 128));
    QCOMPARE(whileOpen.focus, static_cast<QWidget*>(Button(&screen, "cmdOK")));
    // The title band is grey only while the help is open and gets its own colour back afterwards.
    QCOMPARE(band->colour(), QColor(0, 64, 64));
}

QTEST_MAIN(EmissionsTest)
#include "emissions.moc"
