// The environment editor: every parameter of an environment in the groups of
// the environmental properties tabs, each with its unit and the Standard's
// value beside it, the derived volumes, bulk densities and flows updated as
// the user types, a free-text note, and Save / Save As… / Cancel. The rules
// are checked on Save; the offending box is marked as on the chemical
// screens. Cancel stores nothing.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "core/engine/EnvironmentInputs.h"
#include "gui/widgets/AppState.h"

namespace quarn {

class EnvironmentCatalog;

// Asks for the name of an environment (Save As…); empty when cancelled.
using EnvironmentNamePrompt = std::function<QString(QWidget* parent, const QString& proposed)>;
EnvironmentNamePrompt DefaultEnvironmentNamePrompt();

class frmEnvEdit : public QDialog {
    Q_OBJECT
public:
    // `start` is shown; `isNew` stores a new environment on Save, otherwise
    // Save overwrites the one named start.EnvName.
    frmEnvEdit(AppState& state, EnvironmentCatalog& catalog, const EnvironmentInputs& start, bool isNew,
               EnvironmentNamePrompt prompt = DefaultEnvironmentNamePrompt(), QWidget* parent = nullptr);
    ~frmEnvEdit() override;

    // The environment as stored by the last successful Save.
    const EnvironmentInputs& Saved() const;

    // The size the window fixed for itself, within its screen, once laid out.
    QSize sizeHint() const override;

private:
    struct Impl;
    Impl* d;
};

}  // namespace quarn
