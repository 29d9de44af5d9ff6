// The environmental properties step: shows the standard environment (set up
// when the screen is built) and accepts it. Hidden by OK with QDialog::Accepted;
// the main window keeps it until New Simulation.
#pragma once

#include <QDialog>

#include "gui/widgets/AppState.h"

namespace quarn {

class frmEnvProp : public QDialog {
    Q_OBJECT
public:
    explicit frmEnvProp(AppState& state, QWidget* parent = nullptr);
    ~frmEnvProp() override;

    // The screen has no Cancel button: Esc does not close it.
    void reject() override;

private:
    struct Impl;
    Impl* d;
};

}  // namespace quarn
