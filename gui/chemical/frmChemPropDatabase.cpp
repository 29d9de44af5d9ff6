// Save and Delete of the chemical properties screen: the search of the
// store, the comparison with the stored row, and the dialogs that follow.
#include "gui/chemical/frmChemPropImpl.h"

namespace quarn {

// Save: the OK checks, then the store decides. A name not stored is added;
// a stored chemical with the very same values cannot be saved again; a
// stored chemical with other values goes to the database message dialog
// (change it or save under a new name).
void frmChemProp::cmdSave_Click() {
    AppState& state = d->state;
    int type = 0;
    if (!d->RunOkChecks(type)) return;
    state.Session.DbAction.clear();
    if (d->SearchFailed(d->Search_DB(), QStringLiteral("Nothing was saved."))) return;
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
    if (d->SearchFailed(d->Search_DB(), QStringLiteral("Nothing was deleted."))) return;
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

// The row of the screen's name, found whatever its letter case. A store that
// cannot be read finds nothing here, and the status says why.
StoreStatus frmChemProp::Impl::Search_DB() {
    BusyCursor busy;
    const StoreStatus status = SessionStore(state).FindByName(ChemicalName(), row);
    if (!status.ok) row.reset();
    Found = row.has_value();
    return status;
}

// A search that failed (the file locked by another program, unreadable) is
// no answer: the chemical may well be stored, and adding it would store it
// twice. The action stops here, told in plain words, with the values on the
// screen kept. A missing file is an answer: nothing is stored, and the
// confirmation dialog tells that it cannot be written.
bool frmChemProp::Impl::SearchFailed(const StoreStatus& status, const QString& notDone) {
    if (status.searched()) return false;
    state.Session.DbAction.clear();
    const QString text = status.reason + QStringLiteral("\r\n\r\n") + notDone +
                         QStringLiteral(" The values you entered are still on the Chemical Properties screen.");
    state.Validation.Answer = std::to_string(ShowMessage(q, text, QStringLiteral("Chemical Database"), StyleWarning));
    return true;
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
            // Energies changed in their dialog make a different chemical too.
            if (energies != StoredEnergies(*row)) Identical = false;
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

void frmChemProp::ReplaceNameList(const QStringList& names) {
    const QString name = d->cboChemName->currentText();
    const QSignalBlocker block(d->cboChemName);
    d->cboChemName->clear();
    d->cboChemName->addItems(names);
    d->cboChemName->setEditText(name);
}

}  // namespace quarn
