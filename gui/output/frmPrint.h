// Print Simulation: the simulation identifier and comments, the date line,
// and the choice of documents (the six table pages, the three flow diagram
// pages, the four chart pages, the persistence and transport page), printed
// on the default printer.
//
// With no printer installed each document is written as a PDF file in the
// user's documents folder (see PdfFolder), named after the simulation and
// the document; an existing file is replaced only when the user agrees, and
// the user is told where the files are. A document that fails is reported,
// and the dialog stays open so the user can try again or cancel.
//
// Beside Print: "Preview..." shows the chosen documents as they will print,
// "Printer..." lets the user choose the printer, paper and copies for every
// later Print, and "Save as PDF..." writes the chosen documents into one PDF
// file the user names, printer or not.
//
// The main window keeps one instance from its first opening until New
// Simulation; Print and Cancel hide it, and it keeps its texts and boxes.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "core/results/Report.h"
#include "gui/output/PrintDocuments.h"
#include "gui/widgets/AppState.h"

class QCheckBox;
class QLineEdit;
class QPagedPaintDevice;
class QPrinter;
class QPushButton;

namespace quarn {

class ElidedLabel;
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

    ~frmPrint() override;

private slots:
    void cmd_Print_Click();
    void cmd_Help_Click();
    void cmdPreview_Click();
    void cmdPrinter_Click();
    void cmdSavePdf_Click();

private:
    // The documents whose boxes are checked, in printing order.
    std::vector<PrintDocument> Chosen() const;
    // Stores the dialog's identifier and comments in the session.
    void StoreTexts();
    // Paints documents one after another on device, each starting on a new
    // page, as one document. Returns an empty text or why it failed.
    std::string PaintDocuments(QPagedPaintDevice& device, const std::vector<PrintDocument>& documents);
    // Prints one document on printer as a job of its own.
    QString PrintOne(PrintDocument document, QPrinter& printer);
    // Writes documents into the PDF file path, whole or not at all; the page
    // is the chosen printer's when there is one.
    QString WritePdf(const std::vector<PrintDocument>& documents, const QString& path);
    // Tells the user nothing was chosen, for the act named; false then.
    bool SomethingChosen(const QString& act);
    ReportInfo ReportInfoNow() const;

    AppState& state_;
    WindowSource windows_;
    TitleBand* lblTitle_ = nullptr;
    ElidedLabel* lblChemName_ = nullptr;
    ElidedLabel* lblPrinter_ = nullptr;  // "lblPrinter": the printer Print uses, once chosen
    QLineEdit* txtSimID_ = nullptr;
    QLineEdit* txtOpt_ = nullptr;
    QCheckBox* chkDate_ = nullptr;
    QLineEdit* txtDate_ = nullptr;
    QCheckBox* chkPrint_[3] = {};
    QCheckBox* chkScreening_ = nullptr;
    QPushButton* cmd_Print_ = nullptr;
    QPushButton* cmd_Cancel_ = nullptr;
    QPushButton* cmd_Help_ = nullptr;
    QPushButton* cmdPreview_ = nullptr;
    QPushButton* cmdPrinter_ = nullptr;
    QPushButton* cmdSavePdf_ = nullptr;
    // The printer, paper and copies chosen with "Printer..."; until then the
    // default printer (or, with none, PDF files) takes the documents.
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace quarn
