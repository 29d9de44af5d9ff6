// Save and Delete of the chemical properties screen through the database
// message and confirmation dialogs, against a real chemical database in a
// temporary folder. Every test reads the file back with a fresh store.

#include <QFile>
#include <QPixmap>
#include <QTest>
#include <map>

#include "core/store/ChemicalStore.h"
#include "gui/database/frmDBMessage.h"
#include "gui/database/frmDatabaseOp.h"
#include "tests/gui/ChemicalScreens.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// The dialogs' texts mix both break orders, sometimes within one caption, and the tests compare
// them character for character. The two constants are therefore not interchangeable: a text
// expected with "\n\r" fails if it is built with "\r\n".
const QString kLfCr = QStringLiteral("\n\r");
const QString kCrLf = QStringLiteral("\r\n");
// Stands for the runs of blanks in the option captions, so that their exact number can be read in
// the expected texts (11, 12 or 20) instead of being counted in a literal.
QString Sp(int n) { return QString(n, QLatin1Char(' ')); }

const QString kAddNote =
    kLfCr + QStringLiteral("The following addition will be made to the") + kLfCr + QStringLiteral("Chemical Database.");
const QString kAddCheck = QStringLiteral("Please check your entries,") + kLfCr +
                          QStringLiteral("then select \"Add\" to proceed, or \"Cancel\".");
const QString kDeleteCheck = QStringLiteral("Please check your entries,") + kLfCr +
                             QStringLiteral("then select \"Delete\" to proceed, or \"Cancel\".");

// What a confirmation dialog showed while it was up.
struct Confirmation {
    // Stays false when the dialog never came up. The tests check it before they rely on the other
    // fields, which would then still hold their empty defaults.
    bool shown = false;
    QString title;
    QString band;
    QString noteAdd;
    QString noteCheck;
    QString okCaption;
    QString name;
    QString type;
    // The number of the value frame on show, equal to the chemical's type (1 to 3); 0 until the
    // dialog has been read.
    int frame = 0;
    // The tests look values up with operator[], which adds an empty text for a label that was not
    // read. A mistyped label name thus shows up as a comparison with an empty string, not as a
    // missing key.
    std::map<QString, QString> values;  // value label -> text
    // Taken from the chemical properties screen behind the dialog, not from the dialog itself; it
    // is expected to be grey while the confirmation is up.
    QColor chemPropBand;
};

// The value labels of all three type frames, read whichever frame is on show. Plain names belong
// to type 1, T2 and T3 to the other two. The half-life labels count the other way round: suffix _2
// goes with type 1, _1 with type 2 and _0 with type 3, as the data rows of
// eachTypeIsWrittenFromTheValueLabels pair them.
const QStringList kValueLabels = {
    "lblmolmass",     "lblDataTempC",   "lblWatSol_g",  "lblVP",        "lbllKow",     "lblMeltPtC", "lblT2molmass",
    "lblT2DataTempC", "lblT2AW",        "lblT2SoilW",   "lblT2SedW",    "lblT2SusW",   "lblT2FishW", "lblT2AeroW",
    "lblT3molmass",   "lblT3DataTempC", "lblT3WA",      "lblT3SoilA",   "lblT3SedA",   "lblT3SusA",  "lblT3FishA",
    "lblT3AeroA",     "lblHLair_0",     "lblHLwater_0", "lblHLsoil_0",  "lblHLsed_0",  "lblHLair_1", "lblHLwater_1",
    "lblHLsoil_1",    "lblHLsed_1",     "lblHLair_2",   "lblHLwater_2", "lblHLsoil_2", "lblHLsed_2",
};

// Copies everything into plain values while the dialog is still up, since the tests compare them
// only after it has closed. It has to run before any button that ends the dialog is pressed.
void Read(QDialog* d, Confirmation& c, const QWidget* chemProp) {
    c.shown = true;
    c.title = d->windowTitle();
    c.band = Label(d, "lblDatabaseChange");
    c.noteAdd = Label(d, "lblNoteAdd");
    c.noteCheck = Label(d, "lblNoteCheck");
    c.okCaption = Get<QPushButton>(d, "cmdDB_OK")->text();
    c.name = Label(d, "lblchemname");
    c.type = Label(d, "lblchemtype");
    c.frame = ShownFrame(d);
    for (const QString& name : kValueLabels) c.values[name] = Label(d, name);
    c.chemPropBand = BandColour(chemProp);
}

// Reads the confirmation dialog, then presses `button` in it.
void OnConfirmation(Confirmation& c, const QWidget* chemProp, const QString& button) {
    // The handler runs later, when the dialog opens, so `button` and `chemProp` are captured by
    // value: a reference to these parameters would dangle once OnConfirmation has returned. `c` is
    // captured by reference to bring the result back and must outlive the dialog. Call this before
    // the click that opens the confirmation.
    WhenDialog(QStringLiteral("frmDatabaseOp"), [&c, chemProp, button](QDialog* d) {
        Read(d, c, chemProp);
        Click(d, button);
    });
}

// What a message dialog showed.
struct Message {
    // Has the same use as in Confirmation: false means that the message dialog never opened and
    // the other fields are only defaults.
    bool shown = false;
    QString title;
    QString clarify;
    bool saveFrame = false;
    bool deleteFrame = false;
    QString saveTitle;
    QString deleteTitle;
    std::array<QString, 2> save;
    std::array<QString, 2> del;
    // The state at the moment of reading. When the dialog is read before any option is clicked,
    // this shows which option it preselects.
    std::array<bool, 2> saveChecked{};
    std::array<bool, 2> deleteChecked{};
};

// Overload for the message dialog; the type of the second argument selects it. It fills both the
// save and the delete side regardless of which one is on show, so a test can also check that the
// other side is hidden.
void Read(QDialog* d, Message& m) {
    m.shown = true;
    m.title = Label(d, "lblTitle");
    m.clarify = Label(d, "lblClarify");
    // isVisibleTo(d) asks whether the frame would show within the dialog, so the answer depends on
    // the frame's own hidden state and not on whether the window is already on the screen.
    m.saveFrame = Get<QGroupBox>(d, "FrameSave")->isVisibleTo(d);
    m.deleteFrame = Get<QGroupBox>(d, "FrameDelete")->isVisibleTo(d);
    m.saveTitle = Get<QGroupBox>(d, "FrameSave")->title();
    m.deleteTitle = Get<QGroupBox>(d, "FrameDelete")->title();
    for (int i = 0; i < 2; ++i) {
        // std::array is indexed with an unsigned type while the widget names are built from the
        // int; the cast keeps the conversion explicit.
        const auto k = static_cast<std::size_t>(i);
        m.save[k] = Get<QRadioButton>(d, QStringLiteral("optSave_%1").arg(i))->text();
        m.del[k] = Get<QRadioButton>(d, QStringLiteral("optDelete_%1").arg(i))->text();
        m.saveChecked[k] = Get<QRadioButton>(d, QStringLiteral("optSave_%1").arg(i))->isChecked();
        m.deleteChecked[k] = Get<QRadioButton>(d, QStringLiteral("optDelete_%1").arg(i))->isChecked();
    }
}

// Returns a pointer into `rows`, valid only while that vector lives unchanged, so pass a named
// vector and not a temporary. The match is exact, including letter case and blanks. Of several
// equal names the first is returned, and nullptr if there is none.
const ChemicalRecord* FindRow(const std::vector<ChemicalRecord>& rows, const QString& name) {
    for (const ChemicalRecord& r : rows) {
        if (r.ChemName == name) return &r;
    }
    return nullptr;
}

// Keeps the order of the rows, so comparing the result also checks positions: an added chemical is
// expected last, and a changed one in its old place.
QStringList NamesOf(const std::vector<ChemicalRecord>& rows) {
    QStringList names;
    for (const ChemicalRecord& r : rows) names << r.ChemName;
    return names;
}

// The names offered by the screen's own list, in list order. Comparing them with NamesOf of the
// stored rows shows whether the screen was refreshed after a write.
QStringList ListOf(const QWidget* s) {
    QStringList names;
    for (int i = 0; i < Names(s)->count(); ++i) names << Names(s)->itemText(i);
    return names;
}

// A type 1 chemical typed over the first stored one: 18 g/mol, 1000 g/m³,
// 100 Pa, so H = 100 / (1000 / 18) = 1.8 Pa·m³/mol.
void TypeWaterLike(QWidget* s, const QString& name) {
    // The screen must already show a type 1 chemical. Nothing here sets the type, and the boxes
    // filled below are those of type 1; a screen just opened on the fixture's data meets this.
    TypeName(s, name);
    Retype(s, "txtMolMass", "18");
    Retype(s, "txtDataTempC", "20");
    Retype(s, "txtwatsol", "1000");
    Retype(s, "txtVapPress", "100");
    Retype(s, "txtLogKow", "-1.38");
    Retype(s, "txtMeltPtC", "0");
    // The boxes run air, water, soil, sediment: the 12 of _0 is later expected in "HL_h Air" and
    // the 96 of _3 in "HL_h Sed". All four values differ, so a mix-up of boxes and columns can
    // show.
    Retype(s, "txtHLh_0", "12");
    Retype(s, "txtHLh_1", "24");
    Retype(s, "txtHLh_2", "48");
    Retype(s, "txtHLh_3", "96");
}

}  // namespace

// Each test builds its own Fixture and so its own database, opens the screen on it, arms handlers
// for the dialogs it expects and presses Save or Delete. The handlers note what a dialog showed
// and press its buttons; once the click has returned, the test compares the notes, the stored
// rows, the screen and the session state. No test relies on what another one left behind.
class DbDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, failed ones included. Some
    // tests arm a handler for a dialog that must not open, so a handler can still be waiting when
    // the test ends.
    void cleanup() { StopWatching(); }
    void saveOfANewNameAddsIt();
    void saveOfAnUnchangedChemicalIsRefused();
    void saveWithOtherValuesChangesTheStoredChemical();
    void renameChecksTheNewNameThenAdds();
    void energiesAreSavedWithTheChemicalOnce();
    // Qt Test pairs a test with the slot of the same name plus `_data`, then runs the test once
    // for each row that slot adds. Renaming one of the two means renaming the other.
    void eachTypeIsWrittenFromTheValueLabels_data();
    void eachTypeIsWrittenFromTheValueLabels();
    void deleteOfAnUnchangedChemicalShowsTheStoredValues();
    void deleteWithOtherValues_data();
    void deleteWithOtherValues();
    void deleteOfANameNotStored();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void namesAreTakenAsPlainText_data();
    void namesAreTakenAsPlainText();
    void storedNamesWithBlanksStillLoad();
    void aRefusedWriteIsToldAndLosesNothing_data();
    void aRefusedWriteIsToldAndLosesNothing();
    void aSearchUnderAnotherProgramsLockStopsTheAction_data();
    void aSearchUnderAnotherProgramsLockStopsTheAction();
    void aRenameUnderAnotherProgramsLockWaits();
    void helpTopicsAndSetupAgain();
    void pictureAndScreenshots();
};

// Not stored → "Database Addition" with the screen's values → the row is
// added and the screen shows it, its Henry's law constant in scientific
// notation.
void DbDialogsTest::saveOfANewNameAddsIt() {
    // Declared before the screen here and in the other tests. Locals are destroyed in reverse
    // order, so the screen goes first, while the state it was opened on still exists.
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    TypeWaterLike(s, QStringLiteral("Water-like"));
    // H from the typed values, in fixed notation: 1000 / 18 = 55.56 mol/m³ and 100 / 55.56 = 1.8.
    // After the save the same 1.8 is expected as "1.80E+00".
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("1.80"));

    Confirmation c;
    // Arm the handler first: the click on Save opens the dialog and returns only after the dialog
    // has closed. For the same reason `c` can be checked straight after the click.
    OnConfirmation(c, s, "cmdDB_OK");
    Click(s, "cmdSave");
    QVERIFY(c.shown);
    QCOMPARE(c.title, QStringLiteral("Database Addition"));
    QCOMPARE(c.band, QStringLiteral("Database Addition"));
    QCOMPARE(c.noteAdd, kAddNote);
    QCOMPARE(c.noteCheck, kAddCheck);
    QCOMPARE(c.okCaption, QStringLiteral("&Add"));
    QCOMPARE(c.name, QStringLiteral("Water-like"));
    QCOMPARE(c.type, QStringLiteral("1"));
    QCOMPARE(c.frame, 1);
    // The screen's band is grey while the dialog is on top; the check near the end of this test
    // expects it active again once the action is over.
    QCOMPARE(c.chemPropBand, TitleBand::GreyColour());
    QCOMPARE(c.values["lblmolmass"], QStringLiteral("18"));
    QCOMPARE(c.values["lblDataTempC"], QStringLiteral("20"));
    QCOMPARE(c.values["lblWatSol_g"], QStringLiteral("1000"));
    QCOMPARE(c.values["lblVP"], QStringLiteral("100"));
    QCOMPARE(c.values["lbllKow"], QStringLiteral("-1.38"));
    QCOMPARE(c.values["lblMeltPtC"], QStringLiteral("0"));
    // The half-lives go into all three frames.
    for (int f = 0; f < 3; ++f) {
        // Suffixes 0 to 2 are the half-life labels of the three type frames. Only frame 1 is on
        // show here, but the hidden ones are filled as well.
        QCOMPARE(c.values[QStringLiteral("lblHLair_%1").arg(f)], QStringLiteral("12"));
        QCOMPARE(c.values[QStringLiteral("lblHLsed_%1").arg(f)], QStringLiteral("96"));
    }

    const auto rows = fx.StoredRows();
    // This comparison also guards the `rows[3]` below: when it fails, QCOMPARE leaves the test
    // before a row that is not there can be read.
    QCOMPARE(NamesOf(rows), (QStringList{kType1, kType2, kType3, "Water-like"}));
    const ChemicalRecord& added = rows[3];
    // Values are compared as optionals because an empty column is not the same as 0. The melting
    // point below, typed as 0, must come back as a stored 0 and not as an empty value.
    QCOMPARE(added.value(u"ChemType"), std::optional<double>(1));
    QCOMPARE(added.value(u"MolMass"), std::optional<double>(18));
    QCOMPARE(added.value(u"DataTempC"), std::optional<double>(20));
    QCOMPARE(added.value(u"WatSol_g"), std::optional<double>(1000));
    QCOMPARE(added.value(u"VapPress"), std::optional<double>(100));
    QCOMPARE(added.value(u"LogKow"), std::optional<double>(-1.38));
    QCOMPARE(added.value(u"MeltPtC"), std::optional<double>(0));
    QCOMPARE(added.value(u"HL_h Air"), std::optional<double>(12));
    QCOMPARE(added.value(u"HL_h Sed"), std::optional<double>(96));
    // These two columns belong to types 2 and 3. A type 1 chemical must leave them empty.
    QVERIFY(!added.value(u"K_Air_Water").has_value());
    QVERIFY(!added.value(u"K_Water_Air").has_value());

    QCOMPARE(ListOf(s), (QStringList{kType1, kType2, kType3, "Water-like"}));
    QCOMPARE(Names(s)->currentText(), QStringLiteral("Water-like"));
    QCOMPARE(Label(s, "lblChemType"), QStringLiteral("1"));
    QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("18"));
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("1.80E+00"));
    QCOMPARE(BandColour(s), TitleBand::ActiveColour());
    // The pending action and the new name live in the shared session state. Left set, they would
    // carry over into the next Save or Delete, so both must be empty once the action has ended.
    QCOMPARE(fx.state.Session.DbAction, QString());
    QCOMPARE(fx.state.Session.NewChemName, QString());
    // fx.shown collects the message boxes; a save that succeeds raises none.
    QCOMPARE(fx.shown.size(), 0u);
    QVERIFY(fx.ChemicalUntouched());
    QVERIFY(screen->isVisible());
}

void DbDialogsTest::saveOfAnUnchangedChemicalIsRefused() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    // The same numbers written otherwise are the same values.
    Retype(s, "txtMolMass", "78.110");
    // Spells the stored 1700. Along with 78.110 for 78.11 it makes the text differ in two boxes
    // while no value does, so a comparison by text would wrongly take the chemical for a changed
    // one.
    Retype(s, "txtHLh_3", "1.7E+03");
    bool dialog = false;
    // No confirmation is expected. Should one open all the same, the handler closes it, so that
    // the click on Save can return, and the flag records that it came up.
    WhenDialog(
        QStringLiteral("frmDatabaseOp"), [](QDialog* d) { d->reject(); }, &dialog);
    Click(s, "cmdSave");
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].text,
             QStringLiteral("This chemical already exists") + kCrLf + QStringLiteral("in the Chemical Database."));
    QCOMPARE(fx.shown[0].title, QStringLiteral("Cannot Save Current Chemical"));
    QCOMPARE(fx.shown[0].style, 48);
    QCOMPARE(fx.state.Validation.Answer, std::string("1"));
    QCOMPARE(fx.state.Session.DbAction, QString());
    QCOMPARE(BandColour(s), TitleBand::ActiveColour());
    // Lets the event loop run for a moment, so that a dialog opened with a delay would still set
    // the flag before it is checked.
    QTest::qWait(20);
    QVERIFY(!dialog);
    QCOMPARE(fx.StoredRows(), StoredChemicals());
}

// Stored under another letter case with another Log Kow: the message
// dialog's first option, then "Database Change", stores the screen's values
// and its letter case in the same row.
void DbDialogsTest::saveWithOtherValuesChangesTheStoredChemical() {
    Fixture fx;
    // An enthalpy of vaporisation stored with the chemical, which no box of
    // these screens shows: the save keeps it.
    {
        // Written before the screen opens, so that the enthalpy is already in the file when the
        // screen first reads it. The block ends the life of the local record, which nothing
        // further down needs.
        ChemicalRecord benzene = StoredChemicals()[0];
        benzene.setValue(u"dHvap_kJ_mol", 33.9);
        QVERIFY(ChemicalStore(fx.state.Session.DatabasePath).ChangeRecord(benzene).ok);
    }
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    // The letter case alone does not make this a new chemical: the search finds the stored one,
    // which is why the message dialog comes first and not the confirmation of an addition.
    TypeName(s, QStringLiteral("BENZENE"));
    Retype(s, "txtLogKow", "2.5");

    Message m;
    Confirmation c;
    // The handler for the confirmation is armed inside this one, before OK is pressed, because
    // that press is what opens the confirmation. Both dialogs are over by the time the click on
    // Save returns, so capturing the test's locals by reference holds.
    WhenDialog(QStringLiteral("frmDBMessage"), [&](QDialog* d) {
        Read(d, m);
        OnConfirmation(c, s, "cmdDB_OK");
        Click(d, "cmdDBOK");
    });
    Click(s, "cmdSave");

    QVERIFY(m.shown);
    QCOMPARE(m.title, QStringLiteral("Database Message"));
    // The breaks are not uniform: the first is "\n\r", the others "\r\n". The blanks that open the
    // second and third lines belong to the text too.
    QCOMPARE(m.clarify, QStringLiteral("The chemical you have selected to save is in the") + kLfCr +
                            QStringLiteral(" Chemical Database, however one or more of the") + kCrLf +
                            QStringLiteral(" chemical properties differ from those in the Database.") + kCrLf +
                            QStringLiteral("Choose the appropriate option button to continue."));
    QVERIFY(m.saveFrame);
    QVERIFY(!m.deleteFrame);
    QCOMPARE(m.saveTitle, QString());
    QCOMPARE(m.deleteTitle, QString());
    // The dialog was read before anything was clicked, so this is its preselected option. The
    // handler presses OK without choosing, which therefore means the change.
    QVERIFY(m.saveChecked[0]);
    QVERIFY(!m.saveChecked[1]);
    QCOMPARE(m.save[0], Sp(12) + QStringLiteral("If you wish to change (or overwrite), the original values") + kLfCr +
                            Sp(11) + QStringLiteral("and continue using the current values."));
    QCOMPARE(m.save[1], Sp(12) + QStringLiteral("If you wish to save these values without altering the") + kLfCr +
                            Sp(12) + QStringLiteral("original values, you must rename the chemical in the textbox") +
                            Sp(20) + QStringLiteral("indicated below."));

    QVERIFY(c.shown);
    QCOMPARE(c.title, QStringLiteral("Database Change"));
    QCOMPARE(c.noteAdd, QStringLiteral("The following chemical is currently in the") + kLfCr +
                            QStringLiteral("Chemical Database.  Selection of the \"Change\" Button") + kLfCr +
                            QStringLiteral("will cause the existing values to be replaced."));
    QCOMPARE(c.noteCheck, QStringLiteral("You may select \"Cancel\" to go back and change") + kLfCr +
                              QStringLiteral(" the Chemical name, if desired, or select \"Change\" to proceed."));
    QCOMPARE(c.okCaption, QStringLiteral("Chan&ge"));
    QCOMPARE(c.name, QStringLiteral("BENZENE"));
    QCOMPARE(c.values["lbllKow"], QStringLiteral("2.5"));

    const auto rows = fx.StoredRows();
    // Still three rows, with the new spelling in first place: the row was changed where it stood,
    // not deleted and added again at the end.
    QCOMPARE(NamesOf(rows), (QStringList{"BENZENE", kType2, kType3}));
    QCOMPARE(rows[0].value(u"LogKow"), std::optional<double>(2.5));
    QCOMPARE(rows[0].value(u"MolMass"), std::optional<double>(78.11));
    // The 33.9 has no box on the screen, so a save that wrote only what the boxes hold would have
    // emptied this column.
    QCOMPARE(rows[0].value(u"dHvap_kJ_mol"), std::optional<double>(33.9));
    QCOMPARE(rows[1], StoredChemicals()[1]);
    QCOMPARE(ListOf(s), (QStringList{"BENZENE", kType2, kType3}));
    QCOMPARE(Names(s)->currentText(), QStringLiteral("BENZENE"));
    QCOMPARE(Text(s, "txtLogKow"), QStringLiteral("2.5"));
    // 12700 / (1780 / 78.11) = 557.3
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("5.57E+02"));
    QCOMPARE(fx.state.Session.DbAction, QString());
    QCOMPARE(BandColour(s), TitleBand::ActiveColour());
}

// The second option: an empty name, then a stored name in other letter case,
// are refused with the dialog kept open; a new name goes to "Database
// Addition" under that name, and both chemicals end up stored.
// The energies of the Temperature Dependence dialog belong to the chemical:
// a change of them alone changes the stored chemical, a second Save finds
// nothing new, and a new name takes them along.
void DbDialogsTest::energiesAreSavedWithTheChemicalOnce() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    // The three texts are the energies in order: the first goes to dHvap_kJ_mol, the second to
    // dHsol_kJ_mol, the third to dUow_kJ_mol. The empty one in the middle must stay an empty
    // column and not become 0.
    QVERIFY(GiveEnergies(s, {"45.5", "", "-12"}));

    Message m;
    Confirmation c;
    WhenDialog(QStringLiteral("frmDBMessage"), [&](QDialog* d) {
        Read(d, m);
        OnConfirmation(c, s, "cmdDB_OK");
        Click(d, "cmdDBOK");
    });
    Click(s, "cmdSave");
    QVERIFY(m.shown);
    QVERIFY(m.saveChecked[0]);
    QCOMPARE(c.title, QStringLiteral("Database Change"));
    // The expected row starts as a copy of the stored one and gets only the two energies.
    // Comparing whole records then shows that the save touched no other column.
    ChemicalRecord expected = StoredChemicals()[0];
    expected.setValue(u"dHvap_kJ_mol", 45.5);
    expected.setValue(u"dUow_kJ_mol", -12.0);
    auto rows = fx.StoredRows();
    QCOMPARE(rows.size(), 3u);
    QCOMPARE(rows[0], expected);
    QVERIFY(!rows[0].value(u"dHsol_kJ_mol").has_value());
    QCOMPARE(ShownEnergies(s), (QStringList{"45.5", "", "-12"}));
    QCOMPARE(fx.shown.size(), 0u);

    // Saved once: the same values again are already stored.
    Click(s, "cmdSave");
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Cannot Save Current Chemical"));
    QCOMPARE(fx.StoredRows(), rows);

    // Under a new name the energies go along.
    TypeName(s, QStringLiteral("Benzene, cold"));
    Confirmation added;
    // No handler for the message dialog is armed this time: the name is not stored, so Save goes
    // straight to the confirmation of an addition.
    OnConfirmation(added, s, "cmdDB_OK");
    Click(s, "cmdSave");
    QCOMPARE(added.title, QStringLiteral("Database Addition"));
    rows = fx.StoredRows();
    QCOMPARE(NamesOf(rows), (QStringList{kType1, kType2, kType3, "Benzene, cold"}));
    // The record expected before under another name: the new row must have the energies and
    // everything else of the first one, and the empty dHsol_kJ_mol as well.
    expected.ChemName = QStringLiteral("Benzene, cold");
    QCOMPARE(rows[3], expected);
    QCOMPARE(rows[0].value(u"dHvap_kJ_mol"), std::optional<double>(45.5));
}

// One stay in the message dialog tries three names: only blanks, then "cadmium", then "  Benzene B
// ". The first two must each raise one message and leave the dialog open. The third, without the
// blanks around it, reaches the confirmation.
void DbDialogsTest::renameChecksTheNewNameThenAdds() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    Retype(s, "txtLogKow", "3");

    // What happens in the dialog is noted in these variables and checked after Save has returned.
    // QVERIFY and QCOMPARE leave only the function they stand in; within the handler that would be
    // the lambda, and the dialog would stay open with nobody to close it.
    std::vector<Shown> refusals;
    bool stayedOpen = false;
    bool clickSelects = false;
    bool highlightGoes = false;
    QString actionAfterRefusal;
    Confirmation c;
    WhenDialog(QStringLiteral("frmDBMessage"), [&](QDialog* d) {
        QLineEdit* name = Box(d, "txtNewNm");
        // Going into the name box chooses the rename.
        QTest::mouseClick(name, Qt::LeftButton);
        clickSelects = Get<QRadioButton>(d, "optSave_1")->isChecked();
        QTest::keyClicks(name, QStringLiteral("   "));  // blanks alone are no name
        Click(d, "cmdDBOK");
        // A refused name leaves its box highlighted; typing the next name must take the highlight
        // away, which is noted further down in highlightGoes.
        stayedOpen = d->isVisible() && Highlighted(name);
        // A refusal does not end the action: the session must still hold "SAVE", so that the next
        // OK goes on with the same save.
        actionAfterRefusal = fx.state.Session.DbAction;
        // keyClicks adds to what the box already holds, so without clearing it the next name would
        // be typed behind the blanks.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("cadmium"));
        highlightGoes = !Highlighted(name);
        Click(d, "cmdDBOK");
        // A copy made at this point holds only the messages of the two refusals, whatever is
        // raised later on.
        refusals = fx.shown;
        // Joined with the earlier result, so the flag is true only if the dialog stayed open and
        // highlighted the box after both refusals.
        stayedOpen = stayedOpen && d->isVisible() && Highlighted(name);
        name->clear();
        QTest::keyClicks(name, QStringLiteral("  Benzene B  "));
        OnConfirmation(c, s, "cmdDB_OK");
        Click(d, "cmdDBOK");
    });
    Click(s, "cmdSave");

    QVERIFY(clickSelects);
    QCOMPARE(refusals.size(), 2u);
    QCOMPARE(refusals[0].title, QStringLiteral("Chemical Name Incomplete"));
    QCOMPARE(refusals[0].text, QStringLiteral("The New Chemical Name has not") + kCrLf +
                                   QStringLiteral("been completed.  Please enter."));
    QCOMPARE(refusals[0].style, 48);
    QCOMPARE(refusals[1].title, QStringLiteral("Duplicate Chemical Name"));
    QCOMPARE(refusals[1].text, QStringLiteral("This Chemical Name is already in use.") + kCrLf +
                                   QStringLiteral("Please enter a different name."));
    QVERIFY(stayedOpen);
    QVERIFY(highlightGoes);
    QCOMPARE(actionAfterRefusal, QStringLiteral("SAVE"));

    QVERIFY(c.shown);
    QCOMPARE(c.title, QStringLiteral("Database Addition"));
    QCOMPARE(c.okCaption, QStringLiteral("&Add"));
    QCOMPARE(c.name, QStringLiteral("Benzene B"));
    QCOMPARE(c.values["lbllKow"], QStringLiteral("3"));
    QCOMPARE(c.values["lblmolmass"], QStringLiteral("78.11"));

    const auto rows = fx.StoredRows();
    QCOMPARE(NamesOf(rows), (QStringList{kType1, kType2, kType3, "Benzene B"}));
    // The original row must be as it was: the Log Kow of 3 went to the new chemical only.
    QCOMPARE(rows[0], StoredChemicals()[0]);
    QCOMPARE(rows[3].value(u"LogKow"), std::optional<double>(3));
    QCOMPARE(rows[3].value(u"WatSol_g"), std::optional<double>(1780));
    QCOMPARE(Names(s)->currentText(), QStringLiteral("Benzene B"));
    QCOMPARE(fx.state.Session.NewChemName, QString());
    QCOMPARE(fx.state.Session.DbAction, QString());
}

// Each type under a new name: the confirmation shows that type's frame with
// the screen's texts, and the row gets exactly those numbers in that type's
// columns (the other types' columns stay empty).
void DbDialogsTest::eachTypeIsWrittenFromTheValueLabels_data() {
    QTest::addColumn<QString>("chemical");
    QTest::addColumn<int>("type");
    // `labels` and `columns` run in parallel: the text of the label at place i must end up as the
    // number in the column at place i. A label added to one list needs its column at the same
    // place in the other.
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("type 1") << kType1 << 1
                            << QStringList{"lblmolmass", "lblDataTempC", "lblWatSol_g",  "lblVP",       "lbllKow",
                                           "lblMeltPtC", "lblHLair_2",   "lblHLwater_2", "lblHLsoil_2", "lblHLsed_2"}
                            << QStringList{"MolMass", "DataTempC", "WatSol_g",   "VapPress",  "LogKow",
                                           "MeltPtC", "HL_h Air",  "HL_h Water", "HL_h Soil", "HL_h Sed"};
    QTest::newRow("type 2") << kType2 << 2 << QStringList{"lblT2molmass", "lblT2DataTempC", "lblT2AW",     "lblT2SoilW",
                                                          "lblT2SedW",    "lblT2SusW",      "lblT2FishW",  "lblT2AeroW",
                                                          "lblHLair_1",   "lblHLwater_1",   "lblHLsoil_1", "lblHLsed_1"}
                            << QStringList{"MolMass",
                                           "DataTempC",
                                           "K_Air_Water",
                                           "K_Soil_Water (L/kg)",
                                           "K_Sed_Water (L/kg)",
                                           "K_SusSed_Water (L/kg)",
                                           "K_Fish_Water (L/kg)",
                                           "K_Aerosol_Water",
                                           "HL_h Air",
                                           "HL_h Water",
                                           "HL_h Soil",
                                           "HL_h Sed"};
    QTest::newRow("type 3") << kType3 << 3 << QStringList{"lblT3molmass", "lblT3DataTempC", "lblT3WA",     "lblT3SoilA",
                                                          "lblT3SedA",    "lblT3SusA",      "lblT3FishA",  "lblT3AeroA",
                                                          "lblHLair_0",   "lblHLwater_0",   "lblHLsoil_0", "lblHLsed_0"}
                            << QStringList{"MolMass",   "DataTempC",    "K_Water_Air", "K_Soil_Air",
                                           "K_Sed_Air", "K_SusSed_Air", "K_Fish_Air",  "K_Aerosol_Air",
                                           "HL_h Air",  "HL_h Water",   "HL_h Soil",   "HL_h Sed"};
}

void DbDialogsTest::eachTypeIsWrittenFromTheValueLabels() {
    QFETCH(QString, chemical);
    QFETCH(int, type);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, columns);
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QVERIFY(Choose(s, chemical));
    // The copy's name is not stored, so Save takes the way of an addition with all values of the
    // chosen chemical still on the screen.
    const QString copy = chemical + QStringLiteral(" copy");
    TypeName(s, copy);
    // One value of each type's own boxes written as the user might.
    const QString changedBox = type == 1 ? "txtMeltPtC" : QStringLiteral("txt%1PartCoeff_5").arg(type);
    Retype(s, changedBox, "7.25E+01");

    Confirmation c;
    OnConfirmation(c, s, "cmdDB_OK");
    Click(s, "cmdSave");
    QVERIFY(c.shown);
    QCOMPARE(c.type, QString::number(type));
    QCOMPARE(c.frame, type);

    // The stored test chemicals are in the order of their types, so type 1 is at index 0 and type
    // 3 at index 2.
    const ChemicalRecord original = StoredChemicals()[static_cast<std::size_t>(type - 1)];
    const auto rows = fx.StoredRows();
    const ChemicalRecord* written = FindRow(rows, copy);
    // Must come before the pointer is used; FindRow returns nullptr if the copy was not stored.
    QVERIFY(written);
    QCOMPARE(written->value(u"ChemType"), std::optional<double>(type));
    // Goes through the parallel lists. The value of the box changed above is expected as 72.5,
    // from 7.25E+01; every other value as it is stored with the original chemical.
    for (int i = 0; i < labels.size(); ++i) {
        const QString& column = columns[i];
        // The label showed the screen's text; the row holds the number it spells.
        const std::optional<double> expected =
            (i == (type == 1 ? 5 : 7)) ? std::optional<double>(72.5) : original.value(column);
        // With two doubles QCOMPARE allows a tiny rounding difference. The check of the stored
        // column below uses == on optionals and so asks for exactly the same number; it names the
        // column when it fails.
        QCOMPARE(c.values[labels[i]].toDouble(), *expected);
        QVERIFY2(written->value(column) == expected, qPrintable(column));
    }
    // The label takes over the text as typed: it must show "7.25E+01" and not a rewritten "72.5".
    if (type == 1) QCOMPARE(c.values["lblMeltPtC"], QStringLiteral("7.25E+01"));
    // One column of each type. The one belonging to the type under test is in `columns` and is
    // skipped; the other two must be empty in the new row.
    for (const char* other : {"WatSol_g", "K_Air_Water", "K_Water_Air"}) {
        if (!columns.contains(QString::fromLatin1(other))) QVERIFY(!written->value(QString::fromLatin1(other)));
    }
    QCOMPARE(rows.size(), 4u);
    QCOMPARE(ShownFrame(s), type);
    QCOMPARE(Names(s)->currentText(), copy);
}

// Delete with the stored values: "Database Deletion" shows what the store
// holds (not the screen's way of writing it); the row goes, and the screen
// shows the first stored chemical.
void DbDialogsTest::deleteOfAnUnchangedChemicalShowsTheStoredValues() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    // The same value in another spelling, as in the refused save: the chemical still counts as
    // unchanged, so Delete goes to the confirmation without the message dialog. There the labels
    // must show 78.11 and 1700, not the texts typed here.
    Retype(s, "txtMolMass", "78.110");
    Retype(s, "txtHLh_3", "1.7E+03");

    Confirmation c;
    OnConfirmation(c, s, "cmdDB_OK");
    Click(s, "cmdDelete");
    QVERIFY(c.shown);
    QCOMPARE(c.title, QStringLiteral("Database Deletion"));
    QCOMPARE(c.noteAdd, kLfCr + QStringLiteral("The following chemical will be deleted from") + kLfCr +
                            QStringLiteral("the Chemical Database."));
    QCOMPARE(c.noteCheck, kDeleteCheck);
    QCOMPARE(c.okCaption, QStringLiteral("D&elete"));
    QCOMPARE(c.name, kType1);
    QCOMPARE(c.type, QStringLiteral("1"));
    QCOMPARE(c.frame, 1);
    QCOMPARE(c.values["lblmolmass"], QStringLiteral("78.11"));
    QCOMPARE(c.values["lblHLsed_2"], QStringLiteral("1700"));
    QCOMPARE(c.values["lblWatSol_g"], QStringLiteral("1780"));

    const auto rows = fx.StoredRows();
    QCOMPARE(NamesOf(rows), (QStringList{kType2, kType3}));
    QCOMPARE(ListOf(s), (QStringList{kType2, kType3}));
    // The first chemical is the one deleted, so the second has become the first stored one, and
    // the screen changes to its type 2 frame.
    QCOMPARE(Names(s)->currentText(), kType2);
    QCOMPARE(ShownFrame(s), 2);
    QCOMPARE(Text(s, "txt2PartCoeff_2"), QStringLiteral("3980"));
    for (int i = 0; i < 4; ++i) QVERIFY(Get<QCheckBox>(s, QStringLiteral("chkHL_%1").arg(i))->isChecked());
    QCOMPARE(fx.state.Session.DbAction, QString());
    QCOMPARE(BandColour(s), TitleBand::ActiveColour());
}

// Delete of a stored chemical with other values: the message dialog's first
// option deletes the stored row (its stored values on show), the second
// drops it from the simulation only.
void DbDialogsTest::deleteWithOtherValues_data() {
    QTest::addColumn<int>("option");
    // The number is also the index of the option button: the handler below presses optDelete_0 or
    // optDelete_1.
    QTest::newRow("from the database") << 0;
    QTest::newRow("from the simulation only") << 1;
}

void DbDialogsTest::deleteWithOtherValues() {
    QFETCH(int, option);
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QVERIFY(Choose(s, kType3));
    // The stored value is 10. The difference brings up the message dialog, and later tells whose
    // values the confirmation shows: 10 from the store, 11 from the screen.
    Retype(s, "txt3PartCoeff_1", "11");

    Message m;
    Confirmation c;
    WhenDialog(QStringLiteral("frmDBMessage"), [&](QDialog* d) {
        // Read before an option is clicked, so that m.deleteChecked shows the dialog's own
        // preselection and not the test's choice.
        Read(d, m);
        Click(d, QStringLiteral("optDelete_%1").arg(option));
        OnConfirmation(c, s, "cmdDB_OK");
        Click(d, "cmdDBOK");
    });
    Click(s, "cmdDelete");

    QVERIFY(m.shown);
    QVERIFY(!m.saveFrame);
    QVERIFY(m.deleteFrame);
    QVERIFY(m.deleteChecked[0]);
    QCOMPARE(m.clarify, QStringLiteral("The chemical you have selected for deletion is in the") + kLfCr +
                            QStringLiteral("Chemical Database, however one or more of the chemical") + kCrLf +
                            QStringLiteral("properties differ from those in the Database.") + kCrLf +
                            QStringLiteral("Choose the appropriate option button to continue."));
    QCOMPARE(m.del[0], Sp(12) + QStringLiteral("If you wish to remove this chemical and its original values") + kLfCr +
                           Sp(12) + QStringLiteral("from the Chemical Database."));
    QCOMPARE(m.del[1], Sp(12) + QStringLiteral("If you wish to remove the current chemical and its values from") +
                           kLfCr + Sp(12) + QStringLiteral("this simulation only."));

    QVERIFY(c.shown);
    QCOMPARE(c.frame, 3);
    const auto rows = fx.StoredRows();
    if (option == 0) {
        QCOMPARE(c.title, QStringLiteral("Database Deletion"));
        QCOMPARE(c.values["lblT3SoilA"], QStringLiteral("10"));  // stored, not the screen's 11
        QCOMPARE(NamesOf(rows), (QStringList{kType1, kType2}));
    } else {
        QCOMPARE(c.title, QStringLiteral("Simulation Deletion"));
        QCOMPARE(c.noteAdd, kLfCr + QStringLiteral("The following chemical will be deleted from") + kLfCr +
                                QStringLiteral("the current simulation"));
        QCOMPARE(c.noteCheck, kDeleteCheck);
        QCOMPARE(c.okCaption, QStringLiteral("D&elete"));
        QCOMPARE(c.values["lblT3SoilA"], QStringLiteral("11"));  // the screen's
        QCOMPARE(rows, StoredChemicals());
    }
    // Either way the screen moves to the first stored chemical.
    QCOMPARE(Names(s)->currentText(), kType1);
    QCOMPARE(ShownFrame(s), 1);
    QCOMPARE(Text(s, "txtLogKow"), QStringLiteral("2.13"));
    QCOMPARE(Label(s, "lblHenryconst"), QStringLiteral("5.57E+02"));
    QCOMPARE(fx.state.Session.DbAction, QString());
}

void DbDialogsTest::deleteOfANameNotStored() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QVERIFY(Choose(s, kType2));
    // Only the name changes; the type 2 values stay on the screen. Since the name is not stored
    // there is nothing to delete from the file, and no message dialog comes in between.
    TypeName(s, QStringLiteral("Cadmium 2"));

    // The access key of "D&elete" presses it.
    Confirmation c;
    WhenDialog(QStringLiteral("frmDatabaseOp"), [&c, s](QDialog* d) {
        Read(d, c, s);
        // A key with Alt reaches a button through Qt's shortcuts, which work only in the active
        // window. Without waiting for the dialog to become active, the key could be lost and the
        // dialog stay open.
        QVERIFY(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
        QTest::keyClick(d, Qt::Key_E, Qt::AltModifier);
    });
    Click(s, "cmdDelete");
    QVERIFY(c.shown);
    QCOMPARE(c.title, QStringLiteral("Simulation Deletion"));
    QCOMPARE(c.name, QStringLiteral("Cadmium 2"));
    QCOMPARE(c.frame, 2);
    QCOMPARE(c.values["lblT2SoilW"], QStringLiteral("794"));
    QCOMPARE(fx.StoredRows(), StoredChemicals());
    QCOMPARE(Names(s)->currentText(), kType1);
}

// Cancel (or Esc) in either dialog ends the action: nothing is stored, the
// pending action and new name are cleared, the screen's band comes back.
void DbDialogsTest::cancelStoresNothing_data() {
    QTest::addColumn<QString>("button");  // "cmdSave" or "cmdDelete"
    QTest::addColumn<QString>("name");    // name typed on the screen
    QTest::addColumn<QString>("logKow");  // Log Kow typed on the screen
    // Either the name of the dialog that is cancelled, or "change" or "rename": these two pass
    // through the message dialog by its first or second option and cancel the confirmation behind
    // it.
    QTest::addColumn<QString>("where");   // the dialog cancelled
    QTest::addColumn<bool>("escape");
    // 2.13 is the stored Log Kow. The new name alone leads to the confirmation of an addition, so
    // the value need not differ.
    QTest::newRow("addition") << "cmdSave"
                              << "New one"
                              << "2.13"
                              << "frmDatabaseOp" << false;
    QTest::newRow("addition, Esc") << "cmdSave"
                                   << "New one"
                                   << "2.13"
                                   << "frmDatabaseOp" << true;
    // Here the name is stored, and 4 instead of 2.13 makes the values differ, which is what brings
    // up the message dialog.
    QTest::newRow("save message") << "cmdSave" << kType1 << "4"
                                  << "frmDBMessage" << false;
    QTest::newRow("save message, Esc") << "cmdSave" << kType1 << "4"
                                       << "frmDBMessage" << true;
    QTest::newRow("change") << "cmdSave" << kType1 << "4"
                            << "change" << false;
    QTest::newRow("rename") << "cmdSave" << kType1 << "4"
                            << "rename" << false;
    QTest::newRow("delete message") << "cmdDelete" << kType1 << "4"
                                    << "frmDBMessage" << false;
    // Name and values are as stored, so Delete opens the confirmation directly.
    QTest::newRow("deletion") << "cmdDelete" << kType1 << "2.13"
                              << "frmDatabaseOp" << false;
}

void DbDialogsTest::cancelStoresNothing() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, logKow);
    QFETCH(QString, where);
    QFETCH(bool, escape);
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    TypeName(s, name);
    Retype(s, "txtLogKow", logKow);

    bool cancelled = false;
    // Shared by the three ways below. Esc is sent to the dialog itself, while the Cancel button
    // has another name in each dialog and is passed in.
    const auto cancel = [&cancelled, escape](QDialog* d, const char* cancelButton) {
        cancelled = true;
        if (escape) {
            QTest::keyClick(d, Qt::Key_Escape);
        } else {
            Click(d, cancelButton);
        }
    };
    if (where == "frmDatabaseOp") {
        WhenDialog(where, [&](QDialog* d) { cancel(d, "cmdDB_Canc"); });
    } else if (where == "frmDBMessage") {
        WhenDialog(where, [&](QDialog* d) { cancel(d, "cmdDBMessCanc"); });
    } else {
        // Through the message dialog to the confirmation, cancelled there.
        WhenDialog(QStringLiteral("frmDBMessage"), [&](QDialog* d) {
            // For "change" nothing is picked, as the first option is preselected. A rename needs
            // the second option and a name that is not stored, or the dialog would refuse it and
            // never reach the confirmation.
            if (where == "rename") {
                Click(d, "optSave_1");
                QTest::keyClicks(Box(d, "txtNewNm"), QStringLiteral("Another"));
            }
            WhenDialog(QStringLiteral("frmDatabaseOp"), [&](QDialog* op) { cancel(op, "cmdDB_Canc"); });
            Click(d, "cmdDBOK");
        });
    }
    Click(s, button);
    // Shows that the dialog meant by the data row really came up; without it the checks below
    // would also pass if the click had done nothing.
    QVERIFY(cancelled);
    QCOMPARE(fx.StoredRows(), StoredChemicals());
    QCOMPARE(fx.state.Session.DbAction, QString());
    QCOMPARE(fx.state.Session.NewChemName, QString());
    QCOMPARE(BandColour(s), TitleBand::ActiveColour());
    // The screen keeps what was typed, even a name that is not in its list; the list itself must
    // still have its three entries.
    QCOMPARE(Names(s)->currentText(), name);
    QCOMPARE(Text(s, "txtLogKow"), logKow);
    QCOMPARE(ListOf(s).size(), 3);
    QCOMPARE(fx.shown.size(), 0u);
    QVERIFY(screen->isVisible());
}

// Names are plain text to the store: quotes and SQL are stored and found as
// written. A new name loses the blanks around it, so that it cannot sit in
// the list beside a name that looks the same.
void DbDialogsTest::namesAreTakenAsPlainText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    // The single quote and the bracket would end a value in an SQL statement put together from
    // text, and what follows would run as a statement of its own. Stored and found as plain text,
    // the name comes back unchanged.
    const QString sql = QStringLiteral("x'); DROP TABLE Chemicals;--\"");
    QTest::newRow("quotes and SQL") << sql << sql;
    // The blank characters to be dropped include the tab at the end; the blank inside the name
    // stays.
    QTest::newRow("blanks around") << QStringLiteral("  Benzene B \t") << QStringLiteral("Benzene B");
}

void DbDialogsTest::namesAreTakenAsPlainText() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    TypeName(s, name);

    Confirmation c;
    OnConfirmation(c, s, "cmdDB_OK");
    Click(s, "cmdSave");
    QVERIFY(c.shown);
    QCOMPARE(c.title, QStringLiteral("Database Addition"));
    QCOMPARE(c.name, stored);

    auto rows = fx.StoredRows();
    QCOMPARE(NamesOf(rows), (QStringList{kType1, kType2, kType3, stored}));
    // Only the name was typed over, so the new row must equal the first stored chemical in
    // everything else.
    ChemicalRecord expected = StoredChemicals()[0];
    expected.ChemName = stored;
    QCOMPARE(rows[3], expected);
    QCOMPARE(Names(s)->currentText(), stored);

    // Saved again unchanged, it is found under its own name, and so it is
    // when typed again with blanks around it.
    Click(s, "cmdSave");
    // Adds one blank on each side of the stored name. Save must still find the row and refuse;
    // otherwise a fifth row would appear beside the one that looks the same.
    TypeName(s, QStringLiteral(" ") + stored + QStringLiteral(" "));
    Click(s, "cmdSave");
    // One refusal for each of the two Saves above.
    QCOMPARE(fx.shown.size(), 2u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Cannot Save Current Chemical"));
    QCOMPARE(fx.shown[1].title, QStringLiteral("Cannot Save Current Chemical"));
    QCOMPARE(fx.StoredRows().size(), 4u);
}

// A row stored earlier with blanks around its name is used exactly as it is
// stored: chosen from the list it loads, and Save finds it unchanged.
void DbDialogsTest::storedNamesWithBlanksStillLoad() {
    Fixture fx;
    std::vector<ChemicalRecord> rows = StoredChemicals();
    rows[1].ChemName = QStringLiteral("Cadmium ");
    // The fixture's file is replaced before the screen opens, so that the screen reads its list
    // from the new one.
    QFile::remove(fx.state.Session.DatabasePath);
    QVERIFY(CreateChemicalDatabase(fx.state.Session.DatabasePath, rows).ok);
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();

    // The blank at the end is part of the name here. Names typed anew lose such blanks, but if the
    // search dropped them as well, this row would not be found under its own name.
    QVERIFY(Choose(s, QStringLiteral("Cadmium ")));
    QCOMPARE(Label(s, "lblChemType"), QStringLiteral("2"));
    QCOMPARE(Text(s, "txt2PartCoeff_1"), QStringLiteral("794"));
    Click(s, "cmdSave");
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Cannot Save Current Chemical"));
    QCOMPARE(fx.StoredRows(), rows);
}

// A store that refuses the write (read-only file, missing file): the user is
// told once, in plain words, after the dialog closed; nothing is lost: the
// file keeps its rows and the screen the values typed.
void DbDialogsTest::aRefusedWriteIsToldAndLosesNothing_data() {
    QTest::addColumn<QString>("fault");   // "read-only" or "missing"
    QTest::addColumn<QString>("action");  // "add", "change" or "delete"
    QTest::newRow("read-only, add") << "read-only"
                                    << "add";
    QTest::newRow("read-only, change") << "read-only"
                                       << "change";
    QTest::newRow("read-only, delete") << "read-only"
                                       << "delete";
    QTest::newRow("missing, add") << "missing"
                                  << "add";
    QTest::newRow("missing, delete") << "missing"
                                     << "delete";
}

void DbDialogsTest::aRefusedWriteIsToldAndLosesNothing() {
    QFETCH(QString, fault);
    QFETCH(QString, action);
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    const QString path = fx.state.Session.DatabasePath;
    // The fault is made only after the screen has opened, so that the screen has its chemicals
    // loaded. A read-only file can still be searched, whereas in a missing one nothing is found;
    // the two faults therefore take different ways through the dialogs.
    if (fault == "read-only") {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else {
        QVERIFY(QFile::remove(path));
    }

    // The name the screen must still show at the end: the first chemical, unless the action types
    // a new one.
    QString typedName = kType1;
    if (action == "add") {
        typedName = QStringLiteral("Water-like");
        TypeWaterLike(s, typedName);
    } else if (action == "change") {
        Retype(s, "txtLogKow", "2.5");
    }

    QString title;
    // Both handlers are armed for all rows. The message dialog comes up only for "change", where a
    // stored name has other values; OK then takes the preselected first option. An addition or an
    // unchanged deletion goes straight to the confirmation.
    WhenDialog(QStringLiteral("frmDBMessage"), [](QDialog* d) { Click(d, "cmdDBOK"); });
    WhenDialog(QStringLiteral("frmDatabaseOp"), [&title](QDialog* d) {
        title = d->windowTitle();
        Click(d, "cmdDB_OK");
    });
    Click(s, action == "delete" ? "cmdDelete" : "cmdSave");

    // The store's own words for the fault, from a store of its own.
    ChemicalRecord probe = StoredChemicals()[0];
    probe.ChemName = QStringLiteral("probe");
    const StoreStatus expected = ChemicalStore(path).AddRecord(probe);
    // Also shows that the fault is in force: if this write went through, the refusals checked
    // below would mean nothing.
    QVERIFY(!expected.ok);

    if (fault == "missing" && action == "delete") {
        // Nothing is found, so the chemical leaves the simulation only; the
        // refresh cannot read the file, and says so.
        QCOMPARE(title, QStringLiteral("Simulation Deletion"));
    } else if (action == "add" || fault == "missing") {
        QCOMPARE(title, QStringLiteral("Database Addition"));
    } else {
        QCOMPARE(title, action == "change" ? QStringLiteral("Database Change") : QStringLiteral("Database Deletion"));
    }
    // Exactly one message, although more than one step of an action may come upon the same fault.
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Chemical Database"));
    QCOMPARE(fx.shown[0].style, 48);
    // Only the beginning is compared with the store's reason, as the screen may add its own words
    // on what was not done; the check after this one looks for them.
    QVERIFY2(fx.shown[0].text.startsWith(expected.reason), qPrintable(fx.shown[0].text));
    if (!(fault == "missing" && action == "delete")) {
        QVERIFY2(fx.shown[0].text.contains(QStringLiteral("not ")), qPrintable(fx.shown[0].text));
    }

    // Nothing lost.
    if (fault == "read-only") {
        QCOMPARE(fx.StoredRows(), StoredChemicals());
        QCOMPARE(ListOf(s), (QStringList{kType1, kType2, kType3}));
    } else {
        // Neither the screen nor the probe may have made a new, empty file in place of the missing
        // one. The list is empty then, but the name and the values typed stay on the screen.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ListOf(s), QStringList());
    }
    QCOMPARE(Names(s)->currentText(), typedName);
    if (action == "add") {
        QCOMPARE(Text(s, "txtMolMass"), QStringLiteral("18"));
        QCOMPARE(Text(s, "txtHLh_3"), QStringLiteral("96"));
    }
    if (action == "change") QCOMPARE(Text(s, "txtLogKow"), QStringLiteral("2.5"));
    QCOMPARE(fx.state.Session.DbAction, QString());
    QCOMPARE(BandColour(s), TitleBand::ActiveColour());
    QVERIFY(screen->isVisible());
}

// Another program holds the file locked for longer than the store waits. The
// search cannot tell whether the chemical is stored, so Save must not offer
// to add it (a second Benzene) nor Delete to take it out of the simulation
// only: the user is told the database is in use, the screen keeps the values
// typed, and no dialog opens.
void DbDialogsTest::aSearchUnderAnotherProgramsLockStopsTheAction_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("notDone");
    QTest::newRow("save") << "cmdSave"
                          << "Nothing was saved.";
    QTest::newRow("delete") << "cmdDelete"
                            << "Nothing was deleted.";
}

void DbDialogsTest::aSearchUnderAnotherProgramsLockStopsTheAction() {
    QFETCH(QString, button);
    QFETCH(QString, notDone);
    Fixture fx;
    // Shortens the time the store waits for a locked file to 50 ms. It is set before the screen
    // opens and before the lock is taken.
    fx.state.Session.DatabaseWaitMs = 50;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    QCOMPARE(Names(s)->currentText(), kType1);
    // Makes the values differ from the stored ones. Without the lock, Save and Delete would both
    // bring up the message dialog, so its absence below is due to the lock.
    Retype(s, "txtMeltPtC", "6");

    bool message = false;
    bool confirmation = false;
    // Neither dialog should open. If one does, its handler cancels it, so that the click returns
    // and the test fails on the flag instead of hanging.
    WhenDialog(
        QStringLiteral("frmDBMessage"), [](QDialog* d) { Click(d, "cmdDBMessCanc"); }, &message);
    WhenDialog(
        QStringLiteral("frmDatabaseOp"), [](QDialog* d) { Click(d, "cmdDB_Canc"); }, &confirmation);
    {
        // Held only within this block. It must be released before the stored rows are read back
        // below, since that read would meet the same lock.
        HeldLock lock(fx.state.Session.DatabasePath);
        QVERIFY(lock.held());
        Click(s, button);
    }

    QVERIFY(!message);
    QVERIFY(!confirmation);
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Chemical Database"));
    QCOMPARE(fx.shown[0].style, 48);
    QVERIFY2(fx.shown[0].text.startsWith(InUse(fx.state.Session.DatabasePath)), qPrintable(fx.shown[0].text));
    QVERIFY2(fx.shown[0].text.contains(notDone), qPrintable(fx.shown[0].text));
    QCOMPARE(Names(s)->currentText(), kType1);
    QCOMPARE(Text(s, "txtMeltPtC"), QStringLiteral("6"));
    QCOMPARE(fx.state.Session.DbAction, QString());
    QCOMPARE(BandColour(s), TitleBand::ActiveColour());
    QCOMPARE(fx.StoredRows(), StoredChemicals());
    // The list was read before the lock was taken and must not be emptied by the search that
    // failed.
    QCOMPARE(ListOf(s), (QStringList{kType1, kType2, kType3}));
}

// The rename's check of the new name under another program's lock: the name
// may be stored, so the message dialog stays open with the save choice and
// nothing is added.
void DbDialogsTest::aRenameUnderAnotherProgramsLockWaits() {
    Fixture fx;
    fx.state.Session.DatabaseWaitMs = 50;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    // Puts the stored name beside other values, which brings up the message dialog, the only place
    // where a rename can be made.
    Retype(s, "txtLogKow", "3");

    bool stayedOpen = false;
    QString actionAfter;
    std::size_t toldBeforeCancel = 0;
    bool confirmation = false;
    WhenDialog(QStringLiteral("frmDBMessage"), [&](QDialog* d) {
        QLineEdit* name = Box(d, "txtNewNm");
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, QStringLiteral("Benzene B"));
        {
            // Taken only now, with the dialog already open: the search that Save makes first has
            // to succeed, and only the check of the new name is to meet the lock.
            HeldLock lock(fx.state.Session.DatabasePath);
            QVERIFY(lock.held());
            Click(d, "cmdDBOK");
        }
        stayedOpen = d->isVisible() && Get<QRadioButton>(d, "optSave_1")->isChecked() &&
                     name->text() == QStringLiteral("Benzene B");
        actionAfter = fx.state.Session.DbAction;
        // Counted before Cancel and compared with the total afterwards: the one message comes from
        // the check of the name, and cancelling adds none.
        toldBeforeCancel = fx.shown.size();
        Click(d, "cmdDBMessCanc");
    });
    WhenDialog(
        QStringLiteral("frmDatabaseOp"), [](QDialog* d) { Click(d, "cmdDB_Canc"); }, &confirmation);
    Click(s, "cmdSave");

    QVERIFY(stayedOpen);
    QCOMPARE(actionAfter, QStringLiteral("SAVE"));
    QVERIFY(!confirmation);
    QCOMPARE(toldBeforeCancel, 1u);
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Chemical Database"));
    QVERIFY2(fx.shown[0].text.startsWith(InUse(fx.state.Session.DatabasePath)), qPrintable(fx.shown[0].text));
    QCOMPARE(fx.StoredRows(), StoredChemicals());
    QCOMPARE(Text(s, "txtLogKow"), QStringLiteral("3"));
}

// Help in each dialog: its own band grey meanwhile, the topic of the action;
// the confirmation sets up its texts again afterwards, values unchanged.
void DbDialogsTest::helpTopicsAndSetupAgain() {
    Fixture fx;
    auto screen = OpenChemProp(fx.state);
    QWidget* s = screen.get();
    // A Log Kow other than the stored one, so that both Save and Delete pass through the message
    // dialog, whose help is tested for each of them. Nothing is stored in between, so the
    // difference lasts until the Delete further down.
    Retype(s, "txtLogKow", "4");

    HelpSeen saveHelp;
    HelpSeen deleteHelp;
    HelpSeen opHelp;
    QString noteAfter;
    QString valueAfter;
    QString titleAfter;
    QColor bandAfter;
    WhenDialog(QStringLiteral("frmDBMessage"), [&](QDialog* d) {
        // Armed before the Help button is pressed; it names the label whose band is to be read
        // while help is up. The result in `saveHelp` is checked once Save has returned.
        WhenHelp(fx.state, d, "lblTitle", saveHelp);
        Click(d, "cmdDBOpHelp");
        WhenDialog(QStringLiteral("frmDatabaseOp"), [&](QDialog* op) {
            // A note scribbled over is set up again when the dialog is back.
            Get<QLabel>(op, "lblNoteAdd")->setText(QStringLiteral("scribbled"));
            WhenHelp(fx.state, op, "lblDatabaseChange", opHelp);
            Click(op, "cmdDB_Help");
            // These are read after the click on Help has returned. The scribbled note must have
            // its proper text again, while the value label still holds the screen's 4.
            noteAfter = Label(op, "lblNoteAdd");
            valueAfter = Label(op, "lbllKow");
            titleAfter = op->windowTitle();
            bandAfter = BandColour(op, "lblDatabaseChange");
            Click(op, "cmdDB_Canc");
        });
        Click(d, "cmdDBOK");
    });
    Click(s, "cmdSave");
    QVERIFY(saveHelp.shown);
    // The topic of the message dialog depends on the pending action: DBMessS for a save and
    // DBMessD, checked at the end, for a deletion. The confirmation has a topic of its own.
    QCOMPARE(saveHelp.topic, QStringLiteral("DBMessS"));
    QCOMPARE(saveHelp.band, TitleBand::GreyColour());
    QVERIFY(opHelp.shown);
    QCOMPARE(opHelp.topic, QStringLiteral("DB_OP"));
    QCOMPARE(opHelp.band, TitleBand::GreyColour());
    QCOMPARE(noteAfter, QStringLiteral("The following chemical is currently in the") + kLfCr +
                            QStringLiteral("Chemical Database.  Selection of the \"Change\" Button") + kLfCr +
                            QStringLiteral("will cause the existing values to be replaced."));
    QCOMPARE(valueAfter, QStringLiteral("4"));
    QCOMPARE(titleAfter, QStringLiteral("Database Change"));
    QCOMPARE(bandAfter, TitleBand::ActiveColour());

    WhenDialog(QStringLiteral("frmDBMessage"), [&](QDialog* d) {
        WhenHelp(fx.state, d, "lblTitle", deleteHelp);
        Click(d, "cmdDBOpHelp");
        Click(d, "cmdDBMessCanc");
    });
    Click(s, "cmdDelete");
    QVERIFY(deleteHelp.shown);
    QCOMPARE(deleteHelp.topic, QStringLiteral("DBMessD"));
    QCOMPARE(fx.StoredRows(), StoredChemicals());
}

// The information picture shows when its file is there and leaves an empty
// place when it is not. Pictures of each dialog, for a look by eye, go to
// $QUARN_SCREENSHOTS when it is set.
void DbDialogsTest::pictureAndScreenshots() {
    // Empty when the variable is not set, and then no pictures are written.
    const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
    for (const bool withPicture : {false, true}) {
        Fixture fx;
        if (withPicture) {
            // The picture is looked for under the fixture's folder, so it is copied there before
            // the dialogs are made. Without the folder made first, QFile::copy would fail.
            QDir(fx.dir.path()).mkpath(QStringLiteral("Images"));
            QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/Images/W95Info.ico",
                                fx.dir.path() + "/Images/W95Info.ico"));
        }
        auto screen = OpenChemProp(fx.state);
        QWidget* s = screen.get();

        // A default QSize is not valid, so the first pass only records the size and the two that
        // follow are compared with it.
        QSize size;  // the same whichever type shows
        for (const QString& chemical : {kType1, kType2, kType3}) {
            QVERIFY(Choose(s, chemical));
            // The dialog is made directly here and not through a button of the screen, so the
            // pending action it sets itself up from has to be given by hand.
            fx.state.Session.DbAction = QStringLiteral("ADD");
            frmDatabaseOp op(fx.state, screen.get());
            // show() returns at once, unlike a dialog run by the screen, so no handler is needed
            // and the test can measure the dialog while it is up.
            op.show();
            QVERIFY(QTest::qWaitForWindowExposed(&op));
            auto* image = Get<QLabel>(&op, "Image1");
            QCOMPARE(image->pixmap().isNull(), !withPicture);
            if (size.isValid()) QCOMPARE(op.size(), size);
            size = op.size();
            // Every value and caption can be read: nothing is cut off.
            for (QLabel* label : op.findChildren<QLabel*>()) {
                // Hidden and empty labels have nothing to cut off, and one that wraps its words
                // may well be narrower than its preferred width.
                if (!label->isVisibleTo(&op) || label->text().isEmpty() || label->wordWrap()) continue;
                // One pixel less than the preferred width is allowed for rounding. The label's
                // name is printed when the check fails.
                QVERIFY2(label->width() >= label->sizeHint().width() - 1, qPrintable(label->objectName()));
            }
            if (withPicture && !shots.isEmpty()) {
                op.grab().save(QStringLiteral("%1/shot-dbop-type%2.png").arg(shots, Label(s, "lblChemType")));
            }
            op.reject();
        }
        for (const QString& action : {QStringLiteral("SAVE"), QStringLiteral("DELETE")}) {
            fx.state.Session.DbAction = action;
            frmDBMessage message(fx.state, screen.get());
            message.show();
            QVERIFY(QTest::qWaitForWindowExposed(&message));
            for (QWidget* w : message.findChildren<QWidget*>()) {
                // Text boxes and buttons of all kinds, the option buttons included, need a name
                // that a screen reader can speak; a frame or label is passed over.
                const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w);
                if (control) QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
            if (withPicture && !shots.isEmpty()) {
                message.grab().save(QStringLiteral("%1/shot-dbmessage-%2.png").arg(shots, action.toLower()));
            }
            message.reject();
        }
    }
}

// Supplies main() with an application object and runs the slots. The .moc file is included after
// the class because a Q_OBJECT class defined in a .cpp file has its generated code compiled as
// part of that same file.
QTEST_MAIN(DbDialogsTest)
#include "dbdialogs.moc"
