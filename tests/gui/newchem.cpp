// The new chemical screen, opened over a chemical properties screen that
// reads a real chemical database in a temporary folder.

#include <QTest>

#include "gui/chemical/frmNewChem.h"
#include "tests/gui/ChemicalScreens.h"

using namespace quarn;
using namespace quarn::test;

namespace {

const QColor kNewChemBand(64, 64, 64);

// The reminder after OK; the second line ends with a line feed and then a
// carriage return, and the last line with one space.
const QString kReminder = QStringLiteral("If you wish to add this chemical permanently\r\n") +
                          QStringLiteral("to the Chemical database, you must click on\n\r") +
                          QStringLiteral("the \"Save\" key under \"Database Operations\" ");

QCheckBox* Tick(const QWidget* s, const QString& name, int i) {
    return Get<QCheckBox>(s, QStringLiteral("%1_%2").arg(name).arg(i));
}

// A new chemical screen over `chemProp`, shown and active.
std::unique_ptr<frmNewChem> OpenNewChem(AppState& state, frmChemProp* chemProp) {
    auto screen = std::make_unique<frmNewChem>(state, chemProp);
    screen->show();
    // The widget side learns of the activation a little after the window.
    if (!QTest::qWaitFor([&screen] { return QApplication::activeWindow() == screen.get(); })) {
        qFatal("the new chemical screen did not become active");
    }
    return screen;
}

void Fill(QWidget* s, const std::vector<std::pair<QString, QString>>& boxes) {
    for (const auto& [name, text] : boxes) Retype(s, name, text);
}

// Name, molar mass, temperature and half-lives that pass every check.
const std::vector<std::pair<QString, QString>> kCommon = {
    {"txtNC1chemname", "Water-like"},
    {"txtL2molmass", "18"},
    {"txtL2DataTemp", "25"},
    {"txt1HL_0", "12"},
    {"txt1HL_1", "24"},
    {"txt1HL_2", "48"},
    {"txt1HL_3", "96"},
};
const std::vector<std::pair<QString, QString>> kType1Values = {
    {"txtWatSol_g", "1000"}, {"txtVapPress", "100"}, {"txtLogKow", "-1.38"}, {"txtMeltPtC", "0"}};

bool SameScreen(const ChemicalScreenTexts& a, const ChemicalScreenTexts& b) {
    return a.name == b.name && a.type == b.type && a.molMass == b.molMass && a.dataTemp == b.dataTemp &&
           a.halfLives == b.halfLives && a.negligible == b.negligible && a.waterSolubility == b.waterSolubility &&
           a.vapourPressure == b.vapourPressure && a.logKow == b.logKow && a.meltingPoint == b.meltingPoint &&
           a.type2Coeff == b.type2Coeff && a.type3Coeff == b.type3Coeff && a.energies == b.energies;
}

}  // namespace

class NewChemTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { StopWatching(); }
    void opensEmptyWithType1();
    void typeOptionsShowTheirFrame();
    void okRefusesFaultyInput_data();
    void okRefusesFaultyInput();
    void noTypeChosenHighlightsNothing();
    void okCopiesIntoTheChemicalProperties();
    void onlyTheChosenTypeIsCheckedAndCopied();
    void negligibleTicksRememberTheText();
    void cancelLeavesTheScreenAsItWas_data();
    void cancelLeavesTheScreenAsItWas();
    void helpTopic();
    void energiesGoWithANewType1ChemicalOnly_data();
    void energiesGoWithANewType1ChemicalOnly();
};

void NewChemTest::opensEmptyWithType1() {
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    auto screen = OpenNewChem(fx.state, chemProp.get());
    QWidget* s = screen.get();

    QCOMPARE(screen->windowTitle(), QStringLiteral("New Chemical"));
    QCOMPARE(Label(s, "lblTitle"), QStringLiteral("New Chemical"));
    QCOMPARE(BandColour(s), kNewChemBand);
    for (QLineEdit* box : s->findChildren<QLineEdit*>()) QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    for (int i = 0; i < 3; ++i) {
        auto* option = Get<QRadioButton>(s, QStringLiteral("optchemtype_%1").arg(i));
        QCOMPARE(option->text(), QStringLiteral("Type &%1").arg(i + 1));
        QCOMPARE(option->isChecked(), i == 0);
    }
    QCOMPARE(ShownFrame(s, QStringLiteral("Frame%1Props")), 1);
    QCOMPARE(Get<QGroupBox>(s, "Frame1Props")->title(), QStringLiteral("Data for Type 1"));
    QCOMPARE(Get<QGroupBox>(s, "Frame2Props")->title(), QStringLiteral("Partition Coefficients for Type 2"));
    QCOMPARE(Get<QGroupBox>(s, "Frame3Props")->title(), QStringLiteral("Partition Coefficients for Type 3"));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!Tick(s, "chk1HL", i)->isChecked());
        QCOMPARE(Tick(s, "chk1HL", i)->text(), QStringLiteral("Negligible"));
    }
    const std::vector<std::pair<QString, QString>> buttons = {
        {"cmdOK", "&OK"}, {"cmdCancel", "&Cancel"}, {"cmdHelp", "&Help"}};
    for (const auto& [name, caption] : buttons) QCOMPARE(Get<QPushButton>(s, name)->text(), caption);
    QVERIFY(Get<QPushButton>(s, "cmdOK")->isDefault());

    // Captions by the boxes they name.
    const std::vector<std::pair<QString, QString>> captions = {
        {"txtNC1chemname", "Chemical Name"},
        {"txtL2molmass", "Molar Mass (g/mol)"},
        {"txtL2DataTemp", "Data Temperature (" + kDegree + "C)"},
        {"txt1HL_0", "Air"},
        {"txt1HL_1", "Water "},
        {"txt1HL_2", "Soil"},
        {"txt1HL_3", "Sediment"},
        {"txtWatSol_g", "Water Solubility (g/m" + kCubed + ")"},
        {"txtVapPress", "Vapour Pressure (Pa)"},
        {"txtLogKow", "Log Kow"},
        {"txtMeltPtC", "Melting Point  (" + kDegree + "C)"},
        {"txt2PartCoeff_0", "Air-Water"},
        {"txt2PartCoeff_1", "Soil-Water (L/kg)"},
        {"txt2PartCoeff_2", "Sediment-Water (L/kg)"},
        {"txt2PartCoeff_3", "Suspended Sediment-Water (L/kg)"},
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
        QVERIFY2(HasCaption(s, Box(s, name), caption), qPrintable(name + " has no caption \"" + caption + "\""));
    }
    const QList<QLabel*> labels = s->findChildren<QLabel*>();
    QCOMPARE(Label(s, "lbl2DataTemp"), "Data Temperature (" + kDegree + "C)");
    QCOMPARE(Label(s, "lbl1WatSol"), "Water Solubility (g/m" + kCubed + ")");
    QCOMPARE(Label(s, "lbl1meltpt"), "Melting Point  (" + kDegree + "C)");
    QCOMPARE(Label(s, "lbl2Note"), QStringLiteral("   Note that all values are dimensionless, except") +
                                       QString(32, ' ') + QStringLiteral("where noted"));
    QCOMPARE(Label(s, "lbl3Note"), QString(9, ' ') + QStringLiteral("Note that all values are dimensionless"));
    bool heading = false;
    for (const QLabel* label : labels) {
        heading = heading || (label->text() == "Reaction Half-Lives (h)" && label->font().bold());
    }
    QVERIFY(heading);
    for (QWidget* w : s->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w);
        if (control) QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }

    // Whichever type shows, the screen keeps its size and the frames their
    // place. Pictures of each, for a look by eye, go to $QUARN_SCREENSHOTS.
    const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
    const QSize size = screen->size();
    const QRect place = Get<QGroupBox>(s, "Frame1Props")->geometry();
    for (int type = 1; type <= 3; ++type) {
        Click(s, QStringLiteral("optchemtype_%1").arg(type - 1));
        QCOMPARE(screen->size(), size);
        QCOMPARE(Get<QGroupBox>(s, QStringLiteral("Frame%1Props").arg(type))->geometry(), place);
        if (!shots.isEmpty()) screen->grab().save(QStringLiteral("%1/shot-newchem-type%2.png").arg(shots).arg(type));
    }
    QCOMPARE(fx.shown.size(), 0u);
}

// A type option shows its frame only; types 2 and 3 send the focus to the
// name; what was typed into another frame stays there.
void NewChemTest::typeOptionsShowTheirFrame() {
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    auto screen = OpenNewChem(fx.state, chemProp.get());
    QWidget* s = screen.get();
    Fill(s, kType1Values);
    for (int type : {2, 3}) {
        Box(s, "txtL2molmass")->setFocus();
        Click(s, QStringLiteral("optchemtype_%1").arg(type - 1));
        QCOMPARE(ShownFrame(s, QStringLiteral("Frame%1Props")), type);
        QCOMPARE(s->focusWidget(), Box(s, "txtNC1chemname"));
    }
    Box(s, "txtL2molmass")->setFocus();
    Get<QRadioButton>(s, "optchemtype_0")->setChecked(true);
    QCOMPARE(ShownFrame(s, QStringLiteral("Frame%1Props")), 1);
    QCOMPARE(s->focusWidget(), Box(s, "txtL2molmass"));
    QCOMPARE(Text(s, "txtWatSol_g"), QStringLiteral("1000"));
}

// The screen's own rules: the first failing box is reported and the screen
// stays open with it highlighted; nothing reaches the properties screen.
void NewChemTest::okRefusesFaultyInput_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("box");  // box given a faulty text; empty: every box left empty
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");  // what the box holds afterwards
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    const QString bounds = QStringLiteral(
        "The value entered for the highlighted field\r\nis outside reasonable bounds.\r\n"
        "This value should fall\r\nbetween 1E+11 and 1E-11. Please enter a valid number.");
    QTest::newRow("every box empty") << 1 << ""
                                     << ""
                                     << ""
                                     << "The highlighted field has not\r\nbeen completed.  Please enter a value."
                                     << "Incomplete Field";
    QTest::newRow("half-life 2E+12") << 1 << "txt1HL_2"
                                     << "2E+12"
                                     << "" << bounds << "Outside Reasonable Bounds";
    QTest::newRow("half-life 0") << 1 << "txt1HL_0"
                                 << "0"
                                 << "" << bounds << "Outside Reasonable Bounds";
    QTest::newRow("type 3 coefficient -1")
        << 3 << "txt3PartCoeff_4"
        << "-1"
        << "-1"
        << "The highlighted field may not hold\r\na negative value.  Please enter a valid number."
        << "Negative Value Not Permitted";
    QTest::newRow("type 3 coefficient 0")
        << 3 << "txt3PartCoeff_0"
        << "0"
        << "0"
        << "The highlighted field may not hold\r\na zero value.  Please enter a valid number."
        << "Zero Not Permitted";
    QTest::newRow("type 2 Soil-Water 0")
        << 2 << "txt2PartCoeff_1"
        << "0"
        << ""
        << "The highlighted field may not hold\r\na zero value.  Please enter a valid number."
        << "Outside Reasonable Bounds";
}

void NewChemTest::okRefusesFaultyInput() {
    QFETCH(int, type);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    const ChemicalScreenTexts before = chemProp->ScreenTexts();
    auto screen = OpenNewChem(fx.state, chemProp.get());
    QWidget* s = screen.get();
    if (!box.isEmpty()) {
        Click(s, QStringLiteral("optchemtype_%1").arg(type - 1));
        Fill(s, kCommon);
        for (int i = 0; i < 6; ++i) {
            Retype(s, QStringLiteral("txt2PartCoeff_%1").arg(i), "5");
            Retype(s, QStringLiteral("txt3PartCoeff_%1").arg(i), "5");
        }
        Fill(s, kType1Values);
        Retype(s, box, text);
    }
    Click(s, "cmdOK");

    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].text, prompt);
    QCOMPARE(fx.shown[0].title, title);
    QCOMPARE(fx.shown[0].style, 48);
    QVERIFY(fx.state.Validation.ErrorFound);
    const QString failing = box.isEmpty() ? QStringLiteral("txtNC1chemname") : box;
    QLineEdit* field = Box(s, failing);
    QCOMPARE(field->text(), kept);
    QVERIFY(Highlighted(field));
    QCOMPARE(s->focusWidget(), field);
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->result(), 0);
    QVERIFY(SameScreen(chemProp->ScreenTexts(), before));
    QCOMPARE(BandColour(chemProp.get()), TitleBand::ActiveColour());

    // Editing the box ends its highlight.
    QTest::keyClicks(field, "1");
    QVERIFY(!Highlighted(field));
}

void NewChemTest::noTypeChosenHighlightsNothing() {
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    auto screen = OpenNewChem(fx.state, chemProp.get());
    QWidget* s = screen.get();
    Fill(s, kCommon);
    Fill(s, kType1Values);
    // The user cannot clear all three options; a program can.
    for (int i = 0; i < 3; ++i) {
        auto* option = Get<QRadioButton>(s, QStringLiteral("optchemtype_%1").arg(i));
        option->setAutoExclusive(false);
        option->setChecked(false);
    }
    Click(s, "cmdOK");
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Incomplete Chemical Type"));
    QCOMPARE(fx.shown[0].text, QStringLiteral("A chemical type has not been selected.\r\n") +
                                   QStringLiteral("Please choose a \"Chemical Type\" option."));
    QVERIFY(fx.state.Validation.ErrorFound);
    for (QLineEdit* box : s->findChildren<QLineEdit*>()) QVERIFY(!Highlighted(box));
    QVERIFY(screen->isVisible());
}

// OK through the chemical properties screen's button: the values land in that
// screen (the name without the blanks around it, Henry's law constant in the display format, the Negligible ticks as
// set here), this screen closes, and the reminder follows.
void NewChemTest::okCopiesIntoTheChemicalProperties() {
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    QWidget* cp = chemProp.get();
    QVERIFY(Choose(cp, kType2));  // every Negligible box ticked before
    const int listSize = Names(cp)->count();

    QColor bandWhileOpen;
    bool closedBeforeReminder = false;
    QPointer<QDialog> newChem;
    WhenDialog(QStringLiteral("frmNewChem"), [&](QDialog* d) {
        newChem = d;
        bandWhileOpen = BandColour(cp);
        Fill(d, kCommon);
        Retype(d, "txtNC1chemname", QStringLiteral("  Water-like "));  // a new name loses its blanks
        Fill(d, kType1Values);
        Tick(d, "chk1HL", 3)->setChecked(true);
        SetMessageHandler([&](const QString& text, const QString& title, int style) {
            closedBeforeReminder = !d->isVisible();
            fx.shown.push_back({text, title, style});
            return int(AnswerOk);
        });
        Click(d, "cmdOK");
    });
    Click(cp, "cmdNewChem");

    QCOMPARE(bandWhileOpen, TitleBand::GreyColour());
    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].text, kReminder);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Save to Database?"));
    QCOMPARE(fx.shown[0].style, 64);
    QCOMPARE(fx.state.Validation.Answer, std::string("1"));
    QVERIFY(closedBeforeReminder);
    QVERIFY(newChem.isNull());  // made for this opening only

    QCOMPARE(Names(cp)->currentText(), QStringLiteral("Water-like"));
    QCOMPARE(Label(cp, "lblChemType"), QStringLiteral("1"));
    QCOMPARE(ShownFrame(cp), 1);
    QCOMPARE(Text(cp, "txtMolMass"), QStringLiteral("18"));
    QCOMPARE(Text(cp, "txtDataTempC"), QStringLiteral("25"));
    QCOMPARE(Text(cp, "txtwatsol"), QStringLiteral("1000"));
    QCOMPARE(Text(cp, "txtVapPress"), QStringLiteral("100"));
    QCOMPARE(Text(cp, "txtLogKow"), QStringLiteral("-1.38"));
    QCOMPARE(Text(cp, "txtMeltPtC"), QStringLiteral("0"));
    // H = 100 / (1000 / 18) = 1.8 Pa·m³/mol, in the display format.
    QCOMPARE(Label(cp, "lblHenryconst"), QStringLiteral("1.80"));
    // Ticks as set here; the cleared ones keep the texts copied.
    const QStringList halfLives = {"12", "24", "48", "1.00E+11"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(Tick(cp, "chkHL", i)->isChecked(), i == 3);
        QCOMPARE(Text(cp, QStringLiteral("txtHLh_%1").arg(i)), halfLives[i]);
    }
    QCOMPARE(BandColour(cp), TitleBand::ActiveColour());
    QCOMPARE(Names(cp)->count(), listSize);
    QCOMPARE(fx.StoredRows(), StoredChemicals());
    QVERIFY(fx.ChemicalUntouched());
}

// Type 2 chosen after type 1 values were typed: the faulty type 1 boxes are
// not checked, only the type 2 values are copied.
void NewChemTest::onlyTheChosenTypeIsCheckedAndCopied() {
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    QWidget* cp = chemProp.get();
    auto screen = OpenNewChem(fx.state, chemProp.get());
    QWidget* s = screen.get();
    Fill(s, {{"txtWatSol_g", "abc"}, {"txtVapPress", "-1"}, {"txtLogKow", "99"}});
    Click(s, "optchemtype_1");
    Fill(s, kCommon);
    const QStringList coefficients = {"0", "794", "3980", "5.01E+04", "200", "1590"};
    for (int i = 0; i < 6; ++i) Retype(s, QStringLiteral("txt2PartCoeff_%1").arg(i), coefficients[i]);
    Click(s, "cmdOK");

    QCOMPARE(fx.shown.size(), 1u);
    QCOMPARE(fx.shown[0].title, QStringLiteral("Save to Database?"));
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QCOMPARE(Label(cp, "lblChemType"), QStringLiteral("2"));
    QCOMPARE(ShownFrame(cp), 2);
    for (int i = 0; i < 6; ++i) QCOMPARE(Text(cp, QStringLiteral("txt2PartCoeff_%1").arg(i)), coefficients[i]);
    // The hidden type 1 boxes keep the stored chemical's values.
    QCOMPARE(Text(cp, "txtwatsol"), QStringLiteral("1780"));
    QCOMPARE(Text(cp, "txtLogKow"), QStringLiteral("2.13"));
    QCOMPARE(Names(cp)->currentText(), QStringLiteral("Water-like"));
}

// Negligible: a tick writes 1.00E+11, clearing it gives back the text the box
// had when the focus last left it; leaving a box ends a tick unless the box
// holds exactly 1E+11; a character typed ends the tick first. No tick moves
// the focus.
void NewChemTest::negligibleTicksRememberTheText() {
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    auto screen = OpenNewChem(fx.state, chemProp.get());
    QWidget* s = screen.get();
    QLineEdit* soil = Box(s, "txt1HL_2");
    QCheckBox* soilTick = Tick(s, "chk1HL", 2);
    QLineEdit* name = Box(s, "txtNC1chemname");

    // Never had the focus: clearing the tick empties the box.
    name->setFocus();
    soilTick->setChecked(true);
    QCOMPARE(soil->text(), QStringLiteral("1.00E+11"));
    QCOMPARE(s->focusWidget(), name);
    soilTick->setChecked(false);
    QCOMPARE(soil->text(), QString());
    QCOMPARE(s->focusWidget(), name);

    // Typed and left: that text comes back.
    soil->setFocus();
    QTest::keyClicks(soil, "55");
    QTest::keyClick(soil, Qt::Key_Tab);
    QVERIFY(!soil->hasFocus());
    soilTick->setChecked(true);
    QCOMPARE(soil->text(), QStringLiteral("1.00E+11"));
    soilTick->setChecked(false);
    QCOMPARE(soil->text(), QStringLiteral("55"));

    // A character typed over a tick ends it (the remembered text returns)
    // before the character is taken.
    soilTick->setChecked(true);
    soil->setFocus();
    soil->end(false);
    QTest::keyClick(soil, Qt::Key_7);
    QVERIFY(!soilTick->isChecked());
    QCOMPARE(soil->text(), QStringLiteral("557"));

    // Leaving a box that holds exactly 1E+11 keeps the tick.
    soilTick->setChecked(true);
    soil->setFocus();
    soil->setText(QStringLiteral("1e11"));
    name->setFocus();
    QVERIFY(soilTick->isChecked());
    QCOMPARE(soil->text(), QStringLiteral("1e11"));
    // Any other number ends it, and the box shows the text it had when the
    // focus last left it.
    soil->setFocus();
    soil->setText(QStringLiteral("2e11"));
    name->setFocus();
    QVERIFY(!soilTick->isChecked());
    QCOMPARE(soil->text(), QStringLiteral("1e11"));

    // The other boxes were never touched.
    for (int i : {0, 1, 3}) {
        QCOMPARE(Text(s, QStringLiteral("txt1HL_%1").arg(i)), QString());
        QVERIFY(!Tick(s, "chk1HL", i)->isChecked());
    }
    QCOMPARE(fx.shown.size(), 0u);
}

// Cancel (the button or Esc) leaves the chemical properties screen exactly as
// it was, gives it back its band colour and puts the focus on its OK.
void NewChemTest::cancelLeavesTheScreenAsItWas_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void NewChemTest::cancelLeavesTheScreenAsItWas() {
    QFETCH(bool, escape);
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    QWidget* cp = chemProp.get();
    QVERIFY(Choose(cp, kType3));
    const ChemicalScreenTexts before = chemProp->ScreenTexts();
    const QString henry = Label(cp, "lblHenryconst");

    QColor bandWhileOpen;
    WhenDialog(QStringLiteral("frmNewChem"), [&](QDialog* d) {
        bandWhileOpen = BandColour(cp);
        Fill(d, kCommon);
        Click(d, "optchemtype_1");
        if (escape) {
            QTest::keyClick(d, Qt::Key_Escape);
        } else {
            Click(d, "cmdCancel");
        }
    });
    Click(cp, "cmdNewChem");

    QCOMPARE(bandWhileOpen, TitleBand::GreyColour());
    QVERIFY(SameScreen(chemProp->ScreenTexts(), before));
    QCOMPARE(ShownFrame(cp), 3);
    QCOMPARE(Label(cp, "lblHenryconst"), henry);
    QCOMPARE(BandColour(cp), TitleBand::ActiveColour());
    QCOMPARE(cp->focusWidget(), Get<QPushButton>(cp, "cmdOK"));
    QCOMPARE(fx.shown.size(), 0u);
    QVERIFY(fx.ChemicalUntouched());
}

void NewChemTest::helpTopic() {
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    auto screen = OpenNewChem(fx.state, chemProp.get());
    HelpSeen help;
    WhenHelp(fx.state, screen.get(), "lblTitle", help);
    Click(screen.get(), "cmdHelp");
    QVERIFY(help.shown);
    QCOMPARE(help.topic, QStringLiteral("NEWCHEM"));
    QCOMPARE(help.band, TitleBand::GreyColour());
    QCOMPARE(BandColour(screen.get()), kNewChemBand);
    QVERIFY(screen->isVisible());
}

void NewChemTest::energiesGoWithANewType1ChemicalOnly_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("type 1") << 1;
    QTest::newRow("type 2") << 2;
}

// A new type 1 chemical brings the energies given for it, its default
// enthalpy of vaporisation worked from its own boxes; a type 2 chemical
// brings none. Either way the chemical replaced keeps none of its own.
void NewChemTest::energiesGoWithANewType1ChemicalOnly() {
    QFETCH(int, type);
    Fixture fx;
    auto chemProp = OpenChemProp(fx.state);
    QVERIFY(GiveEnergies(chemProp.get(), {"40", "", "5"}));
    auto screen = OpenNewChem(fx.state, chemProp.get());
    QWidget* s = screen.get();
    Fill(s, kCommon);
    Fill(s, kType1Values);
    // 100 Pa, liquid at 25 °C (melts at 0 °C): 70 − 3.82·ln 100 = 52.4 kJ/mol.
    QString placeholder;
    QStringList shown;
    WithEnergyDialog(s, [&](QDialog* d) {
        placeholder = Box(d, "txtDHvap")->placeholderText();
        for (const QString& box : kEnergyBoxes) shown << Text(d, box);
        Box(d, "txtDHsol")->setText(QStringLiteral("25"));
        Click(d, "cmdOK");
    });
    QCOMPARE(placeholder, QStringLiteral("default 52.4"));
    QCOMPARE(shown, (QStringList{"", "", ""}));
    auto* button = Get<QPushButton>(s, "cmdTempDepend");
    QVERIFY(button->isEnabled());
    if (type == 2) {
        Click(s, "optchemtype_1");
        QVERIFY(!button->isEnabled());
        for (int i = 0; i < 6; ++i) Retype(s, QStringLiteral("txt2PartCoeff_%1").arg(i), QStringLiteral("1"));
    }
    Click(s, "cmdOK");
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    const EnergyValues expected = type == 1 ? EnergyValues{std::nullopt, 25.0, std::nullopt} : EnergyValues{};
    QCOMPARE(chemProp->ScreenTexts().energies, expected);
    QCOMPARE(Label(chemProp.get(), "lblChemType"), QString::number(type));
}

QTEST_MAIN(NewChemTest)
#include "newchem.moc"
