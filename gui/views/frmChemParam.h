// The chemical parameters view, opened after a Compute: the chemical's
// properties with the values derived from them (partition coefficients in
// dimensionless and L/kg form, half-lives in hours and days). Read-only and
// built afresh at every opening, so it always shows the current chemical.
#pragma once

#include <QDialog>

#include "gui/widgets/AppState.h"

namespace quarn {

class frmChemParam : public QDialog {
    Q_OBJECT
public:
    explicit frmChemParam(AppState& state, QWidget* parent = nullptr);
    ~frmChemParam() override;

    // Fill the three grids from the chemical record; the view runs each once
    // while it loads.
    void RefreshChemProp();
    void RefreshPartCoeff();
    void RefreshHalfLife();

    // The view has no Cancel button: Esc leaves it open.
    void reject() override;

private:
    struct Impl;
    Impl* d;
};

}  // namespace quarn
