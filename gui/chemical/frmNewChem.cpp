/*
 * Builds the modal dialog in which a new chemical is typed in, checks the entries and hands them
 * as texts to the chemical properties screen; the database is not written here. The chosen type
 * decides which of three overlapping property frames shows, while name, molar mass, data
 * temperature and half-lives serve all types. Each half-life box works with its Negligible tick
 * and a remembered text, kept in step by the tick's signal and an event filter on the box. OK
 * checks first and leaves the dialog open on a failure; Cancel, Esc and the close button share one
 * way out.
 */
#include "gui/chemical/frmNewChem.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/rules/FieldRules.h"
#include "core/store/ChemicalColumns.h"
#include "core/text/FormatNumber.h"
#include "gui/chemical/frmChemProp.h"
#include "gui/chemical/frmTempDepend.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FailureAction.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

namespace {

// The band of this screen is dark grey rather than teal.
const QColor kBandColour(64, 64, 64);

}  // namespace

// With no parent given, the dialog belongs to chemProp. Both may be null: the handlers test
// chemProp_ before each use, and OK then checks and closes without handing the values to anyone.
frmNewChem::frmNewChem(AppState& state, frmChemProp* chemProp, QWidget* parent)
    : QDialog(parent ? parent : static_cast<QWidget*>(chemProp), kFixedDialogFlags),
      state_(state),
      chemProp_(chemProp) {
    BusyCursor busy;
    // Must come first: everything below writes to widgets that BuildUi creates.
    BuildUi();

    // Opening: run-time captions, Type 1, nothing remembered yet.
    const UnitSymbols& u = state_.UnitSymbols;
    lbl2DataTemp_->setText(DataTemperatureCaption(u));
    lbl1WatSol_->setText(WaterSolubilityCaption(u));
    lbl1meltpt_->setText(MeltingPointCaption(u));
    lbl2Note_->setText(QStringLiteral("   Note that all values are dimensionless, except") +
                       QString(32, QLatin1Char(' ')) + QStringLiteral("where noted"));
    lbl3Note_->setText(QString(9, QLatin1Char(' ')) + QStringLiteral("Note that all values are dimensionless"));
    // Checking the button fires toggled, which already runs TypeChosen(1). That handler touches
    // the three frames and cmdTempDepend_, which are created after the radio buttons, so no type
    // may be checked before BuildUi has finished. The direct call below sets the same state
    // without relying on the signal.
    optchemtype_[0]->setChecked(true);
    TypeChosen(1);
    // With nothing remembered, clearing a tick before the focus has ever left its box empties the
    // box.
    PreviousHalfLifeText = {};

    // The three property frames share one place and one size, so the screen
    // keeps its size whichever type is chosen. Sizes are known only once the
    // style has been applied to every box.
    ensurePolished();
    // A layout leaves hidden widgets out of its size. Without equal frames the fixed size
    // constraint set next would make the window grow or shrink with each change of type.
    GiveLargestSize({Frame1Props_, Frame2Props_, Frame3Props_});
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    adjustSize();
    CentreOnScreen(this);
    txtNC1chemname_->setFocus();
}

// Makes a box with the common width as a child of the dialog; adding it to a frame's grid later
// moves it into that frame. The textChanged signal also fires when code sets a different text, so
// a half-life written by a tick removes the box's highlight just as typing does.
QLineEdit* frmNewChem::NewBox(const QString& name, const QString& accessible) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setFixedWidth(Twips(1455));
    // The highlight of a failed check goes as soon as the user edits the box.
    connect(box, &QLineEdit::textChanged, this, [box] { SetHighlight(box, false); });
    return box;
}

void frmNewChem::BuildUi() {
    setObjectName(QStringLiteral("frmNewChem"));
    setModal(true);

    lblTitle_ = new TitleBand(QStringLiteral("New Chemical"), this, kBandColour);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setAccessibleName(lblTitle_->text());
    lblTitle_->setMinimumHeight(26);
    setWindowTitle(lblTitle_->text());

    // Name and type.
    txtNC1chemname_ = NewBox(QStringLiteral("txtNC1chemname"), QStringLiteral("Chemical Name"));
    // Replaces the common width NewBox has just set, since names need more room than numbers.
    txtNC1chemname_->setFixedWidth(Twips(4935));
    auto* typeRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // A reference to the array slot, so that the assignment below fills the member itself.
        // Slots and object names count from 0, captions and types from 1: optchemtype_0 is Type 1.
        auto*& option = optchemtype_[static_cast<std::size_t>(i)];
        option = new QRadioButton(QStringLiteral("Type &%1").arg(i + 1), this);
        option->setObjectName(QStringLiteral("optchemtype_%1").arg(i));
        option->setAccessibleName(QStringLiteral("Type %1").arg(i + 1));
        typeRow->addWidget(option);
        // A change of type fires toggled twice, once for the button going off and once for the one
        // going on. Only the latter may act, otherwise the frame of the type being left could be
        // shown again.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) TypeChosen(i + 1);
        });
    }
    typeRow->addStretch(1);

    txtL2molmass_ = NewBox(QStringLiteral("txtL2molmass"), QStringLiteral("Molar Mass (g/mol)"));
    txtL2DataTemp_ = NewBox(QStringLiteral("txtL2DataTemp"), QStringLiteral("Data Temperature (C)"));
    lbl2DataTemp_ =
        NewCaption(this, QStringLiteral("lbl2DataTemp"), QStringLiteral("Data Temperature"), txtL2DataTemp_);

    cmdTempDepend_ =
        NewDialogButton(this, QStringLiteral("cmdTempDepend"), QStringLiteral("&Temperature Dependence…"), 0);
    // Keeps Enter for OK: an auto-default button would become the dialog's default while it has
    // the focus.
    cmdTempDepend_->setAutoDefault(false);
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->addWidget(NewCaption(this, QStringLiteral("lblNC1chemname"), QStringLiteral("Chemical Name"), txtNC1chemname_),
                   0, 0);
    top->addWidget(txtNC1chemname_, 0, 1, Qt::AlignLeft);
    top->addWidget(NewCaption(this, QStringLiteral("lblChemType"), QStringLiteral("Chemical Type"), optchemtype_[0]), 1,
                   0);
    top->addLayout(typeRow, 1, 1);
    top->setColumnStretch(2, 1);
    // Beside the name, in room the row leaves free.
    top->addWidget(cmdTempDepend_, 0, 2, Qt::AlignRight | Qt::AlignVCenter);

    // Molar mass, data temperature and the half-lives under their heading.
    auto* left = new QGridLayout;
    left->setHorizontalSpacing(8);
    left->addWidget(
        NewCaption(this, QStringLiteral("lblL2molmass"), QStringLiteral("Molar Mass (g/mol)"), txtL2molmass_), 0, 0);
    left->addWidget(txtL2molmass_, 0, 1);
    left->addWidget(lbl2DataTemp_, 1, 0);
    left->addWidget(txtL2DataTemp_, 1, 1);
    auto* heading = new QLabel(QStringLiteral("Reaction Half-Lives (h)"), this);
    heading->setObjectName(QStringLiteral("lblHalfLives"));
    heading->setAccessibleName(heading->text());
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    left->addItem(new QSpacerItem(1, 10), 2, 0);
    left->addWidget(heading, 3, 0, 1, 3);
    const std::array<QString, 4> hlCaptions = {QStringLiteral("Air"), QStringLiteral("Water "), QStringLiteral("Soil"),
                                               QStringLiteral("Sediment")};
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The caption "Water " ends in a blank. Trimmed, it gives the accessible name "Water
        // half-life (h)" with a single blank between the words.
        const QString compartment = hlCaptions[k].trimmed();
        txt1HL_[k] = NewBox(QStringLiteral("txt1HL_%1").arg(i), compartment + QStringLiteral(" half-life (h)"));
        // Lets eventFilter see the keys typed into this box and the focus leaving it; both can end
        // the tick.
        txt1HL_[k]->installEventFilter(this);
        chk1HL_[k] = new QCheckBox(QStringLiteral("Negligible"), this);
        chk1HL_[k]->setObjectName(QStringLiteral("chk1HL_%1").arg(i));
        chk1HL_[k]->setAccessibleName(QStringLiteral("Negligible ") + compartment + QStringLiteral(" half-life"));
        // The signal fires for ticks changed by code as well, so the setChecked(false) calls in
        // eventFilter and HalfLifeLeft also go through NegligibleChanged and rewrite the box.
        // Setting a tick to the state it already has fires nothing.
        connect(chk1HL_[k], &QCheckBox::toggled, this, [this, i](bool ticked) { NegligibleChanged(i, ticked); });
        // Rows 0 and 1 hold molar mass and data temperature, row 2 the gap and row 3 the heading,
        // so the compartments take rows 4 (air) to 7 (sediment).
        left->addWidget(NewCaption(this, QStringLiteral("lbl1HL_%1").arg(i), hlCaptions[k], txt1HL_[k]), 4 + i, 0);
        left->addWidget(txt1HL_[k], 4 + i, 1);
        left->addWidget(chk1HL_[k], 4 + i, 2);
    }

    // Type 1 data.
    Frame1Props_ = new QGroupBox(QStringLiteral("Data for Type 1"), this);
    Frame1Props_->setObjectName(QStringLiteral("Frame1Props"));
    Frame1Props_->setAccessibleName(Frame1Props_->title());
    txtWatSol_g_ = NewBox(QStringLiteral("txtWatSol_g"), QStringLiteral("Water Solubility (g/m3)"));
    txtVapPress_ = NewBox(QStringLiteral("txtVapPress"), QStringLiteral("Vapour Pressure (Pa)"));
    txtLogKow_ = NewBox(QStringLiteral("txtLogKow"), QStringLiteral("Log Kow"));
    txtMeltPtC_ = NewBox(QStringLiteral("txtMeltPtC"), QStringLiteral("Melting Point (C)"));
    lbl1WatSol_ = NewCaption(this, QStringLiteral("lbl1WatSol"), QStringLiteral("Water Solubility"), txtWatSol_g_);
    lbl1meltpt_ = NewCaption(this, QStringLiteral("lbl1meltpt"), QStringLiteral("Melting Point"), txtMeltPtC_);
    // The grid belongs to the frame, so boxes and captions added to it become the frame's
    // children. That is why TypeChosen can hide a whole set by hiding its frame.
    auto* t1 = new QGridLayout(Frame1Props_);
    t1->addWidget(lbl1WatSol_, 0, 0);
    t1->addWidget(txtWatSol_g_, 0, 1);
    t1->addWidget(
        NewCaption(this, QStringLiteral("lbl1VapPress"), QStringLiteral("Vapour Pressure (Pa)"), txtVapPress_), 1, 0);
    t1->addWidget(txtVapPress_, 1, 1);
    t1->addWidget(NewCaption(this, QStringLiteral("lbl1LogKow"), QStringLiteral("Log Kow"), txtLogKow_), 2, 0);
    t1->addWidget(txtLogKow_, 2, 1);
    t1->addWidget(lbl1meltpt_, 3, 0);
    t1->addWidget(txtMeltPtC_, 3, 1);
    t1->setRowStretch(4, 1);

    // Types 2 and 3: six coefficients and a note each.
    const auto coefficientFrame = [this](QGroupBox*& frame, const QString& caption, int type,
                                         std::array<QLineEdit*, 6>& boxes, const std::array<QString, 6>& captions,
                                         QLabel*& note) {
        // The frame, boxes and note arrive as references, so one routine fills the members of both
        // types. For type 2 the first box is named txt2PartCoeff_0.
        frame = new QGroupBox(caption, this);
        frame->setObjectName(QStringLiteral("Frame%1Props").arg(type));
        frame->setAccessibleName(caption);
        auto* grid = new QGridLayout(frame);
        for (int i = 0; i < 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            boxes[k] = NewBox(QStringLiteral("txt%1PartCoeff_%2").arg(type).arg(i), captions[k]);
            grid->addWidget(
                NewCaption(this, QStringLiteral("lbl%1PartCoeff_%2").arg(type).arg(i), captions[k], boxes[k]), i, 0);
            grid->addWidget(boxes[k], i, 1);
        }
        note = new QLabel(frame);
        note->setObjectName(QStringLiteral("lbl%1Note").arg(type));
        note->setAccessibleName(QStringLiteral("Note"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(note, 6, 0, 1, 2);
        // The empty row below the note takes all spare height, which keeps the coefficient rows
        // together at the top when the frame is made as large as the largest.
        grid->setRowStretch(7, 1);
    };
    // The order of the captions is a contract: the boxes are passed on by index, and AssignVar
    // copies index 0 to K_Air_Water and index 5 to K_Aerosol_Water. Reordering captions here would
    // silently swap coefficients. The same holds for type 3, from K_Water_Air to K_Aerosol_Air.
    coefficientFrame(Frame2Props_, QStringLiteral("Partition Coefficients for Type 2"), 2, txt2PartCoeff_,
                     {QStringLiteral("Air-Water"), QStringLiteral("Soil-Water (L/kg)"),
                      QStringLiteral("Sediment-Water (L/kg)"), QStringLiteral("Suspended Sediment-Water (L/kg)"),
                      QStringLiteral("Fish-Water (L/kg)"), QStringLiteral("Aerosol-Water")},
                     lbl2Note_);
    coefficientFrame(
        Frame3Props_, QStringLiteral("Partition Coefficients for Type 3"), 3, txt3PartCoeff_,
        {QStringLiteral("Water-Air"), QStringLiteral("Soil-Air"), QStringLiteral("Sediment-Air"),
         QStringLiteral("Suspended Particles-Air"), QStringLiteral("Fish-Air"), QStringLiteral("Aerosol-Air")},
        lbl3Note_);
    auto* frames = new QGridLayout;
    frames->setContentsMargins(0, 0, 0, 0);
    // All three frames lie in the same cell; TypeChosen keeps just one of them visible.
    for (QGroupBox* frame : {Frame1Props_, Frame2Props_, Frame3Props_}) frames->addWidget(frame, 0, 0);

    // Buttons.
    const auto button = [this](const QString& name, const QString& caption) {
        return NewDialogButton(this, name, caption, Twips(1215));
    };
    cmdOK_ = button(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdCancel_ = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdHelp_ = button(QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    cmdOK_->setDefault(true);
    QHBoxLayout* buttons = CentredButtonRow({cmdOK_, cmdCancel_, cmdHelp_});

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addLayout(left);
    leftColumn->addStretch(1);
    body->addLayout(leftColumn);
    auto* right = new QVBoxLayout;
    right->addLayout(frames);
    right->addStretch(1);
    body->addLayout(right);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 10, 12, 12);
    content->setSpacing(10);
    content->addLayout(top);
    content->addLayout(body);
    content->addSpacing(4);
    content->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(lblTitle_);
    outer->addLayout(content);

    // Tab order: name, type, molar mass, temperature, half-lives, the type
    // data, then the buttons.
    QWidget* previous = txtNC1chemname_;
    // Links the next widget to the last one chained, so the order of the calls below is the tab
    // order.
    const auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (QRadioButton* option : optchemtype_) chain(option);
    chain(txtL2molmass_);
    chain(txtL2DataTemp_);
    for (std::size_t i = 0; i < 4; ++i) {
        chain(txt1HL_[i]);
        chain(chk1HL_[i]);
    }
    // The boxes of all three types are chained once. Tab passes over hidden widgets, so only those
    // of the visible frame are reached and the order needs no change with the type.
    for (QLineEdit* box : {txtWatSol_g_, txtVapPress_, txtLogKow_, txtMeltPtC_}) chain(box);
    for (QLineEdit* box : txt2PartCoeff_) chain(box);
    for (QLineEdit* box : txt3PartCoeff_) chain(box);
    chain(cmdTempDepend_);
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdHelp_}) chain(b);

    connect(cmdOK_, &QPushButton::clicked, this, &frmNewChem::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmNewChem::cmdCancel_Click);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmNewChem::cmdHelp_Click);
    connect(cmdTempDepend_, &QPushButton::clicked, this, &frmNewChem::cmdTempDepend_Click);
}

// Only the chosen type's frame shows; values typed into the others stay. A
// change to type 2 or 3 sends the user back to the name.
void frmNewChem::TypeChosen(int type) {
    Frame1Props_->setVisible(type == 1);
    Frame2Props_->setVisible(type == 2);
    Frame3Props_->setVisible(type == 3);
    // Types 2 and 3 keep their partition coefficients at every temperature.
    cmdTempDepend_->setEnabled(type == 1);
    if (type != 1) txtNC1chemname_->setFocus();
}

// A tick writes the negligible half-life; clearing it gives back what the box
// held when the focus last left it. Neither moves the focus.
void frmNewChem::NegligibleChanged(int i, bool ticked) {
    // The remembered text is what HalfLifeLeft last stored. With 24 typed and the box left, a tick
    // replaces it with the negligible text and clearing the tick brings 24 back.
    const auto k = static_cast<std::size_t>(i);
    txt1HL_[k]->setText(ticked ? kNegligibleText : PreviousHalfLifeText[k]);
}

// Leaving a half-life box: a value other than exactly 1E+11 ends the tick;
// then the box's text is remembered for a later cleared tick.
void frmNewChem::HalfLifeLeft(int i) {
    const auto k = static_cast<std::size_t>(i);
    // Compared as a number, not as text: 100000000000 keeps the tick just as 1E+11 does, while an
    // empty box reads as 0 and ends it. The reverse does not happen: 1E+11 typed by hand sets no
    // tick.
    if (LeadingNumber(txt1HL_[k]->text().toStdString()) != kNegligibleHalfLife) chk1HL_[k]->setChecked(false);
    PreviousHalfLifeText[k] = txt1HL_[k]->text();
}

// Gives the type as 1 to 3, from the index of the checked button plus one, or 0 when none is
// checked, which cmdOK_Click passes on to the check as a missing type.
int frmNewChem::SelectedType() const {
    for (std::size_t i = 0; i < 3; ++i) {
        if (optchemtype_[i]->isChecked()) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Works in three steps: gather the texts and check them, pass them to the chemical properties
// screen, then close and remind the user to save. A failed check ends it before anything is passed
// on, with the dialog still open and the entries kept.
void frmNewChem::cmdOK_Click() {
    state_.Validation.ErrorFound = false;
    ChemicalTexts texts;
    texts.name = txtNC1chemname_->text().toStdString();
    texts.molMass = txtL2molmass_->text().toStdString();
    texts.dataTemp = txtL2DataTemp_->text().toStdString();
    texts.waterSolubility = txtWatSol_g_->text().toStdString();
    texts.vapourPressure = txtVapPress_->text().toStdString();
    texts.logKow = txtLogKow_->text().toStdString();
    texts.meltingPoint = txtMeltPtC_->text().toStdString();
    // The texts of all types are gathered, including those in hidden frames; the type goes to the
    // check beside them.
    for (std::size_t i = 0; i < 6; ++i) {
        texts.type2Coeff[i] = txt2PartCoeff_[i]->text().toStdString();
        texts.type3Coeff[i] = txt3PartCoeff_[i]->text().toStdString();
    }
    for (std::size_t i = 0; i < 4; ++i) texts.halfLives[i] = txt1HL_[i]->text().toStdString();
    const int type = SelectedType();
    const CheckVerdict verdict = CheckNewChem(texts, type, state_.Validation);
    if (verdict.failed) {
        // The missing chemical type belongs to no box and only tells.
        ApplyVerdict(this, verdict, state_.Validation);
        return;
    }

    if (chemProp_) {
        chemProp_->RestoreTitleBand();
        ChemicalScreenTexts values;
        // A new name is stored without the blanks around it.
        values.name = QString::fromStdString(TrimBlanks(txtNC1chemname_->text().toStdString()));
        // Passed as text because it goes into the type label; ApplyNewChemical reads the number
        // back from it to pick the frame and the boxes to fill.
        values.type = QString::number(type);
        values.molMass = txtL2molmass_->text();
        values.dataTemp = txtL2DataTemp_->text();
        for (std::size_t i = 0; i < 4; ++i) {
            values.halfLives[i] = txt1HL_[i]->text();
            values.negligible[i] = chk1HL_[i]->isChecked();
        }
        values.waterSolubility = txtWatSol_g_->text();
        values.vapourPressure = txtVapPress_->text();
        values.logKow = txtLogKow_->text();
        values.meltingPoint = txtMeltPtC_->text();
        // Energies accepted under type 1 stay in energies_ when the user then switches to type 2
        // or 3, so they are passed on only if type 1 is still chosen at OK.
        if (type == 1) values.energies = energies_;
        for (std::size_t i = 0; i < 6; ++i) {
            values.type2Coeff[i] = txt2PartCoeff_[i]->text();
            values.type3Coeff[i] = txt3PartCoeff_[i]->text();
        }
        // Fills the boxes of that screen and stores nothing, hence the reminder below. Texts of
        // types other than the chosen one are passed along but not written to their boxes.
        chemProp_->ApplyNewChemical(values);
    }
    // Only hides the dialog and sets its result. The rest of this handler still runs, and a caller
    // waiting in exec() gets control back after the reminder has been closed.
    accept();

    // The reminder shows over the chemical properties screen once this one is gone.
    const QString reminder = QStringLiteral("If you wish to add this chemical permanently") + QStringLiteral("\r\n") +
                             QStringLiteral("to the Chemical database, you must click on") + QStringLiteral("\n\r") +
                             QStringLiteral("the \"Save\" key under \"Database Operations\" ");
    // This dialog is hidden by now, so the message needs another window as its parent.
    state_.Validation.Answer =
        std::to_string(ShowMessage(chemProp_ ? static_cast<QWidget*>(chemProp_) : parentWidget(), reminder,
                                   QStringLiteral("Save to Database?"), state_.Validation.InfoStyle));
}

void frmNewChem::cmdCancel_Click() {
    // The call must name QDialog: the override of reject below calls this handler, and a plain
    // reject() here would recurse without end.
    QDialog::reject();
    if (chemProp_) {
        chemProp_->RestoreTitleBand();
        chemProp_->FocusOKButton();
    }
}

// Qt calls reject for Esc and for the window's close button, so both also restore the caller's
// title band and focus its OK button.
void frmNewChem::reject() { cmdCancel_Click(); }

void frmNewChem::cmdTempDepend_Click() {
    lblTitle_->setGrey();
    {
        // The dialog starts from the energies accepted so far and from the box texts as they
        // stand, which no check has seen yet. Energies are taken over only on its OK; a cancel
        // leaves energies_ unchanged.
        frmTempDepend dialog(state_, energies_, {txtVapPress_->text(), txtMeltPtC_->text(), txtL2DataTemp_->text()},
                             this);
        if (dialog.exec() == QDialog::Accepted) energies_ = dialog.Energies();
    }
    lblTitle_->restore();
    cmdTempDepend_->setFocus();
}

void frmNewChem::cmdHelp_Click() {
    lblTitle_->setGrey();
    OpenHelpTopic(state_, this, lblTitle_, QStringLiteral("NEWCHEM"));
}

// Watches the four half-life boxes. It only reacts and never swallows an event: everything goes on
// to the base class, so the box still handles its own keys and focus.
bool frmNewChem::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (watched != txt1HL_[i]) continue;
        // Ending the tick puts the remembered text back at once, with the cursor at its end, and
        // the key then acts on that text. With 24 remembered, typing 5 into a ticked box gives
        // 245.
        if (event->type() == QEvent::KeyPress) {
            // A character typed into the box ends its tick before the
            // character is taken; keys that only move or end leave it.
            if (KeyEditsText(static_cast<QKeyEvent*>(event))) chk1HL_[i]->setChecked(false);
        } else if (event->type() == QEvent::FocusOut) {
            // Only the user moving on counts as leaving the box: not another
            // window (a message box) taking the focus, nor the screen closing.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The popup case covers the box's own context menu, which takes the focus only while
            // it is open.
            if (isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                HalfLifeLeft(static_cast<int>(i));
            }
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quarn
