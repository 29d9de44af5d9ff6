// The model calculations text: the equations behind the three levels, shown
// from the main window and printable.
#pragma once

#include <QDialog>
#include <QString>

#include "gui/widgets/AppState.h"

class QPushButton;
class QTextBrowser;

namespace quarn {

class TitleBand;

class frmCalcs : public QDialog {
    Q_OBJECT
public:
    explicit frmCalcs(AppState& state, QWidget* parent = nullptr);
    ~frmCalcs() override;

    // The Print button: the selection, or the whole text when nothing is
    // selected, on the default printer. Without any installed printer the
    // text goes to a PDF file in the user's documents folder and the user is
    // told where.
    void Print();

    // The same pages written to a PDF file; false when it could not be written.
    bool PrintToPdf(const QString& path);

    // Where Print writes its PDF when there is no printer.
    static QString FallbackPdfPath();

    // Esc closes the window like its close button.
    void reject() override;

private:
    AppState& state_;
    TitleBand* label1_ = nullptr;
    QTextBrowser* text_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* print_ = nullptr;
};

}  // namespace quarn
