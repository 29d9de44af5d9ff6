// The environmental properties step: chooses the environment from those of
// the database (the last choice first, QUARN Standard until the user chooses
// another), shows its values, sets the model up from it, and offers New…,
// Edit…, Delete, Import… and Export…. Hidden by OK with QDialog::Accepted;
// the main window keeps it until New Simulation.
#pragma once

#include <QDialog>
#include <functional>

#include "gui/views/frmEnvEdit.h"
#include "gui/widgets/AppState.h"

namespace quarn {

class frmEnvProp : public QDialog {
    Q_OBJECT
public:
    explicit frmEnvProp(AppState& state, QWidget* parent = nullptr);
    ~frmEnvProp() override;

    // The screen has no Cancel button: Esc does not close it.
    void reject() override;

    // Asks for a file to import (save false) or to export to (save true,
    // proposing `proposed`); empty when cancelled. Tests replace both prompts.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& proposed)>;
    void SetFileChooser(FileChooser chooser);
    void SetNamePrompt(EnvironmentNamePrompt prompt);

protected:
    // Shown again after the chemical changed, or after a Compute: the
    // environment is set up again when the next Compute would set it up at
    // another temperature than the one shown.
    void showEvent(QShowEvent* event) override;

private:
    struct Impl;
    Impl* d;
};

}  // namespace quarn
