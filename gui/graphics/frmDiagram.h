// The flow diagram window, opened by the main window's "Diagram" button after
// a Compute: the drawing of the chosen level with its labels, the level
// options, OK and Help. Built afresh at every opening, so it always shows the
// last Compute, and discarded by OK.
#pragma once

#include <QDialog>

namespace quarn {

struct AppState;
class DiagramSheet;

class frmDiagram : public QDialog {
    Q_OBJECT
public:
    explicit frmDiagram(AppState& state, QWidget* parent = nullptr);
    ~frmDiagram() override;

    // The drawing with its labels (the picture that Copy and Save take).
    DiagramSheet* sheet() const { return sheet_; }

    // The window has no Cancel button: Esc leaves it open.
    void reject() override;

private:
    void OptLevel_Click(int index);
    void cmdDiag_Help_Click();

    AppState& state_;
    DiagramSheet* sheet_ = nullptr;
};

}  // namespace quarn
