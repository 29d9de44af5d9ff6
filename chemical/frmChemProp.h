// The chemical properties screen: pick a stored chemical or type its values,
// see the Henry's law constant while typing, and accept (OK) or cancel.
//
// The main window keeps one instance from its first opening until New
// Simulation and shows it with exec(): OK hides it with QDialog::Accepted
// after the checks passed and the values were copied into the model; Cancel
// hides it with QDialog::Rejected after restoring the backup.
#pragma once

#include <QDialog>

#include "AppState.h"

namespace quarn {

class frmChemProp : public QDialog {
    Q_OBJECT
public:
    explicit frmChemProp(AppState& state, QWidget* parent = nullptr);
    ~frmChemProp() override;

    // Takes or restores Session.ChemBackup according to Session.TakeBackup and
    // Session.RestoreBackup. The main window takes the backup before it shows
    // the screen again after an accepted step.
    void SyncChemBackup();

private:
    struct Impl;
    Impl* d;
};

}  // namespace quarn
