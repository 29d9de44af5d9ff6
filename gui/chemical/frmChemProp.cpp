// The chemical properties screen: its controls, opening, live Henry's law
// constant, Negligible ticks, name box, OK, Cancel, Help and New Chemical.
#include "gui/chemical/frmChemPropImpl.h"

namespace quarn {

QLineEdit* frmChemProp::Impl::NewBox(const QString& name, const QString& accessible) {
    auto* box = new QLineEdit(q);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setFixedWidth(120);
    return box;
}

void frmChemProp::Impl::BuildUi() {
    q->setObjectName(QStringLiteral("frmChemProp"));
    q->setWindowTitle(QStringLiteral("Chemical Properties"));
    q->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    q->setModal(true);

    lblTitle = new TitleBand(QStringLiteral("Chemical Properties"), q);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAccessibleName(QStringLiteral("Chemical Properties"));
    lblTitle->setMinimumHeight(26);

    // Name, type, molar mass and data temperature.
    cboChemName = new QComboBox(q);
    cboChemName->setObjectName(QStringLiteral("cboChemName"));
    cboChemName->setAccessibleName(QStringLiteral("Chemical Name"));
    cboChemName->setEditable(true);
    // A typed name is the chemical's name for OK, Save and Delete; it must not
    // join the list of stored names, nor be completed to a stored one.
    cboChemName->setInsertPolicy(QComboBox::NoInsert);
    cboChemName->setCompleter(nullptr);
    // Qt's editable combo box picks the list item whose text equals the typed
    // text when editing finishes (Enter, or the focus leaving the box) and
    // reports it as a choice from the list. Only a real choice loads a row;
    // a typed name, even one that is stored, keeps the values on the screen.
    QObject::disconnect(cboChemName->lineEdit(), &QLineEdit::editingFinished, cboChemName, nullptr);
    cboChemName->setEditText(QStringLiteral("Formaldehyde"));
    cboChemName->setMinimumWidth(280);
    cboChemName->setMaxVisibleItems(16);
    cboChemName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboChemName->setMinimumContentsLength(30);

    lblChemType = new QLabel(q);
    lblChemType->setObjectName(QStringLiteral("lblChemType"));
    lblChemType->setAccessibleName(QStringLiteral("Type of Chemical"));
    lblChemType->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblChemType->setAlignment(Qt::AlignCenter);
    lblChemType->setFixedWidth(40);

    txtMolMass = NewBox(QStringLiteral("txtMolMass"), QStringLiteral("Molar Mass (g/mol)"));
    txtMolMass->installEventFilter(q);
    const QString temperatureCaption = DataTemperatureCaption(state.UnitSymbols);
    txtDataTempC = NewBox(QStringLiteral("txtDataTempC"), temperatureCaption);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->addWidget(NewCaption(q, QStringLiteral("lblChemName"), QStringLiteral("Chemical Name"), cboChemName), 0, 0);
    top->addWidget(cboChemName, 0, 1, 1, 3);
    auto* typeCaption =
        NewCaption(q, QStringLiteral("lblChemTypeCaption"), QStringLiteral("Type of Chemical"), nullptr);
    top->addWidget(typeCaption, 1, 0);
    top->addWidget(lblChemType, 1, 1, Qt::AlignLeft);
    top->addWidget(NewCaption(q, QStringLiteral("lblMolMass"), QStringLiteral("   Molar Mass (g/mol)"), txtMolMass), 2,
                   0);
    top->addWidget(txtMolMass, 2, 1, Qt::AlignLeft);
    lblTemperature = NewCaption(q, QStringLiteral("lblTemperature"), temperatureCaption, txtDataTempC);
    top->addWidget(lblTemperature, 3, 0);
    top->addWidget(txtDataTempC, 3, 1, Qt::AlignLeft);
    top->setColumnStretch(3, 1);

    // Half-lives with their Negligible ticks.
    auto* frameHalfLives = new QGroupBox(QStringLiteral("Reaction Half-Lives (h)"), q);
    frameHalfLives->setObjectName(QStringLiteral("FrameHalfLives"));
    frameHalfLives->setAccessibleName(QStringLiteral("Reaction Half-Lives (h)"));
    auto* hlGrid = new QGridLayout(frameHalfLives);
    const std::array<QString, 4> hlCaptions = {QStringLiteral("Air "), QStringLiteral("Water "), QStringLiteral("Soil"),
                                               QStringLiteral("Sediment")};
    for (int i = 0; i < 4; ++i) {
        const QString compartment = hlCaptions[static_cast<std::size_t>(i)].trimmed();
        auto& box = txtHLh[static_cast<std::size_t>(i)];
        box = NewBox(QStringLiteral("txtHLh_%1").arg(i), compartment + QStringLiteral(" half-life (h)"));
        box->installEventFilter(q);
        auto& tick = chkHL[static_cast<std::size_t>(i)];
        tick = new QCheckBox(QStringLiteral("Negligible"), frameHalfLives);
        tick->setObjectName(QStringLiteral("chkHL_%1").arg(i));
        tick->setAccessibleName(QStringLiteral("Negligible ") + compartment + QStringLiteral(" half-life"));
        hlGrid->addWidget(
            NewCaption(q, QStringLiteral("lblHL_%1").arg(i), hlCaptions[static_cast<std::size_t>(i)], box), i, 0);
        hlGrid->addWidget(box, i, 1);
        hlGrid->addWidget(tick, i, 2);
    }
    hlGrid->setColumnStretch(3, 1);

    // Type 1.
    FrameType1 = new QGroupBox(QStringLiteral("Data for Type 1"), q);
    FrameType1->setObjectName(QStringLiteral("FrameType1"));
    FrameType1->setAccessibleName(QStringLiteral("Data for Type 1"));
    lblHenryconst = new QLabel(FrameType1);
    lblHenryconst->setObjectName(QStringLiteral("lblHenryconst"));
    lblHenryconst->setAccessibleName(QStringLiteral("Henry's Law Constant (Pa.m3/mol)"));
    lblHenryconst->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblHenryconst->setFixedWidth(120);
    lblHenryconst->setMinimumHeight(txtMolMass->sizeHint().height());
    txtwatsol = NewBox(QStringLiteral("txtwatsol"), QStringLiteral("Water Solubility (g/m3)"));
    txtVapPress = NewBox(QStringLiteral("txtVapPress"), QStringLiteral("Vapour Pressure (Pa)"));
    txtLogKow = NewBox(QStringLiteral("txtLogKow"), QStringLiteral("Log Kow"));
    txtMeltPtC = NewBox(QStringLiteral("txtMeltPtC"), QStringLiteral("Melting Point (C)"));
    lblHenry = NewCaption(q, QStringLiteral("lblHenry"), QStringLiteral("Henry's Law Constant (Pa.m3/mol)"), nullptr);
    lblWatSol = NewCaption(q, QStringLiteral("lblWatSol"), QStringLiteral("Water Solubility (g/m3)"), txtwatsol);
    lblMeltPt = NewCaption(q, QStringLiteral("lblMeltPt"), QStringLiteral("Melting Point"), txtMeltPtC);
    auto* t1 = new QGridLayout(FrameType1);
    t1->addWidget(lblHenry, 0, 0);
    t1->addWidget(lblHenryconst, 0, 1);
    t1->addWidget(lblWatSol, 1, 0);
    t1->addWidget(txtwatsol, 1, 1);
    t1->addWidget(NewCaption(q, QStringLiteral("lblVapPress"), QStringLiteral("Vapour Pressure (Pa)"), txtVapPress), 2,
                  0);
    t1->addWidget(txtVapPress, 2, 1);
    t1->addWidget(NewCaption(q, QStringLiteral("lblLogKow"), QStringLiteral("Log Kow"), txtLogKow), 3, 0);
    t1->addWidget(txtLogKow, 3, 1);
    t1->addWidget(lblMeltPt, 4, 0);
    t1->addWidget(txtMeltPtC, 4, 1);
    t1->setRowStretch(5, 1);

    // Types 2 and 3: six coefficients and a note.
    const auto coefficientFrame = [this](QGroupBox*& frame, const QString& caption, int type,
                                         std::array<QLineEdit*, 6>& boxes, const std::array<QString, 6>& captions,
                                         QLabel*& note, const QString& noteName) {
        frame = new QGroupBox(caption, q);
        frame->setObjectName(QStringLiteral("FrameType%1").arg(type));
        frame->setAccessibleName(caption);
        auto* grid = new QGridLayout(frame);
        for (int i = 0; i < 6; ++i) {
            const QString& text = captions[static_cast<std::size_t>(i)];
            auto& box = boxes[static_cast<std::size_t>(i)];
            box = NewBox(QStringLiteral("txt%1PartCoeff_%2").arg(type).arg(i), text);
            grid->addWidget(NewCaption(q, QStringLiteral("lbl%1PartCoeff_%2").arg(type).arg(i), text, box), i, 0);
            grid->addWidget(box, i, 1);
        }
        note = new QLabel(frame);
        note->setObjectName(noteName);
        note->setAccessibleName(QStringLiteral("Note"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(note, 6, 0, 1, 2);
        grid->setRowStretch(7, 1);
    };
    coefficientFrame(FrameType2, QStringLiteral("Partition Coefficients for Type 2"), 2, txt2PartCoeff,
                     {QStringLiteral("Air-Water"), QStringLiteral("Soil-Water (L/kg)"),
                      QStringLiteral("Sediment-Water (L/kg)"), QStringLiteral("Suspended Particles-Water (L/kg)"),
                      QStringLiteral("Fish-Water (L/kg)"), QStringLiteral("Aerosol-Water")},
                     lblL2Note, QStringLiteral("lblL2Note"));
    coefficientFrame(
        FrameType3, QStringLiteral("Partition Coefficient for Type 3"), 3, txt3PartCoeff,
        {QStringLiteral("Water-Air"), QStringLiteral("Soil-Air"), QStringLiteral("Sediment-Air"),
         QStringLiteral("Suspended Particles-Air"), QStringLiteral("Fish-Air"), QStringLiteral("Aerosol-Air")},
        lblL3Note, QStringLiteral("lblL3Note"));

    // The three type frames share one place (see EqualiseTypeFrames).
    auto* typeCell = new QGridLayout;
    typeCell->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* frame : {FrameType1, FrameType2, FrameType3}) typeCell->addWidget(frame, 0, 0);

    // Database operations and the dialog buttons.
    FrameDbOps = new QGroupBox(QStringLiteral("Database Operations"), q);
    FrameDbOps->setObjectName(QStringLiteral("FrameDbOps"));
    FrameDbOps->setAccessibleName(QStringLiteral("Database Operations"));
    const auto button = [](QWidget* parent, const QString& name, const QString& caption) {
        return NewDialogButton(parent, name, caption, 96);
    };
    cmdSave = button(FrameDbOps, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    cmdDelete = button(FrameDbOps, QStringLiteral("cmdDelete"), QStringLiteral("Delete"));
    auto* dbRow = new QHBoxLayout(FrameDbOps);
    dbRow->addWidget(cmdSave);
    dbRow->addWidget(cmdDelete);

    cmdNewChem = button(q, QStringLiteral("cmdNewChem"), QStringLiteral("&New Chemical"));
    cmdOK = button(q, QStringLiteral("cmdOK"), QStringLiteral("O&K"));
    cmdCancel = button(q, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdHelp = button(q, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    cmdOK->setDefault(true);
    cmdTempDepend = NewDialogButton(q, QStringLiteral("cmdTempDepend"), QStringLiteral("&Temperature Dependence…"), 0);
    cmdTempDepend->setAutoDefault(false);

    // Arrangement: inputs on the left, the type data on the right, the
    // buttons along the bottom.
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(frameHalfLives);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(typeCell);
    // Below the type data, in room the taller left column leaves free.
    right->addWidget(cmdTempDepend, 0, Qt::AlignRight);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addLayout(left);
    body->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewChem, 0, Qt::AlignBottom);
    buttons->addWidget(FrameDbOps);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK, 0, Qt::AlignBottom);
    buttons->addWidget(cmdCancel, 0, Qt::AlignBottom);
    buttons->addWidget(cmdHelp, 0, Qt::AlignBottom);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 10, 12, 12);
    content->setSpacing(10);
    content->addLayout(body);
    content->addLayout(buttons);

    auto* outer = new QVBoxLayout(q);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(lblTitle);
    outer->addLayout(content);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order: name, molar mass, temperature, half-lives, the type data,
    // then the buttons.
    QWidget* previous = cboChemName;
    const auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    chain(txtMolMass);
    chain(txtDataTempC);
    for (std::size_t i = 0; i < 4; ++i) {
        chain(txtHLh[i]);
        chain(chkHL[i]);
    }
    for (QLineEdit* box : {txtwatsol, txtVapPress, txtLogKow, txtMeltPtC}) chain(box);
    for (QLineEdit* box : txt2PartCoeff) chain(box);
    for (QLineEdit* box : txt3PartCoeff) chain(box);
    chain(cmdTempDepend);
    for (QPushButton* b : {cmdOK, cmdCancel, cmdHelp, cmdNewChem, cmdSave, cmdDelete}) chain(b);

    ShowFrame(1);

    // Edit handlers. Each runs on every change of its box's text, whether
    // typed or written by the screen itself.
    QObject::connect(txtMolMass, &QLineEdit::textChanged, q, [this] {
        state.Validation.ErrorFound = false;
        if (!CalcHenry()) SetHighlight(txtMolMass, false);
    });
    QObject::connect(txtwatsol, &QLineEdit::textChanged, q, [this] {
        state.Validation.ErrorFound = false;
        if (!CalcHenry()) SetHighlight(txtVapPress, false);
    });
    QObject::connect(txtVapPress, &QLineEdit::textChanged, q, [this] {
        state.Validation.ErrorFound = false;
        if (!CalcHenry()) {
            for (QLineEdit* box : {txtwatsol, txtLogKow, txtMeltPtC}) SetHighlight(box, false);
        }
    });
    std::vector<QLineEdit*> plain = {txtDataTempC, txtLogKow, txtMeltPtC};
    plain.insert(plain.end(), txt2PartCoeff.begin(), txt2PartCoeff.end());
    plain.insert(plain.end(), txt3PartCoeff.begin(), txt3PartCoeff.end());
    plain.insert(plain.end(), txtHLh.begin(), txtHLh.end());
    for (QLineEdit* box : plain) {
        QObject::connect(box, &QLineEdit::textChanged, q, [box] { SetHighlight(box, false); });
    }
    for (int i = 0; i < 4; ++i) {
        QObject::connect(chkHL[static_cast<std::size_t>(i)], &QCheckBox::toggled, q,
                         [this, i](bool ticked) { NegligibleChanged(i, ticked); });
    }
    QObject::connect(cboChemName, &QComboBox::activated, q, [this] { NameChosen(); });
    QObject::connect(cboChemName, &QComboBox::editTextChanged, q, [this] { NameTyped(); });

    QObject::connect(cmdOK, &QPushButton::clicked, q, &frmChemProp::cmdOK_Click);
    QObject::connect(cmdCancel, &QPushButton::clicked, q, &frmChemProp::cmdCancel_Click);
    QObject::connect(cmdHelp, &QPushButton::clicked, q, &frmChemProp::cmdHelp_Click);
    QObject::connect(cmdSave, &QPushButton::clicked, q, &frmChemProp::cmdSave_Click);
    QObject::connect(cmdDelete, &QPushButton::clicked, q, &frmChemProp::cmdDelete_Click);
    QObject::connect(cmdNewChem, &QPushButton::clicked, q, &frmChemProp::cmdNewChem_Click);
    QObject::connect(cmdTempDepend, &QPushButton::clicked, q, &frmChemProp::cmdTempDepend_Click);
}

// First display: the stored names, the first stored chemical, the backup.
void frmChemProp::Impl::Open() {
    state.Session.DbAction.clear();
    state.Validation.ErrorFound = false;
    StoreStatus fault;
    {
        BusyCursor busy;
        const ChemicalStore store = SessionStore(state);
        QStringList names;
        StoreStatus status = store.ListNames(names);
        if (!status.ok) fault = status;
        cboChemName->clear();
        cboChemName->addItems(names);
        status = store.FirstRow(row);
        if (!status.ok && fault.ok) fault = status;
        if (!status.ok) row.reset();
        cboChemName->setEditText(row ? row->ChemName : QString());
        SetFormValues();
        state.Session.TakeBackup = true;
        q->SyncChemBackup();
    }
    RecordPreviousValues();
    lblL2Note->setText(QStringLiteral("   Note that all values are dimensionless, except") +
                       QString(42, QLatin1Char(' ')) + QStringLiteral("where noted"));
    lblL3Note->setText(QString(9, QLatin1Char(' ')) + QStringLiteral("Note that all values are dimensionless"));
    EqualiseTypeFrames();
    cboChemName->setFocus();
    // Told after the busy pointer is gone, so the box shows a normal pointer.
    if (!fault.ok) ReportStoreFault(fault);
}

void frmChemProp::Impl::ReportStoreFault(const StoreStatus& status) {
    if (status.ok || storeFaultTold) return;
    storeFaultTold = true;
    const QString text = status.reason + QStringLiteral("\r\n\r\n") +
                         QStringLiteral(
                             "No stored chemical can be chosen. You can still type the values "
                             "of a chemical into this screen, or enter one with New Chemical.");
    state.Validation.Answer = std::to_string(ShowMessage(q, text, QStringLiteral("Chemical Database"), StyleWarning));
}

void frmChemProp::Impl::SetType1Labels() {
    const UnitSymbols& u = state.UnitSymbols;
    lblHenry->setText(QStringLiteral("Henry's Law Constant (Pa.m") + u.Cubed + QStringLiteral("/mol)"));
    lblWatSol->setText(WaterSolubilityCaption(u));
    lblMeltPt->setText(MeltingPointCaption(u));
}

void frmChemProp::Impl::ShowFrame(int type) {
    FrameType1->setVisible(type == 1);
    FrameType2->setVisible(type == 2);
    FrameType3->setVisible(type == 3);
    // Types 2 and 3 keep their partition coefficients at every temperature.
    cmdTempDepend->setEnabled(type == 1);
}

// Each type frame gets the size of the largest, so the screen keeps its size
// whichever type it shows. Run once the notes hold their texts.
void frmChemProp::Impl::EqualiseTypeFrames() { GiveLargestSize({FrameType1, FrameType2, FrameType3}); }

int frmChemProp::Impl::ShownFrame() const {
    if (!FrameType2->isHidden()) return 2;
    if (!FrameType3->isHidden()) return 3;
    return 1;
}

// H = vapour pressure / (water solubility / molar mass), Pa·m³/mol, from the
// numbers the three boxes begin with; empty when one is empty or zero.
QString frmChemProp::Impl::HenryText() const {
    if (txtMolMass->text().isEmpty() || txtwatsol->text().isEmpty() || txtVapPress->text().isEmpty()) {
        return {};
    }
    const float molMass = LeadingSingle(txtMolMass->text());
    const float solubility = LeadingSingle(txtwatsol->text());
    const float pressure = LeadingSingle(txtVapPress->text());
    if (molMass == 0.0f || solubility == 0.0f || pressure == 0.0f) return {};
    return QString::fromStdString(FormatNumber(HenryConstant(molMass, solubility, pressure)));
}

// The live Henry's law constant. True when one of the three inputs failed
// its bounds; the failure has then been reported and the box cleared.
bool frmChemProp::Impl::CalcHenry() {
    if (txtMolMass->text().isEmpty() || txtwatsol->text().isEmpty() || txtVapPress->text().isEmpty()) {
        lblHenryconst->clear();
        return false;
    }
    const float molMass = LeadingSingle(txtMolMass->text());
    const float solubility = LeadingSingle(txtwatsol->text());
    const float pressure = LeadingSingle(txtVapPress->text());
    for (QLineEdit* box : {txtMolMass, txtwatsol, txtVapPress}) SetHighlight(box, false);
    if (molMass == 0.0f || solubility == 0.0f || pressure == 0.0f) {
        lblHenryconst->clear();
        return false;
    }
    const std::array<std::pair<QLineEdit*, float>, 3> inputs = {
        std::pair{txtMolMass, molMass}, std::pair{txtwatsol, solubility}, std::pair{txtVapPress, pressure}};
    for (const auto& [box, value] : inputs) {
        if (!(value >= kHenryLow && value <= kHenryHigh)) {
            // Clearing the box runs its edit handler again, which finds an
            // empty text and empties the label without a second message.
            ApplyFailure(q, box, true, true, QString::fromStdString(state.Validation.MsgOutsideBounds),
                         QString::fromStdString(state.Validation.TitleOutsideBounds), state.Validation);
            return true;
        }
    }
    lblHenryconst->setText(HenryText());
    return false;
}

void frmChemProp::Impl::RecordPreviousValues() {
    for (std::size_t i = 0; i < 4; ++i) {
        PreviousHalfLifeText[i] = chkHL[i]->isChecked() ? QString() : txtHLh[i]->text();
    }
}

void frmChemProp::Impl::NegligibleChanged(int i, bool ticked) {
    const auto k = static_cast<std::size_t>(i);
    QLineEdit* box = txtHLh[k];
    if (ticked) {
        PreviousHalfLifeText[k] = box->text();
        box->setText(kNegligibleText);
        if (!q->childDialogShowing) txtHLh[(k + 1) % 4]->setFocus();
    } else if (q->childDialogShowing) {
        // The dialog has just written this box: keep its text.
        PreviousHalfLifeText[k] = box->text();
    } else {
        box->setText(PreviousHalfLifeText[k]);
        box->setFocus();
    }
}

// A name picked from the list loads that chemical.
void frmChemProp::Impl::NameChosen() {
    SetHighlight(cboChemName, false);
    const QString name = cboChemName->currentText();
    if (name.isEmpty()) return;
    StoreStatus status;
    {
        BusyCursor busy;
        status = SessionStore(state).FindByExactName(name, row);
        if (!status.ok) row.reset();
        SetFormValues();
        RecordPreviousValues();
    }
    // A lock passes, so it is told every time; a file that cannot be read at
    // all is told once.
    if (status.fault == StoreFault::InUse) {
        const QString text =
            status.reason + QStringLiteral("\r\n\r\n") +
            QStringLiteral("\"%1\" could not be loaded; the screen keeps the values it showed.").arg(name);
        state.Validation.Answer =
            std::to_string(ShowMessage(q, text, QStringLiteral("Chemical Database"), StyleWarning));
        return;
    }
    ReportStoreFault(status);
}

// A typed name loads nothing: it is the name the chemical goes by.
void frmChemProp::Impl::NameTyped() {
    SetHighlight(cboChemName, false);
    RecordPreviousValues();
}

frmChemProp::frmChemProp(AppState& state, QWidget* parent) : QDialog(parent), d(std::make_unique<Impl>(this, state)) {
    d->BuildUi();
    d->Open();
}

frmChemProp::~frmChemProp() {
    // The base class deletes the children after the screen's own state is
    // gone; they must not call back into it meanwhile.
    for (QObject* child : findChildren<QObject*>()) {
        child->removeEventFilter(this);
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

// The OK checks, shared by OK and Save. Without a type (nothing could be
// read from the store) the chemical is taken to be of the type whose frame
// is showing, the type 1 frame unless another was shown: its boxes are the
// ones the user typed into, and they get that type's full check. Once the
// checks pass, the type label names that type.
bool frmChemProp::Impl::RunOkChecks(int& type) {
    state.Validation.ErrorFound = false;
    const double labelType = LeadingNumber(lblChemType->text().toStdString());
    const bool labelNamesType = labelType == 1.0 || labelType == 2.0 || labelType == 3.0;
    type = labelNamesType ? static_cast<int>(labelType) : ShownFrame();
    const CheckVerdict verdict = CheckChemProp(ReadTexts(), type, state.Validation);
    if (verdict.failed) {
        ApplyVerdict(q, verdict, state.Validation);
        return false;
    }
    // Energies stored by another program may break their rules; such a
    // chemical is not taken nor saved until they are mended in their dialog.
    const EnergyVerdict energy = CheckEnergyValues(ShownEnergies(), type);
    if (energy.failed) {
        ApplyFailure(q, cmdTempDepend, false, false,
                     QStringLiteral("%1: %2. Correct it under Temperature Dependence.")
                         .arg(QString::fromStdString(energy.column), QString::fromStdString(energy.what)),
                     QStringLiteral("Temperature Dependence"), state.Validation);
        return false;
    }
    if (!labelNamesType) lblChemType->setText(QString::number(type));
    return true;
}

void frmChemProp::cmdOK_Click() {
    int type = 0;
    if (!d->RunOkChecks(type)) return;
    d->AssignVar(type);
    d->RecordPreviousValues();
    accept();
}

void frmChemProp::cmdCancel_Click() {
    AppState& state = d->state;
    state.Session.RestoreBackup = true;
    SyncChemBackup();
    state.Session.DbAction.clear();
    d->RecordPreviousValues();
    QDialog::reject();
}

void frmChemProp::reject() { cmdCancel_Click(); }

void frmChemProp::cmdHelp_Click() {
    d->lblTitle->setGrey();
    d->cmdOK->setFocus();
    OpenHelpTopic(d->state, this, d->lblTitle, QStringLiteral("CHEMPROP"));
}

// The energies are edited in their own dialog; what it accepts joins the
// screen's other values, stored only by Save and taken only by OK.
void frmChemProp::cmdTempDepend_Click() {
    d->lblTitle->setGrey();
    {
        frmTempDepend dialog(d->state, d->energies,
                             {d->txtVapPress->text(), d->txtMeltPtC->text(), d->txtDataTempC->text()}, this);
        if (dialog.exec() == QDialog::Accepted) d->energies = dialog.Energies();
    }
    d->lblTitle->restore();
    d->cmdTempDepend->setFocus();
}

void frmChemProp::cmdNewChem_Click() {
    d->lblTitle->setGrey();
    childDialogShowing = true;
    {
        frmNewChem screen(d->state, this);
        screen.exec();
    }
    childDialogShowing = false;
}

QWidget* frmChemProp::ScreenWindow() { return this; }

void frmChemProp::RestoreTitleBand() { d->lblTitle->restore(); }

void frmChemProp::FocusOKButton() { d->cmdOK->setFocus(); }

bool frmChemProp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == d->txtMolMass) {
        if (key->key() == Qt::Key_Up) {
            d->cmdOK->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            d->txtDataTempC->setFocus();
            return true;
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (watched != d->txtHLh[i]) continue;
        // A character typed over a Negligible value ends the tick first; keys
        // that only move the focus or end the dialog leave it alone.
        if (KeyEditsText(key)) d->chkHL[i]->setChecked(false);
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmChemProp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (d->centred) return;
    d->centred = true;
    // Centred on the display when it first appears; afterwards it keeps the
    // place the user gave it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

}  // namespace quarn
