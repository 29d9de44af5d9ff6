#include "gui/chemical/frmChemProp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gui/widgets/BusyCursor.h"
#include "core/store/ChemicalColumns.h"
#include "core/store/ChemicalRecord.h"
#include "core/store/ChemicalStore.h"
#include "gui/widgets/FailureAction.h"
#include "core/rules/FieldRules.h"
#include "core/text/FormatNumber.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/database/frmDBMessage.h"
#include "gui/database/frmDatabaseOp.h"
#include "gui/chemical/frmNewChem.h"

namespace quarn {

namespace {

// The bounds the live Henry's law constant accepts for each of its three
// inputs. The OK check bounds the water solubility more tightly (1E-11).
constexpr float kHenryLow = 1E-12f;
constexpr float kHenryHigh = 1E+12f;

// A double narrowed to single precision; magnitudes beyond the float range
// become infinities of their sign instead of an undefined conversion.
float ToSingle(double x) {
    if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (x < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

// The number a text begins with (0 when none), in single precision: how the
// screen reads a box that has not been checked.
float LeadingSingle(const QString& text) { return ToSingle(LeadingNumber(text.toStdString())); }

// H = vapour pressure / (water solubility / molar mass), Pa·m³/mol, worked
// in double precision and kept in single.
float HenryConstant(float molMass, float solubility, float pressure) {
    return ToSingle(static_cast<double>(pressure) / (static_cast<double>(solubility) / static_cast<double>(molMass)));
}

}  // namespace

struct frmChemProp::Impl {
    frmChemProp* q;
    AppState& state;

    TitleBand* lblTitle = nullptr;
    QComboBox* cboChemName = nullptr;
    QLabel* lblChemType = nullptr;
    QLineEdit* txtMolMass = nullptr;
    QLabel* lblTemperature = nullptr;
    QLineEdit* txtDataTempC = nullptr;
    std::array<QLineEdit*, 4> txtHLh{};
    std::array<QCheckBox*, 4> chkHL{};

    QGroupBox* FrameType1 = nullptr;
    QLabel* lblHenry = nullptr;
    QLabel* lblHenryconst = nullptr;
    QLabel* lblWatSol = nullptr;
    QLineEdit* txtwatsol = nullptr;
    QLineEdit* txtVapPress = nullptr;
    QLineEdit* txtLogKow = nullptr;
    QLabel* lblMeltPt = nullptr;
    QLineEdit* txtMeltPtC = nullptr;

    QGroupBox* FrameType2 = nullptr;
    std::array<QLineEdit*, 6> txt2PartCoeff{};
    QLabel* lblL2Note = nullptr;

    QGroupBox* FrameType3 = nullptr;
    std::array<QLineEdit*, 6> txt3PartCoeff{};
    QLabel* lblL3Note = nullptr;

    QGroupBox* FrameDbOps = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdNewChem = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // Half-life texts a cleared Negligible tick gives back.
    std::array<QString, 4> PreviousHalfLifeText;
    // The row of the last search: the chemical the screen was filled from,
    // or the one Save and Delete found under the screen's name.
    std::optional<ChemicalRecord> row;
    // Results of the last Search_DB and CompareFields.
    bool Found = false;
    bool Identical = false;
    // A store that cannot be read is reported once; after that the screen
    // simply works with typed values.
    bool storeFaultTold = false;
    bool centred = false;

    Impl(frmChemProp* owner, AppState& s) : q(owner), state(s) {}

    void BuildUi();
    QLineEdit* NewBox(const QString& name, const QString& accessible);

    void Open();
    void ReportStoreFault(const StoreStatus& status);
    void FillNameList();
    void SetFormValues();
    void SetType1Labels();
    void ShowFrame(int type);
    void EqualiseTypeFrames();
    int ShownFrame() const;
    QString HenryText() const;
    bool CalcHenry();
    void RecordPreviousValues();
    void NegligibleChanged(int i, bool ticked);
    void NameChosen();
    void NameTyped();
    QString ChemicalName() const;
    ChemicalTexts ReadTexts() const;
    bool RunOkChecks(int& type);
    void AssignVar(int type);
    void TakeBackup();
    void RestoreBackup();
    void Search_DB();
    void CompareFields();
    void ShowDatabaseMessage();
    void ShowConfirmation();
    void WriteNameBox(const QString& name);
};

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

    // Arrangement: inputs on the left, the type data on the right, the
    // buttons along the bottom.
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(frameHalfLives);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(typeCell);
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
}

// First display: the stored names, the first stored chemical, the backup.
void frmChemProp::Impl::Open() {
    state.Session.DbAction.clear();
    state.Validation.ErrorFound = false;
    StoreStatus fault;
    {
        BusyCursor busy;
        const ChemicalStore store(state.Session.DatabasePath);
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

// The screen's fields from the row of the last search.
void frmChemProp::Impl::SetFormValues() {
    if (!row) return;
    const ChemicalRecord& r = *row;
    lblChemType->setText(r.text(u"ChemType"));
    txtMolMass->setText(r.text(u"MolMass"));
    lblTemperature->setText(DataTemperatureCaption(state.UnitSymbols));
    txtDataTempC->setText(r.text(u"DataTempC"));
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<double> stored = r.value(ColumnName(kHalfLifeColumns[i]));
        chkHL[i]->setChecked(stored && *stored == kNegligibleHalfLife);
    }
    for (std::size_t i = 0; i < 4; ++i) txtHLh[i]->setText(r.text(ColumnName(kHalfLifeColumns[i])));

    switch (r.type()) {
        case 1:
            ShowFrame(1);
            SetType1Labels();
            txtwatsol->setText(r.text(u"WatSol_g"));
            txtVapPress->setText(r.text(u"VapPress"));
            txtLogKow->setText(r.text(u"LogKow"));
            txtMeltPtC->setText(r.text(u"MeltPtC"));
            lblHenryconst->setText(HenryText());
            break;
        case 2:
            ShowFrame(2);
            // The type 2 columns after molar mass and data temperature, in box order.
            for (std::size_t i = 0; i < 6; ++i) txt2PartCoeff[i]->setText(r.text(ColumnName(kType2Columns[i + 2])));
            break;
        case 3:
            ShowFrame(3);
            for (std::size_t i = 0; i < 6; ++i) txt3PartCoeff[i]->setText(r.text(ColumnName(kType3Columns[i + 2])));
            break;
        default:
            break;
    }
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
        status = ChemicalStore(state.Session.DatabasePath).FindByExactName(name, row);
        if (!status.ok) row.reset();
        SetFormValues();
        RecordPreviousValues();
    }
    ReportStoreFault(status);
}

// A typed name loads nothing: it is the name the chemical goes by.
void frmChemProp::Impl::NameTyped() {
    SetHighlight(cboChemName, false);
    RecordPreviousValues();
}

// The name the chemical goes by: a stored name from the list exactly as it is
// stored, so that rows saved with blanks around their names still load; any
// other name without its leading and trailing blanks.
QString frmChemProp::Impl::ChemicalName() const {
    const QString text = cboChemName->currentText();
    if (cboChemName->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0) return text;
    return QString::fromStdString(TrimBlanks(text.toStdString()));
}

ChemicalTexts frmChemProp::Impl::ReadTexts() const {
    ChemicalTexts t;
    t.name = cboChemName->currentText().toStdString();
    t.molMass = txtMolMass->text().toStdString();
    t.dataTemp = txtDataTempC->text().toStdString();
    t.waterSolubility = txtwatsol->text().toStdString();
    t.vapourPressure = txtVapPress->text().toStdString();
    t.logKow = txtLogKow->text().toStdString();
    t.meltingPoint = txtMeltPtC->text().toStdString();
    for (std::size_t i = 0; i < 6; ++i) {
        t.type2Coeff[i] = txt2PartCoeff[i]->text().toStdString();
        t.type3Coeff[i] = txt3PartCoeff[i]->text().toStdString();
    }
    for (std::size_t i = 0; i < 4; ++i) t.halfLives[i] = txtHLh[i]->text().toStdString();
    return t;
}

// Copies the checked screen into the chemical record, single precision.
// Only the fields of the chemical's own type change.
void frmChemProp::Impl::AssignVar(int type) {
    const auto number = [](const QLineEdit* box) { return ParseFieldValue(box->text().toStdString()).value; };
    Chemical& c = state.model.Chemical;
    c.ChemName = ChemicalName().toStdString();
    c.MolMass = number(txtMolMass);
    c.DataTempC = number(txtDataTempC);
    c.ChemType = static_cast<std::int16_t>(type);
    for (std::size_t i = 0; i < 4; ++i) c.HalfLifeH[i] = number(txtHLh[i]);
    c.DataTempK = ToSingle(static_cast<double>(c.DataTempC) + 273.15);
    switch (type) {
        case 1:
            c.WatSol_g = number(txtwatsol);
            c.VapPress = number(txtVapPress);
            c.LogKow = number(txtLogKow);
            c.MeltPtC = number(txtMeltPtC);
            break;
        case 2:
            c.K_Air_Water = number(txt2PartCoeff[0]);
            c.K_Soil_Water_Lkg = number(txt2PartCoeff[1]);
            c.K_Sed_Water_Lkg = number(txt2PartCoeff[2]);
            c.K_SusSed_Water_Lkg = number(txt2PartCoeff[3]);
            c.K_Fish_Water_Lkg = number(txt2PartCoeff[4]);
            c.K_Aerosol_Water = number(txt2PartCoeff[5]);
            break;
        case 3:
            c.K_Water_Air = number(txt3PartCoeff[0]);
            c.K_Soil_Air = number(txt3PartCoeff[1]);
            c.K_Sed_Air = number(txt3PartCoeff[2]);
            c.K_SusSed_Air = number(txt3PartCoeff[3]);
            c.K_Fish_Air = number(txt3PartCoeff[4]);
            c.K_Aerosol_Air = number(txt3PartCoeff[5]);
            break;
        default:
            break;
    }
}

// The backup holds what the screen shows, read as numbers, for the fields
// of the type shown; the other types' backup fields keep their values.
void frmChemProp::Impl::TakeBackup() {
    ChemBackup& b = state.Session.ChemBackup;
    b.ChemName = cboChemName->currentText();
    b.ChemType = LeadingSingle(lblChemType->text());
    b.MolMass = LeadingSingle(txtMolMass->text());
    b.DataTempC = LeadingSingle(txtDataTempC->text());
    for (std::size_t i = 0; i < 4; ++i) {
        b.HalfLives[i] = LeadingSingle(txtHLh[i]->text());
        b.Negligible[i] = chkHL[i]->isChecked();
    }
    switch (static_cast<int>(std::lround(b.ChemType))) {
        case 1:
            b.HenryConst = LeadingSingle(lblHenryconst->text());
            b.WatSol = LeadingSingle(txtwatsol->text());
            b.VapPress = LeadingSingle(txtVapPress->text());
            b.LogKow = LeadingSingle(txtLogKow->text());
            b.MeltPtC = LeadingSingle(txtMeltPtC->text());
            break;
        case 2:
            for (std::size_t i = 0; i < 6; ++i) b.Type2[i] = LeadingSingle(txt2PartCoeff[i]->text());
            break;
        case 3:
            for (std::size_t i = 0; i < 6; ++i) b.Type3[i] = LeadingSingle(txt3PartCoeff[i]->text());
            break;
        default:
            break;
    }
}

// Writes the backup into the screen as the general text of each value.
void frmChemProp::Impl::RestoreBackup() {
    const ChemBackup& b = state.Session.ChemBackup;
    StoreStatus status;
    {
        BusyCursor busy;
        status = ChemicalStore(state.Session.DatabasePath).FindByExactName(b.ChemName, row);
        if (!status.ok) row.reset();
        const int type = static_cast<int>(std::lround(b.ChemType));
        cboChemName->setEditText(b.ChemName);
        // Type 0 means no chemical could be loaded: the label stays empty.
        lblChemType->setText(type == 0 ? QString() : General(b.ChemType));
        txtMolMass->setText(General(b.MolMass));
        txtDataTempC->setText(General(b.DataTempC));
        for (std::size_t i = 0; i < 4; ++i) chkHL[i]->setChecked(b.Negligible[i]);
        for (std::size_t i = 0; i < 4; ++i) txtHLh[i]->setText(General(b.HalfLives[i]));
        switch (type) {
            case 1:
                ShowFrame(1);
                SetType1Labels();
                txtwatsol->setText(General(b.WatSol));
                txtVapPress->setText(General(b.VapPress));
                txtLogKow->setText(General(b.LogKow));
                txtMeltPtC->setText(General(b.MeltPtC));
                // An empty constant was backed up as 0; H itself is never 0.
                lblHenryconst->setText(b.HenryConst == 0.0f ? QString() : General(b.HenryConst));
                break;
            case 2:
                ShowFrame(2);
                for (std::size_t i = 0; i < 6; ++i) txt2PartCoeff[i]->setText(General(b.Type2[i]));
                break;
            case 3:
                ShowFrame(3);
                for (std::size_t i = 0; i < 6; ++i) txt3PartCoeff[i]->setText(General(b.Type3[i]));
                break;
            default:
                break;
        }
    }
    ReportStoreFault(status);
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

void frmChemProp::SyncChemBackup() {
    Session& session = d->state.Session;
    if (session.TakeBackup) {
        d->TakeBackup();
        session.TakeBackup = false;
    } else if (session.RestoreBackup) {
        d->RestoreBackup();
        session.RestoreBackup = false;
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

// Save: the OK checks, then the store decides. A name not stored is added;
// a stored chemical with the very same values cannot be saved again; a
// stored chemical with other values goes to the database message dialog
// (change it or save under a new name).
void frmChemProp::cmdSave_Click() {
    AppState& state = d->state;
    int type = 0;
    if (!d->RunOkChecks(type)) return;
    state.Session.DbAction.clear();
    d->Search_DB();
    if (!d->Found) {
        state.Session.DbAction = QStringLiteral("ADD");
        d->lblTitle->setGrey();
        d->ShowConfirmation();
        return;
    }
    d->CompareFields();
    if (d->Identical) {
        state.Validation.Answer = std::to_string(
            ShowMessage(this, QStringLiteral("This chemical already exists\r\nin the Chemical Database."),
                        QStringLiteral("Cannot Save Current Chemical"), state.Validation.MsgStyle));
        state.Session.DbAction.clear();
        return;
    }
    state.Session.DbAction = QStringLiteral("SAVE");
    d->lblTitle->setGrey();
    d->ShowDatabaseMessage();
}

// Delete, without input checks: a chemical stored with other values goes to
// the database message dialog (delete the stored one or only this
// simulation's); one stored with these values is deleted from the store; a
// name not stored is taken out of the simulation only.
void frmChemProp::cmdDelete_Click() {
    AppState& state = d->state;
    state.Session.DbAction.clear();
    d->Search_DB();
    if (d->Found) {
        d->CompareFields();
        if (!d->Identical) {
            state.Session.DbAction = QStringLiteral("DELETE");
            d->lblTitle->setGrey();
            d->ShowDatabaseMessage();
            return;
        }
        state.Session.DbAction = QStringLiteral("DELETE_DB");
    } else {
        state.Session.DbAction = QStringLiteral("DELETE_SIM");
    }
    d->lblTitle->setGrey();
    d->ShowConfirmation();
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

// The row of the screen's name, found whatever its letter case. A store that
// cannot be read finds nothing here; the confirmation dialog, which works on
// the store next, tells the user why.
void frmChemProp::Impl::Search_DB() {
    BusyCursor busy;
    const StoreStatus status = ChemicalStore(state.Session.DatabasePath).FindByName(ChemicalName(), row);
    if (!status.ok) row.reset();
    Found = row.has_value();
}

// Exact equality of each screen value, read as the number its text begins
// with, and the stored value of the row Search_DB found. A box left empty
// matches only a column left empty.
void frmChemProp::Impl::CompareFields() {
    BusyCursor busy;
    Identical = true;
    if (!row) {
        Identical = false;
        return;
    }
    const auto same = [this](const QString& text, std::string_view column) {
        const std::optional<double> stored = row->value(ColumnName(column));
        if (text.trimmed().isEmpty()) return !stored.has_value();
        return stored.has_value() && LeadingNumber(text.toStdString()) == *stored;
    };
    // The common values, up to the first difference.
    const std::array<std::pair<QString, std::string_view>, 7> common = {
        std::pair{lblChemType->text(), std::string_view("ChemType")},
        std::pair{txtMolMass->text(), std::string_view("MolMass")},
        std::pair{txtDataTempC->text(), std::string_view("DataTempC")},
        std::pair{txtHLh[0]->text(), kHalfLifeColumns[0]},
        std::pair{txtHLh[1]->text(), kHalfLifeColumns[1]},
        std::pair{txtHLh[2]->text(), kHalfLifeColumns[2]},
        std::pair{txtHLh[3]->text(), kHalfLifeColumns[3]},
    };
    for (const auto& [text, column] : common) {
        if (!same(text, column)) {
            Identical = false;
            break;
        }
    }
    switch (static_cast<int>(LeadingNumber(lblChemType->text().toStdString()))) {
        case 1: {
            const std::array<QLineEdit*, 4> boxes = {txtwatsol, txtVapPress, txtLogKow, txtMeltPtC};
            for (std::size_t i = 0; i < 4; ++i) {
                if (!same(boxes[i]->text(), kType1Columns[i + 2])) Identical = false;
            }
            break;
        }
        case 2:
            for (std::size_t i = 0; i < 6; ++i) {
                if (!same(txt2PartCoeff[i]->text(), kType2Columns[i + 2])) Identical = false;
            }
            break;
        case 3:
            for (std::size_t i = 0; i < 6; ++i) {
                if (!same(txt3PartCoeff[i]->text(), kType3Columns[i + 2])) Identical = false;
            }
            break;
        default:
            break;
    }
}

// The message dialog settles which action follows; its OK hands over to the
// confirmation, its Cancel ends the action.
void frmChemProp::Impl::ShowDatabaseMessage() {
    bool confirmed = false;
    {
        frmDBMessage message(state, q);
        confirmed = message.exec() == QDialog::Accepted;
    }
    if (confirmed) ShowConfirmation();
}

void frmChemProp::Impl::ShowConfirmation() {
    q->childDialogShowing = true;
    {
        frmDatabaseOp confirmation(state, q);
        confirmation.exec();
    }
    q->childDialogShowing = false;
}

// The name box's text, written without running the typing handler: a
// dialog's write is not the user naming a chemical, and the remembered
// half-life texts stay as they were.
void frmChemProp::Impl::WriteNameBox(const QString& name) {
    const QSignalBlocker block(cboChemName);
    cboChemName->setEditText(name);
    SetHighlight(cboChemName, false);
}

ChemicalScreenTexts frmChemProp::ScreenTexts() const {
    ChemicalScreenTexts t;
    t.name = d->ChemicalName();
    t.type = d->lblChemType->text();
    t.molMass = d->txtMolMass->text();
    t.dataTemp = d->txtDataTempC->text();
    for (std::size_t i = 0; i < 4; ++i) {
        t.halfLives[i] = d->txtHLh[i]->text();
        t.negligible[i] = d->chkHL[i]->isChecked();
    }
    t.waterSolubility = d->txtwatsol->text();
    t.vapourPressure = d->txtVapPress->text();
    t.logKow = d->txtLogKow->text();
    t.meltingPoint = d->txtMeltPtC->text();
    for (std::size_t i = 0; i < 6; ++i) {
        t.type2Coeff[i] = d->txt2PartCoeff[i]->text();
        t.type3Coeff[i] = d->txt3PartCoeff[i]->text();
    }
    return t;
}

int frmChemProp::ScreenType() const {
    const double type = LeadingNumber(d->lblChemType->text().toStdString());
    return (type == 1.0 || type == 2.0 || type == 3.0) ? static_cast<int>(type) : 0;
}

const std::optional<ChemicalRecord>& frmChemProp::SearchedRow() const { return d->row; }

void frmChemProp::ApplyNewChemical(const ChemicalScreenTexts& v) {
    // The writes below run the screen's own handlers; the Negligible ticks
    // must not move the focus while the new chemical screen is up.
    const bool wasShowing = childDialogShowing;
    childDialogShowing = true;
    d->WriteNameBox(v.name);
    d->lblChemType->setText(v.type);
    d->txtMolMass->setText(v.molMass);
    d->txtDataTempC->setText(v.dataTemp);
    for (std::size_t i = 0; i < 4; ++i) d->txtHLh[i]->setText(v.halfLives[i]);
    for (std::size_t i = 0; i < 4; ++i) d->chkHL[i]->setChecked(v.negligible[i]);
    const int type = static_cast<int>(LeadingNumber(v.type.toStdString()));
    if (type == 1 || type == 2 || type == 3) {
        d->ShowFrame(type);
        d->txtMolMass->setText(v.molMass);
        d->txtDataTempC->setText(v.dataTemp);
    }
    switch (type) {
        case 1: {
            d->SetType1Labels();
            d->txtwatsol->setText(v.waterSolubility);
            d->txtVapPress->setText(v.vapourPressure);
            d->txtLogKow->setText(v.logKow);
            d->txtMeltPtC->setText(v.meltingPoint);
            const float henry = HenryConstant(LeadingSingle(v.molMass), LeadingSingle(v.waterSolubility),
                                              LeadingSingle(v.vapourPressure));
            d->lblHenryconst->setText(QString::fromStdString(FormatNumber(henry)));
            break;
        }
        case 2:
            for (std::size_t i = 0; i < 6; ++i) d->txt2PartCoeff[i]->setText(v.type2Coeff[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < 6; ++i) d->txt3PartCoeff[i]->setText(v.type3Coeff[i]);
            break;
        default:
            break;
    }
    childDialogShowing = wasShowing;
}

void frmChemProp::ReplaceNameList(const QStringList& names) {
    const QString name = d->cboChemName->currentText();
    const QSignalBlocker block(d->cboChemName);
    d->cboChemName->clear();
    d->cboChemName->addItems(names);
    d->cboChemName->setEditText(name);
}

// H here is shown in scientific notation with two decimals (1.80E+00), not in
// the display format of the rest of the screen.
void frmChemProp::ShowStoredChemical(const ChemicalRecord& r) {
    const bool wasShowing = childDialogShowing;
    childDialogShowing = true;
    d->row = r;
    d->WriteNameBox(r.ChemName);
    d->lblChemType->setText(r.text(u"ChemType"));
    d->txtMolMass->setText(r.text(u"MolMass"));
    d->txtDataTempC->setText(r.text(u"DataTempC"));
    switch (r.type()) {
        case 3:
            d->ShowFrame(3);
            for (std::size_t i = 0; i < 6; ++i) d->txt3PartCoeff[i]->setText(r.text(ColumnName(kType3Columns[i + 2])));
            break;
        case 2:
            d->ShowFrame(2);
            for (std::size_t i = 0; i < 6; ++i) d->txt2PartCoeff[i]->setText(r.text(ColumnName(kType2Columns[i + 2])));
            break;
        case 1: {
            d->ShowFrame(1);
            d->txtwatsol->setText(r.text(u"WatSol_g"));
            d->txtVapPress->setText(r.text(u"VapPress"));
            d->txtLogKow->setText(r.text(u"LogKow"));
            d->txtMeltPtC->setText(r.text(u"MeltPtC"));
            const float molMass = LeadingSingle(d->txtMolMass->text());
            const float solubility = LeadingSingle(d->txtwatsol->text());
            const float henry = HenryConstant(molMass, solubility, LeadingSingle(d->txtVapPress->text()));
            // A zero or missing input gives no constant rather than a division by zero.
            d->lblHenryconst->setText(std::isfinite(henry) && solubility != 0.0f && molMass != 0.0f
                                          ? QString::asprintf("%.2E", static_cast<double>(henry))
                                          : QString());
            break;
        }
        default:
            break;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<double> stored = r.value(ColumnName(kHalfLifeColumns[i]));
        d->chkHL[i]->setChecked(stored && *stored == kNegligibleHalfLife);
    }
    for (std::size_t i = 0; i < 4; ++i) d->txtHLh[i]->setText(r.text(ColumnName(kHalfLifeColumns[i])));
    childDialogShowing = wasShowing;
}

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
