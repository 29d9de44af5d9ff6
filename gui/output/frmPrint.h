// Print Simulation: the simulation identifier and comments, the date line,
// and the choice of documents (the six table pages, the three flow diagram
// pages, the four chart pages), printed on the default printer.
//
// With no printer installed each document is written as a PDF file in the
// user's documents folder (see PdfFolder), named after the simulation and
// the document; an existing file is replaced only when the user agrees, and
// the user is told where the files are. A document that fails is reported,
// and the dialog stays open so the user can try again or cancel.
//
// The main window keeps one instance from its first opening until New
// Simulation; Print and Cancel hide it, and it keeps its texts and boxes.
#pragma once

#include <QDialog>
#include <functional>

#include "core/results/Report.h"
#include "gui/output/PrintDocuments.h"
#include "gui/widgets/AppState.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class TitleBand;

class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(AppState& state, QWidget* parent = nullptr);

    // What every opening from the main window refreshes: the chemical's
    // name and the simulation identifier.
    void ShowSimulation();

    // Where the diagram and chart pages come from; PrintableWindowPages
    // unless a test gives its own windows.
    using WindowSource = std::function<WindowPages(PrintDocument)>;
    void SetWindowSource(WindowSource source);

private slots:
    void cmd_Print_Click();
    void cmd_Help_Click();

private:
    // Prints one document on the printer, or into the PDF file path when
    // path is not empty. Returns an empty text or why it failed.
    QString PrintOne(PrintDocument document, const QString& path);
    ReportInfo ReportInfoNow() const;

    AppState& state_;
    WindowSource windows_;
    TitleBand* lblTitle_ = nullptr;
    QLabel* lblChemName_ = nullptr;
    QLineEdit* txtSimID_ = nullptr;
    QLineEdit* txtOpt_ = nullptr;
    QCheckBox* chkDate_ = nullptr;
    QLineEdit* txtDate_ = nullptr;
    QCheckBox* chkPrint_[3] = {};
    QPushButton* cmd_Print_ = nullptr;
    QPushButton* cmd_Cancel_ = nullptr;
    QPushButton* cmd_Help_ = nullptr;
};

}  // namespace quarn
