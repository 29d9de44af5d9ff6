// Values between the boxes of the chemical properties screen, the stored
// rows, the chemical record and the backup Cancel returns to.
#include "gui/chemical/frmChemPropImpl.h"

namespace quarn {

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
    energies = StoredEnergies(r);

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

// The name the chemical goes by: a stored name from the list exactly as it is
// stored, so that rows saved with blanks around their names still load; any
// other name without its leading and trailing blanks.
QString frmChemProp::Impl::ChemicalName() const {
    const QString text = cboChemName->currentText();
    if (cboChemName->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0) return text;
    return QString::fromStdString(TrimBlanks(text.toStdString()));
}

// The energies go with the type 1 data only.
EnergyValues frmChemProp::Impl::ShownEnergies() const { return ShownFrame() == 1 ? energies : EnergyValues{}; }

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
            b.Energies = energies;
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
        status = SessionStore(state).FindByExactName(b.ChemName, row);
        if (!status.ok) row.reset();
        const int type = static_cast<int>(std::lround(b.ChemType));
        cboChemName->setEditText(b.ChemName);
        // Type 0 means no chemical could be loaded: the label stays empty.
        lblChemType->setText(type == 0 ? QString() : General(b.ChemType));
        txtMolMass->setText(General(b.MolMass));
        txtDataTempC->setText(General(b.DataTempC));
        for (std::size_t i = 0; i < 4; ++i) chkHL[i]->setChecked(b.Negligible[i]);
        for (std::size_t i = 0; i < 4; ++i) txtHLh[i]->setText(General(b.HalfLives[i]));
        energies = type == 1 ? b.Energies : EnergyValues{};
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
    t.energies = d->ShownEnergies();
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
    // A new chemical brings its own energies, or none.
    d->energies = type == 1 ? v.energies : EnergyValues{};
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
    d->energies = StoredEnergies(r);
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

}  // namespace quarn
