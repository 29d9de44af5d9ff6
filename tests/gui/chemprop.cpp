// The chemical properties screen driven as a user would, against a real
// chemical database made in a temporary folder for each test.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLayout>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/chemical/frmChemProp.h"
#include "gui/chemical/frmNewChem.h"
#include "gui/main/frmMain.h"
#include "tests/gui/ChemicalScreens.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Drives the chemical properties screen through its widgets, by key, click and text, and checks
// three things against each other: what the screen shows, what the shared AppState holds, and
// which messages were told. A test usually builds a Fixture, opens the screen on its state, finds
// boxes by object name, acts, then compares. Values pass from the stored row to the boxes, and
// from the boxes to the model's Chemical only when OK accepts them; Cancel goes back to the
// session's backup. Dialogs block the click that opens them, so their handlers have to be
// registered before that click.
QCheckBox* Tick(QWidget* s, int i) { return Get<QCheckBox>(s, QStringLiteral("chkHL_%1").arg(i)); }

// The screen shows the first stored chemical, as the store holds it.
void CheckShowsBenzene(QWidget* s) {
    // A QCOMPARE that fails here returns from this helper alone. The calling test runs on unless
    // it asks QTest::currentTestFailed() afterwards.
    QCOMPARE(Names(s)->currentText(), kType1);
    QCOMPARE(Label(s, "lblChemType"), QStringLiteral("1"));
    QCOMPARE(ShownFrame(s), 1);
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("78.11"));
    QCOMPARE(Text(s, "txtDataTempC"), QStringLiteral("25"));
    // The boxes run air, water, soil, sediment, the order used for half-lives throughout, so index
    // 3 is the 1700 of sediment.
    const QStringList halfLives = {"170", "170", "550", "1700"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(Text(s, QStringLiteral("txtHLh_%1").arg(i)), halfLives[i]);
        QVERIFY(!Tick(s, i)->isChecked());
    }
    QCOMPARE(Text(s, "txtwatsol"), QStringLiteral("1780"));
    QCOMPARE(Text(s, "txtVapPress"), QStringLiteral("12700"));
    QCOMPARE(Text(s, "txtLogKow"), QStringLiteral("2.13"));
    QCOMPARE(Text(s, "txtMeltPtC"), QStringLiteral("5.5"));
    // 12700 / (1780 / 78.11) = 557.3 Pa·m³/mol, shown without decimals.
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("557"));
}

// Turns the name of a message entry into a pointer to that string member of Validation. Data rows
// can then name an expected message as plain text, which QFETCH can carry, while the wording is
// read from the state under test. An entry used in a new row needs its own line here.
std::string Validation::*Prompt(const QString& key) {
    if (key == "MsgZeroValue") return &Validation::MsgZeroValue;
    if (key == "MsgNegativeValue") return &Validation::MsgNegativeValue;
    if (key == "MsgOutsideBounds") return &Validation::MsgOutsideBounds;
    if (key == "MsgBelowAbsoluteZero") return &Validation::MsgBelowAbsoluteZero;
    if (key == "MsgOutsideRange") return &Validation::MsgOutsideRange;
    if (key == "MsgIncompleteField") return &Validation::MsgIncompleteField;
    if (key == "MsgLogKowBounds") return &Validation::MsgLogKowBounds;
    if (key == "TitleZeroNotPermitted") return &Validation::TitleZeroNotPermitted;
    if (key == "TitleNegativeValue") return &Validation::TitleNegativeValue;
    if (key == "TitleOutsideBounds") return &Validation::TitleOutsideBounds;
    if (key == "TitleIncompleteField") return &Validation::TitleIncompleteField;
    // qFatal ends the whole run, so a misspelt key in a data row cannot pass unnoticed, and no
    // return value is needed after it.
    qFatal("unknown catalogue entry %s", qPrintable(key));
}

// Applies the member pointer from Prompt to this state's Validation, so the expected text is
// whatever that state holds and not a second copy of the wording kept in the test.
QString Catalogue(const AppState& state, const QString& key) {
    return QString::fromStdString(state.Validation.*Prompt(key));
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test of its own: it fills the table for the slot of the same name, which then runs once for each
// row. The tests share no members, and each builds its own Fixture, so none relies on what an
// earlier one left in the state.
class ChemPropTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheFirstStoredChemical();
    void choosingANameLoadsThatChemicalOnly();
    void typedStoredNameKeepsTheTypedValues_data();
    void typedStoredNameKeepsTheTypedValues();
    void okRefusesFaultyInput_data();
    void okRefusesFaultyInput();
    void okCopiesEachTypeIntoTheChemical();
    void henrysLawConstantFollowsTheBoxes();
    void negligibleTicks();
    void cancelRestoresTheBackup();
    void unreadableDatabaseIsToldOnce_data();
    void unreadableDatabaseIsToldOnce();
    void aChemicalChosenUnderAnotherProgramsLockIsToldEachTime();
    void keysHelpAndDatabaseButtons();
    void captionsAndAccessibility();
    void enterAndAccessKeys();
    void mainWindowWorkflowComputesEachType();
    void temperatureDependenceForType1Only();
    void temperatureDependenceButtonMovesNothing();
    void temperatureDependenceRefusesBrokenRules_data();
    void temperatureDependenceRefusesBrokenRules();
    void temperatureDependenceOkCancelAndTheBackup();
    void storedEnergiesThatBreakTheirRulesAreNotTaken();
    void mainWindowTakesTheEnergiesGiven();
};

void ChemPropTest::opensWithTheFirstStoredChemical() {
    // The fixture is declared before the screen here and in the other tests, so it is destroyed
    // after it. The screen works on fx.state and must not outlive it.
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();

    // Opening on a readable database tells the user nothing; the tests of an unreadable one expect
    // a message at this same point.
    QCOMPARE(fx.shown.size(), 0u);
    QComboBox* names = Names(s);
    QCOMPARE(names->count(), 3);
    QCOMPARE(names->itemText(0), kType1);
    QCOMPARE(names->itemText(1), kType2);
    QCOMPARE(names->itemText(2), kType3);
    CheckShowsBenzene(s);
    // Stops here when the helper has failed, so the backup is not also reported wrong because the
    // screen was.
    if (QTest::currentTestFailed()) return;

    // The opening takes the backup the first Cancel returns to.
    const ChemBackup& b = fx.state.Session.ChemBackup;
    // TakeBackup is a request: it is set to true before SyncChemBackup() is called, and false here
    // shows that the opening has already served it.
    QVERIFY(!fx.state.Session.TakeBackup);
    QCOMPARE(b.ChemName, kType1);
    // QCOMPARE treats floats as equal within about one part in 100000, so these literals need not
    // match to the last bit.
    QCOMPARE(b.ChemType, 1.0f);
    QCOMPARE(b.MolMass, 78.11f);
    // The backup holds the constant as the label shows it, 557, not the unrounded 557.3; that
    // difference is far too large for the fuzzy comparison to hide.
    QCOMPARE(b.HenryConst, 557.0f);
    QCOMPARE(b.HalfLives[3], 1700.0f);
    QCOMPARE(fx.state.Session.DbAction, QString());
    // Showing a chemical and backing it up writes nothing to the model's Chemical. Only an
    // accepted OK does that.
    QVERIFY(fx.ChemicalUntouched());
}

// Chooses by key and then through the list, and ends by typing, which must not count as a choice.
// Each step also looks at the boxes of the types not shown, because loading a chemical fills only
// the boxes of its own type and leaves the rest as they were.
void ChemPropTest::choosingANameLoadsThatChemicalOnly() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();

    // The Down key in the name box moves to the next stored name and loads it.
    Names(s)->setFocus();
    QTest::keyClick(Names(s), Qt::Key_Down);
    QCOMPARE(Names(s)->currentText(), kType2);
    QCOMPARE(Label(s, "lblChemType"), QStringLiteral("2"));
    QCOMPARE(ShownFrame(s), 2);
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("112.41"));
    // The first coefficient, Air-Water, is 0 for this chemical and is shown as "0", not as an
    // empty box.
    const QStringList coefficients = {"0", "794", "3980", "50100", "200", "1590"};
    for (int i = 0; i < 6; ++i) QCOMPARE(Text(s, QStringLiteral("txt2PartCoeff_%1").arg(i)), coefficients[i]);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(Tick(s, i)->isChecked());
        // Compared as a number because the same value has two spellings: "1.00E+11" after a click
        // on the tick and "1E+11" after a Cancel.
        QCOMPARE(Text(s, QStringLiteral("txtHLh_%1").arg(i)).toDouble(), 1E+11);
    }
    // The hidden type 1 boxes keep the first chemical's values.
    QCOMPARE(Text(s, "txtwatsol"), QStringLiteral("1780"));
    QCOMPARE(Text(s, "txtVapPress"), QStringLiteral("12700"));
    QCOMPARE(Text(s, "txtLogKow"), QStringLiteral("2.13"));

    // From here the type 3 boxes are filled, while the type 2 boxes keep 794 and the others from
    // the previous choice, as the last check of this step shows.
    QVERIFY(Choose(s, kType3));
    QCOMPARE(ShownFrame(s), 3);
    const QStringList type3 = {"0.00182", "10", "20.1", "62.7", "869", "45500"};
    for (int i = 0; i < 6; ++i) QCOMPARE(Text(s, QStringLiteral("txt3PartCoeff_%1").arg(i)), type3[i]);
    // The ticks follow the loaded half-lives in both directions: all four were set by the previous
    // chemical and must be cleared by this one.
    for (int i = 0; i < 4; ++i) QVERIFY(!Tick(s, i)->isChecked());
    QCOMPARE(Text(s, "txtHLh_1"), QStringLiteral("94"));
    QCOMPARE(Text(s, "txt2PartCoeff_1"), QStringLiteral("794"));

    // Typing a name loads nothing.
    Names(s)->lineEdit()->selectAll();
    // "Benz" is the beginning of a stored name, so this also shows that the box neither completes
    // the text to "Benzene" nor jumps to that entry.
    QTest::keyClicks(Names(s)->lineEdit(), QStringLiteral("Benz"));
    QCOMPARE(Names(s)->currentText(), QStringLiteral("Benz"));
    QCOMPARE(Label(s, "lblChemType"), QStringLiteral("3"));
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("296.62"));
    // A typed name is not added to the list either; the three entries are still the stored ones.
    QCOMPARE(Names(s)->count(), 3);
    QCOMPARE(fx.shown.size(), 0u);
    QVERIFY(fx.ChemicalUntouched());
}

// Typing the exact name of another stored chemical is naming the values on
// the screen, not choosing that chemical: however the user leaves the box,
// nothing is loaded over what was typed.
void ChemPropTest::typedStoredNameKeepsTheTypedValues_data() {
    // The row's name is also its value, and the test picks its branch by it. A new way needs a
    // branch of its own there, since whatever is not matched falls into the last one, which
    // presses Save.
    QTest::addColumn<QString>("way");
    for (const char* way : {"Tab", "Enter", "OK", "Help", "Save"}) QTest::newRow(way) << QString::fromLatin1(way);
}

void ChemPropTest::typedStoredNameKeepsTheTypedValues() {
    QFETCH(QString, way);
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QVERIFY(Choose(s, kType1));
    // These edits come before the name is typed so that a wrong load would show: the 80 would turn
    // into the 112.41 of the chemical named, and the type into 2.
    Retype(s, "txtMolMass", QStringLiteral("80"));
    Retype(s, "txtLogKow", QStringLiteral("3"));
    TypeName(s, kType2);
    QLineEdit* edit = Names(s)->lineEdit();

    bool dialogSeen = false;
    QString action;
    HelpSeen help;
    if (way == "Tab") {
        QTest::keyClick(edit, Qt::Key_Tab);
        // Makes sure that Tab really left the box, as leaving is the event that might be mistaken
        // for a choice.
        QVERIFY(!edit->hasFocus());
    } else if (way == "Enter") {
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (way == "OK") {
        Click(s, "cmdOK");
    } else if (way == "Help") {
        // Registered before the click, because the click on Help does not return until the help
        // window has closed.
        WhenHelp(fx.state, s, QStringLiteral("lblTitle"), help);
        Click(s, "cmdHelp");
        QVERIFY(help.shown);
    } else {
        // Stored under that name with other values: the save message asks
        // what to do with the stored row.
        WhenDialog(
            QStringLiteral("frmDBMessage"),
            [&](QDialog* d) {
                // Read while the dialog is open and kept in a local, as the action has to be seen
                // during the question and not after the Cancel that follows.
                action = fx.state.Session.DbAction;
                Click(d, "cmdDBMessCanc");
            },
            &dialogSeen);
        // Returns only after the handler above has cancelled the dialog, so the flag, the action
        // and the stored rows can be checked straight after it.
        Click(s, "cmdSave");
        QVERIFY(dialogSeen);
        QCOMPARE(action, QStringLiteral("SAVE"));
        // Cancelling the question leaves the rows as they were: the stored chemical of that name
        // has not taken the 80 and the 3.
        QCOMPARE(fx.StoredRows(), StoredChemicals());
    }

    // Common to all five ways: the name is the typed one, yet type, frame and values are still
    // those of the first chemical with the two edits.
    QCOMPARE(Names(s)->currentText(), kType2);
    QCOMPARE(Label(s, "lblChemType"), QStringLiteral("1"));
    QCOMPARE(ShownFrame(s), 1);
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("80"));
    QCOMPARE(Text(s, "txtLogKow"), QStringLiteral("3"));
    QCOMPARE(Text(s, "txtwatsol"), QStringLiteral("1780"));
    QCOMPARE(fx.shown.size(), 0u);
    // Enter and OK accept and close the screen. The other three ways leave it open with the
    // model's chemical unchanged.
    if (way == "Enter" || way == "OK") {
        // OK takes the typed values under the typed name.
        QCOMPARE(screen->result(), int(QDialog::Accepted));
        const Chemical& c = fx.state.model.Chemical;
        QCOMPARE(c.ChemName, kType2.toStdString());
        QCOMPARE(c.ChemType, std::int16_t(1));
        QCOMPARE(c.MolMass, 80.0f);
        QCOMPARE(c.LogKow, 3.0f);
        // The solubility was never edited, so 1780 under the second chemical's name proves that
        // the boxes were taken and not the stored row of that name.
        QCOMPARE(c.WatSol_g, 1780.0f);
    } else {
        QVERIFY(screen->isVisible());
        QVERIFY(fx.ChemicalUntouched());
    }
}

void ChemPropTest::okRefusesFaultyInput_data() {
    // A row gives the chemical to choose, the object name of the box, the faulty text, and the
    // keys of the expected message and title, which Catalogue turns into words.
    QTest::addColumn<QString>("chemical");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");

    // The molar mass also feeds the live Henry's law constant, which has its
    // own bounds check; with the solubility box empty that check stays quiet
    // and the OK check is the one that speaks.
    const QString t3 = kType3;
    QTest::newRow("molar mass 0") << t3 << "txtMolMass"
                                  << "0"
                                  << "MsgZeroValue"
                                  << "TitleZeroNotPermitted";
    QTest::newRow("molar mass -5") << t3 << "txtMolMass"
                                   << "-5"
                                   << "MsgNegativeValue"
                                   << "TitleNegativeValue";
    QTest::newRow("molar mass 2E+12") << t3 << "txtMolMass"
                                      << "2E+12"
                                      << "MsgOutsideBounds"
                                      << "TitleOutsideBounds";
    // A single-precision float ends near 3.4E+38, so 4E+38 cannot be held at all and gets the
    // range message. The 2E+12 above fits a float and only breaks the bounds.
    QTest::newRow("molar mass 4E+38") << t3 << "txtMolMass"
                                      << "4E+38"
                                      << "MsgOutsideRange"
                                      << "TitleOutsideBounds";
    // Below the smallest normal float, about 1.18E-38, but not zero: it has to be reported as out
    // of bounds and not as a zero value.
    QTest::newRow("molar mass 1E-39") << t3 << "txtMolMass"
                                      << "1E-39"
                                      << "MsgOutsideBounds"
                                      << "TitleOutsideBounds";
    QTest::newRow("molar mass empty") << t3 << "txtMolMass"
                                      << ""
                                      << "MsgIncompleteField"
                                      << "TitleIncompleteField";
    // -273.15 °C is exactly 0 K, so this row shows that the limit itself is refused and not only
    // what lies below it.
    QTest::newRow("data temperature -273.15") << kType1 << "txtDataTempC"
                                              << "-273.15"
                                              << "MsgBelowAbsoluteZero"
                                              << "TitleOutsideBounds";
    // The name box is a combo box and not a line edit, which is why the test treats it separately
    // wherever it writes or reads a text.
    QTest::newRow("name empty") << kType1 << "cboChemName"
                                << ""
                                << "MsgIncompleteField"
                                << "TitleIncompleteField";
    QTest::newRow("water solubility 5E-12") << kType1 << "txtwatsol"
                                            << "5E-12"
                                            << "MsgOutsideBounds"
                                            << "TitleOutsideBounds";
    QTest::newRow("Log Kow 12.5") << kType1 << "txtLogKow"
                                  << "12.5"
                                  << "MsgLogKowBounds"
                                  << "TitleOutsideBounds";
    // A zero here has the same message as a zero molar mass but a different title, so a row has to
    // name both. The half-life row below follows this one.
    QTest::newRow("type 2 Soil-Water 0") << kType2 << "txt2PartCoeff_1"
                                         << "0"
                                         << "MsgZeroValue"
                                         << "TitleOutsideBounds";
    QTest::newRow("half-life 0") << kType1 << "txtHLh_2"
                                 << "0"
                                 << "MsgZeroValue"
                                 << "TitleOutsideBounds";
}

// Puts one faulty text into an otherwise good chemical and presses OK. The refusal must tell
// exactly one message, empty and mark the box, give it the focus, keep the screen open and copy
// nothing.
void ChemPropTest::okRefusesFaultyInput() {
    QFETCH(QString, chemical);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, prompt);
    QFETCH(QString, title);

    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QVERIFY(Choose(s, chemical));
    // Choosing a type 3 chemical leaves the first chemical's solubility and vapour pressure in the
    // hidden boxes. A changed molar mass would therefore still be worked into a constant; with the
    // solubility gone there is nothing to work out.
    if (box == "txtMolMass") Box(s, "txtwatsol")->clear();
    // Looked up as a plain QWidget because the column may name either a line edit or the combo
    // box; the casts below tell them apart.
    QWidget* field = s->findChild<QWidget*>(box);
    QVERIFY(field);
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->setEditText(text);
    } else {
        Box(s, box)->setText(text);
    }
    // Entering the faulty text must be silent, so that the single message counted after the click
    // is known to come from OK.
    QCOMPARE(fx.shown.size(), 0u);

    QTest::mouseClick(Get<QPushButton>(s, "cmdOK"), Qt::LeftButton);

    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].text, Catalogue(fx.state, prompt));
    QCOMPARE(fx.shown[0].title, Catalogue(fx.state, title));
    QCOMPARE(fx.shown[0].style, 48);
    QVERIFY(fx.state.Validation.ErrorFound);
    QCOMPARE(fx.state.Validation.Answer, std::string("1"));
    QVERIFY(field->hasFocus());
    QVERIFY(Highlighted(field));
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        QCOMPARE(combo->currentText(), QString());
    } else {
        QCOMPARE(Text(s, box), QString());
    }
    QVERIFY(screen->isVisible());
    QVERIFY(screen->result() != QDialog::Accepted);
    // The other boxes hold good values, and still none of them is copied: one fault stops the
    // whole chemical.
    QVERIFY(fx.ChemicalUntouched());

    // Editing the box takes the highlight away.
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->setEditText(QStringLiteral("x"));
    } else {
        Box(s, box)->setText(QStringLiteral("1"));
    }
    QVERIFY(!Highlighted(field));
}

// Sends three chemicals through OK on one screen and one state. The model's Chemical is not reset
// in between, so after each OK the fields of the other types must still hold what they had before:
// the fixture's starting values or those of an earlier OK.
void ChemPropTest::okCopiesEachTypeIntoTheChemical() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    Chemical& c = fx.state.model.Chemical;

    // Type 1, with an edited data temperature.
    Box(s, "txtDataTempC")->setText(QStringLiteral("20.5"));
    QTest::mouseClick(Get<QPushButton>(s, "cmdOK"), Qt::LeftButton);
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QVERIFY(!screen->isVisible());
    QCOMPARE(fx.shown.size(), 0u);
    QCOMPARE(c.ChemName, std::string("Benzene"));
    QCOMPARE(c.ChemType, std::int16_t(1));
    QCOMPARE(c.MolMass, 78.11f);
    QCOMPARE(c.DataTempC, 20.5f);
    // The kelvin value follows the edited box: 20.5 + 273.15 = 293.65, where the stored 25 would
    // have given 298.15.
    QCOMPARE(c.DataTempK, 293.65f);
    QCOMPARE(c.HalfLifeH, (Vec4{170, 170, 550, 1700}));
    QCOMPARE(c.WatSol_g, 1780.0f);
    QCOMPARE(c.VapPress, 12700.0f);
    QCOMPARE(c.LogKow, 2.13f);
    QCOMPARE(c.MeltPtC, 5.5f);
    QCOMPARE(c.K_Air_Water, -6.0f);  // other types' fields keep their values
    QCOMPARE(c.K_Water_Air, -7.0f);

    // Type 2.
    screen->show();
    QVERIFY(Choose(s, kType2));
    QTest::mouseClick(Get<QPushButton>(s, "cmdOK"), Qt::LeftButton);
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QCOMPARE(c.ChemName, std::string("Cadmium"));
    QCOMPARE(c.ChemType, std::int16_t(2));
    QCOMPARE(c.MolMass, 112.41f);
    QCOMPARE(c.DataTempK, 298.15f);
    // A ticked half-life reaches the model as the number 1E+11; no separate mark for the tick is
    // checked here.
    QCOMPARE(c.HalfLifeH, (Vec4{1E+11f, 1E+11f, 1E+11f, 1E+11f}));
    // Zero is a valid Air-Water coefficient, while a zero Soil-Water one is refused in the table
    // above. The bounds differ from box to box within one type.
    QCOMPARE(c.K_Air_Water, 0.0f);
    QCOMPARE(c.K_Soil_Water_Lkg, 794.0f);
    QCOMPARE(c.K_Sed_Water_Lkg, 3980.0f);
    QCOMPARE(c.K_SusSed_Water_Lkg, 50100.0f);
    QCOMPARE(c.K_Fish_Water_Lkg, 200.0f);
    QCOMPARE(c.K_Aerosol_Water, 1590.0f);
    QCOMPARE(c.WatSol_g, 1780.0f);  // still the type 1 chemical's
    // Still the fixture's starting value, as no type 3 chemical has been accepted yet.
    QCOMPARE(c.K_Water_Air, -7.0f);

    // Type 3.
    screen->show();
    QVERIFY(Choose(s, kType3));
    QTest::mouseClick(Get<QPushButton>(s, "cmdOK"), Qt::LeftButton);
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QCOMPARE(c.ChemName, std::string("Octamethylcyclotetrasiloxane (D4)"));
    QCOMPARE(c.ChemType, std::int16_t(3));
    QCOMPARE(c.MolMass, 296.62f);
    QCOMPARE(c.HalfLifeH, (Vec4{381, 94, 170, 5500}));
    QCOMPARE(c.K_Water_Air, 0.00182f);
    QCOMPARE(c.K_Soil_Air, 10.0f);
    QCOMPARE(c.K_Sed_Air, 20.1f);
    QCOMPARE(c.K_SusSed_Air, 62.7f);
    QCOMPARE(c.K_Fish_Air, 869.0f);
    QCOMPARE(c.K_Aerosol_Air, 45500.0f);
    QCOMPARE(c.K_Soil_Water_Lkg, 794.0f);  // still the type 2 chemical's
    QCOMPARE(fx.shown.size(), 0u);
}

// The constant is the vapour pressure divided by the molar solubility, which is the water
// solubility over the molar mass. It is worked out again at every change of these three boxes,
// whether typed or set by code. The test goes through a missing or zero value, which blanks it
// quietly, and a value out of bounds, which is told at once.
void ChemPropTest::henrysLawConstantFollowsTheBoxes() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QLineEdit* molMass = Box(s, "txtMolMass");
    QLineEdit* solubility = Box(s, "txtwatsol");
    QLineEdit* pressure = Box(s, "txtVapPress");

    molMass->setText(QStringLiteral("18"));
    solubility->setText(QStringLiteral("1000"));
    pressure->setText(QStringLiteral("100"));
    // 100 / (1000 / 18) = 1.8 Pa·m³/mol.
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("1.80"));

    // With one value missing the label is blank and nothing is told, since a box is empty for a
    // moment whenever a user types it afresh.
    solubility->clear();
    QCOMPARE(Label(s, "lblHenryconst"), QString());
    QTest::keyClicks(solubility, QStringLiteral("1000"));
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("1.80"));
    // A zero molar mass also blanks the constant silently; it is the OK check that reports a zero.
    molMass->setText(QStringLiteral("0"));
    QCOMPARE(Label(s, "lblHenryconst"), QString());
    molMass->setText(QStringLiteral("18"));
    QCOMPARE(fx.shown.size(), 0u);

    // Typed key by key, the vapour pressure fails as soon as it passes 1E+12.
    pressure->clear();
    // The text grows from 5, 5E and 5E+ to 5E+1, which is 50, and then 5E+13. Only the last key
    // passes the bound, so one message is expected and not one for each key.
    QTest::keyClicks(pressure, QStringLiteral("5E+13"));
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].text, QString::fromStdString(fx.state.Validation.MsgOutsideBounds));
    QCOMPARE(fx.shown[0].title, QString::fromStdString(fx.state.Validation.TitleOutsideBounds));
    QCOMPARE(fx.shown[0].style, 48);
    // The failing box is emptied, marked and focused, so the user can type the new value straight
    // away, as the next step does.
    QCOMPARE(pressure->text(), QString());
    QVERIFY(Highlighted(pressure));
    QVERIFY(pressure->hasFocus());
    QCOMPARE(Label(s, "lblHenryconst"), QString());
    QVERIFY(fx.state.Validation.ErrorFound);

    // A good value brings the constant back and the highlight goes.
    QTest::keyClicks(pressure, QStringLiteral("100"));
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("1.80"));
    QVERIFY(!Highlighted(pressure));

    // The molar mass is bounded too; the other two boxes keep their texts.
    molMass->setText(QStringLiteral("2E+12"));
    // The second message in all. Setting the text from code goes through the same check as typing
    // it.
    QCOMPARE(fx.shown.size(), 2u);
    QCOMPARE(molMass->text(), QString());
    QVERIFY(Highlighted(molMass));
    QCOMPARE(Label(s, "lblHenryconst"), QString());
    QCOMPARE(solubility->text(), QStringLiteral("1000"));

    // The same failure with a real message box, whose event loop runs while
    // the box's own key press is still being handled.
    SetMessageHandler({});
    // Puts a good molar mass back first, as the last step emptied it. Without it no constant would
    // be worked out and the pressure would raise nothing.
    molMass->setText(QStringLiteral("18"));
    int realBoxes = 0;
    QTimer closer;
    // Fires inside the message box's own event loop. The key click below is stuck there until the
    // box closes, so only a timer can accept it; it polls because the moment of opening is not
    // known beforehand.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++realBoxes;
            box->accept();
        }
    });
    closer.start(10);
    pressure->clear();
    // Again the last key is the one that fails: 2E+1 is 20, and 2E+12 is over the bound.
    QTest::keyClicks(pressure, QStringLiteral("2E+12"));
    closer.stop();
    // Exactly one box: emptying the field while its key press is still being handled must not set
    // off a second failure.
    QCOMPARE(realBoxes, 1);
    QCOMPARE(pressure->text(), QString());
    QCOMPARE(Label(s, "lblHenryconst"), QString());
    QVERIFY(fx.ChemicalUntouched());
}

// A tick puts 1E+11 into its half-life box and remembers the text it replaced, and clearing the
// tick brings that text back. The focus moves too, to the next box on ticking and to the box
// itself on clearing.
void ChemPropTest::negligibleTicks() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();

    Tick(s, 1)->click();
    // The water box held 170, which the tick sets aside; the next click has to bring back that
    // text and not an empty box.
    QCOMPARE(Text(s, "txtHLh_1"), QStringLiteral("1.00E+11"));
    QVERIFY(Box(s, "txtHLh_2")->hasFocus());
    Tick(s, 1)->click();
    QCOMPARE(Text(s, "txtHLh_1"), QStringLiteral("170"));
    QVERIFY(Box(s, "txtHLh_1")->hasFocus());

    // Sediment wraps round to air.
    Tick(s, 3)->click();
    QVERIFY(Box(s, "txtHLh_0")->hasFocus());

    // Typing into a ticked box ends the tick before the character lands.
    QLineEdit* sediment = Box(s, "txtHLh_3");
    sediment->setFocus();
    QTest::keyClick(sediment, Qt::Key_9);
    // The 1E+11 must be gone before the 9 arrives, or the digit would be added to that number. The
    // checks leave open where in the remembered text the 9 lands.
    QVERIFY(!Tick(s, 3)->isChecked());
    QVERIFY(!sediment->text().contains(QStringLiteral("E+11")));
    QVERIFY(sediment->text().contains(QLatin1Char('9')));
    // Leaving the box with Tab keeps a tick.
    Tick(s, 0)->click();
    Box(s, "txtHLh_0")->setFocus();
    // Tab is a key press in a ticked box as well, but it enters no character, so it must not end
    // the tick as the 9 did.
    QTest::keyClick(Box(s, "txtHLh_0"), Qt::Key_Tab);
    QVERIFY(Tick(s, 0)->isChecked());

    // A stored 1E+11 loads ticked; its remembered text is empty, so clearing
    // the tick empties the box.
    QVERIFY(Choose(s, kType2));
    for (int i = 0; i < 4; ++i) QVERIFY(Tick(s, i)->isChecked());
    Tick(s, 2)->click();
    QCOMPARE(Text(s, "txtHLh_2"), QString());
    QVERIFY(Box(s, "txtHLh_2")->hasFocus());
    QVERIFY(fx.ChemicalUntouched());
}

void ChemPropTest::cancelRestoresTheBackup() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();

    // Cancel with the button.
    Box(s, "txtMolMass")->setText(QStringLiteral("99"));
    Box(s, "txtLogKow")->setText(QStringLiteral("4"));
    Tick(s, 0)->click();
    QVERIFY(Choose(s, kType3));
    Names(s)->setEditText(QStringLiteral("Something else"));
    fx.state.Session.DbAction = QStringLiteral("ADD");
    QTest::mouseClick(Get<QPushButton>(s, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(screen->result(), int(QDialog::Rejected));
    QVERIFY(!screen->isVisible());
    CheckShowsBenzene(s);
    QCOMPARE(fx.state.Session.DbAction, QString());
    // Like TakeBackup, this flag is a request, and it must be down again once the restoring is
    // done, or it would still be pending at the next opening.
    QVERIFY(!fx.state.Session.RestoreBackup);

    // Esc runs the same Cancel.
    screen->show();
    // The key press is meant for an active window with a focused box, so the test waits until the
    // window shown again is active.
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    Box(s, "txtVapPress")->setText(QStringLiteral("5"));
    Box(s, "txtVapPress")->setFocus();
    QTest::keyClick(Box(s, "txtVapPress"), Qt::Key_Escape);
    QVERIFY(!screen->isVisible());
    CheckShowsBenzene(s);
    QVERIFY(fx.ChemicalUntouched());
    QCOMPARE(fx.shown.size(), 0u);

    // An accepted chemical is backed up when the step is opened again (as the
    // main window does); Cancel then writes the general text of each value.
    screen->show();
    QVERIFY(Choose(s, kType2));
    QTest::mouseClick(Get<QPushButton>(s, "cmdOK"), Qt::LeftButton);
    QCOMPARE(fx.state.model.Chemical.K_Soil_Water_Lkg, 794.0f);
    // The flag has to be set before SyncChemBackup() is called and the edits come after it, so
    // that the backup holds the accepted chemical and not the edited one.
    fx.state.Session.TakeBackup = true;
    screen->SyncChemBackup();
    screen->show();
    Box(s, "txt2PartCoeff_1")->setText(QStringLiteral("1"));
    // The fourth box is ticked at this point, so this click clears the tick; the 12 then makes it
    // an ordinary half-life that Cancel must turn back into a ticked 1E+11.
    Tick(s, 3)->click();
    Box(s, "txtHLh_3")->setText(QStringLiteral("12"));
    QTest::mouseClick(Get<QPushButton>(s, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(Names(s)->currentText(), kType2);
    QCOMPARE(ShownFrame(s), 2);
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("112.41"));
    const QStringList coefficients = {"0", "794", "3980", "50100", "200", "1590"};
    for (int i = 0; i < 6; ++i) QCOMPARE(Text(s, QStringLiteral("txt2PartCoeff_%1").arg(i)), coefficients[i]);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(Tick(s, i)->isChecked());
        QCOMPARE(Text(s, QStringLiteral("txtHLh_%1").arg(i)), QStringLiteral("1E+11"));
    }
    // The chemical keeps what OK copied.
    QCOMPARE(fx.state.model.Chemical.K_Soil_Water_Lkg, 794.0f);
    QCOMPARE(fx.state.model.Chemical.HalfLifeH[3], 1E+11f);
}

void ChemPropTest::unreadableDatabaseIsToldOnce_data() {
    // Both rows expect the same behaviour. They differ only in whether something lies at the
    // database path when the screen opens.
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("missing file") << false;
    QTest::newRow("not a database") << true;
}

void ChemPropTest::unreadableDatabaseIsToldOnce() {
    QFETCH(bool, fileExists);
    // Without its database, so that the path is either left empty or given the text file written
    // below.
    Fixture fx(false);
    if (fileExists) {
        QFile file(fx.state.Session.DatabasePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain text where a database is expected: the file opens, but the store cannot list any
        // names from it.
        file.write("ChemName,ChemType\nBenzene,1\n");
    }
    QStringList none;
    // Asks the store directly for its reason, so the message can be compared with the store's own
    // words, whatever they are for each row.
    const StoreStatus status = ChemicalStore(fx.state.Session.DatabasePath).ListNames(none);
    QVERIFY(!status.ok);

    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Chemical Database"));
    QVERIFY(fx.shown[0].style == 48 || fx.shown[0].style == 64);
    // Only the beginning is compared, because the screen may add words of its own after the
    // reason.
    QVERIFY2(fx.shown[0].text.startsWith(status.reason), qPrintable(fx.shown[0].text));
    QCOMPARE(Names(s)->count(), 0);
    QCOMPARE(Names(s)->currentText(), QString());
    // With nothing loaded the type label is blank, but the type 1 frame is shown all the same. A
    // chemical typed now is accepted as type 1, and the label then says so.
    QCOMPARE(Label(s, "lblChemType"), QString());
    QCOMPARE(ShownFrame(s), 1);

    // The user types a type 1 chemical and accepts it.
    QTest::keyClicks(Names(s)->lineEdit(), QStringLiteral("Water-like"));
    QTest::keyClicks(Box(s, "txtMolMass"), QStringLiteral("18"));
    QTest::keyClicks(Box(s, "txtDataTempC"), QStringLiteral("25"));
    QTest::keyClicks(Box(s, "txtwatsol"), QStringLiteral("1000"));
    QTest::keyClicks(Box(s, "txtVapPress"), QStringLiteral("100"));
    QTest::keyClicks(Box(s, "txtLogKow"), QStringLiteral("-1.38"));
    QTest::keyClicks(Box(s, "txtMeltPtC"), QStringLiteral("0"));
    // The half-life boxes are empty, and ticking all four fills them with 1E+11, which OK accepts
    // like a typed value.
    for (int i = 0; i < 4; ++i) Tick(s, i)->click();
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("1.80"));
    QTest::mouseClick(Get<QPushButton>(s, "cmdOK"), Qt::LeftButton);

    QCOMPARE(screen->result(), int(QDialog::Accepted));
    // Still the message from the opening: typing and accepting a chemical needs no database and
    // must not repeat the complaint.
    QCOMPARE(fx.shown.size(), 1u);
    const Chemical& c = fx.state.model.Chemical;
    QCOMPARE(c.ChemName, std::string("Water-like"));
    QCOMPARE(c.ChemType, std::int16_t(1));
    QCOMPARE(c.MolMass, 18.0f);
    QCOMPARE(c.WatSol_g, 1000.0f);
    QCOMPARE(c.VapPress, 100.0f);
    QCOMPARE(c.LogKow, -1.38f);
    QCOMPARE(c.HalfLifeH, (Vec4{1E+11f, 1E+11f, 1E+11f, 1E+11f}));
    QCOMPARE(Label(s, "lblChemType"), QStringLiteral("1"));

    // Reopening and cancelling touches the store again without a second box.
    fx.state.Session.TakeBackup = true;
    screen->SyncChemBackup();
    screen->show();
    // Cancel restores from the session's backup, so the typed chemical comes back although no
    // stored row of that name exists.
    QTest::mouseClick(Get<QPushButton>(s, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(Names(s)->currentText(), QStringLiteral("Water-like"));
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("18"));
}

// A lock passes: choosing a chemical under it is told every time, and the
// screen keeps the values it showed; once the lock is gone the choice loads.
void ChemPropTest::aChemicalChosenUnderAnotherProgramsLockIsToldEachTime() {
    Fixture fx;
    // A short wait keeps the test quick, since both choices made under the lock have to run out of
    // time.
    fx.state.Session.DatabaseWaitMs = 50;
    // Opened before the lock is taken, so the screen has the first chemical to hold on to when the
    // later reads fail.
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    {
        // Held only for this block: the closing brace releases it, and the last choice below
        // depends on that.
        HeldLock lock(fx.state.Session.DatabasePath);
        QVERIFY(lock.held());
        QVERIFY(Choose(s, kType2));
        QVERIFY(Choose(s, kType3));
    }
    // Two choices, two messages. This is the opposite of the unreadable file, which is told once,
    // because a lock may be gone by the next try.
    QCOMPARE(fx.shown.size(), 2u);
    for (const Shown& told : fx.shown) {
        QCOMPARE(told.title, QStringLiteral("Chemical Database"));
        QVERIFY2(told.text.startsWith(InUse(fx.state.Session.DatabasePath)), qPrintable(told.text));
    }
    QCOMPARE(Label(s, "lblChemType"), QStringLiteral("1"));
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("78.11"));
    // The second chemical is chosen once more, and this time its values arrive. The failed attempt
    // has not stopped the screen from reading it again.
    QVERIFY(Choose(s, kType2));
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("112.41"));
    QCOMPARE(fx.shown.size(), 2u);
}

void ChemPropTest::keysHelpAndDatabaseButtons() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();

    QLineEdit* molMass = Box(s, "txtMolMass");
    molMass->setFocus();
    // Up and Down move between the controls: from the molar mass Up leads to OK and Down to the
    // data temperature.
    QTest::keyClick(molMass, Qt::Key_Up);
    QVERIFY(Get<QPushButton>(s, "cmdOK")->hasFocus());
    molMass->setFocus();
    QTest::keyClick(molMass, Qt::Key_Down);
    QVERIFY(Box(s, "txtDataTempC")->hasFocus());

    // Help: the band is grey while the topic shows and comes back after.
    auto* band = Get<TitleBand>(s, "lblTitle");
    QColor bandWhileOpen;
    QString topicWhileOpen;
    bool viewerShown = false;
    // Queued before the click because the help window keeps the click from returning. The
    // zero-delay timer then fires in that window's event loop, reads the band and the topic, and
    // closes it.
    QTimer::singleShot(0, [&] {
        QWidget* viewer = QApplication::activeModalWidget();
        // When no other modal window is open this leaves the flag false, and the check after the
        // click fails, so missing help cannot pass.
        if (!viewer || viewer == s) return;
        viewerShown = true;
        bandWhileOpen = band->colour();
        topicWhileOpen = fx.state.Session.HelpTopic;
        if (auto* dialog = qobject_cast<QDialog*>(viewer))
            dialog->reject();
        else
            viewer->close();
    });
    QTest::mouseClick(Get<QPushButton>(s, "cmdHelp"), Qt::LeftButton);
    QVERIFY(viewerShown);
    QCOMPARE(bandWhileOpen, TitleBand::GreyColour());
    QCOMPARE(topicWhileOpen, QStringLiteral("CHEMPROP"));
    QCOMPARE(band->colour(), TitleBand::ActiveColour());
    // The screen's focus stays on OK (the offscreen platform does not make
    // the screen active again by itself).
    QCOMPARE(s->focusWidget(), Get<QPushButton>(s, "cmdOK"));

    // Save of a stored chemical left as it was only says so: no dialog, no
    // change of the chemical. (The database dialogs have their own tests.)
    QTest::mouseClick(Get<QPushButton>(s, "cmdSave"), Qt::LeftButton);
    QVERIFY(screen->isVisible());
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Cannot Save Current Chemical"));
    QCOMPARE(fx.state.Session.DbAction, QString());
    QCOMPARE(band->colour(), TitleBand::ActiveColour());
    QVERIFY(fx.ChemicalUntouched());
}

void ChemPropTest::captionsAndAccessibility() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();

    QCOMPARE(screen->windowTitle(), QStringLiteral("Chemical Properties"));
    QCOMPARE(Label(s, "lblTitle"), QStringLiteral("Chemical Properties"));
    QVERIFY(Names(s)->isEditable());
    QVERIFY(Get<QPushButton>(s, "cmdOK")->isDefault());

    // The ampersand marks the access key, so these texts also fix the keys: Alt+K for OK and Alt+C
    // for Cancel, which enterAndAccessKeys presses.
    const std::vector<std::pair<QString, QString>> buttons = {
        {"cmdSave", "Save"},      {"cmdDelete", "Delete"}, {"cmdNewChem", "&New Chemical"}, {"cmdOK", "O&K"},
        {"cmdCancel", "&Cancel"}, {"cmdHelp", "&Help"},    {"chkHL_0", "Negligible"},       {"chkHL_3", "Negligible"},
    };
    // QAbstractButton is the common base of push buttons and check boxes, so one table serves
    // both.
    for (const auto& [name, caption] : buttons) QCOMPARE(Get<QAbstractButton>(s, name)->text(), caption);

    const std::vector<std::pair<QString, QString>> frames = {
        {"FrameType1", "Data for Type 1"},
        {"FrameType2", "Partition Coefficients for Type 2"},
        {"FrameType3", "Partition Coefficient for Type 3"},
        {"FrameDbOps", "Database Operations"},
    };
    for (const auto& [name, caption] : frames) QCOMPARE(Get<QGroupBox>(s, name)->title(), caption);

    // Captions by the boxes they name (labels are the boxes' buddies).
    std::vector<std::pair<QString, QString>> captions = {
        {"cboChemName", "Chemical Name"},
        {"txtMolMass", "   Molar Mass (g/mol)"},
        {"txtDataTempC", "Data Temperature (" + kDegree + "C)"},
        {"txtHLh_0", "Air "},
        {"txtHLh_1", "Water "},
        {"txtHLh_2", "Soil"},
        {"txtHLh_3", "Sediment"},
        {"txtwatsol", "Water Solubility (g/m" + kCubed + ")"},
        {"txtVapPress", "Vapour Pressure (Pa)"},
        {"txtLogKow", "Log Kow"},
        {"txtMeltPtC", "Melting Point  (" + kDegree + "C)"},
        {"txt2PartCoeff_0", "Air-Water"},
        {"txt2PartCoeff_1", "Soil-Water (L/kg)"},
        {"txt2PartCoeff_2", "Sediment-Water (L/kg)"},
        {"txt2PartCoeff_3", "Suspended Particles-Water (L/kg)"},
        {"txt2PartCoeff_4", "Fish-Water (L/kg)"},
        {"txt2PartCoeff_5", "Aerosol-Water"},
        {"txt3PartCoeff_0", "Water-Air"},
        {"txt3PartCoeff_1", "Soil-Air"},
        {"txt3PartCoeff_2", "Sediment-Air"},
        {"txt3PartCoeff_3", "Suspended Particles-Air"},
        {"txt3PartCoeff_4", "Fish-Air"},
        {"txt3PartCoeff_5", "Aerosol-Air"},
    };
    for (const auto& [name, caption] : captions) {
        QWidget* box = s->findChild<QWidget*>(name);
        QVERIFY2(box, qPrintable(name));
        QVERIFY2(HasCaption(s, box, caption), qPrintable(name + " has no caption \"" + caption + "\""));
    }
    const QList<QLabel*> labels = s->findChildren<QLabel*>();
    bool henryCaption = false;
    // The constant is shown in a label and not in a box the user fills, so its caption is looked
    // for by text among all labels.
    for (const QLabel* label : labels) {
        henryCaption = henryCaption || label->text() == "Henry's Law Constant (Pa.m" + kCubed + "/mol)";
    }
    QVERIFY(henryCaption);
    QCOMPARE(Label(s, "lblL2Note"), QStringLiteral("   Note that all values are dimensionless, except") +
                                        QString(42, ' ') + QStringLiteral("where noted"));
    QCOMPARE(Label(s, "lblL3Note"), QString(9, ' ') + QStringLiteral("Note that all values are dimensionless"));

    // Every control a user reaches has a name for screen readers.
    for (QWidget* w : s->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w);
        if (!control || w->objectName().isEmpty()) continue;  // the combo's own line edit
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    QVERIFY(!Get<QLabel>(s, "lblHenryconst")->accessibleName().isEmpty());
    QVERIFY(!Get<QLabel>(s, "lblChemType")->accessibleName().isEmpty());

    // The three type frames share one place, and the screen keeps its size
    // whichever shows. Pictures of each, for a look by eye when asked for.
    const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
    const QRect place = Get<QGroupBox>(s, "FrameType1")->geometry();
    const QSize size = screen->size();
    for (const QString& name : {kType1, kType2, kType3}) {
        QVERIFY(Choose(s, name));
        // The type label gives the number of the frame to look at, so the loop needs no table of
        // which chemical has which type.
        const int type = Label(s, "lblChemType").toInt();
        QCOMPARE(Get<QGroupBox>(s, QStringLiteral("FrameType%1").arg(type))->geometry(), place);
        QCOMPARE(screen->size(), size);
        const QPixmap picture = screen->grab();
        QVERIFY(!picture.isNull());
        if (!shots.isEmpty()) {
            picture.save(QStringLiteral("%1/shot-chemprop-type%2.png").arg(shots, Label(s, "lblChemType")));
        }
    }
}

// Enter presses OK from any box, the name box included; the access keys
// work (a button's access key clicks it a moment later).
void ChemPropTest::enterAndAccessKeys() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    Names(s)->setFocus();
    QTest::keyClick(Names(s), Qt::Key_Return);
    // The key was sent to the combo box itself, and it has to reach the default button and not be
    // used up by the box.
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QCOMPARE(fx.state.model.Chemical.ChemName, std::string("Benzene"));

    screen->show();
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    Box(s, "txtLogKow")->setText(QStringLiteral("3"));
    // Sent to the window and not to a widget, so that the key goes through the window's shortcut
    // handling as a real one would.
    QTest::keyClick(screen->windowHandle(), Qt::Key_C, Qt::AltModifier);
    // Checked repeatedly for a while, because the screen is still visible at the moment the key
    // click returns.
    QTRY_VERIFY(!screen->isVisible());
    QCOMPARE(screen->result(), int(QDialog::Rejected));
    // The 3 typed above has gone back to the stored 2.13, so the access key ran the full Cancel
    // and did not merely close the window.
    QCOMPARE(Text(s, "txtLogKow"), QStringLiteral("2.13"));

    screen->show();
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    QVERIFY(Choose(s, kType3));
    QTest::keyClick(screen->windowHandle(), Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(!screen->isVisible());
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QCOMPARE(fx.state.model.Chemical.ChemType, std::int16_t(3));
}

// The whole workflow in the main window with a stored chemical of each
// type: Simulation ID, Chemical Properties (choose + OK), Environmental
// Properties, Emissions, Compute.
void ChemPropTest::mainWindowWorkflowComputesEachType() {
    for (const QString& name : {kType1, kType2, kType3}) {
        // A new state and a new window for each type, so no step can count as done because of the
        // chemical before.
        Fixture fx;
        frmMain window(fx.state);
        window.show();
        test::OpenAndPress(window, "cmdSimID", "cmdUseOK");
        // Prepared before the button is clicked: the screen is modal, so the click returns only
        // after this function has chosen the chemical and pressed OK.
        test::WhenModal([name](QWidget* screen) {
            QVERIFY(Choose(screen, name));
            test::Click(screen, "cmdOK");
        });
        test::Click(&window, "cmdChemProp");
        QVERIFY(Get<QLabel>(&window, "ImgChemProp")->isVisibleTo(&window));
        // Accepting the chemical is what opens the way to the next step, so the environment button
        // must be enabled by now.
        QVERIFY(test::Button(&window, "cmdEnvProp")->isEnabled());
        test::OpenAndPress(window, "cmdEnvProp", "cmdEP_OK");
        test::OpenAndPress(window, "cmdEmis", "cmdOK");
        test::Click(&window, "cmdRunsm");

        QCOMPARE(fx.shown.size(), 0u);
        QCOMPARE(QString::fromStdString(fx.state.model.Chemical.ChemName), name);
        for (const char* output :
             {"cmdChemParam", "cmdEnvParam", "cmdResults", "cmdDiag", "cmdCharts", "cmdNewSm", "cmdPrint", "cmdFile"}) {
            QVERIFY2(test::Button(&window, output)->isEnabled(), output);
        }
        // A total above zero shows that a result was really computed; enabled buttons alone would
        // not prove it.
        QVERIFY2(fx.state.model.LevelIIIResult.TotalAmountMol > 0, qPrintable(name));
    }

    // Reopening the accepted step and cancelling brings back the accepted
    // values and leaves the chemical as it was.
    Fixture fx;
    // Run once more with the first chemical, now opening the chemical step twice in the same
    // window to see its backup at work.
    frmMain window(fx.state);
    window.show();
    test::OpenAndPress(window, "cmdSimID", "cmdUseOK");
    test::OpenAndPress(window, "cmdChemProp", "cmdOK");
    QCOMPARE(fx.state.model.Chemical.MolMass, 78.11f);
    // Filled inside the function that drives the screen and compared outside it, since a failed
    // QCOMPARE in there would leave only that function and not the test.
    QString shownAfterCancel;
    test::WhenModal([&shownAfterCancel](QWidget* screen) {
        Box(screen, "txtMolMass")->setText(QStringLiteral("99"));
        test::Click(screen, "cmdCancel");
        shownAfterCancel = Text(screen, "txtMolMass");
    });
    test::Click(&window, "cmdChemProp");
    QCOMPARE(shownAfterCancel, QStringLiteral("78.11"));
    QCOMPARE(fx.state.model.Chemical.MolMass, 78.11f);
}

// The button opens the dialog for a type 1 chemical only: types 2 and 3
// keep their partition coefficients at every temperature.
void ChemPropTest::temperatureDependenceForType1Only() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    auto* button = Get<QPushButton>(s, "cmdTempDepend");
    QCOMPARE(button->text(), QStringLiteral("&Temperature Dependence…"));
    QCOMPARE(button->accessibleName(), QStringLiteral("Temperature Dependence…"));
    // The first chemical comes last on purpose: the rest of the test needs a type 1 chemical on
    // the screen and the button enabled.
    const std::vector<std::pair<QString, bool>> cases = {{kType2, false}, {kType3, false}, {kType1, true}};
    for (const auto& [name, enabled] : cases) {
        QVERIFY(Choose(s, name));
        QCOMPARE(button->isEnabled(), enabled);
    }

    // Benzene gives no energies: each box is empty and shows its default.
    // 1000·(70 − 3.82·ln 12700) J/mol = 33.9 kJ/mol; 10 and 0 kJ/mol.
    QStringList placeholders, texts, accessible;
    QColor bandMeanwhile;
    // The dialog is modal, so what it shows is copied into locals while it is open and compared
    // after it has closed.
    WithEnergyDialog(s, [&](QDialog* d) {
        for (const QString& box : kEnergyBoxes) {
            placeholders << Box(d, box)->placeholderText();
            texts << Text(d, box);
            accessible << Box(d, box)->accessibleName();
        }
        bandMeanwhile = BandColour(s);
        const QSize size = d->frameGeometry().size().expandedTo(d->sizeHint());
        QVERIFY(size.width() <= 1024 && size.height() <= 740);
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty()) d->grab().save(shots + QStringLiteral("/shot-tempdepend.png"));
        Click(d, "cmdCancel");
    });
    QCOMPARE(placeholders, (QStringList{"default 33.9", "default 10.0", "default 0"}));
    // The defaults are placeholders only. The texts stay empty, so a box left alone gives no
    // energy instead of handing over the number it displays.
    QCOMPARE(texts, (QStringList{"", "", ""}));
    QVERIFY(!accessible.contains(QString()));
    QCOMPARE(bandMeanwhile, QColor(128, 128, 128));
    QCOMPARE(BandColour(s), TitleBand::ActiveColour());

    // The default follows the boxes as they are: a solid at its data
    // temperature. 10.4 Pa, melting at 80.5 °C, at 25 °C: FR = exp(6.79·(1 −
    // 353.65/298.15)) = 0.28254, 70 − 3.82·ln(10.4/0.28254) = 56.2 kJ/mol.
    Retype(s, "txtVapPress", "10.4");
    Retype(s, "txtMeltPtC", "80.5");
    QString solid;
    WithEnergyDialog(s, [&solid](QDialog* d) {
        solid = Box(d, "txtDHvap")->placeholderText();
        Click(d, "cmdCancel");
    });
    QCOMPARE(solid, QStringLiteral("default 56.2"));
    QCOMPARE(fx.shown.size(), 0u);
}

// The button sits in room the screens had free: without it every other
// control keeps its place, and each screen its size.
void ChemPropTest::temperatureDependenceButtonMovesNothing() {
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    frmNewChem newChem(fx.state, chemProp.get());
    newChem.show();
    // Both screens carry the button and go through the same comparison: measure, hide the button,
    // measure again.
    for (QDialog* screen : {static_cast<QDialog*>(chemProp.get()), static_cast<QDialog*>(&newChem)}) {
        // Records where each named, visible control lies. The button is left out because it is
        // meant to vanish, and unnamed widgets because they could not be matched between the two
        // runs.
        const auto places = [screen] {
            std::map<QString, QRect> at;
            for (QWidget* w : screen->findChildren<QWidget*>()) {
                if (w->objectName().isEmpty() || w->objectName() == "cmdTempDepend" || !w->isVisibleTo(screen))
                    continue;
                // Measured from the screen's own corner and not from the parent, so a control is
                // also seen to move when the frame around it does.
                at[w->objectName()] = QRect(w->mapTo(screen, QPoint(0, 0)), w->size());
            }
            return at;
        };
        // Forces the layout to be worked out at once and the screen to take its preferred size.
        // Without it, hiding the button might not yet have had its effect when the places are
        // read.
        const auto settle = [screen] {
            screen->layout()->activate();
            screen->adjustSize();
            QApplication::processEvents();
        };
        // The first measurement is settled in the same way as the second, so any difference comes
        // from the button and not from a layout still pending.
        settle();
        const auto with = places();
        const QSize size = screen->size();
        auto* button = Get<QPushButton>(screen, "cmdTempDepend");
        QVERIFY(button->isVisibleTo(screen));
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty()) screen->grab().save(shots + QStringLiteral("/shot-%1.png").arg(screen->objectName()));
        button->hide();
        settle();
        QCOMPARE(screen->size(), size);
        const auto without = places();
        // The number of controls is compared first, so one that came or went is noticed before the
        // single places are looked up by name.
        QCOMPARE(with.size(), without.size());
        for (const auto& [name, rect] : with) QVERIFY2(without.at(name) == rect, qPrintable(name));
    }
}

void ChemPropTest::temperatureDependenceRefusesBrokenRules_data() {
    // The index into kEnergyBoxes: 0 for vaporisation, 1 for dissolution, 2 for octanol-water
    // transfer.
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Zero is refused for vaporisation, whose range starts above 0, while the other two energies
    // may be zero or negative down to -100.
    QTest::newRow("no vaporisation") << 0 << "0"
                                     << "dHvap_kJ_mol: the enthalpy of vaporisation must be above 0 and at most 200 "
                                        "kJ/mol.";
    // The limits are tried from just outside: 200.5 against 200 here, then -100.5 against -100 and
    // 101 against 100.
    QTest::newRow("vaporisation too large")
        << 0 << "200.5"
        << "dHvap_kJ_mol: the enthalpy of vaporisation must be above 0 and at most 200 kJ/mol.";
    QTest::newRow("dissolution") << 1 << "-100.5"
                                 << "dHsol_kJ_mol: the enthalpy of dissolution must lie between -100 and 100 kJ/mol.";
    QTest::newRow("octanol-water") << 2 << "101"
                                   << "dUow_kJ_mol: the internal energy of octanol-water transfer must lie between "
                                      "-100 and 100 kJ/mol.";
    QTest::newRow("not a number") << 2 << "ten"
                                  << "dUow_kJ_mol: \"ten\" is not a number.";
}

// A value that breaks its rule is refused with the rule's own words; the box
// is marked and keeps its text, the dialog stays open, and nothing reaches
// the screen.
void ChemPropTest::temperatureDependenceRefusesBrokenRules() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    bool stayedOpen = false, marked = false;
    QString kept;
    WithEnergyDialog(s, [&](QDialog* d) {
        QLineEdit* edit = Box(d, kEnergyBoxes[box]);
        edit->setText(text);
        Click(d, "cmdOK");
        stayedOpen = d->isVisible();
        marked = Highlighted(edit);
        // Unlike the screen's own OK, which empties a refused box, this dialog leaves the text for
        // the user to correct.
        kept = edit->text();
        // The refused OK has left the dialog open, so it must be cancelled here for the test to go
        // on.
        Click(d, "cmdCancel");
    });
    QVERIFY(stayedOpen);
    QVERIFY(marked);
    QCOMPARE(kept, text);
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].text, message);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Temperature Dependence"));
    QCOMPARE(ShownEnergies(s), (QStringList{"", "", ""}));
}

// OK keeps the values with the screen's other values; the dialog's Cancel
// changes nothing; the screen's Cancel returns to the energies it had when
// it was opened, as it does with its boxes.
void ChemPropTest::temperatureDependenceOkCancelAndTheBackup() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QVERIFY(GiveEnergies(s, {"45.5", "", "-12"}));
    QCOMPARE(ShownEnergies(s), (QStringList{"45.5", "", "-12"}));
    // The box left empty becomes std::nullopt, which is not the same as an energy of 0.
    const EnergyValues given = {45.5, std::nullopt, -12.0};
    QCOMPARE(screen->ScreenTexts().energies, given);

    WithEnergyDialog(s, [](QDialog* d) {
        Box(d, "txtDHvap")->setText(QStringLiteral("99"));
        Click(d, "cmdCancel");
    });
    // The 99 typed before the dialog's Cancel is gone, and the 45.5 given earlier is still there.
    QCOMPARE(screen->ScreenTexts().energies, given);
    // A type 2 chemical hands none over; Benzene chosen again has its own.
    QVERIFY(Choose(s, kType2));
    QCOMPARE(screen->ScreenTexts().energies, EnergyValues{});
    QVERIFY(Choose(s, kType1));
    QCOMPARE(ShownEnergies(s), (QStringList{"", "", ""}));

    QVERIFY(GiveEnergies(s, {"45.5", "", "-12"}));
    Click(s, "cmdCancel");
    // Back to no energies, because the backup made when the screen opened had none. The dialog's
    // OK had changed the screen's values but not that backup.
    QCOMPARE(screen->ScreenTexts().energies, EnergyValues{});
    QVERIFY(fx.ChemicalUntouched());

    // Accepted, then backed up as the main window does: Cancel returns to them.
    screen->show();
    QVERIFY(GiveEnergies(s, {"45.5", "", "-12"}));
    Click(s, "cmdOK");
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    fx.state.Session.TakeBackup = true;
    screen->SyncChemBackup();
    screen->show();
    // Clears all three, so that the given energies can only come back from the backup made after
    // the accepted OK.
    QVERIFY(GiveEnergies(s, {"", "", ""}));
    Click(s, "cmdCancel");
    QCOMPARE(screen->ScreenTexts().energies, given);
    QCOMPARE(fx.shown.size(), 0u);
    // Nothing of this reached the store.
    QCOMPARE(fx.StoredRows(), StoredChemicals());
}

// Energies another program stored against their rules are not taken: OK
// says which and where to mend it, and the chemical is not copied.
void ChemPropTest::storedEnergiesThatBreakTheirRulesAreNotTaken() {
    Fixture fx;
    ChemicalRecord benzene = StoredChemicals()[0];
    // 500 is above the highest value allowed, 200 kJ/mol. It is put straight into the record, past
    // the dialog that would refuse it.
    benzene.setValue(u"dHvap_kJ_mol", 500);
    // Stored before the screen is opened, since opening is what loads the first chemical with its
    // energies.
    QVERIFY(ChemicalStore(fx.state.Session.DatabasePath).ChangeRecord(benzene).ok);
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    Click(s, "cmdOK");
    // Loading the broken value was silent; it is OK that refuses it, and it copies neither the
    // energies nor the rest of the chemical.
    QVERIFY(screen->isVisible());
    QVERIFY(fx.ChemicalUntouched());
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].text, QStringLiteral("dHvap_kJ_mol: the enthalpy of vaporisation must be above 0 and at "
                                              "most 200 kJ/mol. Correct it under Temperature Dependence."));
    QCOMPARE(fx.shown[0].title, QStringLiteral("Temperature Dependence"));

    // Mended in the dialog, the chemical is taken.
    QCOMPARE(ShownEnergies(s), (QStringList{"500", "", ""}));
    QVERIFY(GiveEnergies(s, {"50", "", ""}));
    Click(s, "cmdOK");
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QCOMPARE(fx.state.model.Chemical.ChemName, std::string("Benzene"));
}

// The main window computes with the energies the screen held at its OK.
void ChemPropTest::mainWindowTakesTheEnergiesGiven() {
    Fixture fx;
    frmMain window(fx.state);
    window.show();
    test::OpenAndPress(window, "cmdSimID", "cmdUseOK");
    test::WhenModal([](QWidget* screen) {
        QVERIFY(GiveEnergies(screen, {"", "25", "-8"}));
        test::Click(screen, "cmdOK");
    });
    test::Click(&window, "cmdChemProp");
    // The empty first box arrives as std::nullopt: the default shown in the dialog is not put in
    // its place on the way to the state.
    QCOMPARE(fx.state.ChemicalEnergies, (EnergyValues{std::nullopt, 25.0, -8.0}));

    // A type 2 chemical computes with none.
    test::WhenModal([](QWidget* screen) {
        QVERIFY(Choose(screen, kType2));
        test::Click(screen, "cmdOK");
    });
    test::Click(&window, "cmdChemProp");
    // The 25 and -8 accepted before must be gone. If they stayed, the second chemical would be
    // computed with the energies of the first.
    QCOMPARE(fx.state.ChemicalEnergies, EnergyValues{});
}

// Supplies main() with a QApplication, which widgets need, and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ChemPropTest)
#include "chemprop.moc"
