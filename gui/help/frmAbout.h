// The about box: product name, version and the New Features topic.
#pragma once

#include <QDialog>

#include "gui/widgets/AppState.h"

class QPushButton;

namespace quarn {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(AppState& state, QWidget* parent = nullptr);
    ~frmAbout() override;

    // Esc closes the box like its close button.
    void reject() override;

private:
    AppState& state_;
    QPushButton* close_ = nullptr;
};

}  // namespace quarn
