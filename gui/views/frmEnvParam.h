// The environmental parameters view, opened after a Compute: the standard
// environment with its derived values. Built afresh at every opening.
#pragma once

#include <QDialog>

#include "gui/widgets/AppState.h"

namespace quarn {

class frmEnvParam : public QDialog {
    Q_OBJECT
public:
    explicit frmEnvParam(AppState& state, QWidget* parent = nullptr);
    ~frmEnvParam() override;

    // The screen has no Cancel button: Esc does not close it.
    void reject() override;

private:
    struct Impl;
    Impl* d;
};

}  // namespace quarn
