// The emissions step: the fixed Level I amount and Level II rate, and the
// Level III emission rates into air, water, soil and sediment (kg/h).
//
// Building the screen is its load: it writes the fixed amounts and the
// default rates into the model and takes the backup that Cancel restores.
// The main window keeps one instance until New Simulation; OK hides it with
// QDialog::Accepted after the check passed and the rates were stored, Cancel
// (or Esc) hides it with QDialog::Rejected after putting the boxes back to
// the backup.
#pragma once

#include <QDialog>
#include <array>

#include "gui/widgets/AppState.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class TitleBand;

class frmEmis : public QDialog {
    Q_OBJECT
public:
    explicit frmEmis(AppState& state, QWidget* parent = nullptr);

    // Checks the four boxes; a failure is shown on its box and reported
    // through Validation.ErrorFound.
    void CheckErrEmis();

    // Takes (Session.TakeBackup) or restores (Session.RestoreBackup) the
    // backup of the four boxes in Session.ChemBackup.Emissions, then clears
    // the flag it acted on.
    void SyncEmisBackup();

public slots:
    void reject() override;  // Esc runs Cancel

private slots:
    void cmdOK_Click();
    void cmdHelp_Click();
    void EmisTextChanged();

private:
    AppState& state_;
    TitleBand* lblTitle_ = nullptr;
    QLabel* lblEmisLevel1_ = nullptr;
    QLabel* lblEmisLevel2_ = nullptr;
    std::array<QLineEdit*, 4> txtEmisL3_kg_{};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

}  // namespace quarn
